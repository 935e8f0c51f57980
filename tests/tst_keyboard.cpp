// Playing with the keyboard alone: Tab reaches every control in reading order with a
// visible mark, Space and Enter act as a click, and a tile is carried from slot to slot
// and dropped under the same rule as a mouse release at the slot's centre.
#include "ConfermaUscita.h"
#include "Frasi.h"
#include "Partita.h"

#include <QMessageBox>
#include <QPointingDevice>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

class TestKeyboard : public QObject {
    Q_OBJECT

private:
    Banco b;
    Tabelle *t = nullptr;
    GiocoTabelle *g = nullptr;
    FakeCasuale casoIniziale; // the draws the window was dealt with

    QWidget *fuoco() const { return QApplication::focusWidget(); }
    void tasto(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(fuoco(), k, m); }
    // Tab until tile i has the focus.
    bool fuocoSuTessera(int i) {
        for (int passo = 0; passo < 40 && fuoco() != t->tessera(i); ++passo)
            tasto(Qt::Key_Tab);
        return fuoco() == t->tessera(i);
    }
    // The tiles by their homes, top to bottom, left to right.
    QList<QWidget *> inOrdine() const {
        std::vector<int> tessere(NumTessere);
        std::iota(tessere.begin(), tessere.end(), 0);
        std::stable_sort(tessere.begin(), tessere.end(), [this](int a, int c) {
            const Rett &ra = g->geometria().LblVal[a], &rc = g->geometria().LblVal[c];
            return std::pair(ra.Top, ra.Left) < std::pair(rc.Top, rc.Left);
        });
        QList<QWidget *> ordine;
        for (int i : tessere)
            ordine << t->tessera(i);
        return ordine;
    }
    // Picks the focused tile up, carries it down to slot `riga` and drops it.
    void portaEPosa(int riga, Qt::Key posa = Qt::Key_Space) {
        tasto(Qt::Key_Space);
        for (int p = 0; p < NumRighe && g->stato().RigaTastiera != riga; ++p)
            tasto(Qt::Key_Down);
        tasto(posa);
    }

private slots:
    void init() {
        casoIniziale = b.caso;
        QVERIFY(b.avvia());
        t = b.finestra.get();
        g = &b.gioco();
        t->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(t));
    }

    void tabFollowsReadingOrder();
    void focusMarkOnlyAfterKeyboard();
    void activationKeys_data();
    void activationKeys();
    void tableButtonByKeyboard();
    void switchByEnterAndSpace();
    void carryAndDrop_data();
    void carryAndDrop();
    void upWrapsAndEscapePutsBack();
    void switchLockedWhileCarried();
    void finishTableByKeyboard();
    void keysDuringPointerDrag_data();
    void keysDuringPointerDrag();
    void focusAfterPointerDrag();
    void leavingPutsTileBack();
    void mouseTakesOver();
    void exitAsksFirst_data();
    void exitAsksFirst();
    void exitByMouseAtOnce();
    void informationWindow();
    void photoWindow();
};

void TestKeyboard::tabFollowsReadingOrder() {
    // The free tiles by their homes (top to bottom, left to right), the switch, the ten
    // table buttons, the counters, the eight icons; then around again. Shift+Tab walks back.
    std::vector<QWidget *> atteso;
    std::vector<int> tessere(NumTessere);
    std::iota(tessere.begin(), tessere.end(), 0);
    std::stable_sort(tessere.begin(), tessere.end(), [this](int a, int c) {
        const Rett &ra = g->stato().LblVal[a].r, &rc = g->stato().LblVal[c].r;
        return std::pair(ra.Top, ra.Left) < std::pair(rc.Top, rc.Left);
    });
    for (int i : tessere)
        atteso.push_back(t->tessera(i));
    atteso.push_back(t->interruttore());
    for (int i = 0; i < NumPulsanti; ++i)
        atteso.push_back(t->numeroPulsante(i));
    // The counters shown (the score appears once a table is done).
    for (const char *contatore : {"LblTentativi", "LblErrori", "LblEsatto"})
        atteso.push_back(t->elemento(QString::fromLatin1(contatore)));
    for (int i = 0; i < NumIcone; ++i)
        atteso.push_back(t->icona(i));

    // Start-up leaves it on the first tile: a keyboard player is at the game at once.
    QCOMPARE(fuoco(), atteso.front());
    for (std::size_t passo = 1; passo <= atteso.size(); ++passo) {
        tasto(Qt::Key_Tab);
        QCOMPARE(fuoco(), atteso[passo % atteso.size()]);
    }
    tasto(Qt::Key_Backtab);
    QCOMPARE(fuoco(), atteso.back());

    // The open report comes after the icons; a tile laid on its slot is passed by, and
    // so is the switch while it is locked.
    posaGiusta(*g, tessere[0]);
    QTest::mouseClick(t->windowHandle(), Qt::LeftButton, {}, t->icona(3)->geometry().center());
    t->icona(NumIcone - 1)->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Tab);
    QCOMPARE(fuoco(), t->prospetto());
    t->tessera(tessere[1])->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Backtab);
    QCOMPARE(fuoco(), t->prospetto());
    t->tessera(tessere.back())->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Tab);
    QCOMPARE(fuoco(), t->numeroPulsante(0));
}

