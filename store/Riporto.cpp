#include "Riporto.h"

#include "ArchivioAperto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <limits>
#include <memory>

namespace numerillo {

namespace {

constexpr qint64 Prima = std::numeric_limits<qint64>::min();
constexpr qint64 Ultima = std::numeric_limits<qint64>::max();

// The tables carried over, in an order that keeps every reference satisfied: each row
// under its own id. The sums per product follow the drops through the store's triggers.
struct Tabella {
    const char *nome;
    bool conRowid;
};
constexpr Tabella Tabelle[] = {
    {"bambini", true},         {"bambini_di_classe", false}, {"sessioni", true},
    {"gocce", true},           {"tabelle_finite", true},     {"ripassi_finiti", true},
    {"ripasso_bambini", true}, {"rifiutate", true},
};

QStringList colonne(const QSqlDatabase &db, const QString &tabella) {
    QStringList c;
    QSqlQuery q(db);
    // The name is one of the program's own tables, never outside input.
    if (q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(tabella)))
        while (q.next())
            c << q.value(0).toString();
    return c;
}

enum class Sonda { Riga, Fine, Errore };

// The first row after `dopo` a read reaches: found, none (the end), or damage on the way.
Sonda sonda(const QSqlDatabase &db, const QString &tabella, qint64 dopo, qint64 &rowid) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT rowid FROM %1 NOT INDEXED WHERE rowid > ? ORDER BY rowid "
                             "LIMIT 1")
                  .arg(tabella));
    q.addBindValue(dopo);
    if (!q.exec())
        return Sonda::Errore;
    if (q.next()) {
        rowid = q.value(0).toLongLong();
        return Sonda::Riga;
    }
    return q.lastError().isValid() ? Sonda::Errore : Sonda::Fine;
}

// Past the damage met after `dopo`: the first rowid a read reaches again, found by steps
// that double and then halve back, or nothing when the damage runs to the table's end.
std::optional<qint64> oltreIlDanno(const QSqlDatabase &db, const QString &tabella, qint64 dopo) {
    qint64 rowid = 0;
    qint64 giu = dopo, su = dopo;
    bool trovato = false;
    for (qint64 passo = 1;; passo *= 2) {
        su = dopo > Ultima - passo ? Ultima : dopo + passo;
        if (sonda(db, tabella, su, rowid) != Sonda::Errore) {
            trovato = true;
            break;
        }
        giu = su;
        // The last step reaches the largest rowid; doubling past it would overflow.
        if (su == Ultima || passo > Ultima / 2)
            break;
    }
    if (!trovato)
        return std::nullopt;
    while (su - giu > 1) {
        const qint64 mezzo = giu + (su - giu) / 2;
        if (sonda(db, tabella, mezzo, rowid) != Sonda::Errore)
            su = mezzo;
        else
            giu = mezzo;
    }
    if (sonda(db, tabella, su, rowid) != Sonda::Riga)
        return std::nullopt;
    return rowid;
}

// Calls `riga` with each row of the table a read can reach (the columns asked, after the
// rowid), in order, going on past each damaged page. Returns how many rows the damage hid,
// told by the rowids around it.
qint64 leggiTabella(const QSqlDatabase &db, const QString &tabella, const QStringList &nomi,
                    const std::function<bool(const QSqlQuery &)> &riga) {
    const QString sql = QStringLiteral("SELECT rowid, %2 FROM %1 NOT INDEXED WHERE rowid > ? "
                                       "ORDER BY rowid")
                            .arg(tabella, nomi.join(QStringLiteral(", ")));
    qint64 dopo = Prima;
    qint64 nascoste = 0;
    qint64 atteso = 0;    // the first row past a damaged page,
    bool attende = false; // while the read from just before it has read nothing
    for (;;) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        q.addBindValue(QVariant(qlonglong(dopo)));
        bool letta = false;
        if (q.exec()) {
            while (q.next()) {
                dopo = q.value(0).toLongLong();
                if (!riga(q))
                    return nascoste;
                letta = true;
            }
            if (!q.lastError().isValid())
                return nascoste;
        }
        if (!letta && attende) {
            // The very row past the damage cannot be read itself (an overflow page): skipped.
            dopo = atteso;
            attende = false;
            ++nascoste;
            continue;
        }
        const std::optional<qint64> oltre = oltreIlDanno(db, tabella, dopo);
        if (!oltre) {
            // Damaged to the end: the largest rowid, when its path can be read, says how many.
            QSqlQuery m(db);
            if (m.exec(QStringLiteral("SELECT max(rowid) FROM %1").arg(tabella)) && m.next() &&
                !m.value(0).isNull() && m.value(0).toLongLong() > dopo)
                nascoste += m.value(0).toLongLong() - std::max<qint64>(dopo, 0);
            return nascoste;
        }
        nascoste += std::max<qint64>(0, *oltre - std::max<qint64>(dopo, 0) - 1);
        atteso = *oltre;
        attende = true;
        dopo = *oltre - 1;
    }
}

