// The light-curve settings dialog on the desktop layer: every control inside the window, no two controls on top
// of each other, and every caption wide and tall enough for its text in the dialog's font.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include "orvane/workspace/settings_dialog.h"
#include "platform/qt/qt_dialog.h"
#include "tests/support/test_host.h"

using namespace orvane;

// Opens the dialog in a real Qt window and checks every visible direct child of that window
// against three rules: it lies inside the window, its caption fits, and it does not intersect
// another child of the same kind.
TEST(SettingsDialogLayout, ControlsNeitherOverlapNorCutTheirCaptions) {
    testing_support::TestHost host;
    host.allowUnscripted(true);
    SET_Lichtkurve dialog;
    dialog.begin(host);
    platform::QtDialog window(dialog, nullptr);
    // The window must be shown first: a child's isVisible() stays false until every ancestor is
    // shown, so without this the filter below would drop every control.
    window.show();
    // Child geometry() is relative to the parent, so the window's own rectangle starts at 0,0.
    const QRect inside(QPoint(0, 0), window.size());

    struct Placed {
        int id;
        QString text;
        QWidget* widget;
        bool groupBox;
    };
    std::vector<Placed> placed;
    // Only direct children are taken, so every rectangle is in the window's coordinates; group
    // boxes and the controls drawn over them are siblings here.
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible()) continue;
        const QString name = child->metaObject()->className();
        // An objectName that is not a number gives id 0. A child counts as a group box when its
        // class name contains "GroupBox".
        placed.push_back({child->objectName().toInt(), "", child, name.contains("GroupBox")});
        if (auto* label = qobject_cast<QLabel*>(child)) placed.back().text = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(child)) placed.back().text = button->text();
    }
    // The dialog must yield more than 100 controls, so an empty or half-built dialog cannot pass
    // with nothing checked.
    ASSERT_GT(placed.size(), 100u);
    for (std::size_t a = 0; a < placed.size(); ++a) {
        const QRect ra = placed[a].widget->geometry();
        EXPECT_TRUE(inside.contains(ra)) << placed[a].text.toStdString() << " id " << placed[a].id;
        if (!placed[a].text.isEmpty() && !placed[a].groupBox) {
            const QFontMetrics metrics(placed[a].widget->font());
            const QStringList lines = placed[a].text.split('\n');
            int widest = 0;
            // The widest line of a multi-line caption sets the width needed, e.g. "Start\nEnd
            // time" needs the advance of "End time".
            for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
            // 18 pixels are allowed for a button's frame or check box.
            const int extra = qobject_cast<QAbstractButton*>(placed[a].widget) ? 18 : 0; // box or button frame
            auto* label = qobject_cast<QLabel*>(placed[a].widget);
            if (label && label->wordWrap()) { // a wrapped caption needs its height instead
                // heightForWidth gives the height the wrapped text needs at the label's actual
                // width; 2 pixels of slack.
                EXPECT_LE(label->heightForWidth(ra.width()), ra.height() + 2) << placed[a].text.toStdString();
            } else {
                EXPECT_LE(widest + extra, ra.width()) << placed[a].text.toStdString();
                // Each line needs one font height: two lines in a 13-pixel font need 26 pixels and
                // still pass at a height of 24.
                EXPECT_LE(metrics.height() * static_cast<int>(lines.size()), ra.height() + 2)
                    << placed[a].text.toStdString();
            }
        }
        for (std::size_t b = a + 1; b < placed.size(); ++b) {
            // Each unordered pair is compared once, because b starts after a.
            if (placed[a].groupBox != placed[b].groupBox) continue; // controls sit inside their group boxes
            EXPECT_FALSE(ra.intersects(placed[b].widget->geometry()))
                << placed[a].text.toStdString() << " id " << placed[a].id << " and " << placed[b].text.toStdString()
                << " id " << placed[b].id;
        }
    }
}
