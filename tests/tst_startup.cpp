// Start-up: the display check, the sound folder, window fitting and the state it leaves.
#include "CartellaSuoni.h"
#include "CentraFinestra.h"
#include "Fakes.h"
#include "LayoutTabelle.h"
#include "ScalaFinestra.h"
#include "VerificaRisoluzione.h"

#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

// Drives the start of the program against a fake screen, message box and command starter, then
// checks what it decides, shows and leaves behind. Some tests call the deciding functions
// directly; others build a Banco, run avvia and read the window and the game from it. A slot
// ending in _data fills a table, and Qt Test runs the slot of the same name once per row, where
// QFETCH picks up the columns by name and type. Fakes have to be set up before avvia or the check
// is called, because the question is asked and answered inside that call. The class has no fields,
// so each test builds its own objects.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Displays of at least 1014 by 750 pixels pass; smaller ones warn and end the program.
    void displayCheck_data();
    void displayCheck();
    void displayWarningText();
    // The answer stays at Yes and the same command recorder serves two checks, first with no tool
    // on offer and then with two.
    void displaySettingsElsewhere();
    // The check counts the screen's own pixels (logical size times the scale); where the
    // window with its side panel open would not fit the free area at the system's scale,
    // the largest scale below it that fits is chosen.
    void screens_data();
    void screens();
    // The warning names the screen's own pixels, whatever its scale.
    void displayWarningRealPixels_data();
    void displayWarningRealPixels();
    // The window is centred on the free area, beside a taskbar, not under it.
    void centredOnFreeArea();
    // Works on path text alone: the separator is a parameter, so the Windows rows give the same
    // result on any system and the folders need not exist.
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
    // The corner is half of what is left over on each axis, in twips.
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
    // One dimension too small is enough to fail: here the width misses by one pixel, and in the
    // next row a width of 1280 does not make up for a height of 720.
    QTest::newRow("1013x768") << QSize(1013, 768) << false;
    QTest::newRow("1280x720") << QSize(1280, 720) << false;
    QTest::newRow("800x600") << QSize(800, 600) << false;
}

void TestStartup::displayCheck() {
    QFETCH(QSize, schermo);
    QFETCH(bool, passa);
    // Both answers are tried on the passing sizes too, where neither a message nor a started tool
    // may appear.
    for (const bool si : {false, true}) {
        Banco b;
        b.schermo.px = schermo;
        b.messaggi.risposta = si;
        // A tool has to be on offer, or Yes would start nothing and the count of one below could
        // not be reached.
        b.comandi.disponibili = {QStringLiteral("gnome-control-center")};
        QCOMPARE(b.avvia(false), passa);
        QCOMPARE(b.messaggi.testi.size(), passa ? 0 : 1);
        // Yes starts the display settings, No starts nothing; either way the program ends.
        QCOMPARE(b.comandi.avviati.size(), (!passa && si) ? 1 : 0);
        // The window object must exist even after a refusal, since it is asked here whether it is
        // shown.
        if (!passa)
            QVERIFY(!b.finestra->isVisible());
    }
}

void TestStartup::displayWarningText() {
    Banco b;
    b.schermo.px = {800, 600};
    QVERIFY(!b.avvia(false));
    // value(0) gives a default string when no message was recorded, so a missing warning fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(b.messaggi.titoli.value(0), QStringLiteral("Errore di risoluzione Video-Grafica"));
    // The text names 1024x760, ten pixels more each way than the 1014x750 that displayCheck lets
    // through. A change to one of these figures does not carry over to the other.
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
    // This also makes the later count meaningful: the recorder is still empty when the second
    // check starts.
    QVERIFY(comandi.avviati.isEmpty());
    // The first tool found is started with its arguments, never through a shell.
    comandi.disponibili = {QStringLiteral("xfce4-display-settings"), QStringLiteral("arandr")};
    QVERIFY(!VerificaRisoluzione(QStringLiteral("1024x760"), schermo, messaggi, comandi));
    // Two tools are on offer, yet one start is recorded: the search ends at the first match.
    QCOMPARE(comandi.avviati.size(), 1);
    // What is started is the full path found for the tool, not its bare name.
    QCOMPARE(comandi.avviati[0].first, QStringLiteral("/usr/bin/xfce4-display-settings"));
    QVERIFY(comandi.avviati[0].second.isEmpty());
}

