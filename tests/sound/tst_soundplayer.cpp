// The real player, with the system beep replaced by a counter. Runs with or
// without an audio server: what needs one to be seen is skipped without.
#include "BadWav.h"
#include "CountingBeep.h"
#include "InputRecorder.h"
#include "SyntheticInput.h"
#include "TestWav.h"
#include "sound/MediaBackend.h"
#include "sound/QtSoundService.h"
#include "sound/WavHeader.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>

using namespace std::chrono_literals;
using numerillo::CountingBeep;
using numerillo::PlayMode;
using numerillo::QtSoundService;

// Lets PlayMode be stored in a QVariant, which is how Qt Test carries the values from addColumn to
// QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(numerillo::PlayMode)

namespace {

// Timers and event delivery on a busy machine: what a bound on a Sync play allows
// on top of the player's own limit.
constexpr auto schedulingSlack = 50ms;

// Gives the clock's milliseconds a unit, so they compare directly with the chrono limits.
std::chrono::milliseconds elapsedOf(const QElapsedTimer &clock) {
    return std::chrono::milliseconds(clock.elapsed());
}

// Asks Qt again at every call and keeps no answer, so a device that comes or goes between tests is
// noticed.
bool haveAudio() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

} // namespace

// Each test that plays something makes its own CountingBeep and then its own QtSoundService, in
// that order, so that the counter outlives the service that refers to it. The beep count tells
// whether a file was refused, and the clock whether the play waited. With no audio output a good
// file is silent without a beep, so tests that need to see sound playing skip there.
class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void unplayableFileBeepsOnce_data();
    void unplayableFileBeepsOnce();
    void badFileInPlaceOfACueBeeps_data();
    void badFileInPlaceOfACueBeeps();
    void undecodableFileBeepsOnce_data();
    void undecodableFileBeepsOnce();
    void noAudioOutputIsSilentAndImmediate();
    void syncPlayLastsAsLongAsTheFile_data();
    void syncPlayLastsAsLongAsTheFile();
    void asyncPlayReturnsAtOnce();
    void newPlayStopsTheOldOne_data();
    void newPlayStopsTheOldOne();
    void inputDuringSyncPlayArrivesAfterwards_data();
    void inputDuringSyncPlayArrivesAfterwards();
    void windowsRepaintDuringSyncPlay();
    void replacedFileIsReadAfresh();
    void replacedFileIsHeardAfresh();

private:
    QString tone(const QString &name, std::chrono::milliseconds length);

    // Shared by all tests and removed with the test object. Files stay in it from one test to the
    // next, so a test must use its own names or overwrite what it finds.
    QTemporaryDir dir_;
};

void TestSoundPlayer::initTestCase() {
    QVERIFY(dir_.isValid());
    qInfo("audio output: %s",
          haveAudio() ? qPrintable(QMediaDevices::defaultAudioOutput().description()) : "none");
}

