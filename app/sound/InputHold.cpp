/*
 * Filters events at the application object, ahead of their receivers, and keeps copies of user
 * input until destruction posts them back.
 */
#include "InputHold.h"

#include <QCoreApplication>
#include <QEvent>

namespace numerillo {

InputHold::InputHold() {
    QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold() {
    // Posting below only queues: the events reach their receivers when an event loop next runs,
    // with this filter already gone.
    QCoreApplication::instance()->removeEventFilter(this);
    for (HeldEvent &held : held_) {
        // A receiver deleted during the hold reads as null, and its event is freed with the list.
        if (held.receiver)
            QCoreApplication::postEvent(held.receiver, held.event.release()); // Qt takes ownership
    }
}

bool InputHold::isUserInput(const QEvent &event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool InputHold::eventFilter(QObject *receiver, QEvent *event) {
    if (!isUserInput(*event))
        return false;
    // The original event may not outlive this call, hence the clone.
    held_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

} // namespace numerillo