void TestKeyboard::focusMarkOnlyAfterKeyboard() {
    SegnoFuoco *segno = t->segnoFuoco();
    QVERIFY(!segno->isVisible()); // a mouse player never sees it
    tasto(Qt::Key_Tab);
    QVERIFY(segno->isVisible());
    QCOMPARE(segno->segnato(), fuoco());
    QVERIFY(segno->geometry().contains(fuoco()->geometry()));
    // On an icon it is the icon's red frame.
    t->icona(2)->setFocus(Qt::TabFocusReason);
    QCOMPARE(segno->geometry(), t->cornice(2)->geometry());
    // On a table button it frames the green button.
    t->numeroPulsante(4)->setFocus(Qt::TabFocusReason);
    QVERIFY(segno->geometry().contains(t->pulsante(4)->geometry()));
    // On a counter it frames the counter.
    QWidget *errori = t->elemento(QStringLiteral("LblErrori"));
    errori->setFocus(Qt::TabFocusReason);
    QVERIFY(segno->geometry().contains(errori->geometry()));
}

void TestKeyboard::activationKeys_data() {
    QTest::addColumn<int>("icona");
    QTest::addColumn<Qt::Key>("chiave");
    for (int i : {1, 2, 3, 4, 5, 6, 7})
        for (const auto &[nome, k] : {std::pair{"Space", Qt::Key_Space},
                                      {"Return", Qt::Key_Return},
                                      {"Enter", Qt::Key_Enter}})
            QTest::newRow(qPrintable(QStringLiteral("icon %1 %2").arg(i).arg(QLatin1String(nome))))
                << i << k;
}

void TestKeyboard::activationKeys() {
    // A key on an icon does what the mouse click does: the same state and the same cues.
    QFETCH(int, icona);
    QFETCH(Qt::Key, chiave);
    Banco mouse;
    QVERIFY(mouse.avvia(false));
    Banco tastiera;
    QVERIFY(tastiera.avvia());
    Tabelle &f = *tastiera.finestra;
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    tastiera.caso.copione = mouse.caso.copione = {0.55}; // the random table
    mouse.finestra->icona(icona)->attiva();              // what the mouse click runs

    f.icona(icona)->setFocus(Qt::TabFocusReason);
    tasto(chiave);
    QCOMPARE(tastiera.suono.file(), mouse.suono.file());
    QCOMPARE(tastiera.gioco().stato().NumTab, mouse.gioco().stato().NumTab);
    QCOMPARE(tastiera.gioco().stato().TxtProspettoVisibile,
             mouse.gioco().stato().TxtProspettoVisibile);
    QCOMPARE(tastiera.programma.SuoniAttivi, mouse.programma.SuoniAttivi);
    QCOMPARE(tastiera.informazioniAperte, mouse.informazioniAperte);
    QCOMPARE(f.isVisible(), icona != 7);
    // Only the exit asks first (answered yes here).
    QCOMPARE(tastiera.usciteChieste, icona == 7 ? 1 : 0);
}

void TestKeyboard::tableButtonByKeyboard() {
    Banco mouse;
    QVERIFY(mouse.avvia(false));
    mouse.finestra->numeroPulsante(6)->attiva(); // what the mouse click runs
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    t->numeroPulsante(6)->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Return);
    QCOMPARE(g->stato().NumTab, 7);
    QCOMPARE(b.suono.file(), mouse.suono.file());
    // The table dealt, the focus is on its first tile.
    QCOMPARE(fuoco(), inOrdine().at(0));
    // A key held down deals once: its repeats are not clicks.
    QWidget *pulsante = t->numeroPulsante(6);
    pulsante->setFocus(Qt::TabFocusReason);
    QTest::keyPress(pulsante, Qt::Key_Space);
    QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(pulsante, &ripetuto);
    QTest::keyRelease(pulsante, Qt::Key_Space);
    QCOMPARE(g->stato().Prospetto.count(QStringLiteral("Tabellina del 7")), 2);
}

