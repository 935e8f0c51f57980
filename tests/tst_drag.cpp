// Dragging the value tiles through the real widgets with the mouse.
#include "Partita.h"

#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

namespace {

// The pixel of the window at the given twips.
QPoint px(float xTwips, float yTwips) {
    return {static_cast<int>(xTwips / TwipsPerPixel), static_cast<int>(yTwips / TwipsPerPixel)};
}

QPoint centro(const Rett &r) {
    return px(r.Left + r.Width / 2, r.Top + r.Height / 2);
}

} // namespace

class TestDrag : public QObject {
    Q_OBJECT

private:
    Banco b;
    Tabelle *t = nullptr;
    GiocoTabelle *g = nullptr;
    // Mouse events go through the window, as the system delivers them: Qt finds the
    // element under the pointer and gives the pressed one the pointer until release.
    QWindow *w() const { return t->windowHandle(); }

    // Presses tile i where it lies, carries it to `dove` (window pixels) and releases it.
    void trascina(int i, QPoint dove, Qt::MouseButton tasto = Qt::LeftButton) {
        const QPoint da = centro(g->stato().LblVal[i].r);
        QTest::mouseMove(w(), da);
        QTest::mousePress(w(), tasto, {}, da);
        QTest::mouseMove(w(), (da + dove) / 2);
        QTest::mouseMove(w(), dove);
        QTest::mouseRelease(w(), tasto, {}, dove);
    }
    void controllaContatori(int tentativi, int esatti, int errori) {
        QCOMPARE(g->stato().Tentativi, tentativi);
        QCOMPARE(g->stato().Esatti, esatti);
        QCOMPARE(g->stato().Errori, errori);
        auto testo = [this](const char *nome) {
            return static_cast<QLabel *>(t->elemento(QString::fromLatin1(nome)))->text();
        };
        // Before the first drop after a reset the counters show nothing, not 0.
        auto atteso = [tentativi](int n) {
            return tentativi == 0 ? QString() : QString::number(n);
        };
        QCOMPARE(testo("LblTentativi"), atteso(tentativi));
        QCOMPARE(testo("LblEsatto"), atteso(esatti));
        QCOMPARE(testo("LblErrori"), atteso(errori));
    }

private slots:
    void init() {
        QVERIFY(b.avvia());
        t = b.finestra.get();
        g = &b.gioco();
    }

    // A tile released inside its own slot snaps onto it, stays, and counts as right.
    void rightDrop_data();
    void rightDrop();
    // Released anywhere else it goes back home and counts as wrong.
    void wrongDrop_data();
    void wrongDrop();
    // The tile follows the pointer with its centre under it, wherever it was grabbed.
    void tileFollowsPointer();
    void stackedWrongDropGoesToStack();
    void placedTileIgnored();
    void pressReleaseWithoutMove();
    void movesOverOtherPartsNotTracked();
    void lastRightDropScores();
    void lostReleaseSendsTileBack();
    void otherWindowTakesMouse();
    // Every rule that deals or resets ends a drag under way first, counting nothing.
    void rulesEndDragUnderWay_data();
    void rulesEndDragUnderWay();
};

void TestDrag::rightDrop_data() {
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("tasto");
    // Slot edges are whole pixels here: the four edges belong to the slot.
    QTest::newRow("centre") << 18 << 14 << int(Qt::LeftButton);
    QTest::newRow("top left edge") << 0 << 0 << int(Qt::LeftButton);
    QTest::newRow("bottom right edge") << 37 << 29 << int(Qt::LeftButton);
    QTest::newRow("right button") << 10 << 10 << int(Qt::RightButton);
    QTest::newRow("middle button") << 20 << 20 << int(Qt::MiddleButton);
}

void TestDrag::rightDrop() {
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, tasto);
    const int i = 4;
    const int k = casellaDi(*g, i);
    const Rett slot = g->stato().LblRis[k].r;
    trascina(i, px(slot.Left, slot.Top) + QPoint(dx, dy), Qt::MouseButton(tasto));
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("esatto.wav")});
    QCOMPARE(b.suono.suonati[0].modo, PlayMode::Async);
    QCOMPARE(g->stato().LblVal[i].Tag, QStringLiteral("1"));
    QCOMPARE(g->stato().LblVal[i].r.Left, slot.Left);
    QCOMPARE(g->stato().LblVal[i].r.Top, slot.Top);
    QCOMPARE(t->tessera(i)->geometry(), t->casella(k)->geometry());
    QCOMPARE(g->stato().LblRis[k].Caption, QStringLiteral("  "));
    controllaContatori(1, 1, 0);
    // One right drop of one attempt fills the bar.
    QCOMPARE(g->stato().ShapeBarra.Width, g->stato().ShapeGradazione.Width);
    QVERIFY(!t->interruttore()->isEnabled());
}

void TestDrag::wrongDrop_data() {
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("altraRiga");
    QTest::newRow("one pixel left of the slot") << -1 << 10 << false;
    QTest::newRow("one pixel below the slot") << 10 << 30 << false;
    QTest::newRow("another row's slot") << 10 << 10 << true;
}