void TestStartup::screens_data() {
    // logico and libero are in the system's logical pixels, and logico times scala gives the size
    // in the row's label: 1280x720 at 1.5 is 1920x1080. scelta is the scale expected for the
    // window.
    QTest::addColumn<QSize>("logico");
    QTest::addColumn<double>("scala");
    QTest::addColumn<QRect>("libero");
    QTest::addColumn<bool>("passa");
    QTest::addColumn<double>("scelta");
    // Common screens: the free area less a taskbar of 40 or 48 logical pixels.
    QTest::newRow("1366x768 100%")
        << QSize(1366, 768) << 1.0 << QRect(0, 0, 1366, 728) << true << 1.0;
    // The window is 672 pixels high and the free area is too, so 1.5 is kept: an exact fit counts
    // as fitting.
    QTest::newRow("1920x1080 150%, 48 px taskbar")
        << QSize(1280, 720) << 1.5 << QRect(0, 0, 1280, 672) << true << 1.5;
    QTest::newRow("1920x1080 150%, 40 px taskbar")
        << QSize(1280, 720) << 1.5 << QRect(0, 0, 1280, 680) << true << 1.5;
    // A taskbar at the side takes width instead of height: 1218 pixels remain for an open window
    // 908 wide, so the scale stays.
    QTest::newRow("1920x1080 150%, taskbar on the left")
        << QSize(1280, 720) << 1.5 << QRect(62, 0, 1218, 720) << true << 1.5;
    // The height decides: 569 * 1.75 / 672 = 1.4817, cut to 1.48.
    QTest::newRow("1920x1080 175%")
        << QSize(1097, 617) << 1.75 << QRect(0, 0, 1097, 569) << true << 1.48;
    QTest::newRow("1920x1080 125%")
        << QSize(1536, 864) << 1.25 << QRect(0, 0, 1536, 816) << true << 1.25;
    QTest::newRow("1280x800 125%")
        << QSize(1024, 640) << 1.25 << QRect(0, 0, 1024, 592) << true << 1.10;
    QTest::newRow("1280x800 100%")
        << QSize(1280, 800) << 1.0 << QRect(0, 0, 1280, 752) << true << 1.0;
    QTest::newRow("1280x1024 100%")
        << QSize(1280, 1024) << 1.0 << QRect(0, 0, 1280, 984) << true << 1.0;
    // 574 * 1.25 / 672 = 1.0677, which must be cut to 1.06 and not rounded to the nearest
    // hundredth: at 1.07 the window would need 575.2 of the 574 free pixels.
    QTest::newRow("1366x768 125%")
        << QSize(1093, 614) << 1.25 << QRect(0, 0, 1093, 574) << true << 1.06;
    QTest::newRow("1600x900 125%")
        << QSize(1280, 720) << 1.25 << QRect(0, 0, 1280, 680) << true << 1.25;
    QTest::newRow("2560x1440 150%")
        << QSize(1707, 960) << 1.5 << QRect(0, 0, 1707, 912) << true << 1.5;
    QTest::newRow("3840x2160 200%")
        << QSize(1920, 1080) << 2.0 << QRect(0, 0, 1920, 1032) << true << 2.0;
    QTest::newRow("1024x768 100%")
        << QSize(1024, 768) << 1.0 << QRect(0, 0, 1024, 728) << true << 1.0;
    // No free area is given here, yet screens still checks the fit, so disponibilePx must report
    // an area that holds the open window.
    QTest::newRow("1014x750 100%, no panel") << QSize(1014, 750) << 1.0 << QRect() << true << 1.0;
    // The chosen scale may fall below 1: 648 / 672 = 0.964, cut to 0.96.
    QTest::newRow("1024x768 100%, 120 px of panels")
        << QSize(1024, 768) << 1.0 << QRect(0, 60, 1024, 648) << true << 0.96;
    // Refused: below 1014x750 of the screen's own pixels, whatever the scale.
    QTest::newRow("1024x600 netbook")
        << QSize(1024, 600) << 1.0 << QRect(0, 0, 1024, 560) << false << 1.0;
    // The logical height of 480 becomes 600 real pixels, still under 750. A scale above 1 does not
    // rescue a small screen.
    QTest::newRow("1024x600 netbook 125%")
        << QSize(819, 480) << 1.25 << QRect(0, 0, 819, 448) << false << 1.25;
    // The same logical size passes at 150%, where it stands for 1080 real rows; at 100% it is 720
    // rows and is refused.
    QTest::newRow("1280x720 100%")
        << QSize(1280, 720) << 1.0 << QRect(0, 0, 1280, 680) << false << 1.0;
    QTest::newRow("1013x768 100%") << QSize(1013, 768) << 1.0 << QRect() << false << 1.0;
}

