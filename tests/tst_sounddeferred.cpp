// The game's sound service: the sound module is loaded from beside the executable and
// every cue reaches the player inside it.
#include "Fakes.h"
#include "SuonoDifferito.h"

#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

class TestSoundDeferred : public QObject {
    Q_OBJECT

private slots:
    // A cue whose file is missing reaches the module's player, which beeps in its place.
    void cuesReachTheModule();
    // Without the module the game plays on silently.
    void missingModuleIsSilent();
};

void TestSoundDeferred::cuesReachTheModule() {
    FakeBeep beep;
    SuonoDifferito suono(beep, QCoreApplication::applicationDirPath());
    suono.warmUp();
    suono.play(QStringLiteral("/nowhere/Suoni/click.wav"), PlayMode::Async);
    suono.play(QStringLiteral("/nowhere/Suoni/drumroll.wav"), PlayMode::Sync);
    QCOMPARE(beep.volte, 2);
}

void TestSoundDeferred::missingModuleIsSilent() {
    FakeBeep beep;
    SuonoDifferito suono(beep, QStringLiteral("/nowhere"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the sound module could not be loaded"));
    suono.play(QStringLiteral("/nowhere/Suoni/click.wav"), PlayMode::Async);
    suono.warmUp();
    QCOMPARE(beep.volte, 0);
}

QTEST_MAIN(TestSoundDeferred)
#include "tst_sounddeferred.moc"
