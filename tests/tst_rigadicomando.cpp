// The command line: the game by default, the grown-up's view, the export into a folder
// with the separator chosen, and a one-line Italian error for anything else.
#include "RigaDiComando.h"

#include <QtTest>

using namespace numerillo;
using Modo = RigaDiComando::Modo;

class TestRigaDiComando : public QObject {
    Q_OBJECT

private slots:
    void casi_data();
    void casi();
    void aiuto();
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

QTEST_GUILESS_MAIN(TestRigaDiComando)
#include "tst_rigadicomando.moc"
