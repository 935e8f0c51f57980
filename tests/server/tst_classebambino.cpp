// A child's own view from the class window, on a real server: opened by a double-click,
// Enter or "Vedi bambino" on his row, it shows the figures counted by hand for the class's
// fixture; and for a child who played on several days, some of them past local midnight,
// it shows exactly what the PC's own view reads from a store holding the same rows.
#include "Archivio.h"
#include "ArchivioProva.h"
#include "BambinoClasse.h"
#include "Classe.h"
#include "ClasseProva.h"
#include "Connessione.h"
#include "EsitoProva.h"
#include "EsportaClasse.h"
#include "FakeProgressi.h"
#include "GraficoPunteggi.h"
#include "GrigliaCelle.h"
#include "GrigliaClasse.h"
#include "GrigliaProdotti.h"
#include "LetturaBambino.h"
#include "LetturaProgressi.h"
#include "ParoleArchivio.h"
#include "ParoleEsporta.h"
#include "RigheCsv.h"
#include "TestoPdf.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <random>

using namespace numerillo;
using namespace numerillo::prova;

namespace {

const QString ClasseE = QStringLiteral("eeeeeeee-0000-4000-8000-000000000001");
const QString Elena = QStringLiteral("eeeeeeee-0000-4000-8000-0000000000e1");

// One child's rows, the same for the PC's store and the server.
struct Righe {
    struct Sessione {
        QString id;
        qint64 inizio;
        std::optional<qint64> fine;
    };
    struct Goccia {
        QString id, sessione;
        qint64 quando;
        int tabella;
        std::optional<int> fattore;
        int valore;
        bool esatta, prima;
    };
    struct Tabella {
        QString id, sessione;
        qint64 quando;
        int tabella, decimi;
        bool ripasso = false; // a finished review board, which no table's chart counts
    };
    QList<Sessione> sessioni;
    QList<Goccia> gocce;
    QList<Tabella> tabelle;
};

QString uuid(int tipo, int n) {
    return QStringLiteral("eeeeeeee-%1-4000-8000-%2")
        .arg(tipo, 4, 10, QLatin1Char('0'))
        .arg(n, 12, 10, QLatin1Char('0'));
}

// Eight days of play from a fixed seed: sessions in the afternoon, some begun at 23:20
// UTC (past midnight in Rome) and some at 22:55 UTC (23:55 in Rome, played past
// midnight), some closed, some cut short (no end), one without a drop.
Righe giocate() {
    std::mt19937 caso(20261217);
    const auto fino = [&](int n) {
        return int(caso() % unsigned(n));
    };
    Righe r;
    const qint64 base = 1765929600000; // 2025-12-17 00:00 UTC
    int nGoccia = 0, nTabella = 0;
    for (int d = 0; d < 8; ++d) {
        for (const qint64 ora : {qint64(15) * 3600000, qint64(23) * 3600000 + 20 * 60000,
                                 qint64(22) * 3600000 + 55 * 60000}) {
            const int s = int(r.sessioni.size());
            Righe::Sessione sessione{uuid(1, s), base + d * 86400000LL + ora, std::nullopt};
            if (s % 3 != 2)
                sessione.fine = sessione.inizio + 15 * 60000 + s * 1000;
            r.sessioni.append(sessione);
            if (s == 5)
                continue; // begun, then the game was killed before a drop
            const int quante = 40 + fino(40);
            for (int k = 0; k < quante; ++k) {
                const int tabella = 1 + fino(10);
                const bool esatta = fino(4) != 0;
                const std::optional<int> fattore =
                    fino(20) == 0 ? std::nullopt : std::optional<int>(fino(11));
                const int valore = esatta && fattore ? tabella * *fattore : tabella * fino(11);
                r.gocce.append({uuid(2, nGoccia++), sessione.id, sessione.inizio + k * 7000,
                                tabella, fattore, valore, esatta && fattore.has_value(),
                                fino(3) != 0});
            }
            for (int t = 0; t < 2; ++t)
                r.tabelle.append({uuid(3, nTabella++), sessione.id,
                                  sessione.inizio + 300000 + t * 1000, 1 + fino(10), fino(101)});
            if (s % 4 == 0)
                r.tabelle.append(
                    {uuid(3, nTabella++), sessione.id, sessione.inizio + 400000, 7, 3, true});
        }
    }
    return r;
}

// Time per day worked out from the rows themselves: each session on the local day it
// began, from its start to its end, else its last drop, else nothing.
QList<GiornoGiocato> giorniAttesi(const Righe &r) {
    QMap<QDate, GiornoGiocato> giorni;
    for (const Righe::Sessione &s : r.sessioni) {
        qint64 fine = s.fine.value_or(s.inizio);
        if (!s.fine)
            for (const Righe::Goccia &g : r.gocce)
                if (g.sessione == s.id)
                    fine = std::max(fine, g.quando);
        const QDate giorno = QDateTime::fromMSecsSinceEpoch(s.inizio).toLocalTime().date();
        GiornoGiocato &d = giorni[giorno];
        d.giorno = giorno;
        d.durataMs += fine - s.inizio;
        ++d.sessioni;
    }
    return giorni.values();
}

QString sql(const std::optional<int> &v) {
    return v ? QString::number(*v) : QStringLiteral("NULL");
}
QString sql(const std::optional<qint64> &v) {
    return v ? QString::number(*v) : QStringLiteral("NULL");
}

// The technician's script that puts the rows on the server, in a class of maestra_a's.
QString scriptServer(const Righe &r) {
    QString s = QStringLiteral("INSERT INTO numerillo.classi (id, nome) VALUES ('%1', '4E');\n"
                               "INSERT INTO numerillo.insegnanti VALUES ('maestra_a', '%1');\n"
                               "INSERT INTO numerillo.bambini (id, nome) VALUES ('%2', 'Elena');\n"
                               "INSERT INTO numerillo.iscritti VALUES ('%1', '%2');\n")
                    .arg(ClasseE, Elena);
    for (const auto &x : r.sessioni)
        s += QStringLiteral("INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, fine_ms) "
                            "VALUES ('%1', '%2', %3, %4);\n")
                 .arg(x.id, Elena)
                 .arg(x.inizio)
                 .arg(sql(x.fine));
    s += QStringLiteral("INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, "
                        "fattore, valore, esatta, mezzo, durata_ms, prima) VALUES\n");
    QStringList valori;
    for (const auto &g : r.gocce)
        valori << QStringLiteral("('%1', '%2', '%3', %4, %5, %6, %7, %8, 'mouse', 1000, %9)")
                      .arg(g.id, g.sessione, Elena)
                      .arg(g.quando)
                      .arg(g.tabella)
                      .arg(sql(g.fattore))
                      .arg(g.valore)
                      .arg(g.esatta ? "true" : "false")
                      .arg(g.prima ? "true" : "false");
    s += valori.join(QStringLiteral(",\n")) + QStringLiteral(";\n");
    for (const auto &t : r.tabelle)
        s += QStringLiteral("INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, "
                            "quando_ms, tabella, tentativi, errori, esatti, decimi, durata_ms) "
                            "VALUES ('%1', '%2', '%3', %4, %5, 11, 0, 11, %6, 60000);\n")
                 .arg(t.id, t.sessione, Elena)
                 .arg(t.quando)
                 .arg(t.tabella)
                 .arg(t.decimi) +
             (t.ripasso
                  ? QStringLiteral("INSERT INTO numerillo.ripassi_finiti (id) VALUES ('%1');\n")
                        .arg(t.id)
                  : QString());
    return s;
}

// The same rows in a PC's store.
bool scriviArchivio(QSqlDatabase &db, const Righe &r) {
    QSqlQuery q(db);
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO bambini (id, nome, creato_ms) VALUES (?, 'Elena', 0)"));
    q.addBindValue(Elena);
    bool ok = q.exec();
    for (const auto &x : r.sessioni) {
        q.prepare(QStringLiteral("INSERT INTO sessioni VALUES (?, ?, ?, ?)"));
        q.addBindValue(x.id);
        q.addBindValue(Elena);
        q.addBindValue(x.inizio);
        q.addBindValue(x.fine ? QVariant(*x.fine) : QVariant(QMetaType::fromType<qint64>()));
        ok = q.exec() && ok;
    }
    for (const auto &g : r.gocce) {
        q.prepare(QStringLiteral("INSERT INTO gocce VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'mouse', "
                                 "1000, ?)"));
        q.addBindValue(g.id);
        q.addBindValue(g.sessione);
        q.addBindValue(Elena);
        q.addBindValue(g.quando);
        q.addBindValue(g.tabella);
        q.addBindValue(g.fattore ? QVariant(*g.fattore) : QVariant(QMetaType::fromType<int>()));
        q.addBindValue(g.valore);
        q.addBindValue(int(g.esatta));
        q.addBindValue(int(g.prima));
        ok = q.exec() && ok;
    }
    for (const auto &t : r.tabelle) {
        q.prepare(QStringLiteral("INSERT INTO tabelle_finite VALUES (?, ?, ?, ?, ?, 11, 0, 11, "
                                 "?, 60000)"));
        q.addBindValue(t.id);
        q.addBindValue(t.sessione);
        q.addBindValue(Elena);
        q.addBindValue(t.quando);
        q.addBindValue(t.tabella);
        q.addBindValue(t.decimi);
        ok = q.exec() && ok;
        if (t.ripasso) {
            q.prepare(QStringLiteral("INSERT INTO ripassi_finiti (id) VALUES (?)"));
            q.addBindValue(t.id);
            ok = q.exec() && ok;
        }
    }
    return db.commit() && ok;
}

} // namespace

