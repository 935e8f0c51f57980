// The grown-up's window on a real store holding the hand-made history: the cells' names and
// colours, the chooser switching children, the lists, the children added, renamed and
// removed, the CSV export, the printout, and the line that says what is wrong with a bad
// store.
#include "AperturaVista.h"
#include "Archivio.h"
#include "ArchivioAperto.h"
#include "ArchivioConStoria.h"
#include "ArchivioDanneggiato.h"
#include "ArchivioDiProva.h"
#include "CasaDiProva.h"
#include "DisegnoProgressi.h"
#include "ElencoBambini.h"
#include "FakeProgressi.h"
#include "GestioneBambini.h"
#include "GraficoPunteggi.h"
#include "GrigliaProdotti.h"
#include "ParoleArchivio.h"
#include "ParoleBambini.h"
#include "ProcessoProva.h"
#include "Progressi.h"
#include "StoriaProva.h"
#include "TestoPdf.h"

#include <QAccessible>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

namespace {

// The tests reach the store init() opened through this one name. cleanup() removes it, so the next
// init() can open a new store under the same name.
const QString Connessione = QStringLiteral("prova");

// Keeps the list's order from top to bottom, so comparing the result checks the sorting along with
// the words.
QStringList voci(const QListWidget *lista) {
    QStringList testi;
    for (int i = 0; i < lista->count(); ++i)
        testi << lista->item(i)->text();
    return testi;
}

// The colour of a cell away from its text and edge.
QColor sfondo(QWidget *cella) {
    const QImage immagine = cella->grab().toImage();
    // The point is taken from the grabbed image's own size, not the widget's, so it falls on the
    // same spot when the screen has more than one pixel per unit. An image 40 by 24 gives the
    // pixel (8, 12).
    return immagine.pixelColor(immagine.width() / 8 + 3, immagine.height() / 2);
}

// Who looks at a read-only store when the test runs as root, which every permission lets
// through.
constexpr int Nessuno = 65534;
// Set in the copy of this test that runs as that user: the folder prepared for it.
const char *const CartellaPreparata = "NUMERILLO_PROVA_CARTELLA";

// The hand-made history in a store of its own, closed; `versione`: the schema's steps
// taken (an older store has fewer).
bool storiaIn(const QString &percorso, int versione = VersioneArchivio) {
    const QString nome = QStringLiteral("storia-in");
    OpzioniArchivio opzioni;
    // Keeps the first `versione` steps and drops the rest. verita() asks for 3 to get a store that
    // still has to be brought up to date.
    opzioni.passi.resize(size_t(versione));
    // The history is written only if the store opened. The result is held in `ok` so that the
    // connection is closed on failure too, and the name is free for the next call.
    const bool ok = apriArchivio(percorso, nome, opzioni).pronto() && scriviStoria(nome);
    chiudiArchivio(nome);
    return ok;
}

// The reader lives for this one query and is gone when the value is returned, so verita() can
// damage or open the file afterwards without it.
QVariant valoreIn(const QString &percorso, const QString &sql) {
    Lettura l(percorso);
    return l.valore(sql);
}

// A table of its own, no figure's, whose first page is overwritten: the check on opening
// finds the damage, and every drop can still be read.
bool danneggiaRiempitivo(const QString &percorso) {
    qint64 pagina = 0, dimensione = 0;
    {
        // The reader has its own scope: it must be gone before the file's bytes are overwritten
        // below.
        Lettura l(percorso);
        if (!l.esegui(QStringLiteral("CREATE TABLE riempitivo (b BLOB)")))
            return false;
        // Twenty blobs of 3000 bytes make 60000 bytes, far more than one page of SQLite's usual
        // 4096 holds, so the table spreads over many pages below its root.
        for (int i = 0; i < 20; ++i)
            l.esegui(QStringLiteral("INSERT INTO riempitivo VALUES (zeroblob(3000))"));
        pagina = l.valore(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = "
                                         "'riempitivo'"))
                     .toLongLong();
        // The page size is asked of the file itself, because the offset computed below is wrong
        // with any other.
        dimensione = l.valore(QStringLiteral("PRAGMA page_size")).toLongLong();
        // Moves what is still in the write-ahead log into the main file and empties the log.
        // Otherwise the page could still be read whole from the log, and the damage done to the
        // main file would not show.
        l.esegui(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    // SQLite counts pages from 1, so with pages of 4096 bytes page 5 begins at byte 16384. Page 1
    // holds the file's header and the schema, and 0 means the table was not found: both are
    // refused, since the damage must fall on this table alone.
    return pagina > 1 && guasta(percorso, (pagina - 1) * dimensione, int(dimensione));
}

// A store set aside beside `percorso` as a game names it, holding the hand-made history
// (24 drops) as `come` says: "intero" whole in the file, "wal" only in its WAL (never
// folded into the file), "indici" with the root page of each index of the drops
// overwritten (the table itself reads well).
QString messoAccanto(const QString &percorso, const QString &come) {
    const QString messo = percorso + QStringLiteral(".danneggiato-20261217-103000");
    const QString fonte = percorso + QStringLiteral(".fonte");
    for (const char *coda : {"", "-wal", "-shm"}) {
        QFile::remove(messo + QLatin1String(coda));
        QFile::remove(fonte + QLatin1String(coda));
    }
    const QString nome = QStringLiteral("messo-accanto");
    if (!apriArchivio(fonte, nome).pronto())
        return {};
    bool ok = true;
    if (come == QLatin1String("wal"))
        ok = QSqlQuery(QSqlDatabase::database(nome))
                 .exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    ok = ok && scriviStoria(nome);
    // Copied while the connection is open, as a game killed then leaves it: with "wal"
    // the drops are in the WAL alone.
    if (come == QLatin1String("wal"))
        ok = ok && QFileInfo(fonte + QStringLiteral("-wal")).size() > 0 &&
             QFile::copy(fonte, messo) &&
             QFile::copy(fonte + QStringLiteral("-wal"), messo + QStringLiteral("-wal"));
    chiudiArchivio(nome);
    if (!ok || (come != QLatin1String("wal") && !QFile::copy(fonte, messo)))
        return {};
    if (come == QLatin1String("indici")) {
        qint64 dimensione = 0;
        QList<qint64> pagine;
        {
            Lettura l(messo);
            dimensione = l.valore(QStringLiteral("PRAGMA page_size")).toLongLong();
            for (const QString &r :
                 l.colonna(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = "
                                          "'index' AND tbl_name = 'gocce'")))
                pagine << r.toLongLong();
        }
        if (pagine.size() < 2)
            return {};
        for (const qint64 pagina : pagine)
            if (!guasta(messo, (pagina - 1) * dimensione, int(dimensione)))
                return {};
    }
    return messo;
}

// The game's opening, which sets a damaged store aside and begins a new one.
QString messoDaParteDalGioco(const QString &percorso) {
    // The result is the path of the file set aside, empty if the store was good. The connection is
    // closed before returning, so the view that verita() opens next finds the store at `percorso`
    // free.
    const StatoArchivio s = apriArchivio(percorso, QStringLiteral("gioco"));
    chiudiArchivio(QStringLiteral("gioco"));
    return s.messoDaParte;
}

} // namespace

