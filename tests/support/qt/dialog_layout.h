#pragma once

// Checks of a dialog as the desktop shows it: its controls lie inside it and none covers another.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <vector>

namespace testing_support {

// The controls placed directly on the dialog window (group frames aside), each expected to lie inside it.
inline std::vector<QWidget*> TopControls(QWidget& window) {
    std::vector<QWidget*> parts;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->parentWidget() != &window || qobject_cast<QGroupBox*>(w)) continue;
        parts.push_back(w);
        EXPECT_TRUE(window.rect().contains(w->geometry())) << w->objectName().toStdString() << " is cut off";
    }
    return parts;
}

// The caption of a label or button; empty for other controls.
inline QString CaptionOf(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    return QString();
}

inline void ExpectNoOverlap(const std::vector<QWidget*>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                << parts[i]->objectName().toStdString() << " and " << parts[j]->objectName().toStdString();
}

// With the environment variable `folderVariable` set, the window is saved there as name.png.
inline void SaveShot(QWidget& window, const char* folderVariable, const char* name) {
    if (!qEnvironmentVariableIsEmpty(folderVariable))
        window.grab().toImage().save(qEnvironmentVariable(folderVariable) + "/" + name + ".png");
}

} // namespace testing_support
