// The floor for start-up: a bare Qt Widgets window of the game's size that shows one line
// of text (fonts load for any window with text), timed to its first painted frame as the
// game is (see bench/run.sh).
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "FineProcesso.h"
#include "PrimoFotogramma.h"

namespace {

int mostra(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget finestra;
    finestra.resize(700, 672);
    QLabel riga(QStringLiteral("Tabelline: 7 × 8 = 56"), &finestra);
    riga.move(20, 20);
    numerillo::misuraPrimoFotogramma(finestra);
    finestra.show();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[]) {
    return numerillo::fineProcesso(mostra(argc, argv));
}