void TestDrag::wrongDrop() {
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, altraRiga);
    const int i = 7;
    const int k = altraRiga ? (casellaDi(*g, i) + 1) % NumRighe : casellaDi(*g, i);
    const Rett slot = g->stato().LblRis[k].r;
    const Rett casa = g->stato().LblVal[i].r;
    trascina(i, px(slot.Left, slot.Top) + QPoint(dx, dy));
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("errore.wav")});
    QCOMPARE(g->stato().LblVal[i].Tag, QStringLiteral("0"));
    QCOMPARE(g->stato().LblVal[i].r, casa);
    QCOMPARE(g->stato().LblRis[k].Caption, QStringLiteral("  "));
    controllaContatori(1, 0, 1);
    QCOMPARE(g->stato().ShapeBarra.Width, 0.0F);
}

void TestDrag::tileFollowsPointer() {
    const int i = 2;
    const Rett casa = g->stato().LblVal[i].r;
    // Grabbed near its top-left corner, the tile still centres itself on the pointer.
    const QPoint presa = px(casa.Left, casa.Top) + QPoint(2, 2);
    QTest::mouseMove(w(), presa);
    QTest::mousePress(w(), Qt::LeftButton, {}, presa);
    QCOMPARE(t->tessera(i)->pos(), px(casa.Left, casa.Top)); // the press moves nothing
    const QPoint dove(300, 200);
    QTest::mouseMove(w(), dove);
    QCOMPARE(g->stato().PosMouseX, dove.x() * 15);
    QCOMPARE(g->stato().PosMouseY, dove.y() * 15);
    QCOMPARE(g->stato().LblVal[i].r.Left, dove.x() * 15 - 555.0F / 2);
    QCOMPARE(g->stato().LblVal[i].r.Top, dove.y() * 15 - 435.0F / 2);
    QCOMPARE(t->tessera(i)->geometry().center(), dove);
    // Carried outside the window it goes on following; a release there is wrong.
    for (int volta = 0; volta < 2; ++volta)
        QTest::ignoreMessage(QtWarningMsg,
                             "Mouse event at -40, 900 occurs outside target window (700x672).");
    QTest::mouseMove(w(), QPoint(-40, 900));
    QCOMPARE(g->stato().PosMouseX, -600);
    QTest::mouseRelease(w(), Qt::LeftButton, {}, QPoint(-40, 900));
    QCOMPARE(g->stato().Errori, 1);
    QCOMPARE(g->stato().LblVal[i].r, casa);
}

void TestDrag::stackedWrongDropGoesToStack() {
    t->interruttore()->click();
    QVERIFY(g->stato().Check1Value);
    const Rett pila{float(g->stato().PosCasa[1][0]), float(g->stato().PosCasa[1][1]), 555, 435};
    for (int i = 0; i < NumTessere; ++i)
        QCOMPARE(g->stato().LblVal[i].r, pila);
    b.suono.svuota();
    // Tile 10 lies on top of the stack: it is the one the press finds.
    trascina(10, QPoint(400, 30));
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("errore.wav")});
    QCOMPARE(g->stato().LblVal[10].r, pila);
    QCOMPARE(g->stato().Errori, 1);
}

void TestDrag::placedTileIgnored() {
    const int i = 0;
    const int k = casellaDi(*g, i);
    trascina(i, centro(g->stato().LblRis[k].r));
    QCOMPARE(g->stato().Esatti, 1);
    b.suono.svuota();
    // Pressing, carrying and releasing a placed tile does nothing at all.
    trascina(i, QPoint(400, 400));
    QVERIFY(b.suono.suonati.empty());
    controllaContatori(1, 1, 0);
    QCOMPARE(g->stato().LblVal[i].r.Left, g->stato().LblRis[k].r.Left);
    QVERIFY(!g->stato().Trascinando);
}

void TestDrag::pressReleaseWithoutMove() {
    const int i = 5;
    const Rett casa = g->stato().LblVal[i].r;
    const QPoint qui = centro(casa);
    QTest::mouseMove(w(), qui);
    QTest::mousePress(w(), Qt::LeftButton, {}, qui);
    QTest::mouseRelease(w(), Qt::LeftButton, {}, qui);
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("errore.wav")});
    controllaContatori(1, 0, 1);
    QCOMPARE(g->stato().LblVal[i].r, casa);
}

void TestDrag::movesOverOtherPartsNotTracked() {
    // Over a row label the pointer is tracked, over the counters' box it is not.
    const QPoint riga = centro(t->griglia(3)->twips());
    QTest::mouseMove(w(), riga);
    QCOMPARE(g->stato().PosMouseX, riga.x() * 15);
    QTest::mouseMove(w(), QPoint(560, 110));
    QCOMPARE(g->stato().PosMouseX, riga.x() * 15);
}

