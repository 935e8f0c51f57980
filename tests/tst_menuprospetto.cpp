// The report box's menu: the report saved as a text file and printed, from the context
// menu and from Ctrl+S / Ctrl+P, only while the box shows the report.
#include "CasaDiProva.h"
#include "FakeProspetto.h"
#include "Partita.h"
#include "QtProspettoServices.h"
#include "SalvaProspetto.h"
#include "TestoPdf.h"

#include <QFileDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace numerillo;
using namespace numerillo::test;

Q_DECLARE_METATYPE(QContextMenuEvent::Reason)

namespace {

QByteArray leggi(const QString &percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool scrivi(const QString &percorso, const QByteArray &byte) {
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(byte) == byte.size();
}

// Files grow no larger than `limite` bytes while it lives: a disk that fills up mid-write,
// for root too. The signal a write past the limit raises is ignored, so the write fails.
class DiscoPieno {
public:
    explicit DiscoPieno(rlim_t limite) {
        getrlimit(RLIMIT_FSIZE, &prima_);
        segnale_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = prima_;
        r.rlim_cur = limite;
        attivo_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~DiscoPieno() {
        setrlimit(RLIMIT_FSIZE, &prima_);
        std::signal(SIGXFSZ, segnale_);
    }
    DiscoPieno(const DiscoPieno &) = delete;
    DiscoPieno &operator=(const DiscoPieno &) = delete;
    bool attivo() const { return attivo_; }

private:
    rlimit prima_{};
    void (*segnale_)(int) = nullptr;
    bool attivo_ = false;
};

} // namespace

class TestMenuProspetto : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeProspetto> fp;
    std::unique_ptr<Banco> b;
    QTemporaryDir cartella;
    Tabelle *t = nullptr;
    GiocoTabelle *g = nullptr;

    QWindow *w() const { return t->windowHandle(); }
    void clicca(const QWidget *e) {
        QTest::mouseClick(w(), Qt::LeftButton, {}, e->geometry().center());
    }
    void clickIcona(int i) { clicca(t->icona(i)); }
    void tasto(Qt::Key k) { QTest::keyClick(w(), k, Qt::ControlModifier); }
    QString percorso(const QString &nome) const { return cartella.filePath(nome); }

    // Two tables played to the end with wrong drops among the right ones, so the report
    // holds a score with a decimal digit (8,4 or 8.4 by the locale).
    void gioca() {
        for (const int pulsante : {6, 2}) {
            clicca(t->numeroPulsante(pulsante));
            for (int s = 0; s < 2; ++s)
                posaSbagliata(*g, primaLibera(*g));
            while (primaLibera(*g) >= 0)
                posaGiusta(*g, primaLibera(*g));
            t->aggiornaVista();
        }
    }
    void giocaEApri() {
        gioca();
        clickIcona(3);
    }

    // A right click on the box's text, or the menu key while the box has the focus (the
    // desktop's key handling sends that to the focused widget).
    QMenu *apriMenu(QContextMenuEvent::Reason motivo = QContextMenuEvent::Mouse) {
        QPlainTextEdit *box = t->prospetto();
        QWidget *destinatario = box->viewport();
        if (motivo == QContextMenuEvent::Keyboard) {
            box->setFocus();
            destinatario = box;
        }
        const QPoint punto = destinatario->rect().center();
        QContextMenuEvent e(motivo, punto, destinatario->mapToGlobal(punto));
        QApplication::sendEvent(destinatario, &e);
        for (QWidget *finestra : QApplication::topLevelWidgets())
            if (auto *menu = qobject_cast<QMenu *>(finestra); menu && menu->isVisible())
                return menu;
        return nullptr;
    }
    static QAction *voce(const QMenu *menu, const QString &testo) {
        for (QAction *a : menu->actions())
            if (a->text() == testo)
                return a;
        return nullptr;
    }
    // Clicks a menu entry as the user would.
    static void scegli(QMenu *menu, QAction *a) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    }

