// The game's sound service: the sound module is loaded from the first folder that holds
// it (beside the executable, else the installed one) and every cue reaches the player
// inside it.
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
    // The module is found in a later folder when the first ones lack it.
    void moduleInALaterFolder();
    // The running program looks beside itself first, then in the installed folder.
    void foldersOfTheRunningProgram();
};

void TestSoundDeferred::cuesReachTheModule() {
    FakeBeep beep;
    SuonoDifferito suono(beep, {QCoreApplication::applicationDirPath()});
    suono.warmUp();
    suono.play(QStringLiteral("/nowhere/Suoni/click.wav"), PlayMode::Async);
    suono.play(QStringLiteral("/nowhere/Suoni/drumroll.wav"), PlayMode::Sync);
    QCOMPARE(beep.volte, 2);
}

void TestSoundDeferred::missingModuleIsSilent() {
    FakeBeep beep;
    SuonoDifferito suono(beep, {QStringLiteral("/nowhere"), QStringLiteral("/nowhere/either")});
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("non riesco a caricare il modulo dei suoni"));
    suono.play(QStringLiteral("/nowhere/Suoni/click.wav"), PlayMode::Async);
    suono.warmUp();
    QCOMPARE(beep.volte, 0);
}

void TestSoundDeferred::moduleInALaterFolder() {
    QTemporaryDir radice;
    QVERIFY(radice.isValid());
    const QDir accanto(QCoreApplication::applicationDirPath());
    const QStringList moduli =
        accanto.entryList({QStringLiteral("*numerillo_sound*")}, QDir::Files);
    QVERIFY(!moduli.isEmpty());
    QVERIFY(QDir(radice.path()).mkpath(QStringLiteral("lib/numerillo")));
    const QString installati = radice.path() + QStringLiteral("/lib/numerillo");
    QVERIFY(QFile::copy(accanto.filePath(moduli.first()), installati + '/' + moduli.first()));

    FakeBeep beep;
    SuonoDifferito suono(beep, {radice.path(), installati});
    suono.warmUp();
    suono.play(QStringLiteral("/nowhere/Suoni/click.wav"), PlayMode::Async);
    QCOMPARE(beep.volte, 1);
}

void TestSoundDeferred::foldersOfTheRunningProgram() {
    const QStringList cartelle = SuonoDifferito::cartelleModulo(QStringLiteral("/opt/gioco/bin"));
    QCOMPARE(cartelle.size(), 2);
    QCOMPARE(cartelle[0], QStringLiteral("/opt/gioco/bin"));
    QVERIFY(cartelle[1].startsWith(QStringLiteral("/opt/gioco/")));
    QVERIFY(cartelle[1] != cartelle[0]);
    QVERIFY(!cartelle[1].contains(QStringLiteral("..")));
}

QTEST_MAIN(TestSoundDeferred)
#include "tst_sounddeferred.moc"