void TestDrag::lastRightDropScores() {
    for (int i = 0; i < NumTessere; ++i)
        trascina(i, centro(g->stato().LblRis[casellaDi(*g, i)].r));
    controllaContatori(11, 11, 0);
    // The eleventh right drop runs the score in the same release.
    QCOMPARE(b.suono.file().mid(10),
             (QStringList{QStringLiteral("esatto.wav"), QStringLiteral("drumroll.wav"),
                          QStringLiteral("applauso.wav")}));
    QCOMPARE(b.suono.suonati[11].modo, PlayMode::Sync);
    QVERIFY(t->elemento(QStringLiteral("LblPunti"))->isVisible());
    QCOMPARE(static_cast<QLabel *>(t->elemento(QStringLiteral("LblPunti")))->text(),
             QStringLiteral("10"));
    QVERIFY(t->elemento(QStringLiteral("Image5"))->isVisible());
    QVERIFY(t->interruttore()->isEnabled());
    QVERIFY(g->stato().Prospetto.endsWith(QStringLiteral("10\r\n\r\n\r\n")));
}

void TestDrag::lostReleaseSendsTileBack() {
    const int i = 3;
    const Rett casa = g->stato().LblVal[i].r;
    QTest::mouseMove(w(), centro(casa));
    QTest::mousePress(w(), Qt::LeftButton, {}, centro(casa));
    QTest::mouseMove(w(), QPoint(200, 200));
    QVERIFY(g->stato().Trascinando);
    // The release went elsewhere: the next move arrives with no button held.
    QMouseEvent mossa(QEvent::MouseMove, QPointF(5, 5), t->tessera(i)->mapToGlobal(QPointF(5, 5)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(t->tessera(i), &mossa);
    QVERIFY(!g->stato().Trascinando);
    QCOMPARE(g->stato().LblVal[i].r, casa);
    QCOMPARE(t->tessera(i)->pos(), px(casa.Left, casa.Top));
    controllaContatori(0, 0, 0);
}

void TestDrag::otherWindowTakesMouse() {
    const int i = 6;
    const Rett casa = g->stato().LblVal[i].r;
    QTest::mouseMove(w(), centro(casa));
    QTest::mousePress(w(), Qt::LeftButton, {}, centro(casa));
    QTest::mouseMove(w(), centro(g->stato().LblRis[casellaDi(*g, i)].r));
    QWidget altra;
    altra.resize(100, 100);
    altra.show();
    altra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&altra));
    QVERIFY(!g->stato().Trascinando);
    QCOMPARE(g->stato().LblVal[i].r, casa);
    // A stray release afterwards is not judged against the lost tile's slot.
    g->rilasciaTessera(i);
    QCOMPARE(g->stato().Tentativi, 0);
    QVERIFY(b.suono.suonati.empty());
}

void TestDrag::rulesEndDragUnderWay_data() {
    QTest::addColumn<int>("regola");
    const char *nomi[] = {
        "table button", "random table icon", "next table icon", "counters reset icon",
        "Reset",        "ResetTentativi",    "NuovaTabellina",  "switch"};
    for (int r = 0; r < int(std::size(nomi)); ++r)
        QTest::newRow(nomi[r]) << r;
}

void TestDrag::rulesEndDragUnderWay() {
    // Whoever calls it (a key, an assistive tool, a timer), a rule that deals or resets
    // while the mouse holds a tile ends the drag: the tile goes back, nothing is counted,
    // and the release that follows is not judged against the table that is gone.
    QFETCH(int, regola);
    trascina(primaLibera(*g), centro(g->stato().LblRis[casellaDi(*g, primaLibera(*g))].r));
    QCOMPARE(g->stato().Esatti, 1);
    const int i = primaLibera(*g);
    const QPoint da = centro(g->stato().LblVal[i].r);
    const QPoint a = centro(g->stato().LblRis[casellaDi(*g, i)].r);
    QTest::mousePress(w(), Qt::LeftButton, {}, da);
    QTest::mouseMove(w(), a);
    QVERIFY(g->stato().Trascinando);
    switch (regola) {
    case 0:
        g->clickPulsante(0);
        break;
    case 1:
        g->clickIcona(Icona::Caso);
        break;
    case 2:
        g->clickIcona(Icona::Sequenza);
        break;
    case 3:
        g->clickIcona(Icona::Azzera);
        break;
    case 4:
        g->Reset();
        break;
    case 5:
        g->ResetTentativi();
        break;
    case 6:
        g->NuovaTabellina();
        break;
    case 7:
        g->Check1Click(true);
        break;
    }
    QVERIFY(!g->stato().Trascinando);
    const int tentativi = g->stato().Tentativi;
    QVERIFY(tentativi <= 1);
    QCOMPARE(g->stato().LblVal[i].r, g->posizioneAttesa(i));
    t->aggiornaVista();
    QTest::mouseRelease(w(), Qt::LeftButton, {}, a);
    QCOMPARE(g->stato().Tentativi, tentativi);
    QVERIFY(g->tesseraLibera(i));
    QCOMPARE(g->stato().LblVal[i].r, g->posizioneAttesa(i));
}

QTEST_MAIN(TestDrag)
#include "tst_drag.moc"