    // What the game keeps, which saving and printing never touch.
    struct Stato {
        QString prospetto, testoBox;
        int32_t tentativi, errori, esatti;
        bool operator==(const Stato &) const = default;
    };
    Stato stato() const {
        return {g->stato().Prospetto, t->prospetto()->toPlainText(), g->stato().Tentativi,
                g->stato().Errori, g->stato().Esatti};
    }

private slots:
    void initTestCase() {
        QVERIFY(cartella.isValid());
        qInfo("locale: %s", qPrintable(QLocale::system().name()));
    }
    void init() {
        fp = std::make_unique<FakeProspetto>();
        b = std::make_unique<Banco>();
        b->servizi.prospetto = &fp->servizi;
        QVERIFY(b->avvia());
        t = b->finestra.get();
        g = &b->gioco();
    }
    void cleanup() {
        b.reset();
        fp.reset();
    }

    void menuOnReport_data();
    void menuOnReport();
    // With the box closed or showing the instructions, nothing can be saved or printed.
    void nothingElsewhere_data();
    void nothingElsewhere();
    void emptyReportGreyed();
    // The file holds the box's text byte for byte, UTF-8, with the report's CRLF.
    void savedFileIsTheBox();
    void keys();
    void cancelled();
    // Through the real dialog, started from the program's folder: it opens in the
    // documents folder when there is one, else in the home folder, and saves there.
    void realDialogFolder_data();
    void realDialogFolder();
    // A failed save tells why and leaves the file that was there as it was.
    void saveFails_data();
    void saveFails();
    void printedPageHoldsTheReport_data();
    void printedPageHoldsTheReport();
    void printFails();
};

void TestMenuProspetto::menuOnReport_data() {
    QTest::addColumn<QContextMenuEvent::Reason>("motivo");
    QTest::newRow("right click") << QContextMenuEvent::Mouse;
    QTest::newRow("menu key") << QContextMenuEvent::Keyboard;
}

void TestMenuProspetto::menuOnReport() {
    QFETCH(QContextMenuEvent::Reason, motivo);
    giocaEApri();
    QMenu *menu = apriMenu(motivo);
    QVERIFY(menu);
    QAction *salva = voce(menu, QStringLiteral("Salva il prospetto..."));
    QAction *stampa = voce(menu, QStringLiteral("Stampa il prospetto..."));
    QVERIFY(salva && salva->isEnabled());
    QVERIFY(stampa && stampa->isEnabled());
    QCOMPARE(salva->shortcut(), QKeySequence(QKeySequence::Save));
    QCOMPARE(stampa->shortcut(), QKeySequence(QKeySequence::Print));
    // The box's own entries stay, first.
    QVERIFY(menu->actions().size() > 3);
    QVERIFY(menu->actions().indexOf(salva) > 0);
    // Chosen from the menu by keys alone.
    fp->salva.risposta = percorso(QStringLiteral("da-tastiera.txt"));
    const QPointer<QMenu> aperto(menu);
    menu->setActiveAction(salva);
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(fp->salva.proposte.size(), 1);
    QVERIFY(QFile::exists(fp->salva.risposta));
    QVERIFY(!aperto || !aperto->isVisible());
}

void TestMenuProspetto::nothingElsewhere_data() {
    QTest::addColumn<QList<int>>("icone"); // clicked after the game
    QTest::addColumn<bool>("aperta");
    QTest::newRow("never opened") << QList<int>{} << false;
    QTest::newRow("report closed again") << QList<int>{3, 2} << false;
    QTest::newRow("instructions") << QList<int>{3, 5} << true;
}