// Ends the whole run if the file can't be written: QVERIFY returns without a value and so can't be
// used in a function that returns a string.
QString TestSoundPlayer::tone(const QString &name, std::chrono::milliseconds length) {
    const QString path = dir_.filePath(name);
    if (!numerillo::testwav::writeTone(path, length))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// These files are meant to be refused whether or not there is an audio output, so no row is
// skipped on a machine without sound.
void TestSoundPlayer::unplayableFileBeepsOnce_data() {
    QTest::addColumn<QString>("content"); // "" = no file at all
    QTest::addColumn<PlayMode>("mode");
    QTest::newRow("missing, async") << QString() << PlayMode::Async;
    QTest::newRow("missing, sync") << QString() << PlayMode::Sync;
    QTest::newRow("not a sound, async") << QStringLiteral("garbage") << PlayMode::Async;
    QTest::newRow("not a sound, sync") << QStringLiteral("garbage") << PlayMode::Sync;
    QTest::newRow("empty, sync") << QStringLiteral("empty") << PlayMode::Sync;
    // Hundreds of channels crash Qt 6.4's FFmpeg backend: such a file must never reach it.
    QTest::newRow("300 channels, sync") << QStringLiteral("300 channels") << PlayMode::Sync;
    QTest::newRow("one sample a second, sync") << QStringLiteral("1 Hz") << PlayMode::Sync;
}

// The content column picks which writer makes the file; an empty one matches no branch and leaves
// the path without a file. The path contains the row's name, so the missing-file rows can't find
// what another row wrote.
void TestSoundPlayer::unplayableFileBeepsOnce() {
    QFETCH(QString, content);
    QFETCH(PlayMode, mode);
    const QString path =
        dir_.filePath(QStringLiteral("unplayable-%1.wav").arg(QTest::currentDataTag()));
    if (content == QLatin1String("garbage"))
        QVERIFY(numerillo::testwav::writeGarbage(path));
    else if (content == QLatin1String("empty"))
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    else if (content == QLatin1String("300 channels"))
        QVERIFY(numerillo::testwav::writeTone(path, 100ms, {1, 300, 44100}));
    else if (content == QLatin1String("1 Hz"))
        QVERIFY(numerillo::testwav::writeTone(path, 100000ms, {1, 1, 1}));

    CountingBeep beep;
    QtSoundService sound(beep);
    QElapsedTimer clock;
    clock.start();
    sound.play(path, mode);
    // Shows that a Sync play of a refused file does not first wait out a cue's length. The 1 Hz
    // row would be the worst case: 100000 ms at one sample a second is 100 frames, or 100 seconds
    // of waiting.
    QVERIFY2(elapsedOf(clock) < QtSoundService::syncMargin, "the beep is all there is to wait for");
    QCOMPARE(beep.count, 1);
    QVERIFY(!sound.isPlaying());
    // Waits with the event loop running, so that a late error report would be delivered and raise
    // the count.
    QTest::qWait(100); // nothing more comes later
    QCOMPARE(beep.count, 1);
}

// Makes eight rows for each kind: seven cues in Sync mode and the first cue in Async mode as well.
void TestSoundPlayer::badFileInPlaceOfACueBeeps_data() {
    QTest::addColumn<QString>("cue");
    QTest::addColumn<int>("kind");
    QTest::addColumn<PlayMode>("mode");
    const char *cues[] = {"click",  "movimento", "spalma",  "esatto",
                          "errore", "drumroll",  "applauso"};
    // The test for the first cue compares pointers, not text. That works because cue is itself
    // taken from the cues array.
    for (const numerillo::badwav::Case &bad : numerillo::badwav::allKinds())
        for (const char *cue : cues)
            // Sync holds the game, so every kind is tried that way; Async once a kind.
            for (const PlayMode mode : {PlayMode::Sync, PlayMode::Async})
                if (mode == PlayMode::Sync || cue == cues[0])
                    QTest::addRow("%s in place of %s, %s", bad.name, cue,
                                  mode == PlayMode::Sync ? "sync" : "async")
                        << QString::fromLatin1(cue) << int(bad.kind) << mode;
}

// Plays a bad file under a cue's name, then the good cue in the same place through the same
// service. This shows both that the bad file is refused at once and that the refusal leaves the
// player usable.
void TestSoundPlayer::badFileInPlaceOfACueBeeps() {
    QFETCH(QString, cue);
    QFETCH(int, kind);
    QFETCH(PlayMode, mode);
    QFile good(QStringLiteral(NUMERILLO_SOUNDS_DIR "/%1.wav").arg(cue));
    QVERIFY(good.open(QIODevice::ReadOnly));
    // The shipped cue is read and left as it is; the bad file goes into the temporary folder.
    const QByteArray goodBytes = good.readAll();
    // The folder the game plays from, with the bad file under the cue's own name.
    const QString path = dir_.filePath(QStringLiteral("Suoni/%1.wav").arg(cue));
    // mkpath also succeeds when the folder exists, so every row can call it.
    QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("Suoni"))));
    // Some kinds may not be possible on this system, which skips the row and doesn't fail it.
    if (!numerillo::badwav::place(path, goodBytes, numerillo::badwav::Kind(kind)))
        QSKIP("this kind of file cannot be made here");

    CountingBeep beep;
    QtSoundService sound(beep);
    // Done before the clock starts, so the time it takes is not charged to the play.
    sound.warmUp();
    bool ticked = false; // the event loop still turns: the game is not frozen
    // A zero timer fires as soon as an event loop runs, either during the play or in the wait
    // further down.
    QTimer::singleShot(0, this, [&] { ticked = true; });

    QElapsedTimer clock;
    clock.start();
    sound.play(path, mode);
    // Nothing to wait for but the beep: well within the bound of a Sync cue.
    QVERIFY2(elapsedOf(clock) < QtSoundService::syncMargin, "the bad file held the game");
    // The count must be exactly one: none would mean the fault went unnoticed, two that it was
    // reported twice.
    QCOMPARE(beep.count, 1);
    QVERIFY(!sound.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(ticked, 100);

    // And the game goes on: the good cue back in its place plays without a beep.
    QVERIFY(numerillo::badwav::putBack(path, goodBytes));
    // Async is enough here, since what matters is that the count stays at one, and it saves
    // waiting for the cue to end.
    sound.play(path, PlayMode::Async);
    QCOMPARE(beep.count, 1);
}

