// Carries a tile across the main window in a few hundred moves and prints the time per
// move, from the mouse event to the painted frame, and the area repainted per move as a
// multiple of the tile's area. Run it under a real X server (bench/run.sh uses Xvfb).
#include "Fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace numerillo;

namespace {

struct ContaPittura : QObject {
    qint64 area = 0;
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint) {
            for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                area += qint64(r.width()) * r.height();
        }
        return false;
    }
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * double(v.size() - 1))];
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    test::Banco b;
    b.schermo.px = QGuiApplication::primaryScreen()->size();
    if (!b.avvia()) {
        std::puts("the screen is too small for the game");
        return 1;
    }
    Tabelle &t = *b.finestra;
    if (!QTest::qWaitForWindowExposed(&t))
        return 1;
    QWindow *w = t.windowHandle();
    ContaPittura conta;
    t.installEventFilter(&conta);

    const int mosse = argc > 1 ? std::atoi(argv[1]) : 400;
    const int giri = 3;
    const QRect tessera = t.tessera(0)->geometry();
    const double areaTessera = double(tessera.width()) * tessera.height();
    std::vector<double> tempi, aree;
    for (int giro = 0; giro < giri; ++giro) {
        const QPoint da = tessera.center();
        QTest::mouseMove(w, da);
        QTest::mousePress(w, Qt::LeftButton, {}, da);
        QCoreApplication::processEvents();
        // Up to the top of the table and back down, across the grid and the counters.
        for (int m = 0; m < mosse; ++m) {
            const double f = double(m) / mosse;
            const QPoint p(int(40 + 600 * f), int(60 + 380 * std::abs(std::sin(f * 6.283))));
            conta.area = 0;
            QElapsedTimer orologio;
            orologio.start();
            QTest::mouseMove(w, p);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            tempi.push_back(double(orologio.nsecsElapsed()) / 1e6);
            aree.push_back(double(conta.area) / areaTessera);
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, tessera.center());
        QCoreApplication::processEvents();
    }
    std::printf("platform %s, %d moves\n", qPrintable(QGuiApplication::platformName()),
                int(tempi.size()));
    std::printf(
        "time per move (event to painted frame): median %.3f ms, p95 %.3f ms, max %.3f ms\n",
        percentile(tempi, 0.5), percentile(tempi, 0.95), percentile(tempi, 1.0));
    std::printf("area repainted per move: median %.2f, max %.2f tile areas (tile %dx%d px)\n",
                percentile(aree, 0.5), percentile(aree, 1.0), tessera.width(), tessera.height());
    return 0;
}
