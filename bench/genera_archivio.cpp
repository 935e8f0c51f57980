// Writes a large realistic store, for the grown-up's view and its queries to be measured
// on: 30 children over 5 school years, each playing most school days, about 3 million
// drops in all, with the finished tables and sessions that go with them. A child's share
// of right drops depends on the product (the middle of the harder tables is missed most)
// and grows over the years. Rows go in one transaction per child and year through
// prepared statements; durability is off for the generator's own connection, as a crash
// here only means running it again. The secondary indexes are dropped while the rows go
// in and made again at the end, from their own definitions: sorting once is much faster
// than millions of inserts at random places.
// numerillo_genera_archivio PERCORSO [children] [years]
#include "Archivio.h"
#include "ParoleArchivio.h"
#include "Punteggio.h"
#include "ScritturaRighe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <numeric>

using namespace numerillo;

namespace {

constexpr qint64 Giorno = 24LL * 3600 * 1000;
constexpr int GiorniDiScuola = 200;
constexpr int SessioniPerAnno = 160;

// Qt draws these ids outside caso, so they differ from run to run while the draws from caso
// repeat.
QString id() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A failed preparation is printed here but the query is still returned, which lets the constructor
// of Generatore call this in its initializer list; the failure then stops the run when esegui
// executes the query.
QSqlQuery prepara(const QSqlDatabase &db, const QString &sql) {
    QSqlQuery q(db);
    if (!q.prepare(sql))
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return q;
}

bool esegui(QSqlQuery &q) {
    if (q.exec())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    return false;
}

// How hard a product is, 0..1: the tables and factors from 6 to 9 most, 0, 1 and 10 least.
double difficolta(int tabella, int fattore) {
    // The weights rise with the number from 6 on: 3 and 4 give 0.45, 6 gives 0.6, 9 gives 0.9.
    const auto peso = [](int n) {
        if (n == 0 || n == 1 || n == 10)
            return 0.0;
        if (n == 2 || n == 5)
            return 0.25;
        return n >= 6 ? 0.6 + 0.1 * (n - 6) : 0.45;
    };
    // 7 × 8 gives 0.42 + 0.48 = 0.9, while 9 × 9 would reach 1.08 and is cut to 1.
    return std::min(1.0, 0.6 * peso(tabella) + 0.6 * peso(fattore));
}

// Holds the connection, the prepared statements and the counters for the final report. anno plays
// one child's year and calls giocaTabella for each table; the same statements serve every row, so
// each placeholder is bound anew before a statement runs, or it would keep the value of the row
// before.
struct Generatore {
    QSqlDatabase db;
    // The fixed seed repeats the same sequence in each run, so a draw added or removed anywhere
    // shifts all those after it.
    QRandomGenerator caso{20261217};
    QSqlQuery bambino, sessione, fine, goccia, tabella;
    qint64 gocce = 0, tabelle = 0, sessioni = 0;