void TestKeyboard::switchByEnterAndSpace() {
    t->interruttore()->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Space);
    QVERIFY(g->stato().Check1Value);
    QVERIFY(t->interruttore()->isChecked());
    tasto(Qt::Key_Return);
    QVERIFY(!g->stato().Check1Value);
    QCOMPARE(b.suono.quante(QStringLiteral("spalma.wav")), 2);
}

void TestKeyboard::carryAndDrop_data() {
    QTest::addColumn<bool>("giusta");
    QTest::addColumn<Qt::Key>("posa");
    QTest::newRow("right slot, Space") << true << Qt::Key_Space;
    QTest::newRow("right slot, Enter") << true << Qt::Key_Return;
    QTest::newRow("wrong slot, Space") << false << Qt::Key_Space;
    QTest::newRow("wrong slot, Enter") << false << Qt::Key_Enter;
}

void TestKeyboard::carryAndDrop() {
    QFETCH(bool, giusta);
    QFETCH(Qt::Key, posa);
    const int i = 3;
    const int k = casellaDi(*g, i);
    const int riga = giusta ? k : (k + 4) % NumRighe;
    QVERIFY(fuocoSuTessera(i));
    tasto(Qt::Key_Space);
    // Picked up, it lies over the first slot, centred as a mouse would hold it.
    QVERIFY(g->stato().Trascinando);
    QCOMPARE(t->rigaTastiera(), 0);
    QCOMPARE(t->tessera(i)->geometry().center(), pixelDa(g->stato().LblRis[0].r).center());
    for (int p = 0; p < riga; ++p)
        tasto(Qt::Key_Down);
    QCOMPARE(t->tessera(i)->geometry().center(), pixelDa(g->stato().LblRis[riga].r).center());
    // The slot it is over has the focus, for screen readers; the mark frames the tile.
    QCOMPARE(fuoco(), t->casella(riga));
    QCOMPARE(t->segnoFuoco()->geometry(),
             t->tessera(i)->geometry().marginsAdded(QMargins(4, 4, 4, 4)));
    b.suono.svuota();
    tasto(posa);
    const QStringList cue = b.suono.file();

    // The same judgement as a real mouse drag released at the slot's centre, on a second
    // window dealt the same table.
    Banco mouse;
    mouse.caso = casoIniziale;
    QVERIFY(mouse.avvia());
    const StatoTabelle &m = mouse.gioco().stato();
    QCOMPARE(m.LblVal[i].Caption, g->stato().LblVal[i].Caption);
    QWindow *mw = mouse.finestra->windowHandle();
    const QPoint da = pixelDa(m.LblVal[i].r).center();
    const QPoint a = pixelDa(m.LblRis[riga].r).center();
    QTest::mouseMove(mw, da);
    QTest::mousePress(mw, Qt::LeftButton, {}, da);
    QTest::mouseMove(mw, a);
    QTest::mouseRelease(mw, Qt::LeftButton, {}, a);

    QCOMPARE(g->stato().Tentativi, 1);
    QCOMPARE(g->stato().Esatti, giusta ? 1 : 0);
    QCOMPARE(g->stato().Esatti, m.Esatti);
    QCOMPARE(g->stato().Errori, m.Errori);
    QCOMPARE(g->stato().ShapeBarra, m.ShapeBarra);
    QCOMPARE(g->stato().LblVal[i].r, m.LblVal[i].r);
    QCOMPARE(g->stato().LblVal[i].Tag, m.LblVal[i].Tag);
    QCOMPARE(t->tessera(i)->geometry(), mouse.finestra->tessera(i)->geometry());
    QCOMPARE(cue, mouse.suono.file());
    QCOMPARE(cue,
             QStringList{giusta ? QStringLiteral("esatto.wav") : QStringLiteral("errore.wav")});
    QVERIFY(!g->stato().Trascinando);
    QCOMPARE(t->rigaTastiera(), -1);
    // A laid tile hands the focus to the next free tile in reading order; a wrong one
    // keeps it to try again.
    QWidget *atteso = t->tessera(i);
    if (giusta) {
        const QList<QWidget *> ordine = inOrdine();
        const auto dopo = ordine.indexOf(t->tessera(i));
        for (qsizetype passo = 1; passo < ordine.size(); ++passo) {
            QWidget *w = ordine[(dopo + passo) % ordine.size()];
            if (w->focusPolicy() != Qt::NoFocus) {
                atteso = w;
                break;
            }
        }
    }
    QCOMPARE(t->focusWidget(), atteso);
}

