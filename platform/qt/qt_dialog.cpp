#include "platform/qt/qt_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/dialog.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_command_labels.h"
#include "platform/text.h"

namespace platform {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// value * numerator / denominator, rounded to the nearest (non-negative numbers).
int scaled(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

QStringList qtItems(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) list << qt(item);
    return list;
}

// Multi-line edits hold CR LF line ends, as the Windows control gives them; Qt shows plain line feeds.
QString shownText(const std::string& text) { return qt(text).replace("\r\n", "\n"); }

// A caption of several lines (the title of a question, then its explanation): the title bar shows the first
// line, the rest goes in front of the dialog's prompt. Line ends may be CR LF or LF.
std::pair<std::string, std::string> splitCaption(const std::string& caption) {
    const std::size_t end = caption.find_first_of("\r\n");
    if (end == std::string::npos) return {caption, {}};
    std::string rest = caption.substr(end);
    std::erase(rest, '\r');
    while (!rest.empty() && rest.front() == '\n') rest.erase(0, 1);
    return {caption.substr(0, end), rest};
}

// The prompt: the first control that only shows a text (a static, or an edit that cannot be typed into).
bool isPrompt(const ControlState& control) {
    const ControlKind kind = control.def.kind;
    if (kind == ControlKind::Static) return true;
    const bool fixed = (control.def.style & (StyleReadOnly | StyleDisabled)) != 0;
    return fixed && (kind == ControlKind::Edit || kind == ControlKind::MultiLineEdit);
}

// Read-only and borderless edits take the dialog's background, as they do on Windows.
void useDialogBackground(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    widget.setPalette(palette);
}

// A drawing area: the dialog paints it on a canvas whose pixels start at the area's upper left corner inside
// its frame, and hears its left clicks in the same pixels.
class DrawingArea : public QFrame {
public:
    DrawingArea(Dialog& dialog, int id, bool border, QtDialog& window)
        : QFrame(&window), dialog_(dialog), id_(id), window_(window) {
        if (border) setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        const QRect inside = contentsRect();
        painter.setClipRect(inside);
        painter.fillRect(inside, palette().color(QPalette::Window));
        QtCanvas canvas(painter);
        canvas.setViewportOrg({inside.left(), inside.top()});
        dialog_.onPaint(id_, canvas);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint() - contentsRect().topLeft();
        dialog_.userClickAt(id_, {at.x(), at.y()});
        window_.closeIfEnded();
    }

private:
    Dialog& dialog_;
    int id_;
    QtDialog& window_;
};

} // namespace

