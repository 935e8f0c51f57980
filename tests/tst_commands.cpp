// The command icons, the table buttons and the side panel.
#include "Frasi.h"
#include "Partita.h"
#include "Testi.h"

#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

// One bench serves all the tests. The test library calls init() before each test function and each
// data row, and init() starts the bench again and takes the window and the game from it. The two
// pointers are borrowed from the bench, so a test must not carry them over a new start. Clicks and
// hovers go through the window's handle as real mouse events, while posaRiga() plays on the game
// directly.
class TestCommands : public QObject {
    Q_OBJECT

private:
    Banco b;
    Tabelle *t = nullptr;
    GiocoTabelle *g = nullptr;
    QWindow *w() const { return t->windowHandle(); }

    QPoint centroDi(const QWidget *e) const { return e->geometry().center(); }
    void clicca(const QWidget *e) { QTest::mouseClick(w(), Qt::LeftButton, {}, centroDi(e)); }
    // The offset from the centre lets a test move the pointer while staying inside the same
    // element.
    void sopra(const QWidget *e, QPoint spostamento = {}) {
        QTest::mouseMove(w(), centroDi(e) + spostamento);
    }
    void clickIcona(int i) { clicca(t->icona(i)); }
    // Counts the frames that are really visible, so a test can tell that lighting one frame has
    // put out the one before.
    int corniciAccese() const {
        int n = 0;
        for (int i = 0; i < NumIcone; ++i)
            n += t->cornice(i)->isVisible() ? 1 : 0;
        return n;
    }
    // Plays one right drop of the tile that belongs in row k.
    void posaRiga(int k) {
        // The tiles are shuffled at each dealing, so the one for row k has to be searched for.
        // Rows count from 0: in table 7, row 3 wants the tile that carries 21.
        for (int i = 0; i < NumTessere; ++i)
            if (casellaDi(*g, i) == k)
                posaGiusta(*g, i);
        // The drop went to the game and not through the window, so the window is brought up to
        // date here.
        t->aggiornaVista();
    }

private slots:
    void init() {
        QVERIFY(b.avvia());
        t = b.finestra.get();
        g = &b.gioco();
    }

    // Every icon click: click cue, panel closed, window 10500 wide and centred.
    void commonFirstSteps_data();
    void commonFirstSteps();
    void resetIconKeepsTable();
    void randomTable();
    void nextTableStopsAtTen();
    void reportTwice();
    void instructionsThenReport();
    void instructionsText();
    void soundSwitch();
    void informationWindow();
    void exitIcon();
    // Hover: one cue per change of icon, frames follow the icon touched last.
    void hoverCue();
    void hoverAfterReset();
    void tableButtons_data();
    void tableButtons();
    void tableButtonKeepsOpenReport();
};

void TestCommands::commonFirstSteps_data() {
    QTest::addColumn<int>("icona");
    // The icons that leave the main window up with the panel closed. Icons 3 and 5 open the panel,
    // 4 opens the information window and 7 closes the game, so they have tests of their own.
    for (int i : {0, 1, 2, 6})
        QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(i))) << i;
}

void TestCommands::commonFirstSteps() {
    QFETCH(int, icona);
    clickIcona(3); // open the panel first
    QVERIFY(t->prospetto()->isVisible());
    // The hover cue is let out and cleared before the click, otherwise it would come first in the
    // list checked below.
    sopra(t->icona(icona));
    b.suono.svuota();
    clickIcona(icona);
    // value(0) gives an empty string when nothing was played, so a missing cue fails this
    // comparison and the test ends before the next line indexes the list.
    QCOMPARE(b.suono.file().value(0), QStringLiteral("click.wav"));
    QCOMPARE(b.suono.suonati[0].modo, PlayMode::Async);
    QVERIFY(!t->prospetto()->isVisible());
    // There are 15 twips to a pixel: 10500 / 15 = 700. On a screen 1024 wide, the left edge is
    // then (1024 - 700) / 2 = 162.
    QCOMPARE(t->width(), 700);
    QCOMPARE(t->pos(), QPoint(162, 48)); // 2430, 720 twips on 1024 x 768
}

