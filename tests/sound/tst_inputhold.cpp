// Input that arrives while a cue must be heard out is held, then delivered, in order.
#include "InputRecorder.h"
#include "SyntheticInput.h"
#include "sound/InputHold.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <optional>

using numerillo::InputHold;
using numerillo::InputRecorder;

// Tests InputHold without a player: events are posted while a hold is alive, and an InputRecorder
// shows what got through and when. A hold lasts as long as its scope, so the braces and the order
// of declarations are part of each test.
class TestInputHold : public QObject {
    Q_OBJECT

private slots:
    void heldThenDeliveredInOrder_data();
    void heldThenDeliveredInOrder();
    void otherEventsPassThrough();
    void eventsForDeletedWidgetsAreDropped();
};

void TestInputHold::heldThenDeliveredInOrder_data() {
    QTest::addColumn<QList<int>>("types");
    QTest::newRow("key") << QList<int>{QEvent::KeyPress, QEvent::KeyRelease};
    QTest::newRow("click") << QList<int>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    QTest::newRow("wheel") << QList<int>{QEvent::Wheel};
    QTest::newRow("mixed") << QList<int>{QEvent::MouseButtonPress, QEvent::KeyPress,
                                         QEvent::MouseButtonRelease, QEvent::KeyRelease};
}

void TestInputHold::heldThenDeliveredInOrder() {
    QFETCH(QList<int>, types);
    InputRecorder widget;

    {
        const InputHold hold;
        widget.busy = true;
        // Posting from a timer makes the input arrive while the loop below is already running, as
        // it would in the middle of a play.
        QTimer::singleShot(0, &widget, [&] {
            for (const int type : types)
                QCoreApplication::postEvent(
                    &widget, numerillo::synthetic::make(QEvent::Type(type)).release());
        });
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        // The flag keeps back input from the window system but not events posted by the program,
        // so it is the hold that must stop these.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QVERIFY(widget.received.empty());
        // Cleared while the hold still exists, so that input delivered as the hold ends is not
        // recorded as busy.
        widget.busy = false;
    }

    // The sizes must match before the loop uses the same index on both lists.
    QTRY_COMPARE(widget.received.size(), std::size_t(types.size()));
    for (std::size_t i = 0; i < widget.received.size(); ++i) {
        QCOMPARE(int(widget.received[i].type), types[qsizetype(i)]);
        QVERIFY(!widget.received[i].whileBusy);
    }
}

void TestInputHold::otherEventsPassThrough() {
    InputRecorder widget;
    widget.resize(40, 40);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const int paintsBefore = widget.paints;

    // The hold starts after the window is exposed, so the paint waited for below must get past it.
    const InputHold hold;
    widget.update();
    QTRY_VERIFY(widget.paints > paintsBefore);
}

void TestInputHold::eventsForDeletedWidgetsAreDropped() {
    InputRecorder survivor;
    {
        // An optional lets the widget be destroyed at a chosen moment, while the hold is still
        // alive.
        std::optional<InputRecorder> gone(std::in_place);
        const InputHold hold;
        QCoreApplication::postEvent(&*gone, numerillo::synthetic::make(QEvent::KeyPress).release());
        QCoreApplication::postEvent(&survivor,
                                    numerillo::synthetic::make(QEvent::KeyPress).release());
        // Gives the hold the chance to take both events while both widgets exist. Without this
        // step Qt itself would discard the event still queued for the widget being destroyed, and
        // the hold would not be tested.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        gone.reset();
    }
    // The survivor's event must still arrive, once, although one queued before it lost its
    // receiver.
    QTRY_COMPARE(survivor.received.size(), std::size_t(1));
}

QTEST_MAIN(TestInputHold)

#include "tst_inputhold.moc"
