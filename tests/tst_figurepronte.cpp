// The pictures the build makes ready: each is the art drawn at its size, pixel for pixel,
// the first frame paints only those, and any other pixel ratio is drawn from the art.
#include "Fakes.h"
#include "FigurePronte.h"
#include "Immagini.h"

#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

class TestFigurePronte : public QObject {
    Q_OBJECT

private slots:
    void comeLArte_data();
    void comeLArte();
    void primoFotogrammaTuttoPronto();
    // A size the build did not make is not taken from a picture of another size.
    void altraMisuraNonPronta();
    void altroRapportoDallArte_data();
    void altroRapportoDallArte();
};

void TestFigurePronte::comeLArte_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QSize>("px");
    QSet<QString> righe;
    for (const auto &r : Tabelle::figure()) {
        const QString riga = FigurePronte::nomeFile(r.nome, r.px);
        if (!righe.contains(riga))
            QTest::newRow(qPrintable(riga)) << r.nome << r.px;
        righe.insert(riga);
    }
}

void TestFigurePronte::comeLArte() {
    QFETCH(QString, nome);
    QFETCH(QSize, px);
    const QImage pronta = FigurePronte::leggi(nome, px);
    QVERIFY(!pronta.isNull());
    const QImage arte = Immagini::disegnaFisica(nome, px);
    QCOMPARE(pronta.size(), arte.size());
    QCOMPARE(pronta.format(), arte.format());
    QVERIFY(pronta == arte);
}

void TestFigurePronte::primoFotogrammaTuttoPronto() {
    Banco b;
    QVERIFY(b.avvia());
    int viste = 0;
    // Immagine has no meta-object of its own: findChildren<Immagine *> would match any widget.
    for (const QWidget *w : b.finestra->findChildren<QWidget *>()) {
        const auto *immagine = dynamic_cast<const Immagine *>(w);
        if (!immagine || !immagine->isVisible())
            continue;
        ++viste;
        const QSize fisica = immagine->size() * immagine->devicePixelRatio();
        QVERIFY2(!FigurePronte::leggi(immagine->figura(), fisica).isNull(),
                 qPrintable(FigurePronte::nomeFile(immagine->figura(), fisica)));
    }
    QVERIFY(viste > 20);
}

void TestFigurePronte::altraMisuraNonPronta() {
    const auto r = Tabelle::figure().front();
    QVERIFY(!FigurePronte::leggi(r.nome, r.px).isNull());
    QVERIFY(FigurePronte::leggi(r.nome, r.px + QSize(1, 0)).isNull());
    QVERIFY(FigurePronte::leggi(r.nome, r.px.transposed() + QSize(3, 5)).isNull());
}

void TestFigurePronte::altroRapportoDallArte_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QSize>("px");
    QTest::addColumn<qreal>("rapporto");
    QTest::newRow("icon 1.5") << Immagini::figura("icon-home") << QSize(48, 48) << 1.5;
    QTest::newRow("figure 1.25") << Immagini::figura("figure-wizard") << QSize(133, 103) << 1.25;
    QTest::newRow("paper 3") << Immagini::CartaAzzurra << QSize(60, 40) << 3.0;
}

void TestFigurePronte::altroRapportoDallArte() {
    QFETCH(QString, nome);
    QFETCH(QSize, px);
    QFETCH(qreal, rapporto);
    const QPixmap disegno = Immagini::disegno(nome, px, rapporto);
    const QSize fisica = (QSizeF(px) * rapporto).toSize();
    QCOMPARE(disegno.size(), fisica);
    QCOMPARE(disegno.devicePixelRatio(), rapporto);
    QVERIFY(
        disegno.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
        Immagini::disegnaFisica(nome, fisica).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QTEST_MAIN(TestFigurePronte)
#include "tst_figurepronte.moc"
