// A widget that notes the user input it receives and whether it came while
// something (a Sync play) was still going on.
#pragma once

#include <QEvent>
#include <QWidget>

#include <vector>

namespace numerillo {

class InputRecorder final : public QWidget {
public:
    struct Received {
        QEvent::Type type;
        bool whileBusy;
    };

    bool busy = false;
    std::vector<Received> received;
    int paints = 0;
    int paintsWhileBusy = 0;

protected:
    bool event(QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            received.push_back({event->type(), busy});
            event->accept();
            return true;
        case QEvent::Paint:
            ++paints;
            paintsWhileBusy += busy ? 1 : 0;
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }
};

} // namespace numerillo
