// Start-up: the display check, the sound folder, window fitting and the state it leaves.
#include "Fakes.h"
#include "LayoutTabelle.h"
#include "ModuloComune.h"

#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Displays of at least 1014 by 750 pixels pass; smaller ones warn and end the program.
    void displayCheck_data();
    void displayCheck();
    void displayWarningText();
    void displaySettingsElsewhere();
    void soundFolder_data();
    void soundFolder();
    // Cues beside the executable come first; without them the installed ones are used,
    // found from the executable's folder; with neither, the folder beside it all the same.
    void soundFolderInstalled_data();
    void soundFolderInstalled();
    void iconOffsets_data();
    void iconOffsets();
    void stateAfterStartup();
    void elementsAfterStartup();
    void centring_data();
    void centring();
    // A carried tile passes over the grid, the slots, the counters and the bar, and
    // under the decoration, the table buttons, their numbers and the sound icon.
    void stacking_data();
    void stacking();
};

void TestStartup::displayCheck_data() {
    QTest::addColumn<QSize>("schermo");
    QTest::addColumn<bool>("passa");
    QTest::newRow("1024x768") << QSize(1024, 768) << true;
    QTest::newRow("1014x750") << QSize(1014, 750) << true;
    QTest::newRow("1013x768") << QSize(1013, 768) << false;
    QTest::newRow("1280x720") << QSize(1280, 720) << false;
    QTest::newRow("800x600") << QSize(800, 600) << false;
}

void TestStartup::displayCheck() {
    QFETCH(QSize, schermo);
    QFETCH(bool, passa);
    for (const bool si : {false, true}) {
        Banco b;
        b.schermo.px = schermo;
        b.messaggi.risposta = si;
        b.comandi.disponibili = {QStringLiteral("gnome-control-center")};
        QCOMPARE(b.avvia(false), passa);
        QCOMPARE(b.messaggi.testi.size(), passa ? 0 : 1);
        // Yes starts the display settings, No starts nothing; either way the program ends.
        QCOMPARE(b.comandi.avviati.size(), (!passa && si) ? 1 : 0);
        if (!passa)
            QVERIFY(!b.finestra->isVisible());
    }
}

void TestStartup::displayWarningText() {
    Banco b;
    b.schermo.px = {800, 600};
    QVERIFY(!b.avvia(false));
    QCOMPARE(b.messaggi.titoli.value(0), QStringLiteral("Errore di risoluzione Video-Grafica"));
    QCOMPARE(b.messaggi.testi.value(0),
             QStringLiteral(
                 "Attenzione! La risoluzione grafica impostata come 800 x 600 risulta troppo "
                 "bassa per il programma!\r\nLa risoluzione minima consigliata è 1024x760\r\n\r\n"
                 "Vuoi accedere alla modifica della risoluzione video ?"));
}

void TestStartup::displaySettingsElsewhere() {
    FakeScreen schermo;
    schermo.px = {800, 600};
    FakeMessageBox messaggi;
    messaggi.risposta = true;
    FakeCommands comandi;
    // No settings tool on this desktop: nothing is started, the check still fails.
    QVERIFY(!VerificaRisoluzione(QStringLiteral("1024x760"), schermo, messaggi, comandi));
    QVERIFY(comandi.avviati.isEmpty());
    // The first tool found is started with its arguments, never through a shell.
    comandi.disponibili = {QStringLiteral("xfce4-display-settings"), QStringLiteral("arandr")};
    QVERIFY(!VerificaRisoluzione(QStringLiteral("1024x760"), schermo, messaggi, comandi));
    QCOMPARE(comandi.avviati.size(), 1);
    QCOMPARE(comandi.avviati[0].first, QStringLiteral("/usr/bin/xfce4-display-settings"));
    QVERIFY(comandi.avviati[0].second.isEmpty());
}

void TestStartup::soundFolder_data() {
    QTest::addColumn<QString>("cartella");
    QTest::addColumn<QChar>("separatore");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("windows root") << "C:\\" << QChar('\\') << "C:\\Suoni\\";
    QTest::newRow("windows folder")
        << "C:\\Giochi\\Numerillo" << QChar('\\') << "C:\\Giochi\\Numerillo\\Suoni\\";
    QTest::newRow("unix root") << "/" << QChar('/') << "/Suoni/";
    QTest::newRow("unix folder") << "/opt/numerillo/bin" << QChar('/')
                                 << "/opt/numerillo/bin/Suoni/";
}

void TestStartup::soundFolder() {
    QFETCH(QString, cartella);
    QFETCH(QChar, separatore);
    QFETCH(QString, atteso);
    StatoProgramma programma;
    programma.SuoniAttivi = false;
    ImpostaPercorsoSuoni(programma, cartella, separatore);
    QCOMPARE(programma.PercorsoSuoni, atteso);
    QVERIFY(programma.SuoniAttivi);
}

