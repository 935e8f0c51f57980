// While alive, keeps the user's clicks and keys from reaching the program; when it
// goes, they are delivered in the order they came. Used while a cue must be heard
// to its end.
//
// QEventLoop::ExcludeUserInputEvents already holds back what the window system
// sends, but not input events posted by code (synthetic clicks, tests); this catches
// those.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QEvent;

namespace numerillo {

class InputHold final : public QObject {
public:
    InputHold();
    ~InputHold() override;

    InputHold(const InputHold &) = delete;
    InputHold &operator=(const InputHold &) = delete;

    static bool isUserInput(const QEvent &event);

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    struct HeldEvent {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<HeldEvent> held_;
};

} // namespace numerillo