// A table without rowids, read in one pass as far as it goes.
void leggiSenzaRowid(const QSqlDatabase &db, const QString &tabella, const QStringList &nomi,
                     const std::function<bool(const QSqlQuery &)> &riga) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(
            QStringLiteral("SELECT 0, %2 FROM %1").arg(tabella, nomi.join(QStringLiteral(", ")))))
        return;
    while (q.next() && riga(q)) {
    }
}

class Copia {
public:
    Copia(QSqlDatabase viva, QSqlDatabase vecchia, const std::function<bool()> &interrompi)
        : viva_(std::move(viva)), vecchia_(std::move(vecchia)), interrompi_(interrompi) {}

    // The copy, inside the live store's transaction. False on a failure that is not a row's
    // own (the live store's): the transaction is then rolled back.
    bool esegui(Riporto &r) {
        QSqlQuery q(viva_);
        if (!q.exec(QStringLiteral("SELECT id FROM bambini WHERE predefinito = 1 ORDER BY "
                                   "creato_ms, id LIMIT 1")))
            return false;
        if (q.next())
            predefinito_ = q.value(0).toString();
        inviava_ = q.exec(QStringLiteral("SELECT 1 FROM invio")) && q.next();
        if (!q.exec(QStringLiteral("SELECT coalesce(max(ordine), 0) FROM da_inviare")) || !q.next())
            return false;
        const qint64 ordinePrima = q.value(0).toLongLong();
        q.finish();
        for (const Tabella &t : Tabelle)
            if (!copiaTabella(QString::fromLatin1(t.nome), t.conRowid, r))
                return false;
        return copiaInvio(ordinePrima);
    }

private:
    QString mappato(const QString &bambino) const { return mappa_.value(bambino, bambino); }