    // The inserts name no columns, so the binding positions follow the column order of the tables,
    // and a change of schema must be carried over here. A session goes in with a NULL end, which
    // fine sets later.
    explicit Generatore(const QSqlDatabase &d)
        : db(d), bambino(prepara(d, QStringLiteral("INSERT INTO bambini VALUES (?, ?, ?, 0)"))),
          sessione(prepara(d, QStringLiteral("INSERT INTO sessioni VALUES (?, ?, ?, NULL)"))),
          fine(prepara(d, QStringLiteral("UPDATE sessioni SET fine_ms = ? WHERE id = ?"))),
          goccia(prepara(
              d, QStringLiteral("INSERT INTO gocce VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))),
          tabella(prepara(
              d,
              QStringLiteral("INSERT INTO tabelle_finite VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
    }

    double uniforme() { return caso.generateDouble(); }

    // One table dealt and finished: every tile dropped until it lies on its slot.
    bool giocaTabella(const QString &ses, const QString &chi, qint64 &ora, double bravura,
                      Mezzo mezzo, int tab) {
        std::array<int, 11> ordine{};
        std::iota(ordine.begin(), ordine.end(), 0);
        std::shuffle(ordine.begin(), ordine.end(), std::mt19937(caso.generate()));
        const qint64 inizio = ora;
        int tentativi = 0, errori = 0;
        for (const int f : ordine) {
            // At the start, with talent 0, bravura is 0.55: 7 × 8 gives 0.55 - 0.405 = 0.145,
            // raised to 0.2, while 1 × 1 stays at 0.55. The lower limit keeps the retries below
            // from running long; the upper one leaves some errors even to the best.
            const double p = std::clamp(bravura - 0.45 * difficolta(tab, f), 0.2, 0.995);
            for (bool prima = true;; prima = false) {
                const bool giusta = uniforme() < p;
                const qint64 durata = 700 + caso.bounded(4000);
                // ora is the caller's clock: each drop moves it on by its own 700 to 4699 ms plus
                // a pause under 1500 ms, so the drops and tables of a session follow one another
                // in time.
                ora += durata + caso.bounded(1500);
                ++tentativi;
                errori += giusta ? 0 : 1;
                QVariant fattore(f);
                // About 6 wrong drops in 100 have a NULL factor. In the others a shift of 1 to 10
                // modulo 11 reaches every factor except f: for f = 8, a draw of 0 gives 9 and a
                // draw of 9 gives 18 % 11 = 7.
                if (!giusta)
                    fattore = uniforme() < 0.06 ? QVariant(QMetaType::fromType<int>())
                                                : QVariant((f + 1 + caso.bounded(10)) % 11);
                goccia.bindValue(0, id());
                goccia.bindValue(1, ses);
                goccia.bindValue(2, chi);
                goccia.bindValue(3, ora);
                goccia.bindValue(4, tab);
                goccia.bindValue(5, fattore);
                goccia.bindValue(6, tab * f);
                goccia.bindValue(7, giusta ? 1 : 0);
                goccia.bindValue(8, ScritturaRighe::testoMezzo(mezzo));
                goccia.bindValue(9, durata);
                goccia.bindValue(10, prima ? 1 : 0);
                if (!esegui(goccia))
                    return false;
                ++gocce;
                if (giusta)
                    break;
            }
        }
        // Each of the 11 tiles ends with one right drop, so tentativi is 11 + errori: three errors
        // make 14 drops.
        tabella.bindValue(0, id());
        tabella.bindValue(1, ses);
        tabella.bindValue(2, chi);
        tabella.bindValue(3, ora);
        tabella.bindValue(4, tab);
        tabella.bindValue(5, tentativi);
        tabella.bindValue(6, errori);
        tabella.bindValue(7, 11);
        tabella.bindValue(8, punteggioInDecimi(11, tentativi));
        tabella.bindValue(9, ora - inizio);
        ++tabelle;
        return esegui(tabella);
    }

    // A child's school year, in one transaction.
    bool anno(const QString &chi, qint64 inizioAnno, int a, int anni, double talento, Mezzo mezzo) {
        // A failed insert returns before the commit and main then ends the program, so a year is
        // stored whole or not at all.
        if (!db.transaction())
            return false;
        for (int s = 0; s < SessioniPerAnno; ++s) {
            // Integer division spreads 160 sessions over 200 days, four days in every five: s = 3
            // gives day 3, s = 4 gives day 5, and the last, s = 159, day 198.
            const int giorno = s * GiorniDiScuola / SessioniPerAnno;
            // Progress within the whole span, from 0 to 1.
            const double t = (a + double(giorno) / GiorniDiScuola) / anni;
            const double bravura = 0.55 + talento + 0.4 * t;
            // The factor 7/5 stretches five school days over a week: day 5 falls 7 days in and day
            // 198 about 277, before the next year, which main starts 365 days on. Giorno is
            // 64-bit, which these products need.
            qint64 ora = inizioAnno + giorno * Giorno * 7 / 5 + 15 * 3600 * 1000 +
                         caso.bounded(3 * 3600 * 1000);
            const QString ses = id();
            sessione.bindValue(0, ses);
            sessione.bindValue(1, chi);
            sessione.bindValue(2, ora);
            if (!esegui(sessione))
                return false;
            const int quante = 4 + caso.bounded(5);
            // The tables practised: the lower ones early on, all of them later.
            const int fino = std::clamp(2 + static_cast<int>(t * 16), 2, 10);
            // At t = 0 only tables 1 and 2 come up, at 0.25 those up to 6, and from 0.5 on all
            // ten.
            for (int k = 0; k < quante; ++k)
                if (!giocaTabella(ses, chi, ora, bravura, mezzo, 1 + caso.bounded(fino)))
                    return false;
            // ora now stands at the last drop, so the session closes 5 s after it.
            fine.bindValue(0, ora + 5000);
            fine.bindValue(1, ses);
            if (!esegui(fine))
                return false;
            ++sessioni;
        }
        return db.commit();
    }
};

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // An option (--help) is never taken for the path: the store written would be gigabytes.
    if (argc < 2 || argv[1][0] == '-' || argc > 4) {
        std::fputs("numerillo_genera_archivio PERCORSO [children] [years]\n", stderr);
        return 2;
    }
    const QString percorso = QString::fromLocal8Bit(argv[1]);
    const int bambini = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    const int anni = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    if (QFileInfo::exists(percorso)) {
        std::fprintf(stderr, "%s exists: it is never overwritten\n", argv[1]);
        return 1;
    }
    const StatoArchivio s = apriArchivio(percorso, QStringLiteral("genera"));
    if (!s.pronto()) {
        std::fprintf(stderr, "%s\n", qPrintable(testoPer(s)));
        return 1;
    }
    QElapsedTimer tempo;
    tempo.start();
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("genera"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -262144"));
        QStringList indici;
        {
            QSqlQuery q(db);
            q.exec(QStringLiteral(
                "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
            QStringList nomi;
            while (q.next()) {
                nomi << q.value(0).toString();
                indici << q.value(1).toString();
            }
            for (const QString &nome : nomi)
                q.exec(QStringLiteral("DROP INDEX ") + nome);
        }
        Generatore g(db);
        const qint64 inizio = QDateTime(QDate(2021, 9, 13), QTime(0, 0)).toMSecsSinceEpoch();
        static const std::array<Mezzo, 4> mezzi{Mezzo::Mouse, Mezzo::Mouse, Mezzo::Tocco,
                                                Mezzo::Tastiera};
        for (int b = 0; b < bambini; ++b) {
            const QString chi = id();
            g.bambino.bindValue(0, chi);
            g.bambino.bindValue(1, QStringLiteral("Bambino %1").arg(b + 1));
            g.bambino.bindValue(2, inizio);
            if (!esegui(g.bambino))
                return 1;
            const double talento = (g.uniforme() - 0.5) * 0.2;
            const Mezzo mezzo = mezzi[static_cast<std::size_t>(b) % mezzi.size()];
            for (int a = 0; a < anni; ++a)
                if (!g.anno(chi, inizio + a * 365 * Giorno, a, anni, talento, mezzo))
                    return 1;
            std::fprintf(stderr, "\rchild %d of %d", b + 1, bambini);
        }
        std::fprintf(stderr, "\n");
        for (const QString &indice : indici)
            if (QSqlQuery q(db); !q.exec(indice))
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
        db.close();
        const double secondi = static_cast<double>(tempo.elapsed()) / 1000.0;
        const double mb = static_cast<double>(QFileInfo(percorso).size()) / (1 << 20);
        std::printf("%lld drops, %lld finished tables, %lld sessions, %d children, %d years\n",
                    static_cast<long long>(g.gocce), static_cast<long long>(g.tabelle),
                    static_cast<long long>(g.sessioni), bambini, anni);
        const double processore = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
        std::printf("written in %.1f s, %.1f s of processor time (%.0f drops per second)\n",
                    secondi, processore, static_cast<double>(g.gocce) / secondi);
        std::printf("file %.1f MB, %.1f MB per million drops\n", mb,
                    mb / (static_cast<double>(g.gocce) / 1e6));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("genera"));
    return 0;
}
