// The settings dialog and the small processing dialogs as the desktop shows them: no control covers another
// and every caption fits its control. With BRELMO_SHOT_DIR set, each dialog is also saved there as a PNG.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "brelmo/workspace/processing_dialogs.h"
#include "brelmo/workspace/settings_dialog.h"
#include "platform/qt/qt_dialog.h"
#include "platform/script_host.h"

using namespace brelmo;

namespace {

void checkLayout(platform::Dialog& dialog, const char* name) {
    SCOPED_TRACE(name);
    platform::ScriptHost host;
    host.allowUnscripted(true);
    dialog.begin(host);
    platform::QtDialog window(dialog, nullptr);
    window.adjustSize();
    std::vector<QWidget*> parts;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->parentWidget() != &window || qobject_cast<QGroupBox*>(w)) continue;
        parts.push_back(w);
        const QString text = qobject_cast<QLabel*>(w)           ? qobject_cast<QLabel*>(w)->text()
                             : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                 : QString();
        if (text.isEmpty()) continue;
        EXPECT_LE(w->sizeHint().width(), w->width() + 1) << text.toStdString();
        EXPECT_LE(w->sizeHint().height(), w->height() + 1) << text.toStdString();
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                << parts[i]->objectName().toStdString() << " and " << parts[j]->objectName().toStdString();
    if (!qEnvironmentVariableIsEmpty("BRELMO_SHOT_DIR"))
        window.grab().toImage().save(qEnvironmentVariable("BRELMO_SHOT_DIR") + "/" + name + ".png");
}

} // namespace

TEST(ProcessingDialogsLayout, NoControlCoversAnotherAndEveryCaptionFits) {
    Einstellungen settings;
    settings.m_strTimeZone = "_MESZ";
    checkLayout(settings, "Einstellungen");
    inputW divisor;
    checkLayout(divisor, "inputW");
    SListeMin list;
    list.m_strList = "AnzPSF=2  radiusPSF=2\n-120\t-40\t-40\t-120\t\n-40\t300\t300\t-40\t";
    list.m_bExport = 1;
    checkLayout(list, "SListeMin");
}
