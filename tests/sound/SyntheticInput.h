// User input events as tests post them.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointF>
#include <QWheelEvent>

#include <memory>

namespace numerillo::synthetic {

// The caller owns the event until it is posted; postEvent takes ownership, so posting needs
// release(). Any type that is neither key nor wheel becomes a mouse event, so pass mouse types
// alone to the default branch.
inline std::unique_ptr<QEvent> make(QEvent::Type type) {
    const QPointF at(5, 5);
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return std::make_unique<QKeyEvent>(type, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    case QEvent::Wheel:
        return std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton,
                                             Qt::NoModifier, Qt::NoScrollPhase, false);
    default:
        // A release names the left button as its cause but reports no button still down.
        return std::make_unique<QMouseEvent>(
            type, at, at, at, Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    }
}

} // namespace numerillo::synthetic
