// Makes every picture of docs/: the game after start-up, the report after two finished
// tables, the instructions, the information window and the photo window here; the
// grown-ups' windows in Casa.cpp and Classe.cpp.
// Usage: numerillo_screenshots <folder>
#include "FormInfo.h"
#include "Grandi.h"
#include "Partita.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

using namespace numerillo;

namespace {

// Places every tile of the table dealt, with `sbagli` wrong drops first.
void giocaTabella(GiocoTabelle &g, int sbagli) {
    for (int s = 0; s < sbagli; ++s)
        test::posaSbagliata(g, s);
    for (int i = 0; i < NumTessere; ++i)
        test::posaGiusta(g, i);
}

using foto::salva;

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QDir cartella(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    test::Banco b;
    b.avvia();
    Tabelle &t = *b.finestra;
    if (!QTest::qWaitForWindowExposed(&t))
        return 1;
    salva(t, cartella, "main-window.png");

    // Table 7 with three mistakes, then table 8 without: the report holds two blocks.
    QTest::mouseClick(t.windowHandle(), Qt::LeftButton, {},
                      t.numeroPulsante(6)->geometry().center());
    giocaTabella(b.gioco(), 3);
    QTest::mouseClick(t.windowHandle(), Qt::LeftButton, {},
                      t.numeroPulsante(7)->geometry().center());
    giocaTabella(b.gioco(), 0);
    t.aggiornaVista();
    QTest::mouseClick(t.windowHandle(), Qt::LeftButton, {}, t.icona(3)->geometry().center());
    salva(t, cartella, "report.png");
    QTest::mouseClick(t.windowHandle(), Qt::LeftButton, {}, t.icona(5)->geometry().center());
    salva(t, cartella, "instructions.png");

    FormInfo info(b.servizi, b.programma);
    info.carica(10500, 10080);
    info.show();
    if (!QTest::qWaitForWindowExposed(&info))
        return 1;
    QTest::mouseMove(info.windowHandle(), info.icona(0)->geometry().center());
    salva(info, cartella, "information.png");

    FrmTrilla foto(b.servizi, b.programma);
    foto.carica();
    foto.show();
    if (!QTest::qWaitForWindowExposed(&foto))
        return 1;
    salva(foto, cartella, "photo.png");
    foto.close();
    info.close();
    t.close();

    const bool casa = foto::fotografaCasa(cartella);
    const bool classe = foto::fotografaClasse(cartella);
    return casa && classe ? 0 : 1;
}