class TestClasseBambino : public QObject {
    Q_OBJECT

    ServerProva server;
    QTemporaryDir cartella;
    test::FakeProgressi finti;
    Righe righe;

    // maestra_a's window, read, showing `classe`.
    std::unique_ptr<Classe> finestra(const QString &classe = ClasseA) {
        std::unique_ptr<Classe> f =
            apriClasse(server.conninfo(QStringLiteral("maestra_a")), &finti.servizi);
        f->show();
        QApplication::setActiveWindow(f.get());
        if (!QTest::qWaitForWindowExposed(f.get()) ||
            !QTest::qWaitFor([&] { return f->letta(); }, 30000))
            return nullptr;
        f->sceltaClasse()->setCurrentIndex(f->sceltaClasse()->findData(classe));
        if (!QTest::qWaitFor([&] { return f->letta() && f->classeScelta() == classe; }, 30000))
            return nullptr;
        return f;
    }

private slots:
    void initTestCase() {
        // Days are local: in Rome a session begun at 23:20 UTC belongs to the next day.
        qputenv("TZ", "Europe/Rome");
        tzset();
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QString uscita;
        QVERIFY2(caricaClassi(server, cartella.path(), &uscita), qPrintable(uscita));
        righe = giocate();
        const QString script = cartella.filePath(QStringLiteral("elena.sql"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(scriptServer(righe).toUtf8());
        file.close();
        QVERIFY2(server.psqlFile(script, &uscita), qPrintable(uscita));
        // Anna also finished a review board of her 7s, which her chart leaves out.
        bool ok = false;
        server.psql(QStringLiteral(
                        "INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, quando_ms, "
                        "tabella, tentativi, errori, esatti, decimi, durata_ms) VALUES "
                        "('aaaaaaaa-0000-4000-8000-00000000f0e1', "
                        "'aaaaaaaa-0000-4000-8000-0000000005a1', "
                        "'aaaaaaaa-0000-4000-8000-0000000000b1', 1765965700000, 7, 20, 9, 11, 10, "
                        "80000);"
                        "INSERT INTO numerillo.ripassi_finiti (id) VALUES "
                        "('aaaaaaaa-0000-4000-8000-00000000f0e1')"),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
    }

    // Anna's figures, counted by hand from the fixture, after a double-click on her row.
    void doppioClic() {
        const std::unique_ptr<Classe> f = finestra();
        QVERIFY(f);
        QVERIFY(!f->vistaBambino());
        QTest::mouseDClick(f->bambini()->cella(0, 3), Qt::LeftButton);
        QVERIFY(f->vistaBambino());
        BambinoClasse *vista = f->vistaBambino();
        QVERIFY(vista->isVisible());
        QCOMPARE(vista->windowTitle(), QStringLiteral("Numerillo - Anna (3A)"));
        QTRY_VERIFY_WITH_TIMEOUT(vista->letto(), 30000);
        QVERIFY(vista->stato()->isHidden());
        QCOMPARE(vista->testata()->text(), QStringLiteral("Progressi di Anna, classe 3A"));
        FigureProgressi *figure = vista->figure();
        // The tile 56 first dropped three times (twice right), 49 and 4 once each.
        QCOMPARE(figure->griglia()->cella(7, 8)->accessibleName(),
                 QStringLiteral("7 X 8: 67% giuste su 3"));
        QCOMPARE(figure->griglia()->cella(7, 7)->accessibleName(),
                 QStringLiteral("7 X 7: 1 prova, troppo poche"));
        QCOMPARE(figure->griglia()->cella(2, 2)->accessibleName(),
                 QStringLiteral("2 X 2: 1 prova, troppo poche"));
        QCOMPARE(figure->griglia()->cella(5, 5)->accessibleName(),
                 QStringLiteral("5 X 5: nessuna prova"));
        QCOMPARE(figure->mancati()->count(), 1);
        QCOMPARE(figure->mancati()->item(0)->text(), QStringLiteral("7 X 9: dato 56 due volte"));
        QCOMPARE(figure->giorni()->count(), 1);
        QCOMPARE(figure->giorni()->item(0)->text(),
                 QStringLiteral("mercoledì 17 dicembre 2025: 10 minuti, 1 partita"));
        QCOMPARE(figure->dati().punteggi,
                 (QList<PuntoPunteggio>{{QDate(2025, 12, 17), 7, 1, 92.0}}));
        QVERIFY(figure->grafico()->accessibleDescription().contains(QStringLiteral("9,2")));
    }

    // Enter on a cell of Zoë's row, then "Vedi bambino" with Carlo's chosen: the same window
    // shows each in turn.
    void invioEPulsante() {
        const std::unique_ptr<Classe> f = finestra();
        QVERIFY(f);
        GrigliaClasse *bambini = f->bambini();
        bambini->cella(2, 7)->setFocus();
        QTest::keyClick(bambini->cella(2, 7), Qt::Key_Return);
        QVERIFY(f->vistaBambino());
        BambinoClasse *vista = f->vistaBambino();
        QTRY_VERIFY_WITH_TIMEOUT(vista->letto(), 30000);
        QCOMPARE(vista->nome(), NomeZoe);
        QCOMPARE(vista->windowTitle(), QStringLiteral("Numerillo - %1 (3A)").arg(NomeZoe));
        QCOMPARE(vista->figure()->griglia()->cella(7, 8)->accessibleName(),
                 QStringLiteral("7 X 8: 2 prove, troppo poche"));
        QCOMPARE(vista->figure()->mancati()->item(0)->text(),
                 QStringLiteral("7 X 6: dato 56 una volta"));

        QTest::mouseClick(bambini->cella(1, 4), Qt::LeftButton);
        QTest::mouseClick(f->pulsanteVedi(), Qt::LeftButton);
        QCOMPARE(f->vistaBambino(), vista);
        QTRY_VERIFY_WITH_TIMEOUT(vista->letto(), 30000);
        QCOMPARE(vista->nome(), QStringLiteral("Carlo"));
        QCOMPARE(vista->figure()->mancati()->item(0)->text(),
                 QStringLiteral("Nessun errore finora."));
        QCOMPARE(vista->figure()->giorni()->item(0)->text(),
                 QStringLiteral("Nessuna partita finora."));
    }

    // However the teacher chooses a child (his name, the edge of his name, one of his cells,
    // the arrows), he is the one marked, the one the buttons name for screen readers and the
    // one "Vedi bambino" opens; a double-click on a name opens that child at once. The rows
    // are Anna, Carlo, Zoë; Anna is chosen when the class is read.
    void sceltoEAperto_data() {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("nome");
        QTest::newRow("clic sul nome") << "nome" << 1 << "Carlo";
        QTest::newRow("clic sul bordo del nome") << "bordo" << 2 << NomeZoe;
        QTest::newRow("clic su una casella") << "cella" << 2 << NomeZoe;
        QTest::newRow("nome dopo una casella") << "cella-nome" << 1 << "Carlo";
        QTest::newRow("frecce dal nome") << "frecce" << 2 << NomeZoe;
        QTest::newRow("doppio clic sul nome") << "doppio" << 1 << "Carlo";
    }
    void sceltoEAperto() {
        QFETCH(QString, modo);
        QFETCH(int, riga);
        QFETCH(QString, nome);
        const std::unique_ptr<Classe> f = finestra();
        QVERIFY(f);
        GrigliaClasse *bambini = f->bambini();
        QCOMPARE(bambini->righe(), 3);
        QCOMPARE(f->bambinoScelto(), Anna);
        QWidget *etichetta = bambini->nome(riga);
        QVERIFY(etichetta);
        if (modo == QLatin1String("nome")) {
            QTest::mouseClick(etichetta, Qt::LeftButton);
        } else if (modo == QLatin1String("bordo")) {
            QTest::mouseClick(etichetta, Qt::LeftButton, {}, QPoint(1, 1));
        } else if (modo == QLatin1String("cella")) {
            QTest::mouseClick(bambini->cella(riga, 5), Qt::LeftButton);
        } else if (modo == QLatin1String("cella-nome")) {
            QTest::mouseClick(bambini->cella(2, 5), Qt::LeftButton);
            QTest::mouseClick(etichetta, Qt::LeftButton);
        } else if (modo == QLatin1String("frecce")) {
            // The click on a name hands the keyboard that child's cell.
            QTest::mouseClick(bambini->nome(1), Qt::LeftButton);
            QVERIFY(bambini->cella(1, 1)->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        } else if (modo == QLatin1String("doppio")) {
            QTest::mouseDClick(etichetta, Qt::LeftButton);
            QVERIFY(f->vistaBambino());
            QTRY_VERIFY_WITH_TIMEOUT(f->vistaBambino()->letto(), 30000);
            QCOMPARE(f->vistaBambino()->nome(), nome);
        }
        QCOMPARE(bambini->rigaScelta(), riga);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(bambini->nome(r)->accessibleDescription(),
                     r == riga ? QStringLiteral("scelto") : QString());
        for (QPushButton *p : {f->pulsanteVedi(), f->pulsanteTogli(), f->pulsanteRinominaBambino(),
                               f->interruttoreRipasso()})
            QCOMPARE(p->accessibleDescription(), QStringLiteral("Bambino scelto: ") + nome);
        QTest::mouseClick(f->pulsanteVedi(), Qt::LeftButton);
        QVERIFY(f->vistaBambino());
        QTRY_VERIFY_WITH_TIMEOUT(f->vistaBambino()->letto(), 30000);
        QCOMPARE(f->vistaBambino()->nome(), nome);
        QCOMPARE(f->vistaBambino()->windowTitle(), QStringLiteral("Numerillo - %1 (3A)").arg(nome));
    }

    // With Ripasso on for Anna, her view marks the products due today and counts them in its
    // heading, as the PC's view does; a product she never tried is not due.
    void ripassoSegnato() {
        bool ok = false;
        server.psql(QStringLiteral("INSERT INTO numerillo.ripasso_bambini (bambino) VALUES "
                                   "('aaaaaaaa-0000-4000-8000-0000000000b1')"),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
        const auto spegni = qScopeGuard([this] {
            server.psql(QStringLiteral("DELETE FROM numerillo.ripasso_bambini"),
                        QStringLiteral("tecnico"));
        });
        const std::unique_ptr<Classe> f = finestra();
        QVERIFY(f);
        QTest::mouseDClick(f->bambini()->cella(0, 3), Qt::LeftButton);
        BambinoClasse *vista = f->vistaBambino();
        QVERIFY(vista);
        QTRY_VERIFY_WITH_TIMEOUT(vista->letto(), 30000);
        GrigliaProdotti *griglia = vista->figure()->griglia();
        int segnate = 0;
        for (int t = 1; t <= 10; ++t)
            for (int c = 0; c <= 10; ++c)
                segnate += griglia->cella(t, c)->segnata() ? 1 : 0;
        // Her first tries are a year old: every product she tried is due.
        QVERIFY(griglia->cella(7, 8)->segnata());
        QVERIFY(griglia->cella(7, 8)->accessibleName().endsWith(QStringLiteral(", da ripassare")));
        QVERIFY(!griglia->cella(5, 5)->segnata());
        QCOMPARE(vista->testata()->text(),
                 QStringLiteral("Progressi di Anna, classe 3A: %1 prodotti da ripassare oggi")
                     .arg(segnate));
        QVERIFY(segnate >= 2);
    }

    // The class's export names Anna's review board as one: no table in its row, `ripasso`
    // 1; her tables keep theirs, with 0.
    void esportaIlRipasso() {
        const QString connessione = QStringLiteral("esporta");
        {
            QString errore;
            QVERIFY2(
                prova::riuscito(
                    apriServer(connessione, server.conninfo(QStringLiteral("maestra_a"))), errore),
                qPrintable(errore));
            const EsitoEsporta esito =
                esportaClasse(connessione, ClasseA, cartella.filePath(QStringLiteral("csv")), {});
            QVERIFY2(esito.riuscito, qPrintable(testoPer(esito.errore)));
            const QList<QStringList> csv = test::righeCsv(esito.file.value(1));
            QCOMPARE(csv.value(0).value(10), QStringLiteral("ripasso"));
            int ripassi = 0, tabelle = 0;
            for (const QStringList &riga : csv.mid(1)) {
                QCOMPARE(riga.size(), 12);
                if (riga[10] == QLatin1String("1")) {
                    ++ripassi;
                    QCOMPARE(riga[2], QString());
                    QCOMPARE(riga[9], QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b1"));
                } else {
                    ++tabelle;
                    QCOMPARE(riga[10], QStringLiteral("0"));
                    QVERIFY(!riga[2].isEmpty());
                }
            }
            QCOMPARE(ripassi, 1);
            QVERIFY(tabelle > 0);
            QSqlDatabase::database(connessione, false).close();
        }
        QSqlDatabase::removeDatabase(connessione);
    }

    // Elena's view from the server is the PC's view of the same rows.
    void comeSulPc() {
        const QString connessione = QStringLiteral("pc");
        QString errore;
        QVERIFY2(archivioV2(cartella.filePath(QStringLiteral("pc.sqlite")), connessione, &errore),
                 qPrintable(errore));
        QSqlDatabase db = QSqlDatabase::database(connessione);
        QVERIFY(scriviArchivio(db, righe));
        const DatiProgressi pc = leggiProgressi(LetturaProgressi(connessione), Elena, 10);
        QVERIFY2(pc.errore.vuoto(), qPrintable(testoPer(pc.errore)));

        const std::unique_ptr<Classe> f = finestra(ClasseE);
        QVERIFY(f);
        QCOMPARE(f->bambini()->righe(), 1);
        QTest::mouseClick(f->pulsanteVedi(), Qt::LeftButton);
        QVERIFY(f->vistaBambino());
        QTRY_VERIFY_WITH_TIMEOUT(f->vistaBambino()->letto(), 30000);
        const DatiProgressi &server = f->vistaBambino()->figure()->dati();
        QCOMPARE(server.griglia.celle, pc.griglia.celle);
        QCOMPARE(server.punteggi, pc.punteggi);
        QCOMPARE(server.mancati, pc.mancati);
        QCOMPARE(server.giorni, pc.giorni);
        // Both count a game on the day it began, also when it ended after midnight.
        QCOMPARE(server.giorni, giorniAttesi(righe));
        // The rows really span days that UTC and Rome count apart.
        QCOMPARE(pc.giorni.size(), 9);
        QCOMPARE(pc.mancati.size(), 10);
        QVERIFY(pc.punteggi.size() > 10);
        // Review boards are in neither chart: it counts the tables alone.
        int partite = 0, tabelle = 0;
        for (const PuntoPunteggio &p : server.punteggi)
            partite += p.quante;
        for (const Righe::Tabella &t : righe.tabelle)
            tabelle += t.ripasso ? 0 : 1;
        QVERIFY(tabelle < righe.tabelle.size());
        QCOMPARE(partite, tabelle);
        QCOMPARE(f->vistaBambino()->figure()->giorni()->count(), 9);
        db = {};
        QSqlDatabase::removeDatabase(connessione);
    }

    // Rows no game makes, kept on a server from before it checked them (times at the ends of
    // bigint, an end before the start): the child's view reads the rest, not nothing.
    void righeStraneGiaSulServer() {
        const QString carlo = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b3");
        bool ok = false;
        server.psql(QStringLiteral(
                        "INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, fine_ms) VALUES "
                        "('aaaaaaaa-0000-4000-8000-0000000005c1', '%1', -9223372036854775808, "
                        "NULL), ('aaaaaaaa-0000-4000-8000-0000000005c2', '%1', 1765965600000, "
                        "9223372036854775807), ('aaaaaaaa-0000-4000-8000-0000000005c3', '%1', "
                        "1765965600000, -9223372036854775808), "
                        "('aaaaaaaa-0000-4000-8000-0000000005c4', '%1', 1765965600000, "
                        "1765965660000);"
                        "INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, quando_ms, "
                        "tabella, tentativi, errori, esatti, decimi, durata_ms) VALUES "
                        "(gen_random_uuid(), 'aaaaaaaa-0000-4000-8000-0000000005c4', '%1', "
                        "9223372036854775807, 4, 11, 0, 11, 100, 1000), "
                        "(gen_random_uuid(), 'aaaaaaaa-0000-4000-8000-0000000005c4', '%1', "
                        "-9223372036854775808, 4, -7, 0, 1000000, 100, 1000), "
                        "(gen_random_uuid(), 'aaaaaaaa-0000-4000-8000-0000000005c4', '%1', "
                        "1765965650000, 4, 12, 1, 11, 91, 1000)")
                        .arg(carlo),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
        const QString connessione = QStringLiteral("strane");
        {
            QString errore;
            QVERIFY2(
                prova::riuscito(
                    apriServer(connessione, server.conninfo(QStringLiteral("maestra_a"))), errore),
                qPrintable(errore));
            const DatiProgressi dati = leggiProgressi(
                LetturaBambino(connessione, QStringLiteral("Europe/Rome")), carlo, 10);
            QVERIFY2(dati.errore.vuoto(), qPrintable(testoPer(dati.errore)));
            // The three sessions begun on a real day: one of a minute, one ending past any
            // clock and one ending before it began (both odd, nothing).
            QCOMPARE(dati.giorni.size(), 1);
            QCOMPARE(dati.giorni.first().sessioni, 3);
            QCOMPARE(dati.giorni.first().durataMs, qint64(60000));
            // The table finished on a real day, and only it.
            QCOMPARE(dati.punteggi.size(), 1);
            QCOMPARE(dati.punteggi.first().quante, 1);
            // The rows left out are counted: two tables and three sessions.
            QCOMPARE(LetturaBambino(connessione).righeStrane(carlo), 5);
            QSqlDatabase::database(connessione, false).close();
        }
        QSqlDatabase::removeDatabase(connessione);
        // The teacher is told, over the figures of the rest.
        const std::unique_ptr<Classe> f = finestra();
        QVERIFY(f);
        QTest::mouseDClick(f->bambini()->cella(1, 3), Qt::LeftButton);
        QVERIFY(f->vistaBambino());
        QTRY_VERIFY_WITH_TIMEOUT(f->vistaBambino()->letto(), 30000);
        QVERIFY(!f->vistaBambino()->stato()->isHidden());
        QCOMPARE(f->vistaBambino()->stato()->text(),
                 QStringLiteral("5 righe di Carlo sul server hanno date impossibili e non sono "
                                "contate: chiedi al tecnico."));
    }

    // The child's sheet prints from his view as on the PC.
    void stampaDelBambino() {
        const std::unique_ptr<Classe> f = finestra();
        QVERIFY(f);
        QTest::mouseDClick(f->bambini()->cella(0, 1), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->vistaBambino() && f->vistaBambino()->letto(), 30000);
        finti.stampa.pdf = cartella.filePath(QStringLiteral("anna.pdf"));
        QTest::mouseClick(f->vistaBambino()->pulsanteStampa(), Qt::LeftButton);
        QVERIFY(finti.avviso.testi.isEmpty());
        QString errore;
        const QStringList testo = test::righePdf(finti.stampa.pdf, &errore);
        if (testo.isEmpty() && errore.contains(QStringLiteral("not found")))
            QSKIP(qPrintable(errore));
        QVERIFY2(test::contieneInOrdine(
                     testo, {QStringLiteral("Numerillo - Progressi di Anna"),
                             QStringLiteral("Sbagliati più spesso"),
                             QStringLiteral("7 X 9: dato 56 due volte"),
                             QStringLiteral("mercoledì 17 dicembre 2025: 10 minuti, 1 partita")}),
                 qPrintable(testo.join(u'\n')));
    }
};

QTEST_MAIN(TestClasseBambino)
#include "tst_classebambino.moc"