void TestStartup::soundFolderInstalled_data() {
    QTest::addColumn<QStringList>("cartelle"); // made inside a fresh folder
    QTest::addColumn<QString>("eseguibile");
    QTest::addColumn<QString>("installati");
    QTest::addColumn<QString>("atteso");
    const QString gnu = QStringLiteral("../share/numerillo/Suoni");
    QTest::newRow("build tree") << QStringList{"bin/Suoni"} << "bin" << gnu << "bin/Suoni/";
    QTest::newRow("installed") << QStringList{"bin", "share/numerillo/Suoni"} << "bin" << gnu
                               << "share/numerillo/Suoni/";
    QTest::newRow("folder given with its separator")
        << QStringList{"bin", "share/numerillo/Suoni"} << "bin/" << gnu << "share/numerillo/Suoni/";
    QTest::newRow("beside wins over installed")
        << QStringList{"bin/Suoni", "share/numerillo/Suoni"} << "bin" << gnu << "bin/Suoni/";
    QTest::newRow("neither") << QStringList{"bin"} << "bin" << gnu << "bin/Suoni/";
    QTest::newRow("installed missing, other data there")
        << QStringList{"bin", "share/numerillo"} << "bin" << gnu << "bin/Suoni/";
    QTest::newRow("a deeper binary folder")
        << QStringList{"usr/games/bin", "usr/share/numerillo/Suoni"} << "usr/games/bin"
        << "../../share/numerillo/Suoni"
        << "usr/share/numerillo/Suoni/";
    QTest::newRow("no installed folder set")
        << QStringList{"bin", "share/numerillo/Suoni"} << "bin" << QString() << "bin/Suoni/";
}

void TestStartup::soundFolderInstalled() {
    QFETCH(QStringList, cartelle);
    QFETCH(QString, eseguibile);
    QFETCH(QString, installati);
    QFETCH(QString, atteso);
    QTemporaryDir radice;
    QVERIFY(radice.isValid());
    const QDir dir(radice.path());
    for (const QString &cartella : cartelle)
        QVERIFY(dir.mkpath(cartella));
    StatoProgramma programma;
    programma.SuoniAttivi = false;
    ImpostaPercorsoSuoni(programma, radice.path() + QLatin1Char('/') + eseguibile, QLatin1Char('/'),
                         installati);
    QCOMPARE(programma.PercorsoSuoni, radice.path() + QLatin1Char('/') + atteso);
    QVERIFY(programma.SuoniAttivi);
}

void TestStartup::iconOffsets_data() {
    QTest::addColumn<float>("icona");
    QTest::addColumn<int>("offset");
    QTest::newRow("720 in 1095") << 720.0F << 188; // 187.5 rounds up to even
    QTest::newRow("690 in 1095") << 690.0F << 202; // 202.5 rounds down to even
    QTest::newRow("555 in 1095") << 555.0F << 270;
}

void TestStartup::iconOffsets() {
    QFETCH(float, icona);
    QFETCH(int, offset);
    QCOMPARE(offsetCentrato(1095, icona), offset);
}

void TestStartup::stateAfterStartup() {
    Banco b;
    QVERIFY(b.avvia());
    const GiocoTabelle &g = b.gioco();
    QCOMPARE(g.stato().NumTab, 1);
    QCOMPARE(g.stato().icone.UltimaIcona, NessunaIcona);
    QCOMPARE(g.stato().Esatti, 0);
    QCOMPARE(g.stato().Tentativi, 0);
    QCOMPARE(g.stato().Errori, 0);
    QCOMPARE(g.stato().LblTentativi, QString());
    QCOMPARE(g.stato().LblErrori, QString());
    QCOMPARE(g.stato().LblEsatto, QString());
    QVERIFY(!g.stato().pannelloPunteggio);
    QVERIFY(!g.stato().Image5Visibile);
    QCOMPARE(g.stato().ShapeBarra.Width, 0.0F);
    QVERIFY(g.stato().Check1Enabled);
    QVERIFY(!g.stato().Check1Value);
    // The table was dealt twice; the report holds only the second header.
    QCOMPARE(g.stato().Prospetto, QStringLiteral("- Tabellina del 1\r\n"));
    QVERIFY(b.programma.SuoniAttivi);
    QVERIFY(b.programma.PercorsoSuoni.endsWith(QStringLiteral("Suoni/")));
    for (int i = 0; i < NumTessere; ++i) {
        const Rett progetto = voceTabelle(QStringLiteral("LblVal"), i).r;
        QCOMPARE(g.stato().PosCasa[i][0], static_cast<int32_t>(progetto.Left));
        QCOMPARE(g.stato().PosCasa[i][1], static_cast<int32_t>(progetto.Top));
        QCOMPARE(g.stato().LblVal[i].r, (Rett{progetto.Left, progetto.Top, 555, 435}));
        QCOMPARE(g.stato().LblVal[i].Tag, QStringLiteral("0"));
    }
    QCOMPARE(g.stato().ShapeBarra.Left, 195.0F);
    QCOMPARE(g.stato().ShapeBarra.Top, 7135.0F);
}