void TestKeyboard::upWrapsAndEscapePutsBack() {
    const int i = 0;
    const Rett casa = g->stato().LblVal[i].r;
    QVERIFY(fuocoSuTessera(i));
    // Space held down: its press picks the tile up, its repeats neither drop it nor
    // count anything.
    QTest::keyPress(fuoco(), Qt::Key_Space);
    for (int volta = 0; volta < 3; ++volta) {
        QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                           true);
        QApplication::sendEvent(fuoco(), &ripetuto);
    }
    QTest::keyRelease(fuoco(), Qt::Key_Space);
    QVERIFY(g->stato().Trascinando);
    QCOMPARE(t->rigaTastiera(), 0);
    QCOMPARE(g->stato().Tentativi, 0);
    tasto(Qt::Key_Up);
    QCOMPARE(t->rigaTastiera(), NumRighe - 1);
    QCOMPARE(t->tessera(i)->geometry().center(),
             pixelDa(g->stato().LblRis[NumRighe - 1].r).center());
    tasto(Qt::Key_Down);
    QCOMPARE(t->rigaTastiera(), 0);
    b.suono.svuota();
    tasto(Qt::Key_Escape);
    QVERIFY(!g->stato().Trascinando);
    QCOMPARE(g->stato().LblVal[i].r, casa);
    QCOMPARE(g->stato().Tentativi, 0);
    QVERIFY(b.suono.suonati.empty());
    QCOMPARE(fuoco(), t->tessera(i));
}

void TestKeyboard::switchLockedWhileCarried() {
    QVERIFY(fuocoSuTessera(5));
    tasto(Qt::Key_Space);
    QVERIFY(!t->interruttore()->isEnabled());
    QTest::mouseClick(t->windowHandle(), Qt::LeftButton, {},
                      t->interruttore()->geometry().center());
    QVERIFY(!g->stato().Check1Value);
    // The mouse took over: the tile went back uncounted.
    QVERIFY(!g->stato().Trascinando);
    QCOMPARE(g->stato().Tentativi, 0);
}

void TestKeyboard::finishTableByKeyboard() {
    // Every tile laid with the keyboard alone: the drum roll and the score, as by mouse.
    QRect segnoDurante;
    b.suono.mentre = [&](const FakeSound::Suonato &s) {
        if (s.file == QStringLiteral("drumroll.wav") && t->segnoFuoco()->isVisible())
            segnoDurante = t->segnoFuoco()->geometry();
    };
    QWidget *ultima = nullptr;
    for (int giro = 0; giro < NumTessere; ++giro) {
        const int i = primaLibera(*g);
        ultima = t->tessera(i);
        QVERIFY(fuocoSuTessera(i));
        portaEPosa(casellaDi(*g, i));
    }
    b.suono.mentre = nullptr;
    QVERIFY(g->stato().Completa);
    QCOMPARE(g->stato().Esatti, NumTessere);
    QCOMPARE(b.suono.quante(QStringLiteral("drumroll.wav")), 1);
    // While the drum rolls, the window shows the last tile laid, framed by the mark.
    QCOMPARE(segnoDurante, ultima->geometry().marginsAdded(QMargins(4, 4, 4, 4)));
    QCOMPARE(g->stato().LblPunti, QStringLiteral("10"));
    QVERIFY(t->elemento(QStringLiteral("LblPunti"))->isVisible());
    // The focus goes on to the next table's button, never to the switch, whose click
    // clears the whole report: the child's next Space, Enter or Tab and Space deal a
    // table and keep every count and the report.
    QCOMPARE(fuoco(), t->numeroPulsante(1));
    // The counters read out (P) and left with Escape: back to that same next table's
    // button, never to the table just finished (Space would deal it again).
    tasto(Qt::Key_P);
    QVERIFY(fuoco() != t->numeroPulsante(1));
    tasto(Qt::Key_Escape);
    QCOMPARE(fuoco(), t->numeroPulsante(1));
    const QString prospetto = g->stato().Prospetto;
    QVERIFY(prospetto.contains(QStringLiteral("Punti globali")));
    tasto(Qt::Key_Space);
    QCOMPARE(g->stato().NumTab, 2);
    QCOMPARE(fuoco(), inOrdine().at(0)); // on the new table's first tile
    t->numeroPulsante(1)->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Return);
    t->numeroPulsante(1)->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Tab);
    tasto(Qt::Key_Space);
    QCOMPARE(g->stato().NumTab, 3);
    QCOMPARE(g->stato().Tentativi, NumTessere);
    QCOMPARE(g->stato().Esatti, NumTessere);
    QCOMPARE(g->stato().Errori, 0);
    QVERIFY(g->stato().Prospetto.startsWith(prospetto));
    QVERIFY(!g->stato().Check1Value);

    // After the tenth table, the first table's button.
    t->numeroPulsante(9)->setFocus(Qt::TabFocusReason);
    tasto(Qt::Key_Space);
    for (int giro = 0; giro < NumTessere; ++giro) {
        const int i = primaLibera(*g);
        QVERIFY(fuocoSuTessera(i));
        portaEPosa(casellaDi(*g, i));
    }
    QCOMPARE(fuoco(), t->numeroPulsante(0));
    tasto(Qt::Key_P);
    tasto(Qt::Key_Escape);
    QCOMPARE(fuoco(), t->numeroPulsante(0));
    tasto(Qt::Key_Space);
    QCOMPARE(g->stato().NumTab, 1);
}