void TestStartup::screens() {
    QFETCH(QSize, logico);
    QFETCH(double, scala);
    QFETCH(QRect, libero);
    QFETCH(bool, passa);
    QFETCH(double, scelta);
    FakeScreen schermo;
    schermo.px = logico;
    schermo.fattore = scala;
    schermo.libero = libero;
    // The silent test and the one that warns must agree on each screen, otherwise a start could be
    // refused without a message or warned about and let through.
    QCOMPARE(risoluzioneSufficiente(RisoluzioneMinima, schermo), passa);
    FakeMessageBox messaggi;
    FakeCommands comandi;
    QCOMPARE(VerificaRisoluzione(RisoluzioneMinima, schermo, messaggi, comandi), passa);
    QCOMPARE(messaggi.testi.size(), passa ? 0 : 1);
    // A refused screen keeps the system's scale, for the warning.
    const double s = scalaAllAvvio(schermo, pixelFinestraAperta(), RisoluzioneMinima);
    // QCOMPARE allows doubles a tiny relative difference only, so the scale has to come out in
    // whole hundredths, 1.48 and not 1.4817.
    QCOMPARE(s, scelta);
    if (!passa)
        return;
    QVERIFY(s <= scala);
    // The open window, in the system's logical pixels, inside the free area; a hundredth
    // more would not be, unless the system's own scale fits.
    const QRect area = schermo.disponibilePx();
    // A window drawn at scale k covers k / scala of its size in the system's logical pixels. In
    // the 175% row, 672 * 1.48 / 1.75 = 568.3, which fits in 569.
    const auto entra = [&](double k) {
        return pixelFinestraAperta().width() * k / scala <= area.width() &&
               pixelFinestraAperta().height() * k / scala <= area.height();
    };
    QVERIFY(entra(s));
    // Proves that the reduced scale is the largest possible: in the 175% row, 1.49 would need
    // 572.2 of 569 pixels. With the system's own scale there is nothing to prove, as a larger one
    // is never wanted.
    if (s < scala)
        QVERIFY(!entra(s + 0.01));
}

void TestStartup::displayWarningRealPixels_data() {
    QTest::addColumn<QSize>("logico");
    QTest::addColumn<double>("scala");
    QTest::addColumn<QString>("cifre");
    QTest::newRow("1024x600 at 100%") << QSize(1024, 600) << 1.0 << "1024 x 600";
    // 819 * 1.25 = 1023.75 must read as 1024, so the product is rounded and not cut; the digits
    // then match those of the same screen at 100%.
    QTest::newRow("1024x600 at 125%") << QSize(819, 480) << 1.25 << "1024 x 600";
    // Both products end in a half, 1366.5 and 700.5, and both have to come out as the even number
    // below.
    QTest::newRow("1366x700 at 150%") << QSize(911, 467) << 1.5 << "1366 x 700";
    QTest::newRow("1280x720 at 100%") << QSize(1280, 720) << 1.0 << "1280 x 720";
}