    bool copiaTabella(const QString &tabella, bool conRowid, Riporto &r) {
        const QStringList nuove = colonne(viva_, tabella);
        const QStringList vecchie = colonne(vecchia_, tabella);
        QStringList nomi;
        for (const QString &c : nuove)
            if (vecchie.contains(c))
                nomi << c;
        const bool gocce = tabella == QLatin1String("gocce");
        if (nomi.isEmpty()) {
            if (gocce)
                r.perse += contaLeggibili(tabella); // a table older than the live one's
            return true;
        }
        QSqlQuery inserisci(viva_);
        QStringList segni;
        for (qsizetype i = 0; i < nomi.size(); ++i)
            segni << QStringLiteral("?");
        inserisci.prepare(
            QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                .arg(tabella, nomi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))));
        // A drop or finished table whose session could not be read keeps its own: begun
        // at its first row.
        QSqlQuery sessione(viva_);
        const bool conSessione = nomi.contains(QStringLiteral("sessione")) &&
                                 nomi.contains(QStringLiteral("bambino")) &&
                                 nomi.contains(QStringLiteral("quando_ms"));
        const bool sessioni = tabella == QLatin1String("sessioni");
        if (conSessione)
            sessione.prepare(QStringLiteral("INSERT OR IGNORE INTO sessioni (id, bambino, "
                                            "inizio_ms) VALUES (?, ?, ?)"));
        const int colBambino = int(nomi.indexOf(QStringLiteral("bambino")));
        const int colSessione = int(nomi.indexOf(QStringLiteral("sessione")));
        const int colQuando = int(nomi.indexOf(QStringLiteral("quando_ms")));
        const int colId = int(nomi.indexOf(QStringLiteral("id")));
        const int colTabella = int(nomi.indexOf(QStringLiteral("tabella")));
        const bool bambini = tabella == QLatin1String("bambini");
        const bool perBambino = tabella == QLatin1String("bambini_di_classe");
        const bool perNome = tabella == QLatin1String("rifiutate");
        const int colPredefinito = int(nomi.indexOf(QStringLiteral("predefinito")));
        bool guasto = false;
        const auto riga = [&](const QSqlQuery &letta) {
            if (interrompi_ && ++righe_ % 256 == 0 && interrompi_()) {
                guasto = true;
                return false;
            }
            QVariantList valori;
            for (int i = 0; i < nomi.size(); ++i)
                valori << letta.value(i + 1);
            if (bambini && colPredefinito >= 0 && colId >= 0 &&
                valori[colPredefinito].toInt() == 1 && !predefinito_.isEmpty() &&
                valori[colId].toString() != predefinito_) {
                // The old store's default child is the live store's: one "Senza nome".
                mappa_.insert(valori[colId].toString(), predefinito_);
                return true;
            }
            if (colBambino >= 0)
                valori[colBambino] = mappato(valori[colBambino].toString());
            if ((perBambino ||
                 (perNome && valori[colTabella].toString() == QLatin1String("bambini"))) &&
                colId >= 0)
                valori[colId] = mappato(valori[colId].toString());
            if (sessioni && colId >= 0)
                sessioniLette_.insert(valori[colId].toString());
            if (conSessione && !sessioniLette_.contains(valori[colSessione].toString())) {
                sessioniLette_.insert(valori[colSessione].toString());
                sessione.addBindValue(valori[colSessione]);
                sessione.addBindValue(valori[colBambino]);
                sessione.addBindValue(valori[colQuando]);
                sessione.exec(); // refused with its child unknown: the row is, below
            }
            for (const QVariant &v : valori)
                inserisci.addBindValue(v);
            const bool ok = inserisci.exec();
            if (!ok && (inserisci.lastError().nativeErrorCode().toInt() & 0xff) != 19)
                guasto = true; // not the row's own fault (a full disk, I/O)
            if (gocce)
                ++(ok ? r.gocce : r.perse);
            return !guasto;
        };
        if (conRowid) {
            const qint64 nascoste = leggiTabella(vecchia_, tabella, nomi, riga);
            if (gocce)
                r.perse += nascoste;
        } else {
            leggiSenzaRowid(vecchia_, tabella, nomi, riga);
        }
        return !guasto;
    }

    qint64 contaLeggibili(const QString &tabella) {
        qint64 n = 0;
        leggiTabella(vecchia_, tabella, {QStringLiteral("rowid")}, [&](const QSqlQuery &) {
            ++n;
            return true;
        });
        return n;
    }

    // The school's settings and the outbox's marks: what the server already has is not
    // sent again, what it lacks still goes. Marks that cannot all be read send everything
    // (the server keeps a row it already has as it is).
    bool copiaInvio(qint64 ordinePrima) {
        QSqlQuery q(viva_);
        const QStringList nomi = colonne(vecchia_, QStringLiteral("invio"));
        QSqlQuery vecchio(vecchia_);
        vecchio.setForwardOnly(true);
        if (nomi.isEmpty() ||
            !vecchio.exec(QStringLiteral("SELECT %1 FROM invio").arg(nomi.join(", "))) ||
            !vecchio.next())
            return true; // the old store did not send: the live store's triggers marked all
        QStringList comuni, segni;
        QVariantList valori;
        const QStringList nuove = colonne(viva_, QStringLiteral("invio"));
        for (int i = 0; i < nomi.size(); ++i)
            if (nuove.contains(nomi[i])) {
                comuni << nomi[i];
                segni << QStringLiteral("?");
                valori << vecchio.value(i);
            }
        vecchio.finish();
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO invio (%1) VALUES (%2)")
                      .arg(comuni.join(", "), segni.join(", ")));
        for (const QVariant &v : valori)
            q.addBindValue(v);
        if (!q.exec())
            return false;
        QList<std::pair<QString, QString>> segnate;
        const qint64 nascoste = leggiTabella(
            vecchia_, QStringLiteral("da_inviare"),
            {QStringLiteral("tabella"), QStringLiteral("id")}, [&](const QSqlQuery &r) {
                QString id = r.value(2).toString();
                if (r.value(1).toString() == QLatin1String("bambini"))
                    id = mappato(id);
                segnate.append({r.value(1).toString(), id});
                return true;
            });
        if (nascoste > 0 || colonne(vecchia_, QStringLiteral("da_inviare")).isEmpty()) {
            for (const char *t : {"bambini", "sessioni", "gocce", "tabelle_finite"})
                if (!q.exec(QStringLiteral("INSERT OR IGNORE INTO da_inviare (tabella, id) "
                                           "SELECT '%1', id FROM %1")
                                .arg(QLatin1String(t))))
                    return false;
            return q.exec(QStringLiteral("INSERT OR IGNORE INTO da_inviare (tabella, id) SELECT "
                                         "'fine_sessione', id FROM sessioni WHERE fine_ms IS NOT "
                                         "NULL"));
        }
        // The marks the live store's triggers made for the rows carried give way to the old
        // store's own.
        if (inviava_) {
            q.prepare(QStringLiteral("DELETE FROM da_inviare WHERE ordine > ?"));
            q.addBindValue(ordinePrima);
            if (!q.exec())
                return false;
        }
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO da_inviare (tabella, id) VALUES (?, ?)"));
        for (const auto &[tabella, id] : segnate) {
            q.addBindValue(tabella);
            q.addBindValue(id);
            if (!q.exec() && (q.lastError().nativeErrorCode().toInt() & 0xff) != 19)
                return false;
        }
        return true;
    }

    QSqlDatabase viva_, vecchia_;
    QString predefinito_;
    bool inviava_ = false;
    QHash<QString, QString> mappa_; // old child's id -> the live store's
    const std::function<bool()> &interrompi_;
    qint64 righe_ = 0;
    QSet<QString> sessioniLette_; // sessions read from the old store, or begun for its rows
};