void TestMenuProspetto::nothingElsewhere() {
    QFETCH(QList<int>, icone);
    QFETCH(bool, aperta);
    gioca();
    for (const int i : icone)
        clickIcona(i);
    fp->salva.risposta = percorso(QStringLiteral("mai.txt"));
    fp->stampa.pdf = percorso(QStringLiteral("mai.pdf"));
    QCOMPARE(t->prospetto()->isVisible(), aperta);
    if (aperta) {
        QMenu *menu = apriMenu();
        QVERIFY(menu);
        QVERIFY(!voce(menu, QStringLiteral("Salva il prospetto...")));
        QVERIFY(!voce(menu, QStringLiteral("Stampa il prospetto...")));
        menu->close();
    }
    tasto(Qt::Key_S);
    tasto(Qt::Key_P);
    QVERIFY(fp->salva.proposte.isEmpty());
    QCOMPARE(fp->stampa.volte, 0);
    QVERIFY(!QFile::exists(fp->salva.risposta));
}

void TestMenuProspetto::emptyReportGreyed() {
    clickIcona(0); // the reset clears the report
    clickIcona(3);
    QVERIFY(t->prospetto()->isVisible());
    QMenu *menu = apriMenu();
    QVERIFY(menu);
    QVERIFY(!voce(menu, QStringLiteral("Salva il prospetto..."))->isEnabled());
    QVERIFY(!voce(menu, QStringLiteral("Stampa il prospetto..."))->isEnabled());
    menu->close();
    // The next opening with a report offers them again.
    clicca(t->numeroPulsante(4));
    clickIcona(3);
    menu = apriMenu();
    QVERIFY(menu);
    QVERIFY(voce(menu, QStringLiteral("Salva il prospetto..."))->isEnabled());
    menu->close();
}

void TestMenuProspetto::savedFileIsTheBox() {
    giocaEApri();
    const QString cifra = QStringLiteral("8") + QLocale::system().decimalPoint() + QLatin1Char('4');
    QVERIFY2(t->prospetto()->toPlainText().contains(QStringLiteral("Punti globali..") + cifra),
             qPrintable(t->prospetto()->toPlainText()));
    const Stato prima = stato();
    fp->salva.risposta = percorso(QStringLiteral("salvato.txt"));
    QMenu *menu = apriMenu();
    QVERIFY(menu);
    scegli(menu, voce(menu, QStringLiteral("Salva il prospetto...")));

    QCOMPARE(fp->salva.titoli, QStringList{QStringLiteral("Salva il prospetto")});
    QCOMPARE(
        fp->salva.proposte,
        QStringList{
            QDir(cartellaDocumenti()).filePath(QStringLiteral("prospetto-2026-12-17-10-30.txt"))});
    QString atteso = t->prospetto()->toPlainText();
    atteso.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QCOMPARE(leggi(fp->salva.risposta), atteso.toUtf8());
    QCOMPARE(leggi(fp->salva.risposta), g->stato().Prospetto.toUtf8());
    QVERIFY(fp->avviso.testi.isEmpty());
    QVERIFY(stato() == prima);
    QVERIFY(t->prospetto()->isVisible());
}

