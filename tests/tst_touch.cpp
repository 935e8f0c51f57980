// A finger plays as the mouse does: it carries a tile and taps the controls; a second
// finger never moves, drops or starts a drag; a cancelled touch sends the tile back.
#include "Partita.h"

#include <QPointingDevice>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

class TestTouch : public QObject {
    Q_OBJECT

private:
    Banco b;
    Tabelle *t = nullptr;
    GiocoTabelle *g = nullptr;
    std::unique_ptr<QPointingDevice> dispositivo; // Qt's test device is ours to delete
    QPointingDevice *schermoTattile = nullptr;

    QWindow *w() const { return t->windowHandle(); }
    QPoint tessera(int i) const { return pixelDa(g->stato().LblVal[i].r).center(); }
    QPoint casella(int k) const { return pixelDa(g->stato().LblRis[k].r).center(); }
    void premi(int dito, QPoint p) { QTest::touchEvent(w(), schermoTattile).press(dito, p, w()); }
    void muovi(int dito, QPoint p) { QTest::touchEvent(w(), schermoTattile).move(dito, p, w()); }
    void alza(int dito, QPoint p) { QTest::touchEvent(w(), schermoTattile).release(dito, p, w()); }
    void tocca(QPoint p) {
        premi(0, p);
        alza(0, p);
    }

private slots:
    void initTestCase() {
        dispositivo.reset(QTest::createTouchDevice());
        schermoTattile = dispositivo.get();
    }
    void init() {
        QVERIFY(b.avvia());
        t = b.finestra.get();
        g = &b.gioco();
    }

    void carryAndLift_data();
    void carryAndLift();
    void taps_data();
    void taps();
    void secondFingerIsIgnored();
    void cancelledTouchCountsNothing();
};

void TestTouch::carryAndLift_data() {
    QTest::addColumn<bool>("giusta");
    QTest::newRow("over its slot") << true;
    QTest::newRow("over another slot") << false;
}

void TestTouch::carryAndLift() {
    QFETCH(bool, giusta);
    const int i = 4;
    const int k = casellaDi(*g, i);
    const QPoint dove = casella(giusta ? k : (k + 1) % NumRighe);
    const Rett casa = g->stato().LblVal[i].r;
    premi(0, tessera(i));
    QVERIFY(g->stato().Trascinando);
    QVERIFY(!t->interruttore()->isEnabled());
    muovi(0, (tessera(i) + dove) / 2);
    muovi(0, dove);
    QCOMPARE(t->tessera(i)->geometry().center(), dove);
    alza(0, dove);
    QVERIFY(!g->stato().Trascinando);
    QCOMPARE(g->stato().Tentativi, 1);
    QCOMPARE(g->stato().Esatti, giusta ? 1 : 0);
    QCOMPARE(b.suono.file(),
             QStringList{giusta ? QStringLiteral("esatto.wav") : QStringLiteral("errore.wav")});
    if (giusta)
        QCOMPARE(g->stato().LblVal[i].r.Top, g->stato().LblRis[k].r.Top);
    else
        QCOMPARE(g->stato().LblVal[i].r, casa);
}

void TestTouch::taps_data() {
    QTest::addColumn<QString>("cosa");
    QTest::newRow("sequence icon") << "Img_2";
    QTest::newRow("report icon") << "Img_3";
    QTest::newRow("sound icon") << "Img_6";
    QTest::newRow("table button 8") << "LblNum_7";
    QTest::newRow("switch") << "Check1";
}

void TestTouch::taps() {
    // A tap does what a click of the mouse does.
    QFETCH(QString, cosa);
    // The click it is compared with, on a window of its own.
    Banco mouse;
    QVERIFY(mouse.avvia(false));
    const int n = cosa.section(QLatin1Char('_'), 1).toInt();
    const auto elemento = [&](Tabelle &f) -> QWidget * {
        if (cosa == QLatin1String("Check1"))
            return f.interruttore();
        if (cosa.startsWith(QLatin1String("Img")))
            return f.icona(n);
        return f.numeroPulsante(n);
    };
    if (cosa == QLatin1String("Check1"))
        mouse.finestra->interruttore()->click();
    else
        dynamic_cast<Attivabile *>(elemento(*mouse.finestra))->attiva();
    tocca(elemento(*t)->geometry().center());
    QCOMPARE(g->stato().NumTab, mouse.gioco().stato().NumTab);
    QCOMPARE(g->stato().Prospetto, mouse.gioco().stato().Prospetto);
    QCOMPARE(g->stato().TxtProspettoVisibile, mouse.gioco().stato().TxtProspettoVisibile);
    QCOMPARE(g->stato().Check1Value, mouse.gioco().stato().Check1Value);
    QCOMPARE(b.programma.SuoniAttivi, mouse.programma.SuoniAttivi);
    // A finger that lands on an icon passes over it first, as a mouse would.
    QStringList cue = b.suono.file();
    cue.removeAll(QStringLiteral("movimento.wav"));
    QCOMPARE(cue, mouse.suono.file());
}

void TestTouch::secondFingerIsIgnored() {
    const int i = 6;
    const int altra = 2;
    const int k = casellaDi(*g, i);
    const Rett casaAltra = g->stato().LblVal[altra].r;
    premi(0, tessera(i));
    muovi(0, casella(5));
    const QRect prima = t->tessera(i)->geometry();
    // A second finger lands on another tile, moves to its slot and lifts.
    const QPoint fermo = casella(5);
    const QPoint meta = casella(casellaDi(*g, altra));
    QTest::touchEvent(w(), schermoTattile).move(0, fermo, w()).press(1, tessera(altra), w());
    QTest::touchEvent(w(), schermoTattile).move(0, fermo, w()).move(1, meta, w());
    QCOMPARE(t->tessera(i)->geometry(), prima);
    QTest::touchEvent(w(), schermoTattile).move(0, fermo, w()).release(1, meta, w());
    QVERIFY(g->stato().Trascinando);
    QCOMPARE(g->stato().IdxTrascina, i);
    QCOMPARE(g->stato().Tentativi, 0);
    QCOMPARE(g->stato().LblVal[altra].r, casaAltra);
    QCOMPARE(t->tessera(i)->geometry(), prima);
    // The first finger still carries its tile and drops it.
    muovi(0, casella(k));
    alza(0, casella(k));
    QCOMPARE(g->stato().Tentativi, 1);
    QCOMPARE(g->stato().Esatti, 1);
    QVERIFY(g->tesseraLibera(altra));
}

void TestTouch::cancelledTouchCountsNothing() {
    const int i = 8;
    const int k = casellaDi(*g, i);
    const Rett casa = g->stato().LblVal[i].r;
    premi(0, tessera(i));
    muovi(0, casella(k));
    b.suono.svuota();
    // The system takes the touch away (a gesture, a popup): it sends a cancel, and Qt
    // ends the pointer's press with a release where the finger was last.
    QTouchEvent annullato(QEvent::TouchCancel, schermoTattile);
    QCoreApplication::sendEvent(w(), &annullato);
    QTest::mouseRelease(w(), Qt::LeftButton, {}, casella(k));
    QVERIFY(!g->stato().Trascinando);
    QCOMPARE(g->stato().LblVal[i].r, casa);
    QCOMPARE(t->tessera(i)->geometry(), pixelDa(casa));
    QCOMPARE(g->stato().Tentativi, 0);
    QVERIFY(b.suono.suonati.empty());
}

QTEST_MAIN(TestTouch)
#include "tst_touch.moc"