bool giaRiportato(const QSqlDatabase &viva, const QString &nome) {
    QSqlQuery q(viva);
    q.prepare(QStringLiteral("SELECT 1 FROM riportati WHERE file = ?"));
    q.addBindValue(nome);
    return q.exec() && q.next();
}

// SQLite's write lock on the live store, waited for a while: a game writing a drop holds
// it for milliseconds.
bool iniziaScrittura(const QSqlDatabase &viva) {
    for (int volta = 0; volta < 40; ++volta) {
        if (QSqlQuery(viva).exec(QStringLiteral("BEGIN IMMEDIATE")))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// The set-aside file `messo` carried into `viva`, unless recorded there already.
void riportaUno(const QSqlDatabase &viva, const QString &messo,
                const std::function<bool()> &interrompi) {
    const QString nome = QFileInfo(messo).fileName();
    const QString connessione =
        QStringLiteral("numerillo-riporto-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A rollback journal a killed game left beside it is rolled back in a copy: the file set
    // aside stays as it is.
    std::unique_ptr<QTemporaryDir> copia;
    QString letto = messo;
    if (QFileInfo::exists(messo + QStringLiteral("-journal"))) {
        copia = std::make_unique<QTemporaryDir>(QFileInfo(messo).absolutePath() +
                                                QStringLiteral("/.riporto-XXXXXX"));
        letto = copia->filePath(QStringLiteral("copia.sqlite"));
        if (!copia->isValid() || !QFile::copy(messo, letto) ||
            !QFile::copy(messo + QStringLiteral("-journal"), letto + QStringLiteral("-journal")))
            return;
    }
    {
        QSqlDatabase vecchia = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
        vecchia.setDatabaseName(letto);
        vecchia.setConnectOptions(copia ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=500")
                                        : QStringLiteral("QSQLITE_OPEN_READONLY;"
                                                         "QSQLITE_BUSY_TIMEOUT=500"));
        const bool aperta = vecchia.open();
        // Years of play in one transaction: a cache that holds it, rather than pages
        // spilled into the WAL again and again.
        QSqlQuery(viva).exec(QStringLiteral("PRAGMA cache_size = -65536"));
        if (iniziaScrittura(viva)) {
            bool ok = !giaRiportato(viva, nome);
            if (ok) {
                Riporto r;
                // A file nothing can be read from is recorded too: it is not tried again.
                ok = !aperta || Copia(viva, vecchia, interrompi).esegui(r);
                QSqlQuery q(viva);
                q.prepare(QStringLiteral("INSERT INTO riportati (file, gocce, perse, quando_ms) "
                                         "VALUES (?, ?, ?, ?)"));
                q.addBindValue(nome);
                q.addBindValue(r.gocce);
                q.addBindValue(r.perse);
                q.addBindValue(QDateTime::currentMSecsSinceEpoch());
                ok = ok && q.exec();
            }
            if (!ok || !QSqlQuery(viva).exec(QStringLiteral("COMMIT")))
                QSqlQuery(viva).exec(QStringLiteral("ROLLBACK"));
        }
        QSqlQuery(viva).exec(QStringLiteral("PRAGMA cache_size = -2000")); // SQLite's own
        vecchia.close();
    }
    QSqlDatabase::removeDatabase(connessione);
}

} // namespace

QStringList messiDaParteAccanto(const QString &percorsoArchivio) {
    const QFileInfo info(percorsoArchivio);
    QStringList messi;
    for (const QString &nome : info.absoluteDir().entryList(
             {info.fileName() + QStringLiteral(".danneggiato-*")}, QDir::Files, QDir::Name)) {
        // Its journals, and the lock file of a program that opened it as a store.
        if (!nome.endsWith(QLatin1String("-wal")) && !nome.endsWith(QLatin1String("-shm")) &&
            !nome.endsWith(QLatin1String("-journal")) && !nome.endsWith(QLatin1String(".blocco")))
            messi << nome;
    }
    return messi;
}

void riportaMessiDaParte(const QString &percorsoArchivio, const QString &connessione,
                         bool bloccoTenuto, const std::function<bool()> &interrompi) {
    const QSqlDatabase viva = QSqlDatabase::database(connessione, false);
    const QDir dir = QFileInfo(percorsoArchivio).absoluteDir();
    for (const QString &nome : messiDaParteAccanto(percorsoArchivio)) {
        if (giaRiportato(viva, nome))
            continue;
        std::unique_ptr<GuardiaArchivio> guardia;
        if (!bloccoTenuto) {
            guardia = std::make_unique<GuardiaArchivio>(connessione);
            if (!guardia->bloccato() || !guardia->alSuoPosto())
                return;
        }
        if (interrompi && interrompi())
            return;
        riportaUno(viva, dir.filePath(nome), interrompi);
    }
}

std::optional<Riporto> riportato(const QString &connessione, const QString &messo) {
    QSqlQuery q(QSqlDatabase::database(connessione, false));
    q.prepare(QStringLiteral("SELECT gocce, perse FROM riportati WHERE file = ?"));
    q.addBindValue(QFileInfo(messo).fileName());
    if (!q.exec() || !q.next())
        return std::nullopt;
    return Riporto{q.value(0).toLongLong(), q.value(1).toLongLong()};
}

} // namespace numerillo
