// The home pictures: a PC's store with three named children over about nine months of
// made-up play (each child on about 3 days in 7, a few tables a day, better with time),
// Ripasso on for the first.
#include "Archivio.h"
#include "ChiGioca.h"
#include "ElencoBambini.h"
#include "GestioneBambini.h"
#include "Grandi.h"
#include "ParoleArchivio.h"
#include "Progressi.h"
#include "RipassoBambini.h"
#include "ScuolaPc.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <random>

// Stays outside the namespace because Q_INIT_RESOURCE declares an external function, which inside
// numerillo::foto would get the wrong scope and fail to link.
static void includiSchema() {
    Q_INIT_RESOURCE(store);
}

namespace numerillo::foto {

namespace {

const QString Connessione = QStringLiteral("foto");

QString uuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Fills one child's history in a single transaction, on a connection that is already open. A
// failed insert doesn't stop the loop: the rest is still tried and committed, and the result is
// false.
bool scriviGioco(const QString &connessione, const QString &bambino, double bravura,
                 std::mt19937 &caso) {
    QSqlDatabase db = QSqlDatabase::database(connessione);
    QSqlQuery s(db), g(db), t(db);
    s.prepare(QStringLiteral("INSERT INTO sessioni VALUES (?, ?, ?, ?)"));
    g.prepare(QStringLiteral("INSERT INTO gocce VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    t.prepare(QStringLiteral("INSERT INTO tabelle_finite VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const qint64 giorno = 24LL * 3600 * 1000;
    // Local midnight of today is the excluded end, so the last possible play is yesterday's and
    // the loop covers exactly 270 days.
    const qint64 fine = QDateTime(QDate::currentDate(), QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 inizio = fine - 270 * giorno;
    bool ok = db.transaction();
    for (qint64 d = inizio; d < fine; d += giorno) {
        // Draws 0 to 6 and keeps 0, 1 and 2: about 116 of the 270 days.
        if (std::uniform_int_distribution<int>(0, 6)(caso) >= 3)
            continue;
        // Grows from 0 on the first day to just under 0.25 on the last; on day 135 it is 0.125.
        const double crescita = 0.25 * double(d - inizio) / double(fine - inizio);
        const QString sessione = uuid();
        qint64 ora = d + std::uniform_int_distribution<qint64>(15, 18)(caso) * 3600000;
        const qint64 avvio = ora;
        for (const QVariant &v : {QVariant(sessione), QVariant(bambino), QVariant(avvio)})
            s.addBindValue(v);
        // The fixed 8 minutes hold all the drops: at most 3 tables of 22 drops, 5 seconds each,
        // make 330 seconds.
        s.addBindValue(avvio + 8 * 60000);
        // exec() stands before ok so that it runs even after an earlier failure; swapped, the
        // first failure would skip all later inserts.
        ok = s.exec() && ok;
        const int quante = std::uniform_int_distribution<int>(1, 3)(caso);
        for (int k = 0; k < quante; ++k) {
            const int tab = std::uniform_int_distribution<int>(1, 10)(caso);
            const qint64 dall = ora;
            int tentativi = 0, errori = 0;
            for (int f = 0; f <= 10; ++f) {
                for (bool prima = true;; prima = false) {
                    // Added to the chance of a right first try. For 7 x 8 it is -0.168, so a skill
                    // of 0.55 starts at 0.382; a sum of 1 or more can't miss.
                    const double facile = (tab == 1 || tab == 2 || tab == 5 || tab == 10)
                                              ? 0.15
                                              : -0.3 * (tab * f) / 100.0;
                    // Only the first try can fail, so each factor takes one or two drops and the
                    // inner loop ends. A second try draws no number here.
                    const bool giusta = !prima || std::uniform_real_distribution<double>(0, 1)(
                                                      caso) < bravura + crescita + facile;
                    // A shift of 1 to 10 modulo 11 never lands back on f: 8 shifted by 5 gives 2.
                    const int fattore =
                        giusta ? f : (f + std::uniform_int_distribution<int>(1, 10)(caso)) % 11;
                    ora += std::uniform_int_distribution<qint64>(1500, 5000)(caso);
                    // The INSERT names no columns, so the values must follow the table's own
                    // order. A wrong drop keeps the tile's product beside the slot it fell on: 56
                    // with factor 2.
                    for (const QVariant &v :
                         {QVariant(uuid()), QVariant(sessione), QVariant(bambino), QVariant(ora),
                          QVariant(tab), QVariant(fattore), QVariant(tab * f),
                          QVariant(giusta ? 1 : 0), QVariant(QStringLiteral("mouse")),
                          QVariant(1500), QVariant(prima ? 1 : 0)})
                        g.addBindValue(v);
                    ok = g.exec() && ok;
                    ++tentativi;
                    if (giusta)
                        break;
                    ++errori;
                }
            }
            // Eleven factors mean at least 11 tries, so the division is never by zero; 3 mistakes
            // give 1100 / 14 = 78.
            for (const QVariant &v :
                 {QVariant(uuid()), QVariant(sessione), QVariant(bambino), QVariant(ora),
                  QVariant(tab), QVariant(tentativi), QVariant(errori), QVariant(11),
                  QVariant(std::clamp(11 * 100 / tentativi, 0, 100)), QVariant(ora - dall)})
                t.addBindValue(v);
            ok = t.exec() && ok;
        }
    }
    return db.commit() && ok;
}

} // namespace

// Pending events are handled first, so that the grab shows the window's latest state.
void salva(QWidget &finestra, const QDir &cartella, const char *nome) {
    QApplication::processEvents();
    finestra.grab().save(cartella.filePath(QString::fromLatin1(nome)));
}

bool fotografaCasa(const QDir &cartella) {
    includiSchema();
    QTemporaryDir dati;
    const QString percorso = dati.filePath(QStringLiteral("progressi.sqlite"));
    const QString elenco = percorsoElenco(percorso);
    bool ok = true;
    {
        const StatoArchivio stato = apriArchivio(percorso, Connessione);
        if (!stato.pronto()) {
            std::fprintf(stderr, "%s\n", qPrintable(testoPer(stato)));
            return false;
        }
        GestioneBambini bambini(Connessione, elenco);
        bambini.predefinito();
        // A fixed seed repeats the same draws on each run, while dates and ids still change. The
        // children share the generator, so an extra draw for one alters the play of those after.
        std::mt19937 caso(20270102);
        QStringList ids;
        const std::pair<const char *, double> nomi[] = {
            {"Anna", 0.55}, {"Luca", 0.65}, {"Sofia", 0.72}};
        for (const auto &[nome, bravura] : nomi) {
            const EsitoBambini esito = bambini.aggiungi(QString::fromUtf8(nome));
            // A child who could not be added gets no play, and the remaining children are still
            // tried.
            ok = esito.riuscito && scriviGioco(Connessione, esito.id, bravura, caso) && ok;
            ids << esito.id;
        }
        // Ripasso on for Anna: the view marks her products due today.
        ok = RipassoBambini(Connessione, elenco).imposta(ids.value(0), true).riuscito() && ok;
        bambini.aggiornaElenco();

        // Chi gioca? at home: the PC's own named children.
        ChiGioca chi(leggiElenco(elenco));
        chi.show();
        ok = QTest::qWaitForWindowExposed(&chi) && ok;
        salva(chi, cartella, "chi-gioca.png");

        // The grown-up's view, on Anna.
        Progressi vista(stato, Connessione, elenco);
        vista.show();
        ok = QTest::qWaitForWindowExposed(&vista) && ok;
        QApplication::setActiveWindow(&vista);
        QTest::qWait(200);
        salva(vista, cartella, "progressi.png");
    }
    // The block above has ended, so its windows and queries have let go of the connection;
    // removeDatabase needs that. Passing false avoids reopening it just to close it.
    QSqlDatabase::database(Connessione, false).close();
    QSqlDatabase::removeDatabase(Connessione);

    // A school PC: the class's names as the server gives them, and the PC's own.
    ElenchiPc elenchi{ClasseElenco{QStringLiteral("c3a"), QStringLiteral("3A"), {}}};
    // The names are read as UTF-8 because of the accent in Nicolò; fromLatin1 would split it into
    // two characters.
    for (const char *nome : {"Alessandro", "Beatrice", "Chiara", "Davide", "Elena", "Francesco",
                             "Giulia", "Leonardo", "Martina", "Nicolò", "Sofia", "Tommaso"})
        elenchi[0].bambini << BambinoElenco{uuid(), QString::fromUtf8(nome), false};
    ChiGioca classe(gruppiChiGioca(elenchi, {}));
    classe.show();
    ok = QTest::qWaitForWindowExposed(&classe) && ok;
    salva(classe, cartella, "chi-gioca-classe.png");
    return ok;
}

} // namespace numerillo::foto
