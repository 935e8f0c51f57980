// The class on paper: "Stampa…" in the class window prints, through the faked print dialog,
// a PDF with the class's name and date, the children by tables, the class's grid and the
// products it misses most; the same painting on an image shows the cells' colours, and a
// class longer than a page goes on to the next with the tables' heading again.
#include "Classe.h"
#include "ClasseProva.h"
#include "DisegnoProgressi.h"
#include "FakeProgressi.h"
#include "StampaClasse.h"
#include "TestoPdf.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::prova;

namespace {

bool vicino(QRgb a, const QColor &b, int scarto = 3) {
    return std::abs(qRed(a) - b.red()) <= scarto && std::abs(qGreen(a) - b.green()) <= scarto &&
           std::abs(qBlue(a) - b.blue()) <= scarto;
}

// How many pixels of the image's column `x` are near `colore`.
int inColonna(const QImage &img, int x, const QColor &colore) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += vicino(img.pixel(x, y), colore) ? 1 : 0;
    return n;
}

// One page of `dati` on a white image as wide as the page's logical width.
QImage pagina(const ClasseDaStampare &dati, int *voltate = nullptr) {
    QImage img(int(LarghezzaPaginaClasse), 1018, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter pittore(&img);
    int pagine = 0;
    disegnaClasse(pittore, img.height(), dati, QDateTime(QDate(2026, 12, 17), QTime(10, 30)), [&] {
        ++pagine;
        return false; // the first page is enough to look at
    });
    pittore.end();
    if (voltate)
        *voltate = pagine;
    return img;
}

RigaClasse riga(const QString &nome, int tabella, CellaGriglia c) {
    RigaClasse r{{nome, nome, false}, {}};
    if (tabella > 0)
        r.tabelle[size_t(tabella - 1)] = c;
    return r;
}

} // namespace

class TestClasseStampa : public QObject {
    Q_OBJECT

    ServerProva server;
    QTemporaryDir cartella;
    test::FakeProgressi finti;

private slots:
    void initTestCase() {
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QString uscita;
        QVERIFY2(caricaClassi(server, cartella.path(), &uscita), qPrintable(uscita));
    }

    void stampaDellaClasse() {
        const std::unique_ptr<Classe> f =
            apriClasse(server.conninfo(QStringLiteral("maestra_a")), &finti.servizi);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QTRY_VERIFY_WITH_TIMEOUT(f->letta(), 30000);

        // Cancelled: nothing written.
        finti.stampa.pdf.clear();
        QTest::mouseClick(f->pulsanteStampa(), Qt::LeftButton);
        QCOMPARE(finti.stampa.volte, 1);

        finti.stampa.pdf = cartella.filePath(QStringLiteral("3A.pdf"));
        QTest::mouseClick(f->pulsanteStampa(), Qt::LeftButton);
        QCOMPARE(finti.stampa.volte, 2);
        QVERIFY(f->stato()->isHidden());
        QFile pdf(finti.stampa.pdf);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray byte = pdf.readAll();
        QVERIFY(byte.startsWith("%PDF-"));
        QVERIFY(byte.size() > 2000);

        QString errore;
        const QStringList testo = test::righePdf(finti.stampa.pdf, &errore);
        if (testo.isEmpty() && errore.contains(QStringLiteral("not found")))
            QSKIP(qPrintable(errore));
        QVERIFY2(test::contieneInOrdine(
                     testo, {QStringLiteral("Numerillo - Classe 3A"),
                             QStringLiteral("Stampato il 17 dicembre 2026, ore 10:30"),
                             QStringLiteral("Bambini per tabellina (giuste al primo tentativo)"),
                             QStringLiteral("Giuste al primo tentativo, tutta la classe"),
                             QStringLiteral("Sbagliati più spesso dalla classe"),
                             QStringLiteral("7 X 9: dato 56 due volte"),
                             QStringLiteral("7 X 6: dato 56 una volta")}),
                 qPrintable(testo.join(u'\n')));
        // A row per child, the names before their cells, in the window's order.
        const auto rigaDi = [&](const QString &nome) {
            for (qsizetype i = 0; i < testo.size(); ++i)
                if (testo.at(i).startsWith(nome))
                    return i;
            return qsizetype(-1);
        };
        const qsizetype anna = rigaDi(QStringLiteral("Anna "));
        const qsizetype carlo = rigaDi(QStringLiteral("Carlo "));
        const qsizetype zoe = rigaDi(NomeZoe);
        QVERIFY2(anna >= 0 && carlo > anna && zoe > carlo, qPrintable(testo.join(u'\n')));
        QVERIFY2(testo.at(anna).contains(QStringLiteral("75%")), qPrintable(testo.at(anna)));
        QVERIFY2(testo.at(anna).contains(QStringLiteral("1 prova")), qPrintable(testo.at(anna)));
        QVERIFY2(testo.at(zoe).contains(QStringLiteral("67%")), qPrintable(testo.at(zoe)));
    }

    // The children's cells are the screen's cells: Anna's 7 in the colour of 75%, Carlo's
    // hatched grey, nothing of the colour in a table nobody played.
    void celleDipinte() {
        ClasseDaStampare dati{
            QStringLiteral("3A"),
            {riga(QStringLiteral("Anna"), 7, {4, 3}), riga(QStringLiteral("Carlo"), 0, {})},
            {},
            {}};
        int voltate = 0;
        const QImage img = pagina(dati, &voltate);
        QCOMPARE(voltate, 0);
        // The columns: names up to 180, then ten cells of 54; a few pixels into each cell.
        const auto x = [](int tabella) {
            return 180 + (tabella - 1) * 54 + 6;
        };
        const QColor settantacinque = coloreQuota(0.75);
        QVERIFY(inColonna(img, x(7), settantacinque) > 5);
        QCOMPARE(inColonna(img, x(6), settantacinque), 0);
        QVERIFY(inColonna(img, x(6), QColor(0xDD, 0xDD, 0xDD)) > 5);
    }

    // Forty-five children do not fit one page: the page turns, and printing stops cleanly
    // when the printer gives no more pages.
    void piuPagine() {
        ClasseDaStampare dati{QStringLiteral("Grande"), {}, {}, {}};
        for (int i = 0; i < 45; ++i)
            dati.righe.append(riga(QStringLiteral("Bambino %1").arg(i), 1 + i % 10, {5, i % 6}));
        int voltate = 0;
        pagina(dati, &voltate);
        QCOMPARE(voltate, 1);

        finti.stampa.pdf = cartella.filePath(QStringLiteral("grande.pdf"));
        QPrinter stampante(QPrinter::HighResolution);
        QVERIFY(finti.stampa.preparaStampante(nullptr, stampante));
        QVERIFY(stampaClasse(stampante, dati, QDateTime(QDate(2026, 12, 17), QTime(10, 30))));
        QString errore;
        const QStringList testo = test::righePdf(finti.stampa.pdf, &errore);
        if (testo.isEmpty() && errore.contains(QStringLiteral("not found")))
            QSKIP(qPrintable(errore));
        QVERIFY(testo.filter(QStringLiteral("Tabellina del")).size() >= 2);
        QVERIFY(testo.filter(QStringLiteral("Bambino 44")).size() == 1);
    }
};

QTEST_MAIN(TestClasseStampa)
#include "tst_classestampa.moc"