QtDialog::QtDialog(Dialog& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {
    const DialogTemplate& dialogTemplate = dialog.dialogTemplate();
    // "MS Shell Dlg" and "MS Sans Serif" are Windows' dialog fonts: the desktop's own sans font stands in.
    QFont font = QApplication::font();
    if (!dialogTemplate.fontName.starts_with("MS ")) font.setFamily(qt(dialogTemplate.fontName));
    font.setPointSize(dialogTemplate.fontSize > 0 ? dialogTemplate.fontSize : 8);
    setFont(font);
    // Dialog base units as Windows measures them: the average width of the letters, the font's height.
    const QFontMetrics metrics(font);
    const int alphabetWidth = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    unitX_ = std::max(1, (alphabetWidth / 26 + 1) / 2);
    unitY_ = std::max(1, metrics.height());

    setFixedSize(toPixels({0, 0, dialogTemplate.size.cx, dialogTemplate.size.cy}).size());
    createControls();
    for (std::size_t i = 0; i < dialog_.controls().size(); ++i)
        if (isPrompt(dialog_.controls()[i])) {
            promptIndex_ = static_cast<int>(i);
            break;
        }
    showCaption();
    for (std::size_t i = 0; i < widgets_.size(); ++i) refreshControl(i);
    dialog_.setObserver([this](int id) { refresh(id); });
}

QtDialog::~QtDialog() { dialog_.setObserver({}); }

QRect QtDialog::toPixels(const Rect& dialogUnits) const {
    const int left = scaled(dialogUnits.left, unitX_, 4), right = scaled(dialogUnits.right, unitX_, 4);
    const int top = scaled(dialogUnits.top, unitY_, 8), bottom = scaled(dialogUnits.bottom, unitY_, 8);
    return QRect(left, top, right - left, bottom - top);
}

void QtDialog::createControls() {
    QButtonGroup* group = nullptr;
    for (const ControlState& control : dialog_.controls()) {
        const ControlTemplate& def = control.def;
        // A group of radio buttons runs until a control of another kind or a button that starts a new group.
        if (def.kind != ControlKind::RadioButton)
            group = nullptr;
        else if (!group || (def.style & StyleGroup))
            group = new QButtonGroup(this);

        QWidget* widget = createWidget(control);
        widget->setObjectName(QString::number(def.id));
        QRect rect = toPixels(def.rect);
        // A combo box's rectangle includes its drop-down list; the box itself is one line high.
        if (def.kind == ControlKind::ComboBox) rect.setHeight(widget->sizeHint().height());
        widget->setGeometry(rect);
        if (group) group->addButton(static_cast<QRadioButton*>(widget));
        widgets_.push_back(widget);
        radioGroups_.push_back(group);
    }
    // Group boxes are frames behind the controls they hold.
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (dialog_.controls()[i].def.kind == ControlKind::GroupBox) widgets_[i]->lower();
}

QWidget* QtDialog::createWidget(const ControlState& control) {
    const int id = control.def.id;
    const unsigned style = control.def.style;
    switch (control.def.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(this);
            edit->setReadOnly(style & StyleReadOnly);
            if (style & StyleReadOnly) useDialogBackground(*edit);
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                dialog_.userSetText(id, text.toStdString());
                closeIfEnded();
            });
            return edit;
        }
        case ControlKind::MultiLineEdit: {
            auto* edit = new QPlainTextEdit(this);
            edit->setReadOnly(style & StyleReadOnly);
            edit->setTabChangesFocus(true);
            edit->setLineWrapMode((style & StyleAutoHScroll) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            if (!(style & StyleBorder)) edit->setFrameShape(QFrame::NoFrame);
            if ((style & StyleReadOnly) || !(style & StyleBorder)) useDialogBackground(*edit);
            edit->installEventFilter(this);
            connect(edit, &QPlainTextEdit::textChanged, this, [this, id, edit] {
                dialog_.userSetText(id, toCrLf(edit->toPlainText().toStdString()));
                closeIfEnded();
            });
            return edit;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            QAbstractButton* button = control.def.kind == ControlKind::CheckBox
                                          ? static_cast<QAbstractButton*>(new QCheckBox(this))
                                          : static_cast<QAbstractButton*>(new QRadioButton(this));
            connect(button, &QAbstractButton::clicked, this, [this, id] {
                dialog_.userClick(id);
                refresh(id); // the dialog's state is the truth, whatever Qt toggled
                closeIfEnded();
            });
            return button;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(this);
            button->setDefault(style & StyleDefaultButton);
            connect(button, &QPushButton::clicked, this, [this, id] {
                dialog_.userClick(id);
                closeIfEnded();
            });
            return button;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(this);
            connect(combo, &QComboBox::activated, this, [this, id](int index) {
                dialog_.userSelect(id, index);
                closeIfEnded();
            });
            return combo;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(this);
            connect(list, &QListWidget::currentRowChanged, this, [this, id](int row) {
                if (row < 0) return;
                dialog_.userSelect(id, row);
                closeIfEnded();
            });
            return list;
        }
        case ControlKind::GroupBox: return new QGroupBox(this);
        case ControlKind::DrawingArea: return new DrawingArea(dialog_, id, (style & StyleBorder) != 0, *this);
    }
    return new QWidget(this);
}

void QtDialog::showCaption() {
    auto [title, rest] = splitCaption(dialog_.windowText());
    captionRest_ = rest;
    if (promptIndex_ < 0 && !rest.empty()) {
        std::replace(rest.begin(), rest.end(), '\n', ' ');
        title += " " + rest;
        captionRest_.clear();
    }
    setWindowTitle(qt(title));
}

void QtDialog::refresh(int id) {
    if (id == 0) {
        showCaption();
        if (promptIndex_ >= 0) refreshControl(static_cast<std::size_t>(promptIndex_));
        return;
    }
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (dialog_.controls()[i].def.id == id) refreshControl(i);
}