void TestStartup::displayWarningRealPixels() {
    QFETCH(QSize, logico);
    QFETCH(double, scala);
    QFETCH(QString, cifre);
    Banco b;
    b.schermo.px = logico;
    b.schermo.fattore = scala;
    QVERIFY(!b.avvia(false));
    QCOMPARE(b.messaggi.testi.value(0),
             QStringLiteral("Attenzione! La risoluzione grafica impostata come ") + cifre +
                 QStringLiteral(" risulta troppo bassa per il programma!\r\nLa risoluzione "
                                "minima consigliata è 1024x760\r\n\r\n"
                                "Vuoi accedere alla modifica della risoluzione video ?"));
}

void TestStartup::centredOnFreeArea() {
    // 1920x1080 at 150 % with a 48-pixel taskbar at the top: the 672-pixel window fills
    // the free height exactly, below the taskbar.
    Banco b;
    b.schermo.px = {1280, 720};
    b.schermo.fattore = 1.5;
    b.schermo.libero = {0, 48, 1280, 672};
    QVERIFY(b.avvia());
    // The closed window is 700 wide, so its left edge is (1280 - 700) / 2 = 290. The top is 48,
    // the first free row under the taskbar.
    QCOMPARE(b.finestra->pos(), QPoint(290, 48));
    QVERIFY(b.schermo.libero.contains(b.finestra->geometry()));
    // With the side panel open, still inside.
    QTest::mouseClick(b.finestra->windowHandle(), Qt::LeftButton, {},
                      b.finestra->icona(3)->geometry().center());
    // The open width is 13620 twips at 15 to the pixel. Even from an unmoved left edge it ends at
    // 290 + 908 = 1198, inside the 1280 free pixels.
    QCOMPARE(b.finestra->width(), 908);
    QVERIFY(b.schermo.libero.contains(b.finestra->geometry()));
}

void TestStartup::soundFolder_data() {
    QTest::addColumn<QString>("cartella");
    QTest::addColumn<QChar>("separatore");
    QTest::addColumn<QString>("atteso");
    // A root already ends with its separator, which must not be doubled; the folder in the next
    // row has none and gets one.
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
    // Starts from off, so that the last check shows the call itself switching the sounds on.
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
    // Taken from the executable's folder, not from the current one: bin/../share becomes share
    // beside bin.
    const QString gnu = QStringLiteral("../share/numerillo/Suoni");
    QTest::newRow("build tree") << QStringList{"bin/Suoni"} << "bin" << gnu << "bin/Suoni/";
    QTest::newRow("installed") << QStringList{"bin", "share/numerillo/Suoni"} << "bin" << gnu
                               << "share/numerillo/Suoni/";
    // The separator at the end of "bin/" must change neither the lookup nor the resulting path.
    QTest::newRow("folder given with its separator")
        << QStringList{"bin", "share/numerillo/Suoni"} << "bin/" << gnu << "share/numerillo/Suoni/";
    QTest::newRow("beside wins over installed")
        << QStringList{"bin/Suoni", "share/numerillo/Suoni"} << "bin" << gnu << "bin/Suoni/";
    QTest::newRow("neither") << QStringList{"bin"} << "bin" << gnu << "bin/Suoni/";
    // The parent folder alone is not enough: share/numerillo is there but has no Suoni in it, so
    // the result falls back to the folder beside the executable.
    QTest::newRow("installed missing, other data there")
        << QStringList{"bin", "share/numerillo"} << "bin" << gnu << "bin/Suoni/";
    // Two steps up from usr/games/bin lead to usr, so the number of ".." follows the depth of the
    // binary folder.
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
    // Compared as text, so the result may hold no ".." and must end with one separator, even when
    // the folder was found through a relative path.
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

// The offset is half the room left by the icon, with halves going to the even number: (1095 - 720)
// / 2 = 187.5 gives 188, but (1095 - 690) / 2 = 202.5 gives 202. The same offsets return in
// elementsAfterStartup, added to the left edges of the icon boxes.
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
    // Each tile must lie at its design position, and PosCasa must hold that same place as whole
    // twips, Left first and Top second. The size is compared apart from the design's own, as 555
    // by 435.
    for (int i = 0; i < NumTessere; ++i) {
        const Rett progetto = voceTabelle(QStringLiteral("LblVal"), i).r;
        QCOMPARE(g.stato().PosCasa[i][0], static_cast<int32_t>(progetto.Left));
        QCOMPARE(g.stato().PosCasa[i][1], static_cast<int32_t>(progetto.Top));
        QCOMPARE(g.stato().LblVal[i].r, (Rett{progetto.Left, progetto.Top, 555, 435}));
        QCOMPARE(g.stato().LblVal[i].Tag, QStringLiteral("0"));
    }
    // The bar has no width yet, but its corner must already be in place.
    QCOMPARE(g.stato().ShapeBarra.Left, 195.0F);
    QCOMPARE(g.stato().ShapeBarra.Top, 7135.0F);
}

