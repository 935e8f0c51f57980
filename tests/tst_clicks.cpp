// Clicks as the desktop counts them: a double-click on a picture or a label is one click,
// only the primary button clicks, the switch counts every click; and the side panel
// opens at the top of its text.
#include "Partita.h"

#include <QScrollBar>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

namespace {

// What a click can change, to compare a double-click against a single one.
struct Istantanea {
    int32_t numTab;
    bool suoniAttivi;
    bool pannello;
    // True when the panel's content is the report. The value is read whether the panel is open or
    // closed, so a changed content shows even behind a hidden panel.
    bool courier;
    QString prospetto;
    bool check1;
    int informazioni;
    bool finestraVisibile;
    // The cues heard since the recorder was last cleared, in order, so one cue too many makes two
    // snapshots differ.
    QStringList cue;
    bool operator==(const Istantanea &) const = default;
};

// The values are matched to the members by position, so their order must follow the struct. Three
// bools stand side by side there, and two of them swapped would still compile.
Istantanea istantanea(Banco &b) {
    const GiocoTabelle &g = b.gioco();
    return {g.stato().NumTab,
            b.programma.SuoniAttivi,
            g.stato().TxtProspettoVisibile,
            g.stato().TxtProspettoContenuto == ContenutoProspetto::Prospetto,
            g.stato().Prospetto,
            g.stato().Check1Value,
            b.informazioniAperte,
            b.finestra->isVisible(),
            b.suono.file()};
}

// The element a row of the tables below aims at.
QWidget *bersaglio(Tabelle &t, const QString &nome) {
    if (nome == QLatin1String("Check1"))
        return t.interruttore();
    // The number after the underscore is a zero-based index: "LblNum_6" gives 6, the button of
    // table 7. Check1 has no number and is picked out before this. Another name without a number
    // would give index 0 and end on the first table button.
    const int indice = nome.section(QLatin1Char('_'), 1).toInt();
    if (nome.startsWith(QLatin1String("Img_")))
        return t.icona(indice);
    return t.numeroPulsante(indice);
}

// The geometry is relative to the parent while the events go to the window, so the point is right
// only for elements whose parent starts at the window's own origin.
QPoint centro(const QWidget *e) {
    return e->geometry().center();
}

} // namespace

class TestClicks : public QObject {
    Q_OBJECT

private slots:
    void doubleClickIsOneClick_data();
    void doubleClickIsOneClick();
    void switchCountsEveryClick();
    void onlyPrimaryButtonClicks_data();
    void onlyPrimaryButtonClicks();
    void anyButtonStillDragsATile_data();
    void anyButtonStillDragsATile();
    void informationWindowDoubleClicks();
    void panelReopensAtTop_data();
    void panelReopensAtTop();
};

void TestClicks::doubleClickIsOneClick_data() {
    QTest::addColumn<QString>("elemento");
    for (int i = 0; i < NumIcone; ++i)
        QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(i)))
            << QStringLiteral("Img_%1").arg(i);
    // The first, a middle and the last of the ten table buttons: indexes 0, 4 and 9 are named 1, 5
    // and 10 in the rows.
    for (int i : {0, 4, 9})
        QTest::newRow(qPrintable(QStringLiteral("table button %1").arg(i + 1)))
            << QStringLiteral("LblNum_%1").arg(i);
}

