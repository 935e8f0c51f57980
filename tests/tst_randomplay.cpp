// Random play on every control of the main window but the information and exit icons:
// presses, moves and releases anywhere, hovers, icon clicks, table buttons and the switch,
// checking after every step that the game's books balance and every tile lies where it must.
#include "Partita.h"
#include "Punteggio.h"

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
    const int icone[] = {0, 1, 2, 3, 5, 6};
    bool tessereRiportate = false; // placed tiles sent home by the counters' reset
    QString prospetto = g.Prospetto;
    int finite = 0;

    auto punto = [&](const Rett &r) {
        return QPoint(int((r.Left + float(caso(int(r.Width)))) / 15),
                      int((r.Top + float(caso(int(r.Height)))) / 15));
    };
    auto ovunque = [&] {
        return QPoint(caso(700), caso(672));
    };

    for (int passo = 0; passo < passi; ++passo) {
        const int esattiPrima = g.Esatti;
        const int azione = caso(24);
        QString cosa;
        bool azzerato = false;
        if (azione < 18) {
            // A drag: from a tile, over a few places, sometimes its own slot, released there.
            const int i = caso(NumTessere);
            const Qt::MouseButton tasto = tasti[caso(3)];
            const QPoint da = punto(g.LblVal[i].r);
            cosa = QStringLiteral("drag tile %1").arg(i);
            QTest::mouseMove(w, da);
            QTest::mousePress(w, tasto, {}, da);
            for (int m = caso(4); m > 0; --m)
                QTest::mouseMove(w, ovunque());
            const int k = casellaDi(g, i);
            const QPoint a = (caso(2) == 0 && k >= 0) ? punto(g.LblRis[k].r) : ovunque();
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
        } else {
            // Anywhere above the switch, the table buttons and the icons.
            cosa = QStringLiteral("press and release somewhere");
            const QPoint p(caso(700), caso(466));
            QTest::mouseClick(w, tasti[caso(3)], {}, p);
        }
        // Any dealing brings every tile back to play.
        if (std::all_of(g.LblVal.begin(), g.LblVal.end(),
                        [](const auto &v) { return v.Tag == QStringLiteral("0"); }))
            tessereRiportate = false;

        const QString dove = QStringLiteral("step %1 (%2)").arg(passo).arg(cosa);
        QVERIFY2(g.Tentativi == g.Esatti + g.Errori, qPrintable(dove));
        QVERIFY2(!g.Trascinando, qPrintable(dove));
        QVERIFY2(g.Esatti >= esattiPrima || g.Tentativi == 0, qPrintable(dove));
        for (int i = 0; i < NumTessere; ++i) {
            const auto &tessera = g.LblVal[i];
            QVERIFY2(t.tessera(i)->geometry() == pixelDa(tessera.r), qPrintable(dove));
            if (g.tesseraLibera(i)) {
                QVERIFY2(tessera.r == g.posizioneAttesa(i),
                         qPrintable(dove + QStringLiteral(" free tile %1").arg(i)));
                continue;
            }
            const int k = casellaDi(g, i);
            QVERIFY2(k >= 0, qPrintable(dove));
            const bool sulSuoPosto =
                tessera.r.Left == g.LblRis[k].r.Left && tessera.r.Top == g.LblRis[k].r.Top;
            QVERIFY2(sulSuoPosto || (tessereRiportate && tessera.r == g.posizioneAttesa(i)),
                     qPrintable(dove + QStringLiteral(" placed tile %1").arg(i)));
        }
        // The report only grows between resets; a finished table adds the block of the
        // counters at that moment.
        QVERIFY2(azzerato || g.Prospetto.startsWith(prospetto), qPrintable(dove));
        if (azzerato)
            prospetto.clear();
        const QString aggiunto = g.Prospetto.mid(prospetto.size());
        if (aggiunto.contains(QStringLiteral("Punti globali"))) {
            ++finite;
            const QString blocco = bloccoEsito(g.Tentativi, g.Errori, g.Esatti, g.LblPunti);
            QVERIFY2(aggiunto.endsWith(blocco), qPrintable(dove));
            QVERIFY2(t.elemento(QStringLiteral("LblPunti"))->isVisible(), qPrintable(dove));
        }
        prospetto = g.Prospetto;
    }
    qInfo("%d tables finished, %d attempts in the last stretch", finite, g.Tentativi);
    QVERIFY(finite > 0);
}

QTEST_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
