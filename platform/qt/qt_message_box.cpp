#include "platform/qt/qt_message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>

namespace platform {

namespace {

// Title bars use a bold font, often a little larger than the box's own, and keep room for the icon and the
// window buttons.
constexpr double kTitleFontGrowth = 1.1;
constexpr int kTitleBarButtons = 100;

// The widest box that Qt's message box allows on this screen.
int widestBox(const QMessageBox& box) {
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
}

} // namespace

void fitCaption(QMessageBox& box, const QString& caption) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int titleWidth = static_cast<int>(QFontMetrics(titleFont).horizontalAdvance(caption) * kTitleFontGrowth);
    const int wanted = titleWidth + kTitleBarButtons;
    const int widest = widestBox(box);
    if (wanted > widest) {
        const QString text = box.text();
        box.setText(caption);
        box.setInformativeText(text); // lays the box out anew
        if (auto* heading = box.findChild<QLabel*>("qt_msgbox_label")) {
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
        }
        // The message stays plain text, whatever characters it holds.
        if (auto* message = box.findChild<QLabel*>("qt_msgbox_informativelabel")) message->setTextFormat(Qt::PlainText);
    }
    // The box's layout holds at least this width, and the box follows its layout.
    if (auto* layout = qobject_cast<QGridLayout*>(box.layout()))
        layout->addItem(new QSpacerItem(std::min(wanted, widest), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                        layout->rowCount(), 0, 1, layout->columnCount());
}

} // namespace platform