void TestMenuProspetto::keys() {
    giocaEApri();
    const Stato prima = stato();
    fp->salva.risposta = percorso(QStringLiteral("tasti.txt"));
    fp->stampa.pdf = percorso(QStringLiteral("tasti.pdf"));
    tasto(Qt::Key_S);
    QCOMPARE(fp->salva.proposte.size(), 1);
    QCOMPARE(leggi(fp->salva.risposta), g->stato().Prospetto.toUtf8());
    tasto(Qt::Key_P);
    QCOMPARE(fp->stampa.volte, 1);
    QVERIFY(leggi(fp->stampa.pdf).startsWith("%PDF"));
    // From the box itself too, when it holds the focus.
    t->prospetto()->setFocus();
    QTest::keyClick(t->prospetto(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fp->salva.proposte.size(), 2);
    QVERIFY(stato() == prima);
}

void TestMenuProspetto::cancelled() {
    giocaEApri();
    const QString vecchio = percorso(QStringLiteral("annullato.txt"));
    QVERIFY(scrivi(vecchio, "vecchio\r\n"));
    tasto(Qt::Key_S); // the dialog answers with no file
    tasto(Qt::Key_P);
    QCOMPARE(fp->salva.proposte.size(), 1);
    QCOMPARE(fp->stampa.volte, 1);
    QVERIFY(fp->avviso.testi.isEmpty());
    QCOMPARE(leggi(vecchio), QByteArray("vecchio\r\n"));
}

void TestMenuProspetto::realDialogFolder_data() {
    QTest::addColumn<bool>("documenti");
    QTest::newRow("home without Documents") << false;
    QTest::newRow("home with Documents") << true;
}

void TestMenuProspetto::realDialogFolder() {
    QFETCH(bool, documenti);
    const CasaDiProva dove(documenti);
    QVERIFY(dove.pronta());
    const QString casa = dove.casa();
    const QString programma = dove.programma();
    const QString attesa = documenti ? casa + QStringLiteral("/Documents") : casa;

    // The window again, on the real save dialog.
    b.reset();
    QtDialogoSalvaService vero;
    ServiziProspetto servizi{fp->orologio, vero, fp->stampa, fp->avviso};
    b = std::make_unique<Banco>();
    b->servizi.prospetto = &servizi;
    QVERIFY(b->avvia());
    t = b->finestra.get();
    g = &b->gioco();
    giocaEApri();

    QString cartellaDialogo;
    bool visto = false;
    // The user takes the name proposed: Save.
    const std::function<void()> rispondi = [&] {
        for (QWidget *finestra : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(finestra); d && d->isVisible()) {
                visto = true;
                cartellaDialogo = d->directory().absolutePath();
                QMetaObject::invokeMethod(d, "accept");
                return;
            }
        QTimer::singleShot(20, rispondi);
    };
    QTimer::singleShot(0, rispondi);
    tasto(Qt::Key_S);
    QVERIFY(visto);
    QCOMPARE(cartellaDialogo, attesa);
    QVERIFY2(fp->avviso.testi.isEmpty(), qPrintable(fp->avviso.testi.join(u'\n')));
    QVERIFY(QFile::exists(attesa + QStringLiteral("/prospetto-2026-12-17-10-30.txt")));
    QVERIFY(QDir(programma).isEmpty());
    b.reset(); // before the services it holds
}

void TestMenuProspetto::saveFails_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("folder is a regular file") << "file";
    QTest::newRow("folder under /proc") << "proc";
    QTest::newRow("read-only folder") << "sola lettura";
    QTest::newRow("disk full mid-write") << "disco pieno";
    // Everything written, then the last step that puts it in place fails: the old file has
    // a name of the longest length, so the temporary name beside it that the final rename
    // needs cannot be made (with Linux's unnamed temporary files the open itself passes).
    QTest::newRow("final rename fails") << "nome lungo";
}