void TestSoundPlayer::undecodableFileBeepsOnce_data() {
    QTest::addColumn<PlayMode>("mode");
    QTest::newRow("async") << PlayMode::Async;
    QTest::newRow("sync") << PlayMode::Sync;
}

// Here the header passes the player's check and the refusal has to come from the media backend, a
// later and slower path than in the tests above.
void TestSoundPlayer::undecodableFileBeepsOnce() {
    QFETCH(PlayMode, mode);
    if (!haveAudio())
        QSKIP("no audio output: nothing is handed to the decoder, and silence is right");
    const QString path = dir_.filePath(QStringLiteral("undecodable.wav"));
    QVERIFY(numerillo::testwav::writeUndecodable(path));
    // If the header were refused, the beep would come without the backend being asked, and the
    // test would pass for the wrong reason.
    QVERIFY2(numerillo::readWavHeader(path), "the player's own check must let it through");
    CountingBeep beep;
    QtSoundService sound(beep);
    sound.warmUp();

    QElapsedTimer clock;
    clock.start();
    sound.play(path, mode);
    // Polls for the beep, since after an Async play the backend's error may arrive when play() has
    // already returned.
    QTRY_COMPARE(beep.count, 1);
    // The clock has been running since before play(), so this limits the whole time up to the
    // beep, the polling included.
    QVERIFY2(elapsedOf(clock) < QtSoundService::syncMargin, "the beep is all there is to wait for");
    QVERIFY(!sound.isPlaying());
    QTest::qWait(100);
    QCOMPARE(beep.count, 1);
}

// A missing output is not the file's fault, so the player must neither beep nor wait out the 1000
// ms of the tone.
void TestSoundPlayer::noAudioOutputIsSilentAndImmediate() {
    if (haveAudio())
        QSKIP("an audio output exists here; this is about machines without one");
    const QString path = tone(QStringLiteral("silent.wav"), 1000ms);
    CountingBeep beep;
    QtSoundService sound(beep);
    sound.warmUp();
    // Both modes use the same service, so the second play also shows that the first left nothing
    // playing.
    for (const PlayMode mode : {PlayMode::Async, PlayMode::Sync}) {
        QElapsedTimer clock;
        clock.start();
        sound.play(path, mode);
        QVERIFY2(elapsedOf(clock) < 100ms, "nothing can play, so nothing is waited for");
        QVERIFY(!sound.isPlaying());
    }
    QCOMPARE(beep.count, 0);
}

void TestSoundPlayer::syncPlayLastsAsLongAsTheFile_data() {
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("0.1 s") << 100;
    QTest::newRow("0.4 s") << 400;
    QTest::newRow("1.0 s") << 1000;
}

// Holds the time of a Sync play between two limits: at least the file's length, at most that
// length plus syncMargin and the slack. For the 400 ms row the play must take 400 ms or more, and
// no more than 450 ms plus syncMargin.
void TestSoundPlayer::syncPlayLastsAsLongAsTheFile() {
    QFETCH(int, milliseconds);
    const std::chrono::milliseconds length(milliseconds);
    const QString path = tone(QStringLiteral("sync-%1.wav").arg(milliseconds), length);
    CountingBeep beep;
    QtSoundService sound(beep);
    sound.warmUp();

    QElapsedTimer clock;
    clock.start();
    sound.play(path, PlayMode::Sync);
    const auto elapsed = elapsedOf(clock);
    qInfo("a %d ms file: Sync play returned after %lld ms", milliseconds,
          static_cast<long long>(elapsed.count()));

    QCOMPARE(beep.count, 0);
    // Checked before the skip because it holds without audio too, where the play comes back almost
    // at once.
    QVERIFY2(elapsed <= length + QtSoundService::syncMargin + schedulingSlack,
             "waited past the end of the file");
    if (!haveAudio())
        QSKIP(
            "no audio output: the play returned at once, as it should; its length can't be shown");
    QVERIFY2(elapsed >= length, "returned before the sound could have ended");
    QVERIFY(!sound.isPlaying());
}