// Two benches start alike; one gets a single click, the other a double-click on the same element.
// Whatever the element does, both must end in the same state, so the test needs no expected result
// for each row.
void TestClicks::doubleClickIsOneClick() {
    QFETCH(QString, elemento);
    // Both pointers come over the element first (its hover cue is not a click's).
    Banco uno;
    QVERIFY(uno.avvia());
    QTest::mouseMove(uno.finestra->windowHandle(), centro(bersaglio(*uno.finestra, elemento)));
    // Cleared after the pointer has arrived and before the click, so that only the click's own
    // cues are compared.
    uno.suono.svuota();
    QTest::mouseClick(uno.finestra->windowHandle(), Qt::LeftButton, {},
                      centro(bersaglio(*uno.finestra, elemento)));

    Banco doppio;
    QVERIFY(doppio.avvia());
    QTest::mouseMove(doppio.finestra->windowHandle(),
                     centro(bersaglio(*doppio.finestra, elemento)));
    doppio.suono.svuota();
    QTest::mouseDClick(doppio.finestra->windowHandle(), Qt::LeftButton, {},
                       centro(bersaglio(*doppio.finestra, elemento)));

    const Istantanea a = istantanea(uno), c = istantanea(doppio);
    // These three repeat part of the full comparison below, so that a failure prints the values
    // that differ; the comparison of whole snapshots only says that something does.
    QCOMPARE(c.cue, a.cue);
    QCOMPARE(c.numTab, a.numTab);
    QCOMPARE(c.prospetto, a.prospetto);
    QVERIFY(a == c);
    // Equal snapshots would also pass if both benches had played the cue twice, so the number
    // itself is bounded here.
    QVERIFY(doppio.suono.quante(QStringLiteral("click.wav")) <= 1);
}

void TestClicks::switchCountsEveryClick() {
    // A real button: each click of a double-click ticks or clears it, and each restarts.
    Banco b;
    QVERIFY(b.avvia());
    QSignalSpy clic(b.finestra->interruttore(), &QPushButton::clicked);
    QTest::mouseDClick(b.finestra->windowHandle(), Qt::LeftButton, {},
                       centro(b.finestra->interruttore()));
    // Two clicks bring the switch from unticked to ticked and back, so its final value is the same
    // as with no click at all. The signal count here and the two cues below are what prove that
    // both clicks worked.
    QCOMPARE(clic.count(), 2);
    QCOMPARE(b.gioco().stato().Check1Value, false);
    QCOMPARE(b.suono.quante(QStringLiteral("spalma.wav")), 2);
}

void TestClicks::onlyPrimaryButtonClicks_data() {
    QTest::addColumn<QString>("elemento");
    QTest::addColumn<Qt::MouseButton>("tasto");
    // Two buttons on ten elements make twenty rows, the switch and all the icons among them.
    for (const auto &[nome, tasto] :
         {std::pair{"right", Qt::RightButton}, {"middle", Qt::MiddleButton}}) {
        for (const char *e : {"LblNum_6", "Img_0", "Img_1", "Img_2", "Img_3", "Img_4", "Img_5",
                              "Img_6", "Img_7", "Check1"})
            QTest::newRow(
                qPrintable(QStringLiteral("%1 on %2").arg(QLatin1String(nome), QLatin1String(e))))
                << QString::fromLatin1(e) << tasto;
    }
}

void TestClicks::onlyPrimaryButtonClicks() {
    QFETCH(QString, elemento);
    QFETCH(Qt::MouseButton, tasto);
    Banco b;
    QVERIFY(b.avvia());
    QWidget *e = bersaglio(*b.finestra, elemento);
    QTest::mouseMove(b.finestra->windowHandle(), centro(e));
    // Taken once the pointer is over the element, so the hover cue is already in this snapshot.
    // The clicks that follow stay on the same point and must add nothing, not even a cue.
    const Istantanea prima = istantanea(b);
    QTest::mouseClick(b.finestra->windowHandle(), tasto, {}, centro(e));
    QTest::mouseDClick(b.finestra->windowHandle(), tasto, {}, centro(e));
    QVERIFY(istantanea(b) == prima);
}