void TestMenuProspetto::saveFails() {
    QFETCH(QString, caso);
    giocaEApri();
    const Stato prima = stato();
    QTemporaryDir qui(percorso(QStringLiteral("caso-XXXXXX")));
    QVERIFY(qui.isValid());
    const QByteArray vecchio = "- Tabellina del 3\r\n    Tentativi...11\r\n";
    QString bersaglio = qui.filePath(QStringLiteral("prospetto.txt"));
    bool conVecchio = true;
    if (caso == QLatin1String("file")) {
        QVERIFY(scrivi(qui.filePath(QStringLiteral("cartella")), "non una cartella"));
        bersaglio = qui.filePath(QStringLiteral("cartella/prospetto.txt"));
        conVecchio = false;
    } else if (caso == QLatin1String("proc")) {
        bersaglio = QStringLiteral("/proc/prospetto.txt");
        conVecchio = false;
    } else if (caso == QLatin1String("nome lungo")) {
        bersaglio = qui.filePath(QString(251, QLatin1Char('p')) + QStringLiteral(".txt"));
    }
    if (conVecchio)
        QVERIFY(scrivi(bersaglio, vecchio));
    fp->salva.risposta = bersaglio;

    if (caso == QLatin1String("sola lettura")) {
        if (geteuid() == 0)
            QSKIP("root writes into a read-only folder all the same");
        QFile::setPermissions(qui.path(), QFile::ReadOwner | QFile::ExeOwner);
        tasto(Qt::Key_S);
        QFile::setPermissions(qui.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else if (caso == QLatin1String("disco pieno")) {
        // Smaller than the report, larger than nothing: the temporary file gets a few bytes.
        DiscoPieno disco(8);
        QVERIFY(disco.attivo());
        tasto(Qt::Key_S);
    } else {
        tasto(Qt::Key_S);
    }

    QCOMPARE(fp->salva.proposte.size(), 1);
    QCOMPARE(fp->avviso.titoli, QStringList{QStringLiteral("Prospetto non salvato")});
    const QString testo = fp->avviso.testi.value(0);
    QVERIFY2(testo.startsWith(QStringLiteral("Non è stato possibile salvare il prospetto in\n") +
                              QDir::toNativeSeparators(bersaglio) + QStringLiteral("\n\nMotivo: ")),
             qPrintable(testo));
    const QString motivo = testo.section(QStringLiteral("Motivo: "), 1).trimmed();
    QVERIFY2(motivo.size() > 3, qPrintable(testo));
    // A reason, not Qt's shrug.
    QVERIFY2(!motivo.contains(QStringLiteral("Unknown error"), Qt::CaseInsensitive) &&
                 !motivo.contains(QStringLiteral("sconosciuto"), Qt::CaseInsensitive),
             qPrintable(testo));
    if (conVecchio) {
        QCOMPARE(leggi(bersaglio), vecchio);
        // No temporary file is left beside it.
        QCOMPARE(QDir(qui.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(bersaglio).fileName()});
    }
    QVERIFY(stato() == prima);
}

void TestMenuProspetto::printedPageHoldsTheReport_data() {
    QTest::addColumn<int>("altreTabelle");
    QTest::newRow("two tables") << 0;
    QTest::newRow("two pages") << 120;
}

void TestMenuProspetto::printedPageHoldsTheReport() {
    QFETCH(int, altreTabelle);
    for (int i = 0; i < altreTabelle; ++i)
        g->clickPulsante(i % NumPulsanti);
    giocaEApri();
    const Stato prima = stato();
    fp->stampa.pdf = percorso(QStringLiteral("stampa-%1.pdf").arg(altreTabelle));
    QMenu *menu = apriMenu();
    QVERIFY(menu);
    scegli(menu, voce(menu, QStringLiteral("Stampa il prospetto...")));
    QCOMPARE(fp->stampa.volte, 1);
    QVERIFY(fp->avviso.testi.isEmpty());

    QString errore;
    const QStringList righe = righePdf(fp->stampa.pdf, &errore);
    QVERIFY2(!righe.isEmpty(), qPrintable(errore));
    QCOMPARE(righe.value(0), QStringLiteral("Numerillo"));
    QCOMPARE(righe.value(1), QStringLiteral("Prospetto del 17 dicembre 2026, ore 10:30"));
    const QStringList report = g->stato().Prospetto.split(QStringLiteral("\r\n"));
    QVERIFY(report.size() > altreTabelle);
    QVERIFY2(contieneInOrdine(righe.mid(2), report), qPrintable(righe.join(QLatin1Char('\n'))));
    QVERIFY(stato() == prima);
}

void TestMenuProspetto::printFails() {
    giocaEApri();
    const Stato prima = stato();
    fp->stampa.pdf = QStringLiteral("/proc/prospetto.pdf"); // a file no one can make
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    tasto(Qt::Key_P);
    QCOMPARE(fp->stampa.volte, 1);
    QCOMPARE(fp->avviso.titoli, QStringList{QStringLiteral("Prospetto non stampato")});
    QVERIFY(stato() == prima);
}

QTEST_MAIN(TestMenuProspetto)
#include "tst_menuprospetto.moc"
