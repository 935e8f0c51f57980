#include "Postino.h"

#include "CodaInvio.h"
#include "Connessione.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <array>

namespace numerillo {

namespace {

struct Tavola {
    QLatin1String nome;
    QLatin1String leggi;  // the local row by id
    QLatin1String scrivi; // the server's insert, skipped when the id is already there
};

// In the order a batch is sent: a row's parents always go before it. The PC's role may
// only insert, so a conflict is skipped without naming its key (naming it needs SELECT).
const std::array<Tavola, 5> Tavole{{
    {QLatin1String("bambini"),
     QLatin1String("SELECT id, nome, creato_ms, predefinito FROM bambini WHERE id = ?"),
     QLatin1String("INSERT INTO numerillo.bambini (id, nome, creato_ms, predefinito) "
                   "VALUES (?, ?, ?, ? <> 0) ON CONFLICT DO NOTHING")},
    {QLatin1String("sessioni"),
     QLatin1String("SELECT id, bambino, inizio_ms, fine_ms FROM sessioni WHERE id = ?"),
     QLatin1String("INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, fine_ms) "
                   "VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING")},
    {QLatin1String("fine_sessione"), QLatin1String("SELECT id, fine_ms FROM sessioni WHERE id = ?"),
     QLatin1String("SELECT numerillo.chiudi_sessione(?, ?)")},
    {QLatin1String("gocce"),
     QLatin1String("SELECT id, sessione, bambino, quando_ms, tabella, fattore, valore, esatta, "
                   "mezzo, durata_ms, prima FROM gocce WHERE id = ?"),
     QLatin1String("INSERT INTO numerillo.gocce (id, sessione, bambino, quando_ms, tabella, "
                   "fattore, valore, esatta, mezzo, durata_ms, prima) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ? <> 0, ?, ?, ? <> 0) ON CONFLICT DO NOTHING")},
    {QLatin1String("tabelle_finite"),
     QLatin1String("SELECT id, sessione, bambino, quando_ms, tabella, tentativi, errori, esatti, "
                   "decimi, durata_ms FROM tabelle_finite WHERE id = ?"),
     QLatin1String("INSERT INTO numerillo.tabelle_finite (id, sessione, bambino, quando_ms, "
                   "tabella, tentativi, errori, esatti, decimi, durata_ms) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING")},
}};

int rango(const QString &tabella) {
    for (std::size_t i = 0; i < Tavole.size(); ++i)
        if (Tavole[i].nome == tabella)
            return int(i);
    return -1;
}

QString nomeUnico(const char *radice, const void *chi) {
    return QStringLiteral("%1-%2").arg(QLatin1String(radice)).arg(quintptr(chi), 0, 16);
}

} // namespace

Postino::Postino(Invio &invio, QString percorso, QString conninfo, OpzioniInvio opzioni)
    : invio_(invio), percorso_(std::move(percorso)), conninfo_(std::move(conninfo)),
      opzioni_(opzioni), nomeLocale_(nomeUnico("numerillo-invio-locale", this)),
      nomeServer_(nomeUnico("numerillo-invio-server", this)), attesa_(opzioni.primaAttesa),
      prossimo_(this), controllo_(this) {
    prossimo_.setSingleShot(true);
    connect(&prossimo_, &QTimer::timeout, this, &Postino::prova);
    connect(&controllo_, &QTimer::timeout, this, [this] {
        if (!prossimo_.isActive())
            prova();
    });
}

Postino::~Postino() {
    chiudiServer();
    if (localeAperto_)
        QSqlDatabase::database(nomeLocale_, false).close();
    QSqlDatabase::removeDatabase(nomeLocale_);
}

void Postino::avvia() {
    controllo_.start(opzioni_.controllo);
    prova();
}

void Postino::prova() {
    invio_.chiesto_ = false;
    // A wake-up while waiting after a failure keeps the wait: a server that is away is
    // not asked again for every drop.
    if (prossimo_.isActive())
        return;
    if (conninfo_.isEmpty())
        return;
    QString errore;
    if (!apriLocale(&errore)) {
        rimanda(errore);
        return;
    }
    for (;;) {
        bool ok = false;
        const QList<Voce> lotto = leggiLotto(&errore, &ok);
        if (!ok) {
            rimanda(errore);
            return;
        }
        if (lotto.isEmpty()) {
            attesa_ = opzioni_.primaAttesa;
            emit invio_.tuttoInviato();
            return;
        }
        if (!apriServer(&errore) || !inviaLotto(lotto, &errore)) {
            chiudiServer();
            rimanda(errore);
            return;
        }
        // Past the server's commit: should forgetting fail, the rows go again and the
        // server skips them by id.
        if (!dimenticaLotto(lotto, &errore)) {
            rimanda(errore);
            return;
        }
        attesa_ = opzioni_.primaAttesa;
        emit invio_.inviate(int(lotto.size()));
    }
}

bool Postino::apriLocale(QString *errore) {
    if (localeAperto_)
        return true;
    if (!QFileInfo::exists(percorso_)) {
        *errore = QStringLiteral("Manca l'archivio %1.").arg(percorso_);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(nomeLocale_)
                          ? QSqlDatabase::database(nomeLocale_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeLocale_);
    db.setDatabaseName(percorso_);
    // The file is the recorder's: never made here.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        *errore = db.lastError().text();
        return false;
    }
    // A store the recorder has not brought to version 2 yet is tried again later.
    if (!accendiCoda(db, QDateTime::currentMSecsSinceEpoch(), errore)) {
        db.close();
        return false;
    }
    localeAperto_ = true;
    return true;
}

bool Postino::apriServer(QString *errore) {
    if (serverAperto_)
        return true;
    serverAperto_ = numerillo::apriServer(nomeServer_, conninfo_, errore);
    return serverAperto_;
}

void Postino::chiudiServer() {
    if (!serverAperto_)
        return;
    QSqlDatabase::database(nomeServer_, false).close();
    QSqlDatabase::removeDatabase(nomeServer_);
    serverAperto_ = false;
}

QList<Postino::Voce> Postino::leggiLotto(QString *errore, bool *ok) {
    QSqlDatabase db = QSqlDatabase::database(nomeLocale_, false);
    QList<Voce> lotto;
    QSqlQuery coda(db);
    coda.setForwardOnly(true);
    *ok = true;
    // One read transaction: the queue and its rows seen at one moment.
    db.transaction();
    coda.prepare(
        QStringLiteral("SELECT ordine, tabella, id FROM da_inviare ORDER BY ordine LIMIT ?"));
    coda.addBindValue(opzioni_.lotto);
    if (!coda.exec()) {
        *errore = coda.lastError().text();
        *ok = false;
        db.rollback();
        return lotto;
    }
    std::array<QSqlQuery, Tavole.size()> righe;
    for (std::size_t i = 0; i < Tavole.size(); ++i) {
        righe[i] = QSqlQuery(db);
        righe[i].setForwardOnly(true);
        righe[i].prepare(Tavole[i].leggi);
    }
    while (coda.next()) {
        Voce voce;
        voce.ordine = coda.value(0).toLongLong();
        voce.tabella = coda.value(1).toString();
        const int r = rango(voce.tabella);
        if (r >= 0) {
            QSqlQuery &riga = righe[std::size_t(r)];
            riga.addBindValue(coda.value(2));
            if (!riga.exec()) {
                *errore = riga.lastError().text();
                *ok = false;
                break;
            }
            if (riga.next())
                for (int c = 0; c < riga.record().count(); ++c)
                    voce.valori.append(riga.value(c));
            riga.finish();
        }
        lotto.append(std::move(voce));
    }
    coda.finish();
    db.commit();
    if (!*ok)
        lotto.clear();
    return lotto;
}

bool Postino::inviaLotto(const QList<Voce> &lotto, QString *errore) {
    QSqlDatabase db = QSqlDatabase::database(nomeServer_, false);
    QList<const Voce *> ordinati;
    for (const Voce &voce : lotto)
        if (!voce.valori.isEmpty())
            ordinati.append(&voce);
    std::stable_sort(ordinati.begin(), ordinati.end(), [](const Voce *a, const Voce *b) {
        return rango(a->tabella) < rango(b->tabella);
    });
    if (!db.transaction()) {
        *errore = db.lastError().text();
        return false;
    }
    std::array<QSqlQuery, Tavole.size()> scritture;
    std::array<bool, Tavole.size()> preparate{};
    for (const Voce *voce : ordinati) {
        const auto r = std::size_t(rango(voce->tabella));
        QSqlQuery &q = scritture[r];
        if (!preparate[r]) {
            q = QSqlQuery(db);
            if (!q.prepare(Tavole[r].scrivi)) {
                *errore = q.lastError().text();
                db.rollback();
                return false;
            }
            preparate[r] = true;
        }
        for (const QVariant &valore : voce->valori)
            q.addBindValue(valore);
        if (!q.exec()) {
            *errore = q.lastError().text();
            db.rollback();
            return false;
        }
    }
    for (QSqlQuery &q : scritture)
        q.finish();
    if (!db.commit()) {
        *errore = db.lastError().text();
        return false;
    }
    return true;
}

bool Postino::dimenticaLotto(const QList<Voce> &lotto, QString *errore) {
    QSqlDatabase db = QSqlDatabase::database(nomeLocale_, false);
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM da_inviare WHERE ordine = ?"));
    for (const Voce &voce : lotto) {
        q.addBindValue(voce.ordine);
        if (!q.exec()) {
            *errore = q.lastError().text();
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        *errore = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

void Postino::rimanda(const QString &errore) {
    // Spread over ±25% so that a class of PCs does not come back all at once.
    const double caso = 0.75 + 0.5 * QRandomGenerator::global()->generateDouble();
    const auto ms = std::chrono::milliseconds(qint64(double(attesa_.count()) * caso));
    prossimo_.start(ms);
    attesa_ = std::min(attesa_ * 2, opzioni_.massimaAttesa);
    emit invio_.rimandato(errore, ms.count());
}

} // namespace numerillo