void TestClicks::anyButtonStillDragsATile_data() {
    QTest::addColumn<Qt::MouseButton>("tasto");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestClicks::anyButtonStillDragsATile() {
    QFETCH(Qt::MouseButton, tasto);
    Banco b;
    QVERIFY(b.avvia());
    GiocoTabelle &g = b.gioco();
    QWindow *w = b.finestra->windowHandle();
    // The tiles are shuffled, so the test takes the first free one and asks which slot expects its
    // value.
    const int i = primaLibera(g);
    const Rett &casella = g.stato().LblRis[casellaDi(g, i)].r;
    // Both points are worked out before the press, because the tile's rectangle changes as it is
    // dragged.
    const QPoint da = pixelDa(g.stato().LblVal[i].r).center();
    const QPoint a = pixelDa(casella).center();
    QTest::mouseMove(w, da);
    QTest::mousePress(w, tasto, {}, da);
    QTest::mouseMove(w, a);
    QTest::mouseRelease(w, tasto, {}, a);
    QCOMPARE(g.stato().Esatti, 1);
    // Counting the answer as right is not enough: the tile must also lie on the row of its slot.
    QCOMPARE(g.stato().LblVal[i].r.Top, casella.Top);
}

void TestClicks::informationWindowDoubleClicks() {
    Banco b;
    QVERIFY(b.avvia());
    b.programma.SuoniAttivi = false;
    InformazioniAperte aperte(b);
    FormInfo &info = aperte.info;
    // A reference, not a copy: the count is read again after the double-click on Label2 and must
    // be the current one.
    const int &foto = aperte.foto;
    // The window must be on screen before its handle is taken and mouse events are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    QWindow *w = info.windowHandle();
    QTest::mouseDClick(w, Qt::LeftButton, {}, centro(info.icona(0)));
    // One beep and one link for two quick clicks: the second click of the pair must not act again.
    QCOMPARE(b.beep.volte, 1);
    QCOMPARE(b.posta.link.size(), 1);
    QTest::mouseDClick(w, Qt::LeftButton, {}, centro(info.elemento(QStringLiteral("Label2"))));
    QCOMPARE(foto, 1);
    QTest::mouseClick(w, Qt::RightButton, {}, centro(info.icona(1)));
    QVERIFY(info.isVisible());
    QCOMPARE(b.beep.volte, 1);
}

void TestClicks::panelReopensAtTop_data() {
    QTest::addColumn<int>("icona");
    QTest::newRow("report") << 3;
}

void TestClicks::panelReopensAtTop() {
    QFETCH(int, icona);
    Banco b;
    QVERIFY(b.avvia());
    GiocoTabelle &g = b.gioco();
    // A report long enough to scroll: several tables finished.
    for (int volta = 0; volta < 6; ++volta) {
        // Dropping every tile in its slot finishes the table, and NuovaTabellina then moves on, so
        // the report grows with each of the six rounds.
        for (int i = 0; i < NumTessere; ++i)
            posaGiusta(g, i);
        g.NuovaTabellina();
    }
    QWindow *w = b.finestra->windowHandle();
    const QPoint punto = centro(b.finestra->icona(icona));
    QTest::mouseClick(w, Qt::LeftButton, {}, punto);
    QScrollBar *barra = b.finestra->prospetto()->verticalScrollBar();
    // With nothing to scroll the bar would stand at 0 in any case and the last checks would prove
    // nothing.
    QVERIFY(barra->maximum() > 0);
    // The scroll bar and the text cursor are two separate positions. Both are sent to the end
    // here, and both must be back at 0 after the reopening.
    barra->setValue(barra->maximum());
    b.finestra->prospetto()->moveCursor(QTextCursor::End);
    // Icon 6 serves only to close the panel; it also flips the sound switch, which does not matter
    // here.
    QTest::mouseClick(w, Qt::LeftButton, {}, centro(b.finestra->icona(6)));
    QVERIFY(!b.finestra->prospetto()->isVisible());
    QTest::mouseClick(w, Qt::LeftButton, {}, punto);
    QVERIFY(b.finestra->prospetto()->isVisible());
    QCOMPARE(barra->value(), 0);
    QCOMPARE(b.finestra->prospetto()->textCursor().position(), 0);
}

QTEST_MAIN(TestClicks)
#include "tst_clicks.moc"