void TestStartup::elementsAfterStartup() {
    Banco b;
    QVERIFY(b.avvia());
    Tabelle &t = *b.finestra;
    QCOMPARE(t.size(), QSize(700, 672));
    QVERIFY(!t.prospetto()->isVisible());
    QVERIFY(!t.pulsante(10)->isVisible());
    for (int i = 0; i < NumIcone; ++i)
        QVERIFY(!t.cornice(i)->isVisible());
    QCOMPARE(t.icona(0)->twips().Left, 225.0F + 188);
    QCOMPARE(t.icona(0)->twips().Top, 8550.0F + 188);
    QCOMPARE(t.icona(3)->twips().Left, 4050.0F + 270);
    QCOMPARE(t.icona(6)->twips().Left, 7875.0F + 202);
    for (int i = 0; i < NumPulsanti; ++i) {
        QCOMPARE(t.numeroPulsante(i)->twips().Left, t.pulsante(i)->twips().Left + 80);
        QCOMPARE(t.numeroPulsante(i)->twips().Top, 7920.0F + 90);
        QCOMPARE(t.numeroPulsante(i)->text(), QString::number(i + 1));
    }
    const auto *sfondo = static_cast<Immagine *>(t.elemento(QStringLiteral("ImgSfondo")));
    QCOMPARE(sfondo->twips(), (Rett{80, 80, 10340, 9920}));
    QCOMPARE(t.windowTitle(), QStringLiteral("Zivozaver"));
    QVERIFY(t.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(t.icona(2)->toolTip(),
             QStringLiteral("  Prova con tutte le tabelline in sequenza   "));
    QCOMPARE(t.icona(3)->toolTip(),
             QStringLiteral("  Apre e chiude il prospetto dei  risultati conseguiti  "));
    QCOMPARE(t.icona(4)->accessibleName(), QStringLiteral("Informazioni"));
    QCOMPARE(t.interruttore()->toolTip(),
             QStringLiteral("  E' difficile con i risultati sovrapposti  "));
    // The focus starts on the first tile as they lie, top to bottom: a keyboard player is
    // at the game at once.
    const auto &casa = t.gioco().geometria().LblVal;
    int prima = 0;
    for (int i = 1; i < NumTessere; ++i)
        if (std::pair(casa[i].Top, casa[i].Left) < std::pair(casa[prima].Top, casa[prima].Left))
            prima = i;
    QVERIFY(t.tessera(prima)->hasFocus() || !QGuiApplication::focusWindow());
    QCOMPARE(t.focusWidget(), t.tessera(prima));
}

void TestStartup::centring_data() {
    QTest::addColumn<float>("larghezza");
    QTest::addColumn<QPointF>("angolo");
    QTest::newRow("panel closed") << 10500.0F << QPointF(2430, 720);
    QTest::newRow("panel open") << 13620.0F << QPointF(870, 720);
}

void TestStartup::centring() {
    QFETCH(float, larghezza);
    QFETCH(QPointF, angolo);
    QCOMPARE(CentraForm({15360, 11520}, {larghezza, 10080}), angolo);
}

void TestStartup::stacking_data() {
    QTest::addColumn<QString>("sopra");
    QTest::addColumn<QString>("sotto");
    QTest::newRow("tile over slot") << "LblVal_0"
                                    << "LblRis_5";
    QTest::newRow("tile over grid") << "LblVal_0"
                                    << "LblTab_38";
    QTest::newRow("tile over counter box") << "LblVal_0"
                                           << "Shape1";
    QTest::newRow("tile over score box") << "LblVal_0"
                                         << "Shape6";
    QTest::newRow("tile over bar") << "LblVal_0"
                                   << "ShapeBarra";
    QTest::newRow("decoration over tile") << "Image1"
                                          << "LblVal_10";
    QTest::newRow("green button over tile") << "ImgPuls_0"
                                            << "LblVal_10";
    QTest::newRow("number over red marker") << "LblNum_0"
                                            << "ImgPuls_10";
    QTest::newRow("red marker over green") << "ImgPuls_10"
                                           << "ImgPuls_9";
    QTest::newRow("sound icon over tile") << "Img_6"
                                          << "LblVal_10";
    QTest::newRow("author box over banner") << "Label8"
                                            << "Label7";
    QTest::newRow("figure over counter box") << "Image3"
                                             << "Shape2";
    QTest::newRow("switch over all") << "Check1"
                                     << "Img_6";
    QTest::newRow("report over all") << "TxtProspetto"
                                     << "shape_6";
    QTest::newRow("all over background") << "shape_7"
                                         << "ImgSfondo";
}

void TestStartup::stacking() {
    QFETCH(QString, sopra);
    QFETCH(QString, sotto);
    Banco b;
    QVERIFY(b.avvia(false));
    b.finestra->prospetto(); // made at its first use, in its place
    const QObjectList figli = b.finestra->children();
    const auto posto = [&figli](const QString &nome) {
        for (qsizetype i = 0; i < figli.size(); ++i)
            if (figli[i]->objectName() == nome)
                return i;
        return qsizetype(-1);
    };
    QVERIFY(posto(sopra) >= 0);
    QVERIFY(posto(sotto) >= 0);
    // Later children are painted over earlier ones.
    QVERIFY(posto(sopra) > posto(sotto));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
