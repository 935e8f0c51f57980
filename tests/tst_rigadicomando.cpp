// The command line: the game by default, the grown-up's view, the export into a folder
// with the separator chosen, and a one-line Italian error for anything else.
#include "RigaDiComando.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using Modo = RigaDiComando::Modo;

class TestRigaDiComando : public QObject {
    Q_OBJECT

private slots:
    void casi_data();
    void casi();
    void aiuto();
    // The real program answers each mode that ends before a window: its exit status and
    // what it says, with the display checked before anything else that needs one.
    void programma_data();
    void programma();
};

void TestRigaDiComando::casi_data() {
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("cartella");
    QTest::addColumn<QString>("separatore"); // empty: the language's
    const auto riga = [](const char *nome, QStringList a, Modo m, const char *cartella = "",
                         const char *separatore = "") {
        a.prepend(QStringLiteral("numerillo"));
        QTest::newRow(nome) << a << int(m) << QString::fromUtf8(cartella)
                            << QString::fromUtf8(separatore);
    };
    riga("nothing", {}, Modo::Gioco);
    riga("Qt's own option", {"-platform", "xcb"}, Modo::Gioco);
    riga("progress view", {"--progressi"}, Modo::Progressi);
    riga("class view", {"--classe"}, Modo::Classe);
    riga("export", {"--esporta", "/tmp/classe 3ª"}, Modo::Esporta, "/tmp/classe 3ª");
    // An option where the folder goes is a folder forgotten: refused, never made a folder.
    riga("export, an option for the folder", {"--esporta", "--progressi"}, Modo::Errore);
    riga("export, the separator for the folder", {"--esporta", "--separatore", ";"}, Modo::Errore);
    riga("export, a dash for the folder", {"--esporta", "-"}, Modo::Errore);
    riga("export, a folder beginning with a dash", {"--esporta", "./--progressi"}, Modo::Esporta,
         "./--progressi");
    riga("export without a folder", {"--esporta"}, Modo::Errore);
    riga("export with an empty folder", {"--esporta", ""}, Modo::Errore);
    riga("two modes", {"--progressi", "--esporta", "x"}, Modo::Errore);
    riga("unknown option", {"--aiuto"}, Modo::Errore);
    riga("semicolon", {"--esporta", "x", "--separatore", ";"}, Modo::Esporta, "x", ";");
    riga("comma first", {"--separatore", ",", "--esporta", "x"}, Modo::Esporta, "x", ",");
    riga("tab", {"--esporta", "x", "--separatore", "tab"}, Modo::Esporta, "x", "\t");
    riga("separator of no kind", {"--esporta", "x", "--separatore", "|"}, Modo::Errore, "x");
    riga("separator missing", {"--esporta", "x", "--separatore"}, Modo::Errore, "x");
    riga("separator without an export", {"--separatore", ";"}, Modo::Errore);
    riga("separator with the view", {"--progressi", "--separatore", ";"}, Modo::Errore);
    riga("help", {"--help"}, Modo::Aiuto);
    riga("help, short", {"-h"}, Modo::Aiuto);
    riga("help after a mode", {"--progressi", "--help"}, Modo::Aiuto);
    riga("version", {"--version"}, Modo::Versione);
    riga("version with a mode", {"--version", "--classe"}, Modo::Errore);
    // A word that is no option was a mode mistyped or a stray argument: never ignored.
    riga("a word, no dashes", {"progressi"}, Modo::Errore);
    riga("export, a second folder", {"--esporta", "a", "b"}, Modo::Errore, "a");
    riga("one dash, not Qt's", {"-progressi"}, Modo::Errore);
    riga("one dash, unknown", {"-x"}, Modo::Errore);
    riga("Qt's option with two dashes", {"--platform", "offscreen"}, Modo::Gioco);
    riga("Qt's option with its value after =", {"-style=fusion", "--progressi"}, Modo::Progressi);
    riga("Qt's flag", {"-reverse", "--classe"}, Modo::Classe);
    riga("Qt's option without its value", {"-platform"}, Modo::Errore);
}

