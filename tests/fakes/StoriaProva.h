// A small history of play, written into a real store, whose figures were worked out by
// hand (see the comments): two named children and the default one, over two days in
// December (Rome time, UTC+1), with a session that starts before midnight UTC but after
// midnight in Rome.
#pragma once

#include "ProcessoProva.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

// The schema is compiled into the store's static library; a program that links it must
// pull the resource in by name (outside any namespace).
inline void schemaArchivioInStore() {
    Q_INIT_RESOURCE(store);
}

namespace numerillo::test {

inline void schemaArchivio() {
    schemaArchivioInStore();
}

inline const QString IdSenzaNome = QStringLiteral("00000000-0000-4000-8000-000000000000");
inline const QString IdAnna = QStringLiteral("aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa");
inline const QString IdLuca = QStringLiteral("bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb");
// A name a CSV must quote: comma, quotes, accents, an emoji.
inline const QString NomeLuca = QStringLiteral("Luca, \"il piccolo\" Ñandú 🦊");

// ms of a UTC time on 14 December 2026 plus `giorni`.
inline qint64 ms(int giorni, int ore, int minuti, int secondi = 0) {
    return QDateTime(QDate(2026, 12, 14).addDays(giorni), QTime(ore, minuti, secondi), Qt::UTC)
        .toMSecsSinceEpoch();
}

struct Goccia {
    const char *sessione;
    const QString &bambino;
    qint64 quando;
    int tabella;
    int fattore; // -1: away from every slot
    int valore;
    int esatta;
    int prima;
    const char *mezzo = "mouse";
};

// Writes the history into an open store. Figures by hand:
//   Anna grid (first drops): 7x2 2/1, 7x7 2/0, 7x8 3/2, 7x9 2/1, 3x0 1/1, 3x4 3/2
//   Luca grid: 2x3 3/3, 2x4 1/0, 10x10 1/1
//   Anna missed: 7x8 dato 49 x3, 3x5 dato 12, 7x6 dato 56, 7x8 dato 63; Luca: 2x3 dato 8
//   Anna tables: 14th table 7 twice (79, 92), 15th table 3 (85); Luca: 15th table 2 (100)
//   Time: Anna 14th 20 min + 7 min 30 s (last drop, no end), 15th 10 min (23:30 UTC);
//         Luca 15th 5 min + 0 (no end, no drop); Senza nome 14th 1 min
//   Rows: Anna 18 drops, 3 tables, 3 sessions; Luca 6 drops, 1 table, 2 sessions.
inline bool esegui(QSqlQuery &q) {
    if (q.exec())
        return true;
    qWarning("%s: %s", qPrintable(q.lastQuery()), qPrintable(q.lastError().text()));
    return false;
}

inline bool scriviStoria(const QString &connessione) {
    QSqlDatabase db = QSqlDatabase::database(connessione);
    QSqlQuery q(db);
    bool ok = db.transaction();
    const auto bambino = [&](const QString &id, const QString &nome, int predefinito) {
        q.prepare(QStringLiteral("INSERT INTO bambini VALUES (?, ?, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(nome);
        q.addBindValue(ms(-10, 8, 0));
        q.addBindValue(predefinito);
        ok = esegui(q) && ok;
    };
    bambino(IdSenzaNome, QStringLiteral("Senza nome"), 1);
    bambino(IdAnna, QStringLiteral("Anna"), 0);
    bambino(IdLuca, NomeLuca, 0);

    const auto sessione = [&](const char *id, const QString &b, qint64 inizio, qint64 fine) {
        q.prepare(QStringLiteral("INSERT INTO sessioni VALUES (?, ?, ?, ?)"));
        q.addBindValue(QString::fromLatin1(id));
        q.addBindValue(b);
        q.addBindValue(inizio);
        q.addBindValue(fine < 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(fine));
        ok = esegui(q) && ok;
    };
    sessione("s1", IdAnna, ms(0, 9, 0), ms(0, 9, 20));
    sessione("s2", IdAnna, ms(0, 15, 0), -1);
    sessione("s3", IdAnna, ms(0, 23, 30), ms(0, 23, 40)); // 00:30 on the 15th in Rome
    sessione("s4", IdLuca, ms(1, 8, 0), ms(1, 8, 5));
    sessione("s5", IdLuca, ms(1, 9, 0), -1);
    sessione("s6", IdSenzaNome, ms(0, 12, 0), ms(0, 12, 1));

    const Goccia gocce[] = {
        {"s1", IdAnna, ms(0, 9, 1, 0), 7, 8, 49, 0, 1},
        {"s1", IdAnna, ms(0, 9, 1, 10), 7, 7, 49, 1, 0},
        {"s1", IdAnna, ms(0, 9, 1, 20), 7, 8, 56, 1, 1, "tastiera"},
        {"s1", IdAnna, ms(0, 9, 1, 30), 7, 6, 56, 0, 1},
        {"s1", IdAnna, ms(0, 9, 1, 40), 7, 8, 63, 0, 1},
        {"s1", IdAnna, ms(0, 9, 1, 50), 7, 9, 63, 1, 0},
        {"s1", IdAnna, ms(0, 9, 2, 0), 7, -1, 14, 0, 1},
        {"s1", IdAnna, ms(0, 9, 2, 10), 7, 2, 14, 1, 0},
        {"s2", IdAnna, ms(0, 15, 1, 0), 7, 8, 49, 0, 1},
        {"s2", IdAnna, ms(0, 15, 1, 10), 7, 8, 49, 0, 0},
        {"s2", IdAnna, ms(0, 15, 1, 20), 7, 7, 49, 1, 0},
        {"s2", IdAnna, ms(0, 15, 1, 30), 7, 8, 56, 1, 1},
        {"s2", IdAnna, ms(0, 15, 1, 40), 7, 9, 63, 1, 1},
        {"s2", IdAnna, ms(0, 15, 7, 30), 7, 2, 14, 1, 1},
        {"s3", IdAnna, ms(0, 23, 31, 0), 3, 4, 12, 1, 1},
        {"s3", IdAnna, ms(0, 23, 32, 0), 3, 4, 12, 1, 1},
        {"s3", IdAnna, ms(0, 23, 33, 0), 3, 5, 12, 0, 1},
        {"s3", IdAnna, ms(0, 23, 34, 0), 3, 0, 0, 1, 1},
        {"s4", IdLuca, ms(1, 8, 1, 0), 2, 3, 6, 1, 1, "tocco"},
        {"s4", IdLuca, ms(1, 8, 1, 10), 2, 3, 6, 1, 1, "tocco"},
        {"s4", IdLuca, ms(1, 8, 1, 20), 2, 3, 8, 0, 1, "tocco"},
        {"s4", IdLuca, ms(1, 8, 1, 30), 2, 4, 8, 1, 0, "tocco"},
        {"s4", IdLuca, ms(1, 8, 1, 40), 10, 10, 100, 1, 1, "tocco"},
        {"s4", IdLuca, ms(1, 8, 1, 50), 2, 3, 6, 1, 1, "tocco"},
    };
    int n = 0;
    for (const Goccia &g : gocce) {
        q.prepare(QStringLiteral("INSERT INTO gocce VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(QStringLiteral("g%1").arg(++n, 2, 10, QLatin1Char('0')));
        q.addBindValue(QString::fromLatin1(g.sessione));
        q.addBindValue(g.bambino);
        q.addBindValue(g.quando);
        q.addBindValue(g.tabella);
        q.addBindValue(g.fattore < 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(g.fattore));
        q.addBindValue(g.valore);
        q.addBindValue(g.esatta);
        q.addBindValue(QString::fromLatin1(g.mezzo));
        q.addBindValue(1500 + n * 100);
        q.addBindValue(g.prima);
        ok = esegui(q) && ok;
    }

    const auto tabella = [&](const char *id, const char *s, const QString &b, qint64 quando,
                             int tab, int tentativi, int errori, int decimi) {
        q.prepare(
            QStringLiteral("INSERT INTO tabelle_finite VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(QString::fromLatin1(id));
        q.addBindValue(QString::fromLatin1(s));
        q.addBindValue(b);
        q.addBindValue(quando);
        q.addBindValue(tab);
        q.addBindValue(tentativi);
        q.addBindValue(errori);
        q.addBindValue(tentativi - errori);
        q.addBindValue(decimi);
        q.addBindValue(600000);
        ok = esegui(q) && ok;
    };
    tabella("t1", "s1", IdAnna, ms(0, 9, 19), 7, 14, 3, 79);
    tabella("t2", "s2", IdAnna, ms(0, 15, 7), 7, 12, 1, 92);
    tabella("t3", "s3", IdAnna, ms(0, 23, 39), 3, 13, 2, 85);
    tabella("t4", "s4", IdLuca, ms(1, 8, 4), 2, 11, 0, 100);
    return db.commit() && ok;
}

} // namespace numerillo::test