void TestCommands::resetIconKeepsTable() {
    clicca(t->numeroPulsante(6)); // table 7
    posaRiga(3);
    QCOMPARE(g->stato().Esatti, 1);
    const auto valori = g->stato().LblVal;
    clickIcona(0);
    QCOMPARE(g->stato().NumTab, 7);
    QCOMPARE(g->stato().Tentativi, 0);
    // The report is left wholly empty, without even a header for the table that stays on the
    // board.
    QCOMPARE(g->stato().Prospetto, QString());
    for (int i = 0; i < NumTessere; ++i) {
        // The same value on the same tile shows that the table was not dealt again; every tile,
        // the one dropped in row 3 included, is back at its waiting place.
        QCOMPARE(g->stato().LblVal[i].Caption, valori[i].Caption);
        QCOMPARE(g->stato().LblVal[i].Tag, valori[i].Tag);
        QCOMPARE(g->stato().LblVal[i].r, g->posizioneAttesa(i));
    }
    // The marker of the chosen button stays.
    QVERIFY(t->pulsante(10)->isVisible());
}

void TestCommands::randomTable() {
    clicca(t->numeroPulsante(3));
    // Index 10 is the marker laid over the chosen button; the table buttons themselves are 0 to 9.
    // It is shown here so that its disappearance below means something.
    QVERIFY(t->pulsante(10)->isVisible());
    // The table is the whole part of ten times the draw, plus one: 0.35 gives 3.5, then 3, then 4.
    // The draw just below 1 must still give 10. In single precision it would round to 1 and give
    // 11.
    for (const auto &[r, tabella] : {std::pair{0.0, 1}, {0.35, 4}, {0.999999999, 10}, {0.95, 10}}) {
        // The script holds a single draw, the one that chooses the table.
        b.caso.copione = {r};
        clickIcona(1);
        QCOMPARE(g->stato().NumTab, tabella);
        QCOMPARE(g->stato().LblNrTab, QString::number(tabella));
        QVERIFY(
            g->stato().Prospetto.endsWith(QStringLiteral("- Tabellina del %1\r\n").arg(tabella)));
        QVERIFY(!t->pulsante(10)->isVisible());
    }
    // The table already played may come again: it is dealt afresh all the same.
    const QString prima = g->stato().Prospetto;
    b.caso.copione = {0.95};
    clickIcona(1);
    // The whole report is compared, so exactly one header was added although the table number did
    // not change.
    QCOMPARE(g->stato().Prospetto, prima + QStringLiteral("- Tabellina del 10\r\n"));
}

void TestCommands::nextTableStopsAtTen() {
    clicca(t->numeroPulsante(8)); // table 9, marker shown
    clickIcona(2);
    QCOMPARE(g->stato().NumTab, 10);
    // The table was reached by the icon and not by its button, so no button may stay marked.
    QVERIFY(!t->pulsante(10)->isVisible());
    QVERIFY(g->stato().Prospetto.endsWith(QStringLiteral("- Tabellina del 10\r\n")));
    const QString prospetto = g->stato().Prospetto;
    const auto valori = g->stato().LblVal;
    b.suono.svuota();
    clickIcona(2);
    QCOMPARE(g->stato().NumTab, 10);
    // The surest sign that nothing was dealt, since a dealing adds a header. The first tile alone
    // could carry the same value again by chance after a new shuffle.
    QCOMPARE(g->stato().Prospetto, prospetto);
    QCOMPARE(g->stato().LblVal[0].Caption, valori[0].Caption);
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("click.wav")});
}

