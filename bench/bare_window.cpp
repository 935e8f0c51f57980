// The floor for start-up: a bare Qt Widgets window of the game's size, timed to its
// first painted frame as the game is (see bench/run.sh).
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "PrimoFotogramma.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget finestra;
    finestra.resize(700, 672);
    numerillo::misuraPrimoFotogramma(finestra);
    finestra.show();
    return app.exec();
}