void TestKeyboard::keysDuringPointerDrag_data() {
    QTest::addColumn<bool>("dito");
    QTest::addColumn<Qt::Key>("chiave");
    for (const bool dito : {false, true})
        for (const auto &[nome, k] : {std::pair{"Space", Qt::Key_Space},
                                      {"Return", Qt::Key_Return},
                                      {"Enter", Qt::Key_Enter},
                                      {"Tab", Qt::Key_Tab},
                                      {"Backtab", Qt::Key_Backtab},
                                      {"Up", Qt::Key_Up},
                                      {"Down", Qt::Key_Down},
                                      {"Escape", Qt::Key_Escape}})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(
                dito ? QStringLiteral("finger") : QStringLiteral("mouse"), QLatin1String(nome))))
                << dito << k;
}

void TestKeyboard::keysDuringPointerDrag() {
    // Tile 4 of table 1 pressed by the mouse or a finger, a key on the way, released on
    // its own row: only Escape counts (the tile goes back, nothing is counted); any other
    // key reaches nothing, and the drop is judged on the table on screen.
    QFETCH(bool, dito);
    QFETCH(Qt::Key, chiave);
    t->interruttore()->setFocus(Qt::TabFocusReason);
    QCOMPARE(g->stato().NumTab, 1);
    int i = 0;
    while (g->stato().LblVal[i].Caption != QStringLiteral("4"))
        ++i;
    const QString prospetto = g->stato().Prospetto;
    const std::array<QString, NumTessere> valori = [this] {
        std::array<QString, NumTessere> v;
        for (int j = 0; j < NumTessere; ++j)
            v[j] = g->stato().LblVal[j].Caption;
        return v;
    }();
    QWindow *w = t->windowHandle();
    const QPoint da = pixelDa(g->stato().LblVal[i].r).center();
    const QPoint a = pixelDa(g->stato().LblRis[4].r).center();
    const std::unique_ptr<QPointingDevice> schermo(QTest::createTouchDevice());
    if (dito) {
        QTest::touchEvent(w, schermo.get()).press(0, da, w);
        QTest::touchEvent(w, schermo.get()).move(0, (da + a) / 2, w);
    } else {
        QTest::mouseMove(w, da);
        QTest::mousePress(w, Qt::LeftButton, {}, da);
        QTest::mouseMove(w, (da + a) / 2);
    }
    QVERIFY(g->stato().Trascinando);
    // The locked switch hands the focus to no control that acts on a key.
    QVERIFY(!t->interruttore()->isEnabled());
    QWidget *qui = fuoco() ? fuoco() : t;
    QVERIFY(qui == t || qui->focusPolicy() == Qt::NoFocus);
    b.suono.svuota();
    QTest::keyClick(qui, chiave);
    QCOMPARE(g->stato().NumTab, 1);
    QCOMPARE(g->stato().Prospetto, prospetto);
    for (int j = 0; j < NumTessere; ++j)
        QCOMPARE(g->stato().LblVal[j].Caption, valori[j]);
    QVERIFY(b.suono.suonati.empty());
    QCOMPARE(g->stato().Trascinando, chiave != Qt::Key_Escape);
    if (dito) {
        QTest::touchEvent(w, schermo.get()).move(0, a, w);
        QTest::touchEvent(w, schermo.get()).release(0, a, w);
    } else {
        QTest::mouseMove(w, a);
        QTest::mouseRelease(w, Qt::LeftButton, {}, a);
    }
    QVERIFY(!g->stato().Trascinando);
    if (chiave == Qt::Key_Escape) {
        QCOMPARE(g->stato().Tentativi, 0);
        QVERIFY(g->tesseraLibera(i));
        QCOMPARE(g->stato().LblVal[i].r, g->posizioneAttesa(i));
        return;
    }
    QCOMPARE(g->stato().Tentativi, 1);
    QCOMPARE(g->stato().Esatti, 1);
    QVERIFY(!g->tesseraLibera(i));
    QCOMPARE(g->stato().LblVal[i].Caption, QStringLiteral("4"));
    QCOMPARE(g->stato().LblVal[i].r.Top, float(arrotonda(g->stato().LblRis[4].r.Top)));
}