void TestCommands::reportTwice() {
    // The second click finds the panel already open and must give the same window and the same
    // text, neither closing it nor adding to it.
    for (int volta = 0; volta < 2; ++volta) {
        clickIcona(3);
        QVERIFY(t->prospetto()->isVisible());
        // The open panel widens the window from 700 to 908 pixels, and it is centred again: (1024
        // - 908) / 2 = 58.
        QCOMPARE(t->width(), 908);
        QCOMPARE(t->pos(), QPoint(58, 48)); // 870, 720 twips
        // The report holds \r\n at the end of each line, but the text read back from the panel has
        // a plain \n.
        QCOMPARE(t->prospetto()->toPlainText(), QStringLiteral("- Tabellina del 1\n"));
        // family() is the name asked for, not the font found, so this holds on a machine without
        // Courier too.
        QCOMPARE(t->prospetto()->font().family(), QStringLiteral("Courier"));
        QCOMPARE(t->prospetto()->document()->defaultTextOption().alignment(), Qt::AlignLeft);
    }
    // The panel keeps the text it was opened with; the next opening shows the new one.
    clicca(t->numeroPulsante(1));
    QCOMPARE(t->prospetto()->toPlainText(), QStringLiteral("- Tabellina del 1\n"));
    clickIcona(3);
    QCOMPARE(t->prospetto()->toPlainText(),
             QStringLiteral("- Tabellina del 1\n- Tabellina del 2\n"));
}

// Both texts share one panel, so each opening has to set its own font and alignment. Going from
// the centred instructions to the report shows that nothing of the first is left.
void TestCommands::instructionsThenReport() {
    clickIcona(5);
    QVERIFY(t->prospetto()->isVisible());
    QCOMPARE(t->width(), 908);
    QCOMPARE(t->prospetto()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(t->prospetto()->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    // Compared with the text in the game's state, which keeps its \r\n line ends, and not with
    // what the panel gives back.
    QCOMPARE(g->stato().TxtProspettoTesto, testoIstruzioni());
    clickIcona(3);
    QCOMPARE(t->prospetto()->font().family(), QStringLiteral("Courier"));
    QCOMPARE(t->prospetto()->document()->defaultTextOption().alignment(), Qt::AlignLeft);
    QCOMPARE(g->stato().TxtProspettoTesto, g->stato().Prospetto);
}

void TestCommands::instructionsText() {
    // The full wording is fixed here, so a change to the instructions must be made in this test as
    // well. The split into short literals has no effect, as the compiler joins them. The keyboard
    // part is taken from testoTastiera(), so only its place at the end is checked.
    QCOMPARE(
        testoIstruzioni(),
        QStringLiteral(
            "Il gioco consiste nel trascinare col mouse in ogni casella il numero corrispondente "
            "all'esatto "
            "valore della moltiplicazione completando in questo modo la tabellina proposta.\r\n\r\n"
            "Man mano che si indovinano le posizioni, la barra del punteggio di colore rosso "
            "avanza verso il "
            "massimo punteggio che vale 10, o se si sbaglia si allontana dal massimo punteggio "
            "avvicinandosi "
            "al valore minimo che vale 0.\r\n\r\n"
            "È possibile visualizzare un prospetto informativo con gli errori commessi, con le "
            "risposte "
            "giuste date, e col punteggio maturato, Tutti valori complessivi per le soluzioni date "
            "agli "
            "esercizi.\r\n\r\n"
            "Per ottenere un singolo punteggio per tabellina, occorre premere il pulsante di reset "
            "tra una "
            "tabellina e l'altra.\r\n\r\n"
            "Si può scegliere in modo casuale ogni tabellina, richiedere una sequenza crescente di "
            "tabelline "
            "a partire da quella proposta, oppure selezionare la tabellina premendo l'apposito "
            "pulsante "
            "verde.\r\n\r\n") +
            testoTastiera() + QStringLiteral("\r\n"));
}

void TestCommands::soundSwitch() {
    clickIcona(6);
    QVERIFY(!b.programma.SuoniAttivi);
    b.suono.svuota();
    // Two different icons, so with the sounds on there would be a cue for each.
    sopra(t->icona(2));
    sopra(t->icona(3));
    // Hover is silent, the frame still lights; clicks and drops still sound.
    QCOMPARE(b.suono.quante(QStringLiteral("movimento.wav")), 0);
    QVERIFY(t->cornice(3)->isVisible());
    clicca(t->numeroPulsante(4));
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("click.wav")});
    clickIcona(6);
    QVERIFY(b.programma.SuoniAttivi);
    sopra(t->icona(4));
    // The count runs from the clearing above, so the single cue belongs to icon 4 and the silent
    // hovers have left none behind.
    QCOMPARE(b.suono.quante(QStringLiteral("movimento.wav")), 1);
}