// Returning early is half of the promise; the sound must also go on by itself after play() has
// returned.
void TestSoundPlayer::asyncPlayReturnsAtOnce() {
    const auto length = 1000ms;
    const QString path = tone(QStringLiteral("async.wav"), length);
    CountingBeep beep;
    QtSoundService sound(beep);
    sound.warmUp();

    QElapsedTimer clock;
    clock.start();
    sound.play(path, PlayMode::Async);
    // A quarter of the tone is 250 ms: room for a slow start, yet far from waiting for the end.
    QVERIFY2(elapsedOf(clock) < length / 4, "Async waited for the sound");
    QCOMPARE(beep.count, 0);
    if (!haveAudio())
        QSKIP("no audio output: nothing plays, so there is nothing playing on to see");
    QVERIFY(sound.isPlaying());
    // Allows 2000 ms for a 1000 ms tone, so a slow start doesn't fail the test but a player that
    // stays busy does.
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), int((2 * length).count())); // and ends by itself
}

void TestSoundPlayer::newPlayStopsTheOldOne_data() {
    QTest::addColumn<PlayMode>("oldMode");
    QTest::newRow("old one async") << PlayMode::Async;
    QTest::newRow("old one sync") << PlayMode::Sync; // the new one comes from a timer meanwhile
}

// Starts a 5 s tone and replaces it after 200 ms with a 200 ms one. If the old tone went on, the
// player would still be busy at half its length, and both time limits below sit at that 2500 ms.
void TestSoundPlayer::newPlayStopsTheOldOne() {
    QFETCH(PlayMode, oldMode);
    if (!haveAudio())
        QSKIP("no audio output: nothing plays, so nothing can be stopped");
    const auto longLength = 5000ms;
    const QString longOne = tone(QStringLiteral("long.wav"), longLength);
    const QString shortOne = tone(QStringLiteral("short.wav"), 200ms);
    CountingBeep beep;
    QtSoundService sound(beep);
    sound.warmUp();

    QElapsedTimer clock;
    clock.start();
    // In the Sync row this runs inside the outer play() call, from the event loop that call is
    // turning, so play() is entered a second time before the first has returned. In the Async row
    // it runs during the qWait below.
    QTimer::singleShot(200, this, [&] {
        // Makes sure there is an old sound to stop; otherwise the test would prove nothing.
        QVERIFY(sound.isPlaying());
        sound.play(shortOne, PlayMode::Async);
    });
    sound.play(longOne, oldMode);
    // An Async play returns before the timer is due, so the loop must turn for more than 200 ms to
    // let the replacement start.
    if (oldMode == PlayMode::Async)
        QTest::qWait(300);
    // For the Sync row this shows that the outer call gave up the tone that was replaced and did
    // not sit out its 5 s.
    QVERIFY2(elapsedOf(clock) < longLength / 2, "the Sync play outlasted the cue that replaced it");
    // Only the short one is left: the player falls quiet long before the long one
    // would have ended.
    QTRY_VERIFY_WITH_TIMEOUT(!sound.isPlaying(), int((longLength / 2).count()));
    QCOMPARE(beep.count, 0);
}

void TestSoundPlayer::inputDuringSyncPlayArrivesAfterwards_data() {
    QTest::addColumn<QList<int>>("types");
    QTest::newRow("key") << QList<int>{QEvent::KeyPress, QEvent::KeyRelease};
    QTest::newRow("click") << QList<int>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
}