void TestKeyboard::focusAfterPointerDrag() {
    // A mouse player: after a drag a stray Space deals nothing and clears nothing (the
    // focus is on a tile since start-up: Space picks it up, Escape puts it back), and
    // Tab goes on among the free tiles.
    const int i = 6;
    QWindow *w = t->windowHandle();
    auto trascina = [&](int j) {
        const QPoint da = pixelDa(g->stato().LblVal[j].r).center();
        const QPoint a = pixelDa(g->stato().LblRis[casellaDi(*g, j)].r).center();
        QTest::mousePress(w, Qt::LeftButton, {}, da);
        QTest::mouseMove(w, a);
        QTest::mouseRelease(w, Qt::LeftButton, {}, a);
    };
    trascina(i);
    QCOMPARE(g->stato().Esatti, 1);
    const QString prospetto = g->stato().Prospetto;
    for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Escape})
        QTest::keyClick(fuoco() ? fuoco() : t, k);
    QCOMPARE(g->stato().NumTab, 1);
    QCOMPARE(g->stato().Prospetto, prospetto);
    QCOMPARE(g->stato().Tentativi, 1);
    QVERIFY(!g->stato().Trascinando);
    QTest::keyClick(fuoco() ? fuoco() : t, Qt::Key_Tab);
    QVERIFY(inOrdine().contains(fuoco()));
    QVERIFY(fuoco() != t->tessera(i));

    // A keyboard player who reached a table button and then drags with the mouse finds
    // the focus where it was.
    t->numeroPulsante(3)->setFocus(Qt::TabFocusReason);
    trascina(primaLibera(*g));
    QCOMPARE(fuoco(), t->numeroPulsante(3));
    QCOMPARE(g->stato().Esatti, 2);
    QCOMPARE(g->stato().NumTab, 1);
}

void TestKeyboard::leavingPutsTileBack() {
    const Rett casa = g->stato().LblVal[2].r;
    QVERIFY(fuocoSuTessera(2));
    tasto(Qt::Key_Space);
    tasto(Qt::Key_Down);
    tasto(Qt::Key_Tab);
    QVERIFY(!g->stato().Trascinando);
    QCOMPARE(g->stato().LblVal[2].r, casa);
    QCOMPARE(g->stato().Tentativi, 0);
}

