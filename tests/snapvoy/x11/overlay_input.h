#pragma once

// Mouse input for the capture overlays in tests: an action run once an overlay is shown (its modal loop runs
// then), and presses, moves and releases posted to it.

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace snapvoy_test {

// Runs the action on the overlay with this caption once it is shown (a modal loop runs then).
class OnOverlay : public QObject {
public:
    OnOverlay(const QString& caption, std::function<void(QWidget*)> action)
        : caption_(caption), action_(std::move(action)) {
        qApp->installEventFilter(this);
    }
    ~OnOverlay() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->objectName() == caption_ && !done_) {
            done_ = true;
            auto* overlay = static_cast<QWidget*>(object);
            QTimer::singleShot(0, overlay, [this, overlay] { action_(overlay); });
        }
        return false;
    }

private:
    QString caption_;
    std::function<void(QWidget*)> action_;
    bool done_ = false;
};

// Positions in the overlay's own pixels; on a scaled screen a device pixel lies between them.
inline void post(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QCoreApplication::postEvent(target,
                                new QMouseEvent(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier));
}

inline void drag(QWidget* overlay, QPointF from, QPointF to) {
    post(overlay, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    post(overlay, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    post(overlay, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    post(overlay, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

inline void click(QWidget* overlay, QPoint at) {
    post(overlay, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    post(overlay, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

} // namespace snapvoy_test
