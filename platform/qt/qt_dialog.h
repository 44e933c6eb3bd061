#pragma once

// The window of a modal dialog: one Qt widget per control of the dialog's template, placed at its dialog-unit
// rectangle. What the user does goes to the Dialog (typing, clicks, leaving an edit, choosing an item); what
// the dialog's code changes comes back through its observer. The window closes once the dialog has ended.

#include <QDialog>
#include <string>
#include <vector>

#include "platform/geometry.h"

class QButtonGroup;

namespace platform {

class Dialog;
struct ControlState;

class QtDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog must have begun (Dialog::begin); the window shows its controls as they are now.
    QtDialog(Dialog& dialog, QWidget* parent);
    ~QtDialog() override;

    // Runs modally until the dialog ends; returns its result.
    int run();
    // Closes the window when the dialog has ended, e.g. in a timer of its own.
    void closeIfEnded();
    // The widget of a control; null for an unknown id. Its object name is the id.
    QWidget* controlWidget(int id) const;

    // Dialog units to pixels of this dialog's font.
    QRect toPixels(const Rect& dialogUnits) const;

protected:
    // Escape and the window's close button: the dialog's cancel handler decides.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    QWidget* createWidget(const ControlState& control);
    // Shows the state of a control (0: the caption) without the widget reporting it back as the user's.
    void refresh(int id);
    void refreshControl(std::size_t index);
    // The control whose widget this is, or -1.
    int controlIdOf(const QObject* widget) const;
    void clickDefaultButton();
    // The caption's first line in the title bar; the rest is kept for the prompt.
    void showCaption();

    Dialog& dialog_;
    // Per control, in the order of the dialog's controls (several statics may share one id).
    std::vector<QWidget*> widgets_;
    std::vector<QButtonGroup*> radioGroups_; // null for controls that are no radio buttons
    int promptIndex_ = -1;                   // the control that shows the caption's further lines, -1 for none
    std::string captionRest_;                // the caption after its first line
    int unitX_ = 6;                          // pixels of four horizontal dialog units
    int unitY_ = 13;                         // pixels of eight vertical dialog units
};

} // namespace platform