class TestProgressi : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    ArchivioConStoria archivio_{Connessione};
    // The same path serves all the tests, so init() has to remove what the one before left there.
    QString percorso_;
    // Declared before the window, which is given a pointer to its services: members are destroyed
    // in reverse order, so the window goes first.
    std::unique_ptr<FakeProgressi> fake_;
    std::unique_ptr<Progressi> finestra_;

    // Table first, then factor, as in "3 X 4". It reads the fixture's window, not one a test
    // builds for itself.
    QString nome(int t, int f) const { return finestra_->griglia()->cella(t, f)->accessibleName(); }

private slots:
    void initTestCase() {
        schemaArchivio();
        // The days and hours the tests expect depend on the local time zone. If this fails, Qt
        // Test runs none of the tests.
        QVERIFY(fusoDiRoma());
    }

    void init() {
        QVERIFY(archivio_.apri(dir_.path()));
        percorso_ = archivio_.percorso();
        fake_ = std::make_unique<FakeProgressi>();
        finestra_ = std::make_unique<Progressi>(archivio_.stato(), Connessione,
                                                percorsoElenco(percorso_), &fake_->servizi);
        finestra_->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra_.get()));
    }

    void cleanup() {
        finestra_.reset();
        archivio_.chiudi();
    }

    void titoloEPrimoBambino() {
        QCOMPARE(finestra_->windowTitle(), QStringLiteral("Numerillo - Progressi"));
        QCOMPARE(finestra_->sceltaBambino()->currentText(), QStringLiteral("Anna"));
        // The window opens on the first child, not on the first entry of the chooser, which stands
        // for all the children. An empty optional is that entry, as sceltaDelBambino() shows.
        QCOMPARE(finestra_->bambinoScelto(), std::optional<QString>(IdAnna));
        QVERIFY(!finestra_->problema()->isVisible());
        QStringList nomi;
        for (int i = 0; i < finestra_->sceltaBambino()->count(); ++i)
            nomi << finestra_->sceltaBambino()->itemText(i);
        // The two entries that are no child's come first, then the children. The outer parentheses
        // are needed because the preprocessor would take the commas inside the braces as
        // separating the macro's arguments.
        QCOMPARE(nomi, (QStringList{"Tutti i bambini", "Senza nome", "Anna", NomeLuca}));
    }

    // "Guida" and F1 open the parents' guide through the platform's service; a guide that
    // is not installed is said in a notice, not passed over.
    void guida() {
        QVERIFY(finestra_->pulsanteGuida()->isVisible());
        QTest::mouseClick(finestra_->pulsanteGuida(), Qt::LeftButton);
        QCOMPARE(fake_->guida.aperte, QStringList{QStringLiteral("genitori")});
        QApplication::setActiveWindow(finestra_.get());
        QTest::keyClick(finestra_.get(), Qt::Key_F1);
        QCOMPARE(fake_->guida.aperte, (QStringList{"genitori", "genitori"}));
        QVERIFY(fake_->avviso.testi.isEmpty());
        fake_->guida.riesce = false;
        QTest::mouseClick(finestra_->pulsanteGuida(), Qt::LeftButton);
        QCOMPARE(fake_->avviso.titoli, QStringList{QStringLiteral("Guida")});
        QVERIFY2(fake_->avviso.testi.value(0).contains(QStringLiteral("genitori.html")),
                 qPrintable(fake_->avviso.testi.value(0)));
    }

    // The words change with the number of tries: 3 are enough for a share (2 right out of 3 is
    // 66.7, written 67%), 1 or 2 are too few, and 0 has a sentence of its own.
    void celle() {
        QCOMPARE(nome(3, 4), QStringLiteral("3 X 4: 67% giuste su 3"));
        QCOMPARE(nome(7, 8), QStringLiteral("7 X 8: 67% giuste su 3"));
        QCOMPARE(nome(7, 7), QStringLiteral("7 X 7: 2 prove, troppo poche"));
        QCOMPARE(nome(3, 0), QStringLiteral("3 X 0: 1 prova, troppo poche"));
        QCOMPARE(nome(1, 1), QStringLiteral("1 X 1: nessuna prova"));
        // Enough tries: the scale's colour; too few: grey.
        QCOMPARE(sfondo(finestra_->griglia()->cella(3, 4)).rgb(), coloreQuota(2.0 / 3.0).rgb());
        // One cell with 2 tries and one with none. Grey is checked as three equal channels, so the
        // shade may change without touching the test.
        for (const auto &[t, f] : {std::pair{7, 7}, std::pair{1, 1}}) {
            const QColor c = sfondo(finestra_->griglia()->cella(t, f));
            QVERIFY2(c.red() == c.green() && c.green() == c.blue(),
                     qPrintable(c.name() + QStringLiteral(" at %1 X %2").arg(t).arg(f)));
        }
    }

    // The two ends and the middle are fixed to exact colours. scalaLeggibile() checks how light
    // they are compared with one another.
    void scala_data() {
        QTest::addColumn<double>("quota");
        QTest::addColumn<QColor>("colore");
        QTest::newRow("0%") << 0.0 << QColor(0xB3, 0x4A, 0x00);
        QTest::newRow("50%") << 0.5 << QColor(0xF3, 0xEB, 0xD8);
        QTest::newRow("100%") << 1.0 << QColor(0x1A, 0x4A, 0x96);
    }
    void scala() {
        QFETCH(double, quota);
        QFETCH(QColor, colore);
        // The comparison goes through rgb(), 8 bits a channel, because comparing two QColor
        // objects also looks at their colour model and finer components, which a computed colour
        // need not share with one built from whole numbers.
        QCOMPARE(coloreQuota(quota).rgb(), colore.rgb());
    }

    // Along the scale the lightness rises then falls without a red-green pair: the two ends
    // differ in lightness too, so that grey print and colour-blind readers tell them apart.
    void scalaLeggibile() {
        // A weighted sum of the channels, green counting most and blue least: 0 for black, 1 for
        // white.
        const auto luce = [](const QColor &c) {
            return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
        };
        // With the colours in scala_data() the 0% end comes to about 0.36, the 100% end to 0.27
        // and the middle to 0.92. The ends are 0.09 apart, and the middle is over 0.5 lighter than
        // either. A new palette has to keep both margins.
        QVERIFY(std::abs(luce(coloreQuota(0)) - luce(coloreQuota(1))) > 0.05);
        QVERIFY(luce(coloreQuota(0.5)) > luce(coloreQuota(0)) + 0.4);
        QVERIFY(luce(coloreQuota(0.5)) > luce(coloreQuota(1)) + 0.4);
    }

    void sceltaDelBambino() {
        QComboBox *scelta = finestra_->sceltaBambino();
        scelta->setFocus();
        // On a closed chooser the arrow changes the choice at once, so this follows the path of a
        // child chosen from the keyboard.
        QTest::keyClick(scelta, Qt::Key_Down); // Anna -> Luca
        QCOMPARE(finestra_->bambinoScelto(), std::optional<QString>(IdLuca));
        // The share is 100% although the list below holds a wrong 8 for the same product: that
        // list counts a drop which the share leaves out.
        QCOMPARE(nome(2, 3), QStringLiteral("2 X 3: 100% giuste su 3"));
        // Anna has 3 tries here. Finding none shows that her figures are gone from the grid and
        // not mixed with Luca's.
        QCOMPARE(nome(3, 4), QStringLiteral("3 X 4: nessuna prova"));
        QCOMPARE(sfondo(finestra_->griglia()->cella(2, 3)).rgb(), coloreQuota(1.0).rgb());
        QCOMPARE(voci(finestra_->mancati()), QStringList{"2 X 3: dato 8 una volta"});
        QCOMPARE(voci(finestra_->giorni()),
                 QStringList{"martedì 15 dicembre 2026: 5 minuti, 2 partite"});

        // No value means all the children. The chooser has to follow a choice made from code as
        // well as one made by hand.
        finestra_->scegliBambino(std::nullopt);
        QCOMPARE(scelta->currentText(), QStringLiteral("Tutti i bambini"));
        // Luca's product and Anna's, which neither child's view showed together, now stand in the
        // same grid.
        QCOMPARE(nome(2, 3), QStringLiteral("2 X 3: 100% giuste su 3"));
        QCOMPARE(nome(3, 4), QStringLiteral("3 X 4: 67% giuste su 3"));
        // Removing and renaming act on one child, so both are off while the choice is all of them.
        QVERIFY(!finestra_->pulsanteRimuovi()->isEnabled());
        QVERIFY(!finestra_->pulsanteRinomina()->isEnabled());
    }

    void elenchi() {
        // The most frequent mistake comes first. Each wrong answer has its own line, so 7 X 8
        // appears twice, for 49 and for 63. The three seen once follow by table, then by factor.
        QCOMPARE(voci(finestra_->mancati()),
                 (QStringList{"7 X 8: dato 49 tre volte", "3 X 5: dato 12 una volta",
                              "7 X 6: dato 56 una volta", "7 X 8: dato 63 una volta"}));
        // The latest day comes first. The two lines also cover the singular "1 partita" and the
        // plural "2 partite".
        QCOMPARE(voci(finestra_->giorni()),
                 (QStringList{"martedì 15 dicembre 2026: 10 minuti, 1 partita",
                              "lunedì 14 dicembre 2026: 28 minuti, 2 partite"}));
    }

    void grafico() {
        // The chart is checked by the sentence a screen reader gets, which sums up the number of
        // tables, the days, the mean and the last day, so no pixels need comparing.
        QCOMPARE(finestra_->grafico()->accessibleDescription(),
                 QStringLiteral("3 tabelline finite dal 14 dicembre 2026 al 15 dicembre 2026; "
                                "punteggio medio 8,5; l'ultimo giorno 8,5."));
        // This choice leaves two of the three finished tables, both on the same day: the sentence
        // then says "il" with one date instead of "dal ... al" with two.
        finestra_->sceltaTabella()->setCurrentIndex(7);
        QCOMPARE(finestra_->grafico()->accessibleDescription(),
                 QStringLiteral("2 tabelline finite il 14 dicembre 2026; punteggio medio 8,6; "
                                "l'ultimo giorno 8,6."));
    }

    void frecceNellaGriglia() {
        CellaProdotto *primo = finestra_->griglia()->cella(1, 0);
        primo->setFocus();
        QTest::keyClick(primo, Qt::Key_Right);
        // Sent to whichever widget has the focus now, since the first arrow has moved it off
        // `primo`. Right raises the factor and Down the table: 1 X 0, 1 X 1, 2 X 1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), finestra_->griglia()->cella(2, 1));
        // One cell in the Tab chain: the one last visited.
        QCOMPARE(finestra_->griglia()->cella(2, 1)->focusPolicy(), Qt::StrongFocus);
        // A click can still focus the cell left behind, but Tab no longer stops there. Without
        // this a keyboard user would have to go through the whole grid to reach the next control.
        QCOMPARE(primo->focusPolicy(), Qt::ClickFocus);
    }

    void rimuovi_data() {
        QTest::addColumn<bool>("conferma");
        QTest::newRow("confermato") << true;
        QTest::newRow("annullato") << false;
    }
    void rimuovi() {
        QFETCH(bool, conferma);
        // The fake dialog answers as soon as it is asked, so its answer must be set before the
        // click.
        fake_->dialoghi.conferma_ = conferma;
        // Both children are in the list file before the click, so the end of the test can tell
        // that Anna alone was taken out.
        QVERIFY(scriviElenco(percorsoElenco(percorso_),
                             {{IdAnna, "Anna", false}, {IdLuca, NomeLuca, false}}));
        QTest::mouseClick(finestra_->pulsanteRimuovi(), Qt::LeftButton);
        QCOMPARE(fake_->dialoghi.conferme.size(), 1);
        QVERIFY(fake_->dialoghi.conferme[0].startsWith(QStringLiteral("Togliere Anna?")));
        QVERIFY(fake_->dialoghi.conferme[0].contains(QStringLiteral("cancellano per sempre")));
        // The rows are counted in the store itself, so the check doesn't rest on what the window
        // shows.
        QSqlQuery q(QSqlDatabase::database(Connessione));
        QVERIFY(q.exec("SELECT COUNT(*) FROM gocce WHERE bambino = '" + IdAnna + "'") && q.next());
        if (!conferma) {
            // Cancelled, all 18 of Anna's drops are still there and she is still the child shown.
            // They are the same 18 rows that esporta() writes.
            QCOMPARE(q.value(0).toInt(), 18);
            QVERIFY(fake_->dialoghi.informazioni.isEmpty());
            QCOMPARE(finestra_->bambinoScelto(), std::optional<QString>(IdAnna));
            return;
        }
        QCOMPARE(q.value(0).toInt(), 0);
        // The 25 rows are her 18 drops and 7 more from the store's other tables: a removal clears
        // more than `gocce`.
        QCOMPARE(fake_->dialoghi.informazioni,
                 QStringList{"Anna non c'è più: cancellate 25 righe dall'archivio."});
        QCOMPARE(finestra_->sceltaBambino()->findText(QStringLiteral("Anna")), -1);
        // With the chosen child gone, the window falls back to all the children.
        QCOMPARE(finestra_->bambinoScelto(), std::nullopt);
        QCOMPARE(leggiElenco(percorsoElenco(percorso_)),
                 (QList<Bambino>{{IdLuca, NomeLuca, false}}));
    }

    void aggiungiERinomina() {
        fake_->dialoghi.nome = QStringLiteral("Zoë");
        QTest::mouseClick(finestra_->pulsanteAggiungi(), Qt::LeftButton);
        // A child just added becomes the one shown, with an empty grid.
        QCOMPARE(finestra_->sceltaBambino()->currentText(), QStringLiteral("Zoë"));
        QCOMPARE(nome(7, 8), QStringLiteral("7 X 8: nessuna prova"));
        // init() removed the list file, so the 3 entries are the two children of the history and
        // the new one.
        QCOMPARE(leggiElenco(percorsoElenco(percorso_)).size(), 3);

        fake_->dialoghi.nome = QStringLiteral("Zoë Maria");
        QTest::mouseClick(finestra_->pulsanteRinomina(), Qt::LeftButton);
        // The dialog for renaming starts from the present name.
        QCOMPARE(fake_->dialoghi.proposte.last(), QStringLiteral("Zoë"));
        QCOMPARE(finestra_->sceltaBambino()->currentText(), QStringLiteral("Zoë Maria"));
        // The renamed child keeps its place, last in the file, and no second entry is made.
        QCOMPARE(leggiElenco(percorsoElenco(percorso_)).last().nome, QStringLiteral("Zoë Maria"));

        // A name already taken: told, nothing changed.
        fake_->dialoghi.nome = QStringLiteral("anna");
        // "anna" is refused because of "Anna": names that differ only in capitals count as the
        // same.
        QTest::mouseClick(finestra_->pulsanteAggiungi(), Qt::LeftButton);
        QCOMPARE(fake_->avviso.testi, QStringList{"C'è già un bambino di nome «anna»."});
        // Still five: all the children, no name, Anna, Luca and Zoë Maria.
        QCOMPARE(finestra_->sceltaBambino()->count(), 5);
    }

    // A name is shown as it was typed, tags and all: the heading and the grid's labels
    // never read a child's name as markup.
    void nomeComeScritto() {
        const QString nome = QStringLiteral("<b>Zoë</b> & <img src=x>");
        fake_->dialoghi.nome = nome;
        QTest::mouseClick(finestra_->pulsanteAggiungi(), Qt::LeftButton);
        QCOMPARE(finestra_->sceltaBambino()->currentText(), nome);
        int etichette = 0;
        for (const QLabel *l : finestra_->findChildren<QLabel *>()) {
            if (!l->text().contains(QStringLiteral("<b>Zoë</b>")))
                continue;
            ++etichette;
            QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->text()));
        }
        QVERIFY(etichette > 0);
    }

    void esporta() {
        // Nothing has made this folder yet, so the export has to create it, and there are no
        // earlier files to ask about.
        fake_->dialoghi.cartella = dir_.filePath(QStringLiteral("csv"));
        QTest::mouseClick(finestra_->pulsanteEsporta(), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(fake_->dialoghi.cartella + QStringLiteral("/gocce.csv")));
        // The export follows the chooser. Anna is chosen, so 18 drops are written and not the 24
        // of the whole history.
        QCOMPARE(fake_->dialoghi.informazioni,
                 QStringList{QStringLiteral("Scritti in %1:\ngocce.csv (18 righe) e "
                                            "tabelle.csv (3 righe).")
                                 .arg(QDir::toNativeSeparators(fake_->dialoghi.cartella))});
    }

    // The real folder chooser of "Esporta CSV" opens in the documents folder when there is
    // one, else in the home folder, never where the program was started.
    void cartellaDiPartenza_data() {
        QTest::addColumn<bool>("documenti");
        QTest::newRow("home without Documents") << false;
        QTest::newRow("home with Documents") << true;
    }
    void cartellaDiPartenza() {
        QFETCH(bool, documenti);
        const CasaDiProva dove(documenti);
        QVERIFY(dove.pronta());
        const QString casa = dove.casa();
        const QString programma = dove.programma();
        QString aperta;
        // The user looks where it opened, and cancels.
        const std::function<void()> guarda = [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()) {
                    aperta = d->directory().absolutePath();
                    d->reject();
                    return;
                }
            QTimer::singleShot(20, guarda);
        };
        QTimer::singleShot(0, guarda);
        const QString scelta =
            serviziProgressiQt().dialoghi.chiediCartella(nullptr, QStringLiteral("Esporta CSV"));
        QCOMPARE(scelta, QString());
        // Windows names the user's folders itself, whatever HOME says: there the chooser
        // opens in the documents folder the system gives.
        const bool windows = QSysInfo::kernelType() == QLatin1String("winnt");
        QCOMPARE(aperta, windows
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                         : documenti ? casa + QStringLiteral("/Documents")
                                     : casa);
        QVERIFY(aperta != QDir::fromNativeSeparators(programma));
    }

    // A second export into the same folder asks first; "Annulla" leaves the earlier files
    // as they were.
    void esportaDiNuovo_data() {
        QTest::addColumn<bool>("sostituisci");
        QTest::newRow("sostituiti") << true;
        QTest::newRow("lasciati") << false;
    }
    void esportaDiNuovo() {
        QFETCH(bool, sostituisci);
        // Each data row has a folder of its own, or the second would find the files the first one
        // wrote.
        fake_->dialoghi.cartella = dir_.filePath(QStringLiteral("csv-") + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(fake_->dialoghi.cartella));
        QFile prima(fake_->dialoghi.cartella + QStringLiteral("/tabelle.csv"));
        QVERIFY(prima.open(QIODevice::WriteOnly));
        prima.write("di ieri\r\n");
        // Closing writes the text to the disk before the export looks at the folder, and lets the
        // same object be opened again below for reading.
        prima.close();
        fake_->dialoghi.conferma_ = sostituisci;
        QTest::mouseClick(finestra_->pulsanteEsporta(), Qt::LeftButton);
        QCOMPARE(fake_->dialoghi.pulsantiSi, QStringList{QStringLiteral("Sostituisci")});
        // The question names both files although just one of them is there already.
        QVERIFY(fake_->dialoghi.conferme[0].contains(QStringLiteral("gocce.csv e tabelle.csv")));
        QVERIFY(prima.open(QIODevice::ReadOnly));
        const QByteArray ora = prima.readAll();
        // One comparison serves both rows: the old text must be found exactly when the answer was
        // no.
        QCOMPARE(ora == "di ieri\r\n", !sostituisci);
        // A refusal stops the whole export: the file that was not there before isn't written
        // either.
        QCOMPARE(QFileInfo::exists(fake_->dialoghi.cartella + QStringLiteral("/gocce.csv")),
                 sostituisci);
        QCOMPARE(fake_->dialoghi.informazioni.size(), sostituisci ? 1 : 0);
    }

    // "&" in a name stays on the removal's button as typed; a long name is cut there, whole
    // for a screen reader.
    void togliNomeComeScritto_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("e commerciale") << QStringLiteral("Marco & Giulia");
        QTest::newRow("lungo, 40 lettere")
            << QStringLiteral("WMWMWMWMWM & MWMWMWMWMW WMWMWMWMWM MWMWM");
    }
    void togliNomeComeScritto() {
        QFETCH(QString, nome);
        fake_->dialoghi.nome = nome;
        QTest::mouseClick(finestra_->pulsanteAggiungi(), Qt::LeftButton);
        // The answer is no, as only the words of the question matter here.
        fake_->dialoghi.conferma_ = false;
        QTest::mouseClick(finestra_->pulsanteRimuovi(), Qt::LeftButton);
        // The window hands over the whole name as typed. Doubling the "&" and cutting to width are
        // left to pulsanteConferma(), checked below on a message box that is never shown.
        const QString si = QStringLiteral("Togli %1 e i suoi progressi").arg(nome);
        QCOMPARE(fake_->dialoghi.pulsantiSi, QStringList{si});

        // The button the real dialog shows for those words.
        QMessageBox domanda;
        QPushButton *pulsante = pulsanteConferma(domanda, si);
        // A single "&" in a button's text is not drawn and turns the next character into a
        // shortcut. None may be found here, so the one in "Marco & Giulia" has to be doubled.
        QVERIFY(QKeySequence::mnemonic(pulsante->text()).isEmpty());
        // Undoes the doubling, to get the text as it appears on the button.
        const QString visibile =
            QString(pulsante->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        QVERIFY(pulsante->fontMetrics().horizontalAdvance(visibile) <= 420);
        // Whether the words fit in 420 pixels depends on the font, so both outcomes are allowed
        // for. If they fit they must be whole; if not, what is left before the "…" must be the
        // beginning of the full sentence.
        if (pulsante->fontMetrics().horizontalAdvance(si) <= 420)
            QCOMPARE(visibile, si);
        else
            QVERIFY2(visibile.endsWith(QChar(0x2026)) && si.startsWith(visibile.chopped(1)),
                     qPrintable(visibile));
        // A screen reader isn't bound by the button's width: it gets the full sentence, with a
        // single "&".
        QAccessibleInterface *accessibile = QAccessible::queryAccessibleInterface(pulsante);
        QVERIFY(accessibile);
        QCOMPARE(accessibile->text(QAccessible::Name), si);
    }

    // A name too long for the sheet is cut with "…" within the page's width.
    void stampaNomeLungo() {
        // The longest name a grown-up can give.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext not found (Debian package poppler-utils)");
        // Wide letters make the title overflow the line, and the last word tells whether it was
        // cut: "Ultimo" must not reach the paper.
        const QString nome = QStringLiteral("Mariafrancesca WMWMWMWMWMWMWMWMWM Ultimo");
        // Keeps the example at the limit of 40 if someone edits the name.
        QCOMPARE(nome.size(), 40);
        fake_->dialoghi.nome = nome;
        QTest::mouseClick(finestra_->pulsanteAggiungi(), Qt::LeftButton);
        fake_->stampa.pdf = dir_.filePath(QStringLiteral("lungo.pdf"));
        QTest::mouseClick(finestra_->pulsanteStampa(), Qt::LeftButton);
        QCOMPARE(fake_->stampa.volte, 1);
        QString errore;
        const QStringList righe = righePdf(fake_->stampa.pdf, &errore);
        QVERIFY2(!righe.isEmpty(), qPrintable(errore));
        QVERIFY2(righe[0].startsWith(QStringLiteral("Numerillo - Progressi di Mariafrancesca")) &&
                     righe[0].endsWith(QChar(0x2026)) &&
                     !righe[0].contains(QStringLiteral("Ultimo")),
                 qPrintable(righe[0]));
        // Every word on the page, the title's included, inside it.
        QProcess p;
        // With -bbox the tool gives the page's size and a box for each word instead of plain text.
        // "-l 1" stops after the first page and "-" sends the result to standard output.
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"),
                 fake_->stampa.pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        const QString xml = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpressionMatch pagina =
            QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\"")).match(xml);
        QVERIFY(pagina.hasMatch());
        // The page's width and the words' right edges are in the same unit, so they can be
        // compared directly.
        const double largo = pagina.captured(1).toDouble();
        int parole = 0;
        auto it =
            QRegularExpression(QStringLiteral("<word [^>]*xMax=\"([0-9.]+)\"")).globalMatch(xml);
        while (it.hasNext()) {
            const double destra = it.next().captured(1).toDouble();
            QVERIFY2(destra <= largo, qPrintable(QStringLiteral("%1 > %2").arg(destra).arg(largo)));
            ++parole;
        }
        // If the pattern matched nothing, the loop above would pass without checking a single
        // word.
        QVERIFY(parole >= 10);
    }

    void stampa() {
        fake_->stampa.pdf = dir_.filePath(QStringLiteral("progressi.pdf"));
        QTest::mouseClick(finestra_->pulsanteStampa(), Qt::LeftButton);
        QCOMPARE(fake_->stampa.volte, 1);
        QVERIFY(fake_->avviso.testi.isEmpty());
        // A sheet with no text is a blank printout, which fails; only a machine without
        // the reader skips.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext not found (Debian package poppler-utils)");
        QString errore;
        const QStringList righe = righePdf(fake_->stampa.pdf, &errore);
        QVERIFY2(!righe.isEmpty(), qPrintable(errore));
        QVERIFY2(contieneInOrdine(righe, {"Numerillo - Progressi di Anna",
                                          "Stampato il 17 dicembre 2026, ore 10:30",
                                          "Giuste al primo tentativo", "Sbagliati più spesso",
                                          "7 X 8: dato 49 tre volte", "7 X 8: dato 63 una volta",
                                          "Tempo di gioco per giorno",
                                          "martedì 15 dicembre 2026: 10 minuti, 1 partita",
                                          "lunedì 14 dicembre 2026: 28 minuti, 2 partite"}),
                 qPrintable(righe.join('\n')));
        QVERIFY(righe.join(' ').contains(QStringLiteral("67%")));
    }

    void archivioDaNonUsare_data() {
        QTest::addColumn<QString>("pragma");
        // Files the store refuses and leaves as they are (a damaged one is set aside and
        // a new store started instead).
        QTest::newRow("newer version")
            << QStringLiteral("PRAGMA application_id = 1314213202; PRAGMA user_version = 99");
        QTest::newRow("another program's")
            << QStringLiteral("PRAGMA application_id = 7; PRAGMA user_version = 1");
    }
    void archivioDaNonUsare() {
        QFETCH(QString, pragma);
        const QString rotto = dir_.filePath(QStringLiteral("rotto.sqlite"));
        QFile::remove(rotto);
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fa-rotto"));
            db.setDatabaseName(rotto);
            QVERIFY(db.open());
            for (const QString &p : pragma.split(QStringLiteral("; ")))
                QVERIFY(QSqlQuery(db).exec(p));
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (x)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fa-rotto"));
        const StatoArchivio stato = apriArchivio(rotto, QStringLiteral("rotto"));
        QVERIFY(!stato.pronto());
        Progressi finestra(stato, QStringLiteral("rotto"), percorsoElenco(rotto), &fake_->servizi);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        QVERIFY(finestra.problema()->isVisible());
        QCOMPARE(finestra.problema()->text(), testoPer(stato));
        QVERIFY(finestra.problema()->text().contains(QDir::toNativeSeparators(rotto)));
        QCOMPARE(finestra.problema()->accessibleName(), testoPer(stato));
        for (QPushButton *p : {finestra.pulsanteAggiungi(), finestra.pulsanteRimuovi(),
                               finestra.pulsanteEsporta(), finestra.pulsanteStampa()})
            QVERIFY(!p->isEnabled());
        // No figures at all: an empty grid would say the children never played.
        QVERIFY(!finestra.figure()->isVisible());
    }

    void archivioGrandeDanneggiato() {
        // Too large for the opening's check: the damage shows only when the figures are
        // read. It is said, with the path, and no empty history stands for the real one.
        const QString grande = dir_.filePath(QStringLiteral("grande.sqlite"));
        const QString connessione = QStringLiteral("grande");
        QFile::remove(grande);
        {
            QVERIFY(apriArchivio(grande, connessione).pronto());
            QVERIFY(scriviStoria(connessione));
            QSqlDatabase::database(connessione).close();
        }
        QSqlDatabase::removeDatabase(connessione);
        QVERIFY(danneggiaGrande(grande));
        OpzioniArchivio opzioni;
        opzioni.accesso = AccessoArchivio::Gestione;
        const StatoArchivio stato = apriArchivio(grande, connessione, opzioni);
        QVERIFY2(stato.pronto(), qPrintable(testoPer(stato)));
        {
            Progressi finestra(stato, connessione, percorsoElenco(grande), &fake_->servizi);
            finestra.show();
            QVERIFY(QTest::qWaitForWindowExposed(&finestra));
            const QString riga = finestra.problema()->text();
            QVERIFY2(riga.contains(QStringLiteral("danneggiato")) &&
                         riga.contains(QDir::toNativeSeparators(grande)) &&
                         !riga.contains(QLatin1Char('\n')),
                     qPrintable(riga));
            for (int i = 0; i < finestra.sceltaBambino()->count(); ++i) {
                finestra.sceltaBambino()->setCurrentIndex(i);
                QVERIFY(finestra.problema()->isVisible());
                QCOMPARE(finestra.problema()->text(), riga);
                QCOMPARE(finestra.problema()->accessibleName(), riga);
                QVERIFY(
                    !voci(finestra.mancati()).contains(QStringLiteral("Nessun errore finora.")));
                QVERIFY(
                    !voci(finestra.giorni()).contains(QStringLiteral("Nessuna partita finora.")));
                // No emptied figures beside the error either.
                QVERIFY(!finestra.figure()->isVisible());
            }
            // The print says it too, and prints no empty sheet.
            fake_->stampa.pdf = dir_.filePath(QStringLiteral("grande.pdf"));
            QTest::mouseClick(finestra.pulsanteStampa(), Qt::LeftButton);
            QCOMPARE(fake_->stampa.volte, 0);
            QVERIFY(!QFileInfo::exists(fake_->stampa.pdf));
            QCOMPARE(fake_->avviso.testi, QStringList{riga});
            QVERIFY(!finestra.figure()->isVisible());
            // The export too, and leaves nothing in the folder.
            fake_->dialoghi.cartella = dir_.filePath(QStringLiteral("csv-grande"));
            QTest::mouseClick(finestra.pulsanteEsporta(), Qt::LeftButton);
            QCOMPARE(fake_->avviso.testi.size(), 2);
            QCOMPARE(fake_->avviso.testi.last(), riga);
            QVERIFY(fake_->dialoghi.informazioni.isEmpty());
            QCOMPARE(QDir(fake_->dialoghi.cartella)
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        }
        QSqlDatabase::database(connessione).close();
        QSqlDatabase::removeDatabase(connessione);
    }

    // What a grown-up sees is the truth: a store set aside, a damaged table in a file too
    // large for the opening's check, a folder no one may write, an older store. Each says
    // what is so, in a line that stays; no figure stands empty for a history that is there.
    void verita_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("detto"); // in the problem line or a set-aside's line
        QTest::addColumn<bool>("storia");   // the history's figures shown (else: not shown)
        QTest::addColumn<bool>("cambia");   // children may be added
        // Carried over into the new store by the game that set it aside: the history is
        // there, and the line says how many drops came over.
        QTest::newRow("set aside, drops readable")
            << "leggibile"
            << "contiene ancora 24 risposte leggibili. 24 risposte sono state riportate "
               "nell'archivio in uso; nessuna era illeggibile."
            << true << true;
        QTest::newRow("set aside, header garbled")
            << "intestazione"
            << "non si riesce a leggerne nessuna risposta. Nessuna risposta si è potuta "
               "riportare nell'archivio in uso."
            << false << true;
        QTest::newRow("children's table damaged in a large file") << "bambini"
                                                                  << "danneggiato" << true << true;
        QTest::newRow("read-only folder") << "sola lettura"
                                          << "in sola lettura" << true << false;
        QTest::newRow("older store") << "vecchio"
                                     << "" << true << true;
    }
    void verita() {
        QFETCH(QString, caso);
        QFETCH(QString, detto);
        QFETCH(bool, storia);
        QFETCH(bool, cambia);
        const QByteArray preparata = qgetenv(CartellaPreparata);
        const QString cartella = preparata.isEmpty()
                                     ? dir_.filePath(QStringLiteral("verita-") + caso)
                                     : QString::fromLocal8Bit(preparata);
        const QString p = cartella + QStringLiteral("/progressi.sqlite");
        QString messo;
        QByteArray primaDiAprirlo;
        QStringList fileAccanto;
        if (preparata.isEmpty()) {
            QVERIFY(QDir().mkpath(cartella));
            QVERIFY(storiaIn(p, caso == QLatin1String("vecchio") ? 3 : VersioneArchivio));
            QCOMPARE(valoreIn(p, QStringLiteral("SELECT count(*) FROM gocce")).toInt(), 24);
            if (caso == QLatin1String("leggibile")) {
                QVERIFY(danneggiaRiempitivo(p));
                messo = messoDaParteDalGioco(p);
                // The copy a killed view left behind, which the next view removes.
                QVERIFY(QDir().mkpath(cartella + QStringLiteral("/.lettura-lasciata")));
                QVERIFY(scriviContenuto(cartella + QStringLiteral("/.lettura-lasciata/in-uso"),
                                        QByteArray()));
            } else if (caso == QLatin1String("intestazione")) {
                QVERIFY(guasta(p, 0, 100));
                messo = messoDaParteDalGioco(p);
            } else if (caso == QLatin1String("bambini")) {
                QVERIFY(danneggiaGrande(p, {QStringLiteral("bambini")}));
            } else if (caso == QLatin1String("sola lettura")) {
                QVERIFY(QFile::setPermissions(p, QFile::ReadOwner));
                QVERIFY(QFile::setPermissions(cartella, QFile::ReadOwner | QFile::ExeOwner));
                if (comeAmministratore()) {
                    // Root may write anywhere: the window is looked at by another user, in a
                    // copy of this test.
                    QVERIFY(
                        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ExeOwner | QFile::ExeOther));
                    const QString rt = dir_.filePath(QStringLiteral("rt-nessuno"));
                    QVERIFY(QDir().mkpath(rt));
                    for (const QString &f : {cartella, p, rt})
                        QVERIFY(cediA(f, Nessuno));
                    QProcess altro;
                    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                    env.insert(QString::fromLatin1(CartellaPreparata), cartella);
                    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), rt);
                    altro.setProcessEnvironment(env);
                    altro.start(QStringLiteral("setpriv"),
                                {QStringLiteral("--reuid=%1").arg(Nessuno),
                                 QStringLiteral("--regid=%1").arg(Nessuno),
                                 QStringLiteral("--clear-groups"),
                                 QCoreApplication::applicationFilePath(),
                                 QStringLiteral("verita:") + QTest::currentDataTag()});
                    QVERIFY(altro.waitForFinished(120000));
                    const QByteArray detto = altro.readAllStandardOutput();
                    QVERIFY2(altro.exitCode() == 0 &&
                                 detto.contains("PASS   : TestProgressi::verita(read-only folder)"),
                             detto.constData());
                    return;
                }
            }
            if (!messo.isEmpty()) {
                QVERIFY(messo.startsWith(p + QStringLiteral(".danneggiato-")));
                primaDiAprirlo = contenuto(messo);
                fileAccanto = QDir(cartella).entryList(
                    {QFileInfo(messo).fileName() + QStringLiteral("*")}, QDir::Files);
            }
        }
        const QString connessione = QStringLiteral("verita");
        const AperturaVista a = apriPerVista(p, connessione);
        QCOMPARE(a.solaLettura, !cambia);
        QVERIFY2(a.stato.pronto(), qPrintable(testoPer(a.stato)));
        {
            Progressi finestra(a.stato, connessione, percorsoElenco(p), &fake_->servizi, nullptr,
                               ModoProgressi{a.solaLettura, testoSolaLettura(a.perche), false,
                                             false, nullptr, nullptr});
            finestra.show();
            QVERIFY(QTest::qWaitForWindowExposed(&finestra));
            // What is said, with the path, where it shows.
            QStringList visibili;
            if (finestra.problema()->isVisible())
                visibili << finestra.problema()->text();
            for (QLabel *riga : finestra.righeMessiDaParte())
                if (riga->isVisible())
                    visibili << riga->text();
            if (detto.isEmpty()) {
                QVERIFY2(visibili.isEmpty(), qPrintable(visibili.join('\n')));
            } else {
                const QString trovato = visibili.filter(detto).value(0);
                QVERIFY2(!trovato.isEmpty(), qPrintable(visibili.join('\n')));
                // The path as the system writes it (backslashes on Windows).
                QVERIFY2(trovato.contains(QDir::toNativeSeparators(messo.isEmpty() ? p : messo)),
                         qPrintable(trovato));
            }
            // The history's figures, or none: never an empty grid standing for it.
            const QString cella = finestra.griglia()->cella(3, 4)->accessibleName();
            if (storia) {
                QVERIFY(finestra.figure()->isVisible());
                QCOMPARE(cella, QStringLiteral("3 X 4: 67% giuste su 3"));
            } else {
                // The store begun in its place, which holds nothing yet.
                QCOMPARE(cella, QStringLiteral("3 X 4: nessuna prova"));
            }
            QCOMPARE(finestra.pulsanteAggiungi()->isEnabled(), cambia);
            // Every button that changes the store, for a child chosen by name: none on a
            // store the view may not change.
            const bool anna = finestra.bambinoScelto() == std::optional<QString>(IdAnna);
            if (!cambia) {
                QVERIFY(anna);
                for (QPushButton *p : {finestra.pulsanteRinomina(), finestra.pulsanteRimuovi(),
                                       finestra.interruttoreRipasso()})
                    QVERIFY2(!p->isEnabled(), qPrintable(p->text()));
            } else if (anna) {
                for (QPushButton *p : {finestra.pulsanteRinomina(), finestra.pulsanteRimuovi(),
                                       finestra.interruttoreRipasso()})
                    QVERIFY2(p->isEnabled(), qPrintable(p->text()));
            }
            QVERIFY(finestra.pulsanteEsporta()->isEnabled());

            if (caso == QLatin1String("bambini")) {
                // The children could not be read: said, and still said after the figures
                // were read again.
                QVERIFY(finestra.problema()->text().contains(QStringLiteral("danneggiato")));
                finestra.sceltaTabella()->setCurrentIndex(3);
                QVERIFY(finestra.problema()->isVisible());
            }
            if (caso == QLatin1String("vecchio")) {
                // Brought up to date as a game does: a child added reaches "Chi gioca?", and
                // so does Ripasso.
                QCOMPARE(valoreIn(p, QStringLiteral("PRAGMA user_version")).toInt(),
                         VersioneArchivio);
                fake_->dialoghi.nome = QStringLiteral("Zoë");
                QTest::mouseClick(finestra.pulsanteAggiungi(), Qt::LeftButton);
                QVERIFY(fake_->avviso.testi.isEmpty());
                QTest::mouseClick(finestra.interruttoreRipasso(), Qt::LeftButton);
                const QList<Bambino> elenco = leggiElenco(percorsoElenco(p));
                QCOMPARE(elenco.size(), 3);
                QCOMPARE(elenco.last().nome, QStringLiteral("Zoë"));
                QVERIFY(elenco.last().ripasso);
            }
            if (caso == QLatin1String("leggibile")) {
                // The set-aside store read in a window of its own, through a copy: its
                // figures, its export; the file itself untouched.
                QPointer<Progressi> letto = finestra.apriMessoDaParte(0);
                QVERIFY(letto);
                QVERIFY(QTest::qWaitForWindowExposed(letto.data()));
                QVERIFY(letto->problema()->isVisible());
                QVERIFY(letto->problema()->text().contains(QStringLiteral("messo da parte")));
                QCOMPARE(letto->sceltaBambino()->currentText(), QStringLiteral("Anna"));
                QCOMPARE(letto->griglia()->cella(3, 4)->accessibleName(),
                         QStringLiteral("3 X 4: 67% giuste su 3"));
                QVERIFY(!letto->pulsanteAggiungi()->isEnabled());
                QVERIFY(!letto->interruttoreRipasso()->isEnabled());
                fake_->dialoghi.cartella = dir_.filePath(QStringLiteral("csv-messo"));
                letto->scegliBambino(std::nullopt);
                QTest::mouseClick(letto->pulsanteEsporta(), Qt::LeftButton);
                QCOMPARE(fake_->dialoghi.informazioni.size(), 1);
                QVERIFY2(fake_->dialoghi.informazioni[0].contains(QStringLiteral("24 righe")),
                         qPrintable(fake_->dialoghi.informazioni[0]));
                letto->close(); // deletes itself, and its copy
                QTRY_VERIFY(letto.isNull());
                QCOMPARE(contenuto(messo), primaDiAprirlo);
                QCOMPARE(QDir(cartella).entryList({QStringLiteral(".lettura-*")},
                                                  QDir::Dirs | QDir::Hidden),
                         QStringList());
            }
            if (caso == QLatin1String("intestazione"))
                QVERIFY(!finestra.pulsantiMessiDaParte().value(0)->isEnabled());
            // Counting its drops made nothing beside the file set aside.
            if (!messo.isEmpty())
                QCOMPARE(QDir(cartella).entryList(
                             {QFileInfo(messo).fileName() + QStringLiteral("*")}, QDir::Files),
                         fileAccanto);
        }
        chiudiArchivio(connessione);
    }

    // A store set aside is named, with the drops it still holds, whatever the file at the
    // path: one the view cannot use as well, and however the set-aside file holds them
    // (its last commits in its WAL, the indexes of its drops damaged).
    void messoDaParteDetto_data() {
        QTest::addColumn<QString>("vivo"); // what is at the path
        QTest::addColumn<QString>("come"); // how the set-aside file holds its drops
        QTest::newRow("a folder at the path") << "cartella"
                                              << "intero";
        QTest::newRow("a newer version at the path") << "versione"
                                                     << "intero";
        QTest::newRow("another program's file at the path") << "estraneo"
                                                            << "intero";
        QTest::newRow("drops in its WAL") << "sano"
                                          << "wal";
        QTest::newRow("its drops' indexes damaged") << "sano"
                                                    << "indici";
    }
    void messoDaParteDetto() {
        QFETCH(QString, vivo);
        QFETCH(QString, come);
        const QString cartella = dir_.filePath(QStringLiteral("detto-") + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(cartella));
        const QString p = cartella + QStringLiteral("/progressi.sqlite");
        if (vivo == QLatin1String("cartella")) {
            QVERIFY(QDir().mkpath(p));
        } else {
            const QString nome = QStringLiteral("vivo");
            QVERIFY(apriArchivio(p, nome).pronto());
            if (vivo == QLatin1String("versione"))
                QVERIFY(QSqlQuery(QSqlDatabase::database(nome))
                            .exec(QStringLiteral("PRAGMA user_version = 99")));
            if (vivo == QLatin1String("estraneo"))
                QVERIFY(QSqlQuery(QSqlDatabase::database(nome))
                            .exec(QStringLiteral("PRAGMA application_id = 7")));
            chiudiArchivio(nome);
        }
        const QString messo = messoAccanto(p, come);
        QVERIFY(!messo.isEmpty());

        const QString connessione = QStringLiteral("detto");
        const AperturaVista a = apriPerVista(p, connessione);
        QCOMPARE(a.stato.pronto(), vivo == QLatin1String("sano"));
        {
            Progressi finestra(a.stato, connessione, percorsoElenco(p), &fake_->servizi, nullptr,
                               ModoProgressi{a.solaLettura, testoSolaLettura(a.perche), false,
                                             false, nullptr, nullptr});
            finestra.show();
            QVERIFY(QTest::qWaitForWindowExposed(&finestra));
            QCOMPARE(finestra.righeMessiDaParte().size(), 1);
            const QLabel *riga = finestra.righeMessiDaParte()[0];
            QVERIFY(riga->isVisible());
            QVERIFY2(riga->text().contains(QDir::toNativeSeparators(messo)) &&
                         riga->text().contains(QStringLiteral("contiene ancora 24 risposte "
                                                              "leggibili")),
                     qPrintable(riga->text()));
            QVERIFY(finestra.pulsantiMessiDaParte()[0]->isEnabled());
        }
        chiudiArchivio(connessione);
    }

    // A view left open while a game sets its store aside shows and exports nothing of the
    // file set aside: it says why, and the grown-up reopens it.
    void vistaApertaSulMessoDaParte() {
        const QString prima = finestra_->griglia()->cella(3, 4)->accessibleName();
        QCOMPARE(prima, QStringLiteral("3 X 4: 67% giuste su 3"));
        QVERIFY(danneggiaRiempitivo(percorso_));
        const StatoArchivio gioco = apriArchivio(percorso_, QStringLiteral("gioco"));
        chiudiArchivio(QStringLiteral("gioco"));
        QComboBox *scelta = finestra_->sceltaBambino();
        if (!rinominaFileAperti()) {
            // Windows renames no file the view holds open: the game waits to set it aside,
            // and the view goes on showing the store, still the live one.
            QCOMPARE(gioco.tipo, StatoArchivio::Tipo::Occupato);
            QVERIFY(gioco.messoDaParte.isEmpty());
            scelta->setCurrentIndex((scelta->currentIndex() + 1) % scelta->count());
            QVERIFY(finestra_->problema()->text() != testoArchivioSpostato());
            QVERIFY(finestra_->figure()->isVisible());
            return;
        }
        QVERIFY(!gioco.messoDaParte.isEmpty());
        scelta->setCurrentIndex((scelta->currentIndex() + 1) % scelta->count());
        QCOMPARE(finestra_->problema()->text(), testoArchivioSpostato());
        QVERIFY(finestra_->problema()->isVisible());
        QVERIFY(!finestra_->figure()->isVisible());
        fake_->dialoghi.cartella = dir_.filePath(QStringLiteral("csv-spostato"));
        QTest::mouseClick(finestra_->pulsanteEsporta(), Qt::LeftButton);
        QCOMPARE(fake_->avviso.testi, QStringList{testoArchivioSpostato()});
        QVERIFY(fake_->dialoghi.informazioni.isEmpty());
        QVERIFY(!QFileInfo::exists(fake_->dialoghi.cartella + QStringLiteral("/gocce.csv")));
        // The next tests' stores begin beside no file set aside.
        for (const QString &f : QDir(dir_.path()).entryList({QStringLiteral("*.danneggiato-*")}))
            QFile::remove(dir_.filePath(f));
    }

    void righeRifiutate_data() {
        QTest::addColumn<bool>("conServer");
        QTest::addColumn<int>("rifiutate");
        // An empty text means that the line must not be visible.
        QTest::addColumn<QString>("riga");
        QTest::newRow("school PC, none refused") << true << 0 << QString();
        QTest::newRow("school PC, one refused")
            << true << 1 << QStringLiteral("1 riga non accettata dal server della scuola");
        QTest::newRow("school PC, three refused")
            << true << 3 << QStringLiteral("3 righe non accettate dal server della scuola");
        // A store carried home from a school PC: no server, nothing to tell.
        QTest::newRow("no server") << false << 3 << QString();
    }

    void righeRifiutate() {
        QFETCH(bool, conServer);
        QFETCH(int, rifiutate);
        QFETCH(QString, riga);
        QSqlDatabase db = QSqlDatabase::database(Connessione);
        // The row in `invio` marks a store that sends to a server. Without it the 3 refused rows
        // of the last case must bring up no message.
        if (conServer)
            QVERIFY(QSqlQuery(db).exec(
                QStringLiteral("INSERT INTO invio (id, da_ms) VALUES (1, 1700000000000)")));
        // Each refused row gets its own id: g0, g1, g2. The message counts them, with a singular
        // form for one.
        for (int i = 0; i < rifiutate; ++i)
            QVERIFY(QSqlQuery(db).exec(
                QStringLiteral("INSERT INTO rifiutate (tabella, id, motivo, quando_ms) VALUES "
                               "('gocce', 'g%1', '23503: manca la sessione', 1700000000000)")
                    .arg(i)));
        StatoArchivio stato; // the store init() opened, ready
        stato.tipo = StatoArchivio::Tipo::Pronto;
        stato.percorso = percorso_;
        // A second window, made after the rows were added. The one from init() was made before
        // them.
        Progressi finestra(stato, Connessione, percorsoElenco(percorso_), &fake_->servizi);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        QCOMPARE(finestra.problema()->isVisible(), !riga.isEmpty());
        QCOMPARE(finestra.problema()->text(), riga);
        QCOMPARE(finestra.problema()->accessibleName(), riga);
        // The figures and buttons are there as ever.
        QCOMPARE(finestra.sceltaBambino()->currentText(), QStringLiteral("Anna"));
        QVERIFY(finestra.pulsanteEsporta()->isEnabled());
        QCOMPARE(nome(3, 4), QStringLiteral("3 X 4: 67% giuste su 3"));
    }
};

// Makes the application object and a main() that understands Qt Test's arguments. verita() counts
// on this when it starts the program again for a single data row.
QTEST_MAIN(TestProgressi)
#include "tst_progressi.moc"
