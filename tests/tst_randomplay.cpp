// Random play on every control of the main window but the information and exit icons:
// presses, moves and releases anywhere, hovers, icon clicks, table buttons and the switch,
// fingers dragging and tapping, and the keyboard (Tab, Space, Enter, arrows, Escape),
// checking after every step that the game's books balance and every tile lies where it must.
#include "Partita.h"
#include "Punteggio.h"

#include <QPointingDevice>
#include <QtTest>
#include <random>

using namespace numerillo;
using namespace numerillo::test;

class TestRandomPlay : public QObject {
    Q_OBJECT

private slots:
    void randomPlay();
};

void TestRandomPlay::randomPlay() {
    const unsigned seme = qEnvironmentVariableIsSet("NUMERILLO_SEED")
                              ? qEnvironmentVariableIntValue("NUMERILLO_SEED")
                              : 20261216;
    const int passi = qEnvironmentVariableIsSet("NUMERILLO_STEPS")
                          ? qEnvironmentVariableIntValue("NUMERILLO_STEPS")
                          : 20000;
    qInfo("seed %u, %d steps", seme, passi);
    std::mt19937 rng(seme);
    auto caso = [&rng](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(rng);
    };

    Banco b;
    QVERIFY(b.avvia());
    QVERIFY(QTest::qWaitForWindowExposed(b.finestra.get()));
    Tabelle &t = *b.finestra;
    GiocoTabelle &g = b.gioco();
    QWindow *w = t.windowHandle();

    const Qt::MouseButton tasti[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const Qt::Key chiavi[] = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Return,
                              Qt::Key_Enter, Qt::Key_Up,      Qt::Key_Down,  Qt::Key_Escape};
    const std::unique_ptr<QPointingDevice> schermoTattile(QTest::createTouchDevice());
    QPointingDevice *dito = schermoTattile.get();
    const int icone[] = {0, 1, 2, 3, 5, 6};
    bool tessereRiportate = false; // placed tiles sent home by the counters' reset
    QString prospetto = g.stato().Prospetto;
    int finite = 0;

    // A key while the mouse or a finger holds a tile, to whatever has the focus (the
    // window itself when no control has it): only Escape may do anything.
    bool tastoNelTrascinamento = false;
    auto tastoDuranteTrascinamento = [&] {
        if (!g.stato().Trascinando)
            return QString();
        const Qt::Key chiave = chiavi[caso(8)];
        QWidget *fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco ? fuoco : &t, chiave);
        tastoNelTrascinamento = true;
        return QStringLiteral(", key %1 on the way").arg(chiave);
    };
    auto punto = [&](const Rett &r) {
        return QPoint(int((r.Left + float(caso(int(r.Width)))) / 15),
                      int((r.Top + float(caso(int(r.Height)))) / 15));
    };
    auto ovunque = [&] {
        return QPoint(caso(700), caso(672));
    };

    for (int passo = 0; passo < passi; ++passo) {
        const int esattiPrima = g.stato().Esatti;
        const int tabellaPrima = g.stato().NumTab;
        tastoNelTrascinamento = false;
        const int azione = caso(30);
        QString cosa;
        bool azzerato = false;
        if (azione < 18) {
            // A drag: from a tile, over a few places, sometimes its own slot, released there.
            const int i = caso(NumTessere);
            const Qt::MouseButton tasto = tasti[caso(3)];
            const QPoint da = punto(g.stato().LblVal[i].r);
            cosa = QStringLiteral("drag tile %1").arg(i);
            QTest::mouseMove(w, da);
            QTest::mousePress(w, tasto, {}, da);
            for (int m = caso(4); m > 0; --m) {
                QTest::mouseMove(w, ovunque());
                if (caso(3) == 0)
                    cosa += tastoDuranteTrascinamento();
            }
            const int k = casellaDi(g, i);
            const QPoint a = (caso(2) == 0 && k >= 0) ? punto(g.stato().LblRis[k].r) : ovunque();
            QTest::mouseMove(w, a);
            QTest::mouseRelease(w, tasto, {}, a);
        } else if (azione == 18) {
            const int i = icone[caso(6)];
            cosa = QStringLiteral("hover icon %1").arg(i);
            QTest::mouseMove(w, t.icona(i)->geometry().center() + QPoint(caso(5) - 2, caso(5) - 2));
        } else if (azione == 19) {
            const int i = icone[caso(6)];
            cosa = QStringLiteral("click icon %1").arg(i);
            QTest::mouseClick(w, Qt::LeftButton, {}, t.icona(i)->geometry().center());
            if (i == 0) {
                tessereRiportate = true;
                azzerato = true;
            }
        } else if (azione == 20) {
            const int i = caso(NumPulsanti);
            cosa = QStringLiteral("table button %1").arg(i);
            QTest::mouseClick(w, Qt::LeftButton, {}, t.numeroPulsante(i)->geometry().center());
        } else if (azione == 21) {
            cosa = QStringLiteral("switch");
            azzerato = t.interruttore()->isEnabled();
            QTest::mouseClick(w, Qt::LeftButton, {}, t.interruttore()->geometry().center());
        } else if (azione >= 24 && azione < 28) {
            // A key to whatever has the focus; never one that ends the game.
            QWidget *fuoco = QApplication::focusWidget();
            const Qt::Key chiave = chiavi[caso(8)];
            cosa = QStringLiteral("key %1 on %2")
                       .arg(chiave)
                       .arg(fuoco ? fuoco->objectName() : QString());
            const bool attiva =
                chiave == Qt::Key_Space || chiave == Qt::Key_Return || chiave == Qt::Key_Enter;
            if (attiva && fuoco == t.icona(0))
                tessereRiportate = azzerato = true;
            if (attiva && fuoco == t.interruttore())
                azzerato = t.interruttore()->isEnabled();
            if (fuoco && fuoco != t.icona(7) && fuoco != t.icona(4))
                QTest::keyClick(fuoco, chiave);
        } else if (azione == 28) {
            // A finger carries a tile, sometimes to its slot; now and then a second finger
            // lands meanwhile.
            const int i = caso(NumTessere);
            const QPoint da = punto(g.stato().LblVal[i].r);
            const int k = casellaDi(g, i);
            const QPoint a = (caso(2) == 0 && k >= 0) ? punto(g.stato().LblRis[k].r) : ovunque();
            cosa = QStringLiteral("finger drags tile %1").arg(i);
            QTest::touchEvent(w, dito).press(0, da, w);
            QTest::touchEvent(w, dito).move(0, (da + a) / 2, w);
            if (caso(3) == 0)
                cosa += tastoDuranteTrascinamento();
            if (caso(3) == 0) {
                const QPoint altro = ovunque();
                QTest::touchEvent(w, dito).move(0, (da + a) / 2, w).press(1, altro, w);
                QTest::touchEvent(w, dito).move(0, (da + a) / 2, w).release(1, altro, w);
            }
            QTest::touchEvent(w, dito).move(0, a, w);
            QTest::touchEvent(w, dito).release(0, a, w);
        } else if (azione == 29) {
            const int i = icone[caso(6)];
            cosa = QStringLiteral("finger taps icon %1").arg(i);
            const QPoint p = t.icona(i)->geometry().center();
            QTest::touchEvent(w, dito).press(0, p, w);
            QTest::touchEvent(w, dito).release(0, p, w);
            if (i == 0) {
                tessereRiportate = true;
                azzerato = true;
            }
        } else {
            // Anywhere above the switch, the table buttons and the icons.
            cosa = QStringLiteral("press and release somewhere");
            const QPoint p(caso(700), caso(466));
            QTest::mouseClick(w, tasti[caso(3)], {}, p);
        }
        // Any dealing brings every tile back to play.
        if (std::all_of(g.stato().LblVal.begin(), g.stato().LblVal.end(),
                        [](const auto &v) { return v.Tag == QStringLiteral("0"); }))
            tessereRiportate = false;

        const QString dove = QStringLiteral("step %1 (%2)").arg(passo).arg(cosa);
        QVERIFY2(g.stato().Tentativi == g.stato().Esatti + g.stato().Errori, qPrintable(dove));
        QVERIFY2(t.isVisible(), qPrintable(dove));
        // Only the keyboard leaves a tile in the air between steps, over a slot.
        const int riga = t.rigaTastiera();
        QVERIFY2(!g.stato().Trascinando || riga >= 0, qPrintable(dove));
        if (g.stato().Trascinando) {
            const int i = g.stato().IdxTrascina;
            QVERIFY2(t.tessera(i)->geometry().center() ==
                         pixelDa(g.stato().LblRis[riga].r).center(),
                     qPrintable(dove));
        }
        QVERIFY2(g.stato().Esatti >= esattiPrima || g.stato().Tentativi == 0, qPrintable(dove));
        for (int i = 0; i < NumTessere; ++i) {
            const auto &tessera = g.stato().LblVal[i];
            QVERIFY2(t.tessera(i)->geometry() == pixelDa(tessera.r), qPrintable(dove));
            if (g.stato().Trascinando && i == g.stato().IdxTrascina)
                continue;
            if (g.tesseraLibera(i)) {
                QVERIFY2(tessera.r == g.posizioneAttesa(i),
                         qPrintable(dove + QStringLiteral(" free tile %1").arg(i)));
                continue;
            }
            const int k = casellaDi(g, i);
            QVERIFY2(k >= 0, qPrintable(dove));
            const bool sulSuoPosto = tessera.r.Left == g.stato().LblRis[k].r.Left &&
                                     tessera.r.Top == g.stato().LblRis[k].r.Top;
            QVERIFY2(sulSuoPosto || (tessereRiportate && tessera.r == g.posizioneAttesa(i)),
                     qPrintable(dove + QStringLiteral(" placed tile %1").arg(i)));
        }
        // The report only grows between resets; a finished table adds the block of the
        // counters at that moment.
        QVERIFY2(azzerato || g.stato().Prospetto.startsWith(prospetto), qPrintable(dove));
        // Nothing deals a table under a tile carried by the mouse or a finger.
        QVERIFY2(!tastoNelTrascinamento || g.stato().NumTab == tabellaPrima, qPrintable(dove));
        if (azzerato)
            prospetto.clear();
        const QString aggiunto = g.stato().Prospetto.mid(prospetto.size());
        if (aggiunto.contains(QStringLiteral("Punti globali"))) {
            ++finite;
            const QString blocco = bloccoEsito(g.stato().Tentativi, g.stato().Errori,
                                               g.stato().Esatti, g.stato().LblPunti);
            QVERIFY2(aggiunto.endsWith(blocco), qPrintable(dove));
            QVERIFY2(t.elemento(QStringLiteral("LblPunti"))->isVisible(), qPrintable(dove));
        }
        prospetto = g.stato().Prospetto;
    }
    qInfo("%d tables finished, %d attempts in the last stretch", finite, g.stato().Tentativi);
    QVERIFY(finite > 0);
}

QTEST_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