// Only what differs is set, so that a text being typed keeps its cursor.
void QtDialog::refreshControl(std::size_t index) {
    const ControlState& control = dialog_.controls()[index];
    QWidget& widget = *widgets_[index];
    const QSignalBlocker blocker(&widget);
    widget.setHidden(!control.visible);
    widget.setEnabled(control.enabled);
    const QString text = qt(control.text);
    // The prompt shows the lines of the caption that the title bar cannot.
    const std::string prompt = static_cast<int>(index) == promptIndex_ && !captionRest_.empty()
                                   ? captionRest_ + "\n" + control.text
                                   : control.text;
    switch (control.def.kind) {
        case ControlKind::Static: static_cast<QLabel&>(widget).setText(shownText(withoutMnemonics(prompt))); break;
        case ControlKind::Edit: {
            auto& edit = static_cast<QLineEdit&>(widget);
            if (edit.text() != qt(prompt)) edit.setText(qt(prompt));
            break;
        }
        case ControlKind::MultiLineEdit: {
            auto& edit = static_cast<QPlainTextEdit&>(widget);
            if (edit.toPlainText() != shownText(prompt)) edit.setPlainText(shownText(prompt));
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            auto& button = static_cast<QAbstractButton&>(widget);
            button.setText(text);
            // An exclusive group refuses to clear its checked button; the dialog's state may clear them all.
            QButtonGroup* group = radioGroups_[index];
            if (group) group->setExclusive(false);
            button.setChecked(control.check != 0);
            if (group) group->setExclusive(true);
            break;
        }
        case ControlKind::PushButton: static_cast<QPushButton&>(widget).setText(text); break;
        case ControlKind::ComboBox: {
            auto& combo = static_cast<QComboBox&>(widget);
            const QStringList items = qtItems(control.items);
            QStringList shown;
            for (int i = 0; i < combo.count(); ++i) shown << combo.itemText(i);
            if (shown != items) {
                combo.clear();
                combo.addItems(items);
            }
            combo.setCurrentIndex(control.selection);
            break;
        }
        case ControlKind::ListBox: {
            auto& list = static_cast<QListWidget&>(widget);
            const QStringList items = qtItems(control.items);
            QStringList shown;
            for (int i = 0; i < list.count(); ++i) shown << list.item(i)->text();
            if (shown != items) {
                list.clear();
                list.addItems(items);
            }
            list.setCurrentRow(control.selection);
            break;
        }
        case ControlKind::GroupBox: static_cast<QGroupBox&>(widget).setTitle(text); break;
        case ControlKind::DrawingArea: widget.update(); break;
    }
}

QWidget* QtDialog::controlWidget(int id) const {
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (dialog_.controls()[i].def.id == id) return widgets_[i];
    return nullptr;
}

int QtDialog::controlIdOf(const QObject* widget) const {
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (widgets_[i] == widget) return dialog_.controls()[i].def.id;
    return -1;
}

int QtDialog::run() {
    if (const std::optional<Point> at = dialog_.position()) move(at->x, at->y);
    if (!dialog_.ended()) exec();
    // The event loop may have ended under the dialog (the program quits): that counts as cancelled.
    return dialog_.ended() ? dialog_.result() : IDCANCEL;
}

void QtDialog::closeIfEnded() {
    if (dialog_.ended() && isVisible()) done(dialog_.result());
}

void QtDialog::reject() {
    dialog_.onCancel();
    closeIfEnded();
}

void QtDialog::clickDefaultButton() {
    for (QWidget* widget : widgets_) {
        auto* button = qobject_cast<QPushButton*>(widget);
        if (button && button->isDefault() && button->isEnabled() && !button->isHidden()) {
            button->click();
            return;
        }
    }
}

bool QtDialog::eventFilter(QObject* watched, QEvent* event) {
    // Leaving an edit for another control; focus that goes to another window (a message box) is no leaving.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const int id = controlIdOf(watched);
        if (id != -1 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            dialog_.userLeave(id);
            closeIfEnded();
        }
    }
    // Enter in a multi-line edit presses the default button, as in a Windows dialog; Ctrl+Enter breaks the line.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(watched); edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (!(key->modifiers() & Qt::ControlModifier))
                clickDefaultButton();
            else if (!edit->isReadOnly())
                edit->textCursor().insertText("\n");
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace platform