void TestKeyboard::mouseTakesOver() {
    // A tile carried by the keyboard goes back when the mouse presses elsewhere, and the
    // pointer's moves never carry or judge it.
    QVERIFY(fuocoSuTessera(1));
    tasto(Qt::Key_Space);
    QWindow *w = t->windowHandle();
    QTest::mouseMove(w, QPoint(20, 20));
    QCOMPARE(t->tessera(1)->geometry().center(), pixelDa(g->stato().LblRis[0].r).center());
    QVERIFY(g->stato().Trascinando);
    const int altra = 7;
    const QPoint da = pixelDa(g->stato().LblVal[altra].r).center();
    const QPoint a = pixelDa(g->stato().LblRis[casellaDi(*g, altra)].r).center();
    QTest::mousePress(w, Qt::LeftButton, {}, da);
    QTest::mouseMove(w, a);
    QTest::mouseRelease(w, Qt::LeftButton, {}, a);
    QCOMPARE(g->stato().Tentativi, 1);
    QCOMPARE(g->stato().Esatti, 1);
    QVERIFY(!g->tesseraLibera(altra));
    QVERIFY(g->tesseraLibera(1));
    QCOMPARE(g->stato().LblVal[1].r, g->posizioneAttesa(1));
}

void TestKeyboard::exitAsksFirst_data() {
    QTest::addColumn<Qt::Key>("chiave");
    QTest::addColumn<QString>("risposta"); // the button pressed, or "Escape"
    QTest::addColumn<bool>("esce");
    QTest::newRow("Space, Escape") << Qt::Key_Space << QStringLiteral("Escape") << false;
    QTest::newRow("Space, No") << Qt::Key_Space << QStringLiteral("No") << false;
    QTest::newRow("Enter, Sì") << Qt::Key_Return << QStringLiteral("Sì") << true;
}

void TestKeyboard::exitAsksFirst() {
    // Space or Enter on the exit icon asks, with No focused: a stray key never ends the
    // game. Only Sì does.
    QFETCH(Qt::Key, chiave);
    QFETCH(QString, risposta);
    QFETCH(bool, esce);
    t->chiediUscita = [this] {
        return confermaUscita(t);
    };
    QString domanda;
    QString conFuoco;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        domanda = box->text();
        if (auto *b = qobject_cast<QAbstractButton *>(box->focusWidget()))
            conFuoco = b->text();
        if (risposta == QStringLiteral("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == risposta)
                QTest::keyClick(b, Qt::Key_Space);
    });
    t->icona(NumIcone - 1)->setFocus(Qt::TabFocusReason);
    tasto(chiave);
    QCOMPARE(domanda, DomandaUscita);
    QCOMPARE(conFuoco, QStringLiteral("No"));
    QCOMPARE(t->isVisible(), !esce);
    if (!esce)
        QTRY_COMPARE(fuoco(), t->icona(NumIcone - 1));
}

void TestKeyboard::exitByMouseAtOnce() {
    // The mouse's click on the exit icon ends the game at once, as it always did.
    QTest::mouseClick(t->windowHandle(), Qt::LeftButton, {},
                      t->icona(NumIcone - 1)->geometry().center());
    QVERIFY(!t->isVisible());
    QCOMPARE(b.usciteChieste, 0);
}

void TestKeyboard::informationWindow() {
    b.programma.SuoniAttivi = false;
    InformazioniAperte aperte(b);
    FormInfo &info = aperte.info;
    const int &foto = aperte.foto;
    QVERIFY(QTest::qWaitForWindowActive(&info));
    // Tab goes from one icon to the other and back; the hidden spot is never reached.
    QSet<QWidget *> visti;
    for (int passo = 0; passo < 6; ++passo) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visti.insert(QApplication::focusWidget());
    }
    QCOMPARE(visti, (QSet<QWidget *>{info.icona(0), info.icona(1)}));
    QVERIFY(info.segnoFuoco()->isVisible());
    QCOMPARE(info.segnoFuoco()->geometry(),
             info.cornice(info.icona(0)->hasFocus() ? 0 : 1)->geometry());
    info.icona(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(info.icona(0), Qt::Key_Space);
    QCOMPARE(b.beep.volte, 1);
    QCOMPARE(b.posta.link.size(), 1);
    QCOMPARE(foto, 0);
    info.icona(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(info.icona(1), Qt::Key_Return);
    QCOMPARE(b.beep.volte, 2);
    QVERIFY(!info.isVisible());
    QCOMPARE(info.result(), int(QDialog::Accepted));
}

void TestKeyboard::photoWindow() {
    // The photo takes the focus when it opens; Enter closes it as a click on it does.
    FrmTrilla foto(b.servizi, b.programma);
    foto.carica();
    foto.show();
    QVERIFY(QTest::qWaitForWindowActive(&foto));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(foto.foto()));
    QTest::keyClick(foto.foto(), Qt::Key_Return);
    QVERIFY(!foto.isVisible());
    QCOMPARE(foto.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