void TestStartup::elementsAfterStartup() {
    Banco b;
    QVERIFY(b.avvia());
    Tabelle &t = *b.finestra;
    // 10500 by 10080 twips at 15 to the pixel, the width with the side panel closed.
    QCOMPARE(t.size(), QSize(700, 672));
    QVERIFY(!t.prospetto()->isVisible());
    QVERIFY(!t.pulsante(10)->isVisible());
    for (int i = 0; i < NumIcone; ++i)
        QVERIFY(!t.cornice(i)->isVisible());
    // Left edge of the icon's box plus the centring offset: 225 + 188 = 413 twips.
    QCOMPARE(t.icona(0)->twips().Left, 225.0F + 188);
    QCOMPARE(t.icona(0)->twips().Top, 8550.0F + 188);
    QCOMPARE(t.icona(3)->twips().Left, 4050.0F + 270);
    QCOMPARE(t.icona(6)->twips().Left, 7875.0F + 202);
    // Each number is placed relative to its button, 80 twips in from the left, and counts from 1
    // while the index counts from 0.
    for (int i = 0; i < NumPulsanti; ++i) {
        QCOMPARE(t.numeroPulsante(i)->twips().Left, t.pulsante(i)->twips().Left + 80);
        QCOMPARE(t.numeroPulsante(i)->twips().Top, 7920.0F + 90);
        QCOMPARE(t.numeroPulsante(i)->text(), QString::number(i + 1));
    }
    // static_cast makes no check at run time, so the element named ImgSfondo has to stay an
    // Immagine.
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
    // Finds the tile that comes first in reading order. The pairs compare Top before Left, so Left
    // decides only between tiles of the same row, and on a full tie the lower index stays.
    int prima = 0;
    for (int i = 1; i < NumTessere; ++i)
        if (std::pair(casa[i].Top, casa[i].Left) < std::pair(casa[prima].Top, casa[prima].Left))
            prima = i;
    // A widget has the focus only while its window is active, which some test platforms never
    // grant; the check is then waived. focusWidget, tested next, tells the window's choice even
    // when it is inactive.
    QVERIFY(t.tessera(prima)->hasFocus() || !QGuiApplication::focusWindow());
    QCOMPARE(t.focusWidget(), t.tessera(prima));
}

void TestStartup::centring_data() {
    QTest::addColumn<float>("larghezza");
    QTest::addColumn<QPointF>("angolo");
    // (15360 - 10500) / 2 = 2430 and (11520 - 10080) / 2 = 720. Opening the panel widens the
    // window by 3120 twips, so the corner moves left by half of that, to 870, and the top stays.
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
    // Rows that put something above the tiles name tile 10, while those that put a tile above
    // something name tile 0. If the tiles are added in index order, the two ends also cover the
    // tiles between them.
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
    // Gives the place of a direct child in the window's list, or -1 if no child has that name; a
    // widget nested deeper is not found. Both returns must be qsizetype for the lambda's type to
    // be deduced.
    const auto posto = [&figli](const QString &nome) {
        for (qsizetype i = 0; i < figli.size(); ++i)
            if (figli[i]->objectName() == nome)
                return i;
        return qsizetype(-1);
    };
    QVERIFY(posto(sopra) >= 0);
    // Needed before the comparison: a misspelt lower name would give -1, and any widget found
    // would then count as lying above it.
    QVERIFY(posto(sotto) >= 0);
    // Later children are painted over earlier ones.
    QVERIFY(posto(sopra) > posto(sotto));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