// The same promise as for InputHold alone, here seen through a real play: input posted during a
// Sync cue reaches the window after the cue, complete and in order.
void TestSoundPlayer::inputDuringSyncPlayArrivesAfterwards() {
    QFETCH(QList<int>, types);
    if (!haveAudio())
        QSKIP("no audio output: a Sync play returns at once, so no input can come during it");
    const QString path = tone(QStringLiteral("input.wav"), 400ms);
    CountingBeep beep;
    QtSoundService sound(beep);
    sound.warmUp();
    numerillo::InputRecorder widget;

    // The timer is set before the play but can't fire until an event loop runs, which first
    // happens inside play(). The events are therefore posted while the sound is on.
    QTimer::singleShot(0, &widget, [&] {
        for (const int type : types)
            QCoreApplication::postEvent(&widget,
                                        numerillo::synthetic::make(QEvent::Type(type)).release());
    });
    widget.busy = true;
    sound.play(path, PlayMode::Sync);
    widget.busy = false;

    // No event loop has run since play() returned, so anything recorded by now must have come
    // through during the play.
    QVERIFY2(widget.received.empty(), "input reached the window during the play");
    // Waits for the held events to come through the loop, and confirms the number before they are
    // compared by index.
    QTRY_COMPARE(widget.received.size(), std::size_t(types.size()));
    for (std::size_t i = 0; i < widget.received.size(); ++i)
        QCOMPARE(int(widget.received[i].type), types[qsizetype(i)]);
}

// The counterpart of the input test: holding back keys and clicks must not hold back painting, or
// windows would stay stale while a cue sounds.
void TestSoundPlayer::windowsRepaintDuringSyncPlay() {
    if (!haveAudio())
        QSKIP("no audio output: a Sync play returns at once, so nothing can happen during it");
    const QString path = tone(QStringLiteral("paint.wav"), 400ms);
    CountingBeep beep;
    QtSoundService sound(beep);
    sound.warmUp();
    numerillo::InputRecorder widget;
    widget.resize(40, 40);
    widget.show();
    // The window must be on screen first, since a hidden widget is not painted on update().
    QVERIFY(QTest::qWaitForWindowExposed(&widget));

    // Falls 100 ms into a 400 ms tone, well after its start and well before its end.
    QTimer::singleShot(100, &widget, [&] { widget.update(); });
    widget.busy = true;
    sound.play(path, PlayMode::Sync);
    widget.busy = false;
    // The recorder counts paints as busy while the flag is set, so one made after the play would
    // not satisfy this.
    QVERIFY(widget.paintsWhileBusy > 0);
}

// Plays one path three times through one service while the file changes from good to bad and back.
void TestSoundPlayer::replacedFileIsReadAfresh() {
    // Works with or without audio: whether the file can be played at all is
    // decided anew at every play.
    const QString path = dir_.filePath(QStringLiteral("replaced.wav"));
    QVERIFY(numerillo::testwav::writeTone(path, 100ms));
    CountingBeep beep;
    QtSoundService sound(beep);

    sound.play(path, PlayMode::Sync);
    QCOMPARE(beep.count, 0);
    QVERIFY(numerillo::testwav::writeGarbage(path));
    sound.play(path, PlayMode::Sync);
    // The earlier success must not be remembered: the path is the same but the content is now
    // text.
    QCOMPARE(beep.count, 1);
    QVERIFY(numerillo::testwav::writeTone(path, 100ms));
    sound.play(path, PlayMode::Sync);
    // Nor must the refusal be remembered: the count stays at one when the good file is back.
    QCOMPARE(beep.count, 1);
}

// Uses the length of a Sync play to tell which content was heard: the file grows from 200 ms to
// 1200 ms under the same name.
void TestSoundPlayer::replacedFileIsHeardAfresh() {
    if (!haveAudio())
        QSKIP("no audio output: how long a file plays can't be seen");
    const QString path = dir_.filePath(QStringLiteral("grown.wav"));
    const auto shortLength = 200ms;
    QVERIFY(numerillo::testwav::writeTone(path, shortLength));
    CountingBeep beep;
    QtSoundService sound(beep);
    sound.warmUp();
    // Makes the service play the short version first, so that anything it keeps from it would show
    // in the second play.
    sound.play(path, PlayMode::Sync);

    QVERIFY(numerillo::testwav::writeTone(path, 1200ms));
    QElapsedTimer clock;
    clock.start();
    sound.play(path, PlayMode::Sync);
    // The old file could have held the play this long at most.
    QVERIFY2(elapsedOf(clock) > shortLength + QtSoundService::syncMargin,
             "the old, shorter file was played");
    QCOMPARE(beep.count, 0);
}

// Written out in place of QTEST_MAIN because chooseMediaBackend has to be called before the
// QApplication is made. qExec returns nonzero if a test failed, and that becomes the exit code.
int main(int argc, char **argv) {
    numerillo::chooseMediaBackend();
    QApplication app(argc, argv);
    TestSoundPlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soundplayer.moc"