void TestRigaDiComando::casi() {
    QFETCH(QStringList, argomenti);
    QFETCH(int, modo);
    QFETCH(QString, cartella);
    QFETCH(QString, separatore);
    const RigaDiComando r = leggiRigaDiComando(argomenti);
    QCOMPARE(int(r.modo), modo);
    QCOMPARE(r.cartella, cartella);
    if (r.modo != Modo::Errore)
        QCOMPARE(r.separatore ? QString(*r.separatore) : QString(), separatore);
    QCOMPARE(r.errore.isEmpty(), r.modo != Modo::Errore);
    QVERIFY(!r.errore.contains(QLatin1Char('\n')));
    // One prefix, and the way to the help at the end of every refusal.
    if (r.modo == Modo::Errore) {
        QVERIFY2(r.errore.startsWith(QStringLiteral("numerillo: ")), qPrintable(r.errore));
        QVERIFY2(r.errore.endsWith(QStringLiteral("(numerillo --help elenca le opzioni)")),
                 qPrintable(r.errore));
    }
}

// The help lists every option the command line takes, each on a line of its own.
void TestRigaDiComando::aiuto() {
    const QString testo = testoAiuto(QStringLiteral("/guide/index.html"));
    for (const char *opzione : {"--progressi", "--classe", "--esporta CARTELLA", "--separatore SEP",
                                "--help, -h", "--version"}) {
        const QString riga = QStringLiteral("  ") + QString::fromLatin1(opzione) + QLatin1Char(' ');
        QVERIFY2(testo.contains(riga), opzione);
    }
    QVERIFY(testo.contains(QStringLiteral("Le guide: /guide/index.html\n")));
    QVERIFY(!testoAiuto(QString()).contains(QStringLiteral("Le guide")));
}

void TestRigaDiComando::programma_data() {
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<bool>("schermo"); // a display (Qt's offscreen platform) is at hand
    QTest::addColumn<int>("uscita");
    QTest::addColumn<QString>("fuori");  // the start of standard output
    QTest::addColumn<QString>("errori"); // what standard error holds
    const QString senzaSchermo = QStringLiteral("numerillo: nessuno schermo trovato");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--nessuna")} << true << 2
                                    << QString() << QStringLiteral("elenca le opzioni)\n");
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << false << 0
                             << QStringLiteral("numerillo ") << QString();
    QTest::newRow("help") << QStringList{QStringLiteral("-h")} << false << 0
                          << QStringLiteral("Uso: numerillo [OPZIONE]") << QString();
    QTest::newRow("game, no display") << QStringList{} << false << 1 << QString() << senzaSchermo;
    QTest::newRow("grown-ups' view, no display")
        << QStringList{QStringLiteral("--progressi")} << false << 1 << QString() << senzaSchermo;
    QTest::newRow("class, no display")
        << QStringList{QStringLiteral("--classe")} << false << 1 << QString() << senzaSchermo;
    QTest::newRow("class, no school server")
        << QStringList{QStringLiteral("--classe")} << true << 1 << QString()
        << QStringLiteral("numerillo: Questo PC non sa a quale server della scuola collegarsi");
}

void TestRigaDiComando::programma() {
    QFETCH(QStringList, argomenti);
    QFETCH(bool, schermo);
    QFETCH(int, uscita);
    QFETCH(QString, fuori);
    QFETCH(QString, errori);
    const QString eseguibile =
        QCoreApplication::applicationDirPath() + QStringLiteral("/numerillo");
    QVERIFY2(QFileInfo(eseguibile).isExecutable(), "the program is built beside the tests");
    const QTemporaryDir casa;
    QVERIFY(casa.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *nome : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "NUMERILLO_SERVER"})
        env.remove(QString::fromLatin1(nome));
    if (schermo)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No settings of this user's or of the system's name a school's server.
    env.insert(QStringLiteral("HOME"), casa.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.path());
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), casa.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), casa.path());
    // Qt's warning of a missing runtime folder would be a line of its own.
    QDir(casa.path())
        .mkdir(QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), casa.filePath(QStringLiteral("run")));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(eseguibile, argomenti);
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(err));
    QCOMPARE(p.exitCode(), uscita);
    QVERIFY2(fuori.isEmpty() ? out.isEmpty() : out.startsWith(fuori), qPrintable(out));
    QVERIFY2(errori.isEmpty() ? err.isEmpty() : err.contains(errori), qPrintable(err));
    // Every line on standard error is the program's own.
    for (const QString &riga : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(riga.startsWith(QStringLiteral("numerillo: ")), qPrintable(riga));
}

// No display is needed: "-platform xcb" above is only text handed to the parser.
QTEST_GUILESS_MAIN(TestRigaDiComando)
#include "tst_rigadicomando.moc"