void TestCommands::informationWindow() {
    // The panel is opened first so that its closing can be seen in the width below.
    clickIcona(3);
    clickIcona(4);
    QCOMPARE(b.informazioniAperte, 1);
    // The panel was closed before the window opened.
    QCOMPARE(t->width(), 700);
    QVERIFY(!t->prospetto()->isVisible());
}

void TestCommands::exitIcon() {
    clickIcona(3);
    clickIcona(7);
    QVERIFY(!t->isVisible());
}

void TestCommands::hoverCue() {
    sopra(t->icona(1));
    sopra(t->icona(1), {3, 2}); // moving inside one icon: once
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("movimento.wav")});
    QCOMPARE(corniciAccese(), 1);
    QVERIFY(t->cornice(1)->isVisible());
    // The frame stays lit when the mouse leaves the icons.
    QTest::mouseMove(w(), QPoint(350, 100));
    QVERIFY(t->cornice(1)->isVisible());
    // Back and forth between two icons: a cue at every change.
    sopra(t->icona(2));
    sopra(t->icona(1));
    sopra(t->icona(2));
    // One cue from the first icon and three from the changes 2, 1, 2. Leaving the icons for an
    // empty place added none.
    QCOMPARE(b.suono.quante(QStringLiteral("movimento.wav")), 4);
    QCOMPARE(corniciAccese(), 1);
    QVERIFY(t->cornice(2)->isVisible());
    // The sound icon lies under its own frame: it is reached all the same.
    sopra(t->icona(6));
    QVERIFY(t->cornice(6)->isVisible());
}

void TestCommands::hoverAfterReset() {
    sopra(t->icona(0));
    clickIcona(0);
    b.suono.svuota();
    // After a reset the same icon counts as a change again; its frame stayed lit.
    QVERIFY(t->cornice(0)->isVisible());
    // The pointer is still inside icon 0, where a move is normally silent, as hoverCue() shows;
    // only the reset makes it sound.
    sopra(t->icona(0), {1, 1});
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("movimento.wav")});
}

void TestCommands::tableButtons_data() {
    QTest::addColumn<int>("indice");
    QTest::newRow("button 1") << 0;
    QTest::newRow("button 10") << 9;
}

void TestCommands::tableButtons() {
    QFETCH(int, indice);
    clicca(t->numeroPulsante(indice));
    // Nothing was cleared before this click, so the exact list also says that the start left no
    // cue behind.
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("click.wav")});
    QCOMPARE(g->stato().NumTab, indice + 1);
    QCOMPARE(g->stato().LblNrTab, QString::number(indice + 1));
    QVERIFY(t->pulsante(10)->isVisible());
    QCOMPARE(t->pulsante(10)->geometry(), t->pulsante(indice)->geometry());
    // The red marker lies under the number and over the green button.
    QWidget *sopraIlNumero = t->childAt(t->numeroPulsante(indice)->geometry().center());
    QCOMPARE(sopraIlNumero, t->numeroPulsante(indice));
    QCOMPARE(g->stato().Tentativi, 0);
}

void TestCommands::tableButtonKeepsOpenReport() {
    clickIcona(3);
    const QString testo = t->prospetto()->toPlainText();
    clicca(t->numeroPulsante(2));
    // Unlike the command icons, a table button leaves the panel open, the window wide and the old
    // text in place, although the report has grown by a header.
    QVERIFY(t->prospetto()->isVisible());
    QCOMPARE(t->width(), 908);
    QCOMPARE(t->prospetto()->toPlainText(), testo);
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
