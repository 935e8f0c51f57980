#include "Postino.h"

#include "ArchivioAperto.h"
#include "LogInvio.h"

#include "CodaInvio.h"
#include "ConfrontoServer.h"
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
#include <memory>
#include <optional>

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

// A finished review board's mark, sent right after its row in the same transaction (see
// migrazione-4.sql on the server). The local store keeps it in a table of its own from
// version 5.
const QLatin1String
    ScriviRipasso("INSERT INTO numerillo.ripassi_finiti (id) VALUES (?) ON CONFLICT DO NOTHING");
const QLatin1String LeggiRipasso("SELECT count(*) FROM ripassi_finiti WHERE id = ?");

int rango(const QString &tabella) {
    for (std::size_t i = 0; i < Tavole.size(); ++i)
        if (Tavole[i].nome == tabella)
            return int(i);
    return -1;
}

QString chiave(const QString &tabella, const QString &id) {
    return tabella + QLatin1Char('/') + id;
}

// The server's answer to a statement: refused because of the rows, or a server away or
// failing, whose rows wait.
RispostaServer risposta(const QSqlError &e) {
    const QString codice = e.nativeErrorCode();
    RispostaServer r;
    r.esito = rifiutoDelleRighe(codice) ? RispostaServer::Esito::Rifiutato
                                        : RispostaServer::Esito::Guasto;
    // The position report after the words ("LINE 1: EXECUTE ...") names the driver's
    // statement, not the row: left out.
    r.motivo = codice.isEmpty()
                   ? e.text().simplified()
                   : codice + QStringLiteral(": ") +
                         e.databaseText().simplified().section(QStringLiteral(" LINE "), 0, 0);
    return r;
}

QString nomeUnico(const char *radice, const void *chi) {
    return QStringLiteral("%1-%2").arg(QLatin1String(radice)).arg(quintptr(chi), 0, 16);
}

} // namespace

Postino::Postino(std::shared_ptr<LegameInvio> legame, QString percorso, QString conninfo,
                 OpzioniInvio opzioni)
    : legame_(std::move(legame)), percorso_(std::move(percorso)), conninfo_(std::move(conninfo)),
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
    chiudiArchivio(nomeLocale_);
}

void Postino::avvia() {
    controllo_.start(opzioni_.controllo);
    prova();
}

void Postino::prova() {
    legame_->chiesto = false;
    // A wake-up while waiting after a failure keeps the wait: a server that is away is
    // not asked again for every drop.
    if (prossimo_.isActive())
        return;
    if (conninfo_.isEmpty())
        return;
    // The store set aside under the outbox (a game found it damaged): the queue that goes
    // on growing is the live store's.
    if (localeAperto_ && !fileAlSuoPosto(nomeLocale_)) {
        chiudiArchivio(nomeLocale_);
        localeAperto_ = false;
    }
    if (EsitoInvio<void> e = apriLocale(); !e || !(e = leggiScartate())) {
        rimanda(e.errore());
        return;
    }
    if (EsitoInvio<void> e; !confrontato_ && (!(e = apriServer()) || !(e = confronta()))) {
        chiudiServer();
        rimanda(e.errore());
        return;
    }
    for (;;) {
        // The game is closing: what is left waits in the queue for the next start.
        if (QThread::currentThread()->isInterruptionRequested())
            return;
        const EsitoInvio<QList<Voce>> letto = leggiLotto();
        if (!letto) {
            rimanda(letto.errore());
            return;
        }
        const QList<Voce> &lotto = letto.valore();
        if (lotto.isEmpty()) {
            // A history sent again has arrived: what the server still lacks, it keeps out.
            if (EsitoInvio<void> e; ripasso_ && (!(e = apriServer()) || !(e = confronta()))) {
                chiudiServer();
                rimanda(e.errore());
                return;
            }
            attesa_ = opzioni_.primaAttesa;
            legame_->avvisa([](Invio &invio) { emit invio.tuttoInviato(); });
            return;
        }
        QList<const Voce *> ordinati;
        QList<const Voce *> svanite; // rows gone from the store: nothing to send
        for (const Voce &voce : lotto)
            (voce.valori.isEmpty() ? svanite : ordinati).append(&voce);
        std::stable_sort(ordinati.begin(), ordinati.end(), [](const Voce *a, const Voce *b) {
            return rango(a->tabella) < rango(b->tabella);
        });
        int scritte = 0;
        if (EsitoInvio<void> e;
            !ordinati.isEmpty() && (!(e = apriServer()) || !(e = consegna(ordinati, scritte)))) {
            chiudiServer();
            rimanda(e.errore());
            return;
        }
        // Past the server's commit: should forgetting fail, the rows go again and the
        // server skips them by id.
        if (const EsitoInvio<void> e = dimenticaLotto(svanite); !e) {
            rimanda(e.errore());
            return;
        }
        attesa_ = opzioni_.primaAttesa;
        if (scritte > 0)
            legame_->avvisa([scritte](Invio &invio) { emit invio.inviate(scritte); });
    }
}

EsitoInvio<void> Postino::apriLocale() {
    if (localeAperto_)
        return {};
    if (!QFileInfo::exists(percorso_))
        return Fallito{ErroreInvio{ErroreInvio::Tipo::ArchivioMancante, {}, percorso_, 0}};
    QSqlDatabase db = QSqlDatabase::contains(nomeLocale_)
                          ? QSqlDatabase::database(nomeLocale_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeLocale_);
    db.setDatabaseName(percorso_);
    // The file is the recorder's: never made here.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // Not set aside while opened: the file at the path now is the one opened.
    BloccoFile blocco(percorsoBlocco(percorso_));
    if (blocco.aperto())
        blocco.condiviso(5000);
    const std::optional<IdentitaFile> identita = identitaFile(percorso_);
    if (!db.open())
        return Fallito{ErroreInvio::archivio(db.lastError())};
    ricordaFileAperto(nomeLocale_, percorso_, identita);
    // A store the recorder has not brought to version 2 yet is tried again later.
    if (EsitoInvio<void> coda = accendiCoda(db, QDateTime::currentMSecsSinceEpoch()); !coda) {
        db.close();
        return coda;
    }
    localeAperto_ = true;
    return {};
}

EsitoInvio<void> Postino::leggiScartate() {
    scartate_.clear();
    QSqlQuery q(QSqlDatabase::database(nomeLocale_, false));
    q.setForwardOnly(true);
    // A store not yet at version 3 has set nothing aside.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master "
                               "WHERE type = 'table' AND name = 'rifiutate'")) ||
        !q.next())
        return Fallito{ErroreInvio::archivio(q.lastError())};
    if (q.value(0).toInt() == 0)
        return {};
    if (!q.exec(QStringLiteral("SELECT tabella, id, motivo FROM rifiutate "
                               "WHERE tabella IN ('bambini', 'sessioni')")))
        return Fallito{ErroreInvio::archivio(q.lastError())};
    while (q.next())
        scartate_.insert(chiave(q.value(0).toString(), q.value(1).toString()),
                         q.value(2).toString());
    return {};
}

EsitoInvio<void> Postino::confronta() {
    const EsitoInvio<EsitoConfronto> confronto = confrontaConServer(
        QSqlDatabase::database(nomeLocale_, false), QSqlDatabase::database(nomeServer_, false));
    if (!confronto)
        return Fallito{confronto.errore()};
    const EsitoConfronto esito = *confronto;
    confrontato_ = true;
    ripasso_ = esito == EsitoConfronto::Rimandate || esito == EsitoConfronto::InCorso;
    if (esito == EsitoConfronto::Rimandate)
        qCWarning(lcInvio, "il server della scuola ha meno righe di quelle che questo computer "
                           "gli ha mandato (un server ripristinato o nuovo?): le rimando tutte");
    return {};
}

EsitoInvio<void> Postino::apriServer() {
    if (serverAperto_)
        return {};
    const EsitoServer<void> aperto = numerillo::apriServer(nomeServer_, conninfo_);
    serverAperto_ = aperto.riuscito();
    if (!serverAperto_)
        return Fallito{ErroreInvio::server(aperto.errore())};
    // A server before version 4 gets a review board as an ordinary finished table: its
    // mark is left out there, and no row waits for a table that server does not have.
    const EsitoServer<bool> ripasso = serverConRipasso(nomeServer_);
    if (!ripasso) {
        chiudiServer();
        return Fallito{ErroreInvio::server(ripasso.errore())};
    }
    serverRipasso_ = *ripasso;
    return {};
}

void Postino::chiudiServer() {
    if (!serverAperto_)
        return;
    QSqlDatabase::database(nomeServer_, false).close();
    QSqlDatabase::removeDatabase(nomeServer_);
    serverAperto_ = false;
}

EsitoInvio<QList<Postino::Voce>> Postino::leggiLotto() {
    QSqlDatabase db = QSqlDatabase::database(nomeLocale_, false);
    QList<Voce> lotto;
    QSqlQuery coda(db);
    coda.setForwardOnly(true);
    std::optional<ErroreInvio> errore;
    // One read transaction: the queue and its rows seen at one moment.
    db.transaction();
    coda.prepare(
        QStringLiteral("SELECT ordine, tabella, id FROM da_inviare ORDER BY ordine LIMIT ?"));
    coda.addBindValue(opzioni_.lotto);
    if (!coda.exec()) {
        const ErroreInvio e = ErroreInvio::archivio(coda.lastError());
        db.rollback();
        return Fallito{e};
    }
    std::array<QSqlQuery, Tavole.size()> righe;
    for (std::size_t i = 0; i < Tavole.size(); ++i) {
        righe[i] = QSqlQuery(db);
        righe[i].setForwardOnly(true);
        righe[i].prepare(Tavole[i].leggi);
    }
    // A store before version 5 has no review board.
    QSqlQuery ripasso(db);
    ripasso.setForwardOnly(true);
    bool conRipasso = false;
    if (ripasso.exec(QStringLiteral("SELECT count(*) FROM sqlite_master "
                                    "WHERE type = 'table' AND name = 'ripassi_finiti'")) &&
        ripasso.next())
        conRipasso = ripasso.value(0).toInt() > 0;
    ripasso.finish();
    if (conRipasso)
        ripasso.prepare(LeggiRipasso);
    while (coda.next()) {
        Voce voce;
        voce.ordine = coda.value(0).toLongLong();
        voce.tabella = coda.value(1).toString();
        voce.id = coda.value(2).toString();
        const int r = rango(voce.tabella);
        if (r >= 0) {
            QSqlQuery &riga = righe[std::size_t(r)];
            riga.addBindValue(voce.id);
            if (!riga.exec()) {
                errore = ErroreInvio::archivio(riga.lastError());
                break;
            }
            if (riga.next())
                for (int c = 0; c < riga.record().count(); ++c)
                    voce.valori.append(riga.value(c));
            riga.finish();
            if (conRipasso && !voce.valori.isEmpty() &&
                voce.tabella == QLatin1String("tabelle_finite")) {
                ripasso.addBindValue(voce.id);
                if (!ripasso.exec() || !ripasso.next()) {
                    errore = ErroreInvio::archivio(ripasso.lastError());
                    break;
                }
                voce.ripasso = ripasso.value(0).toInt() > 0;
                ripasso.finish();
            }
        }
        lotto.append(std::move(voce));
    }
    coda.finish();
    db.commit();
    if (errore)
        return Fallito{*errore};
    return lotto;
}

std::optional<QString> Postino::genitoreScartato(const Voce &voce) const {
    // Where each table keeps the ids of the rows it belongs to (Tavole's reads).
    QList<std::pair<QLatin1String, QString>> genitori;
    if (voce.tabella == QLatin1String("sessioni"))
        genitori = {{QLatin1String("bambini"), voce.valori.value(1).toString()}};
    else if (voce.tabella == QLatin1String("fine_sessione"))
        genitori = {{QLatin1String("sessioni"), voce.id}};
    else if (voce.tabella == QLatin1String("gocce") ||
             voce.tabella == QLatin1String("tabelle_finite"))
        genitori = {{QLatin1String("sessioni"), voce.valori.value(1).toString()},
                    {QLatin1String("bambini"), voce.valori.value(2).toString()}};
    for (const auto &[tabella, id] : genitori) {
        const auto trovata = scartate_.constFind(chiave(tabella, id));
        if (trovata != scartate_.constEnd())
            return QStringLiteral("appartiene a %1 %2, non accettata dal server (%3)")
                .arg(tabella, id, *trovata);
    }
    return std::nullopt;
}

EsitoInvio<void> Postino::consegna(const QList<const Voce *> &voci, int &scritte) {
    // A row whose child or session was set aside follows it: the server has nowhere to
    // put it, and is not asked.
    QList<const Voce *> daInviare;
    for (const Voce *voce : voci) {
        if (const std::optional<QString> perche = genitoreScartato(*voce)) {
            if (EsitoInvio<void> messa = metteDaParte(*voce, *perche); !messa)
                return messa;
        } else {
            daInviare.append(voce);
        }
    }
    if (daInviare.isEmpty())
        return {};
    const RispostaServer r = inviaLotto(daInviare);
    switch (r.esito) {
    case RispostaServer::Esito::Scritto:
        if (EsitoInvio<void> dimenticato = dimenticaLotto(daInviare); !dimenticato)
            return dimenticato;
        scritte += int(daInviare.size());
        return {};
    case RispostaServer::Esito::Guasto:
        return Fallito{ErroreInvio{ErroreInvio::Tipo::Server, r.motivo, {}, 0}};
    case RispostaServer::Esito::Rifiutato:
        break;
    }
    if (daInviare.size() == 1)
        return metteDaParte(*daInviare.first(), r.motivo);
    // Halves in order, each in a transaction of its own: a row's parents, sorted before
    // it, are always in its half or the one before, and the good rows of a batch get
    // through in about twice log2(size) transactions per refused row.
    const qsizetype meta = daInviare.size() / 2;
    if (EsitoInvio<void> prima = consegna(daInviare.first(meta), scritte); !prima)
        return prima;
    return consegna(daInviare.sliced(meta), scritte);
}

RispostaServer Postino::inviaLotto(const QList<const Voce *> &voci) {
    QSqlDatabase db = QSqlDatabase::database(nomeServer_, false);
    RispostaServer guasto;
    guasto.esito = RispostaServer::Esito::Guasto;
    if (!db.transaction()) {
        guasto.motivo = db.lastError().text();
        return guasto;
    }
    // Through a pooler in transaction mode (PgBouncer) each transaction may run on another
    // of the server's connections, where another PC's statements may have been left under
    // the same names as ours: they go first, and ours go before the commit.
    auto scritture = std::make_unique<std::array<QSqlQuery, Tavole.size()>>();
    if (QSqlQuery pulizia(db); !pulizia.exec(QStringLiteral("DEALLOCATE ALL"))) {
        guasto.motivo = pulizia.lastError().text();
        db.rollback();
        return guasto;
    }
    std::array<bool, Tavole.size()> preparate{};
    QSqlQuery segno;
    bool segnoPreparato = false;
    for (const Voce *voce : voci) {
        const auto r = std::size_t(rango(voce->tabella));
        QSqlQuery &q = (*scritture)[r];
        if (!preparate[r]) {
            q = QSqlQuery(db);
            // The statement itself failing is the server's schema, never a row.
            if (!q.prepare(Tavole[r].scrivi)) {
                guasto.motivo = q.lastError().text();
                db.rollback();
                return guasto;
            }
            preparate[r] = true;
        }
        for (const QVariant &valore : voce->valori)
            q.addBindValue(valore);
        if (!q.exec()) {
            const RispostaServer r = risposta(q.lastError());
            // Rolled back first: a statement cannot be freed in a failed transaction.
            db.rollback();
            return r;
        }
        if (!voce->ripasso || !serverRipasso_)
            continue;
        if (!segnoPreparato) {
            segno = QSqlQuery(db);
            if (!segno.prepare(ScriviRipasso)) {
                guasto.motivo = segno.lastError().text();
                db.rollback();
                return guasto;
            }
            segnoPreparato = true;
        }
        segno.addBindValue(voce->id);
        if (!segno.exec()) {
            const RispostaServer r = risposta(segno.lastError());
            db.rollback();
            return r;
        }
    }
    // Freed before the commit, as the rows' statements: nothing left on a pooler's connection.
    segno = QSqlQuery();
    scritture.reset();
    if (!db.commit())
        return risposta(db.lastError());
    return {};
}

EsitoInvio<void> Postino::dimenticaLotto(const QList<const Voce *> &voci) {
    if (voci.isEmpty())
        return {};
    QSqlDatabase db = QSqlDatabase::database(nomeLocale_, false);
    TransazioneArchivio t(db);
    if (!t.iniziata())
        return Fallito{ErroreInvio{ErroreInvio::Tipo::ArchivioNonScritto, {}, {}, t.errore()}};
    QSqlQuery q(db);
    // An entry is named by what it queues as well as by its number: numbers are used
    // again once the queue empties, and a second copy of the game forgetting a batch it
    // read before must not forget the new row that took the number.
    q.prepare(QStringLiteral("DELETE FROM da_inviare WHERE ordine = ? AND tabella = ? AND id = ?"));
    for (const Voce *voce : voci) {
        q.addBindValue(voce->ordine);
        q.addBindValue(voce->tabella);
        q.addBindValue(voce->id);
        if (!q.exec())
            return Fallito{ErroreInvio::archivio(q.lastError())};
    }
    q.finish();
    if (!t.conferma())
        return Fallito{ErroreInvio::archivio(db.lastError())};
    return {};
}

EsitoInvio<void> Postino::metteDaParte(const Voce &voce, const QString &motivo) {
    QSqlDatabase db = QSqlDatabase::database(nomeLocale_, false);
    TransazioneArchivio t(db);
    if (!t.iniziata())
        return Fallito{ErroreInvio{ErroreInvio::Tipo::ArchivioNonScritto, {}, {}, t.errore()}};
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO rifiutate (tabella, id, motivo, quando_ms) "
                             "VALUES (?, ?, ?, ?) ON CONFLICT (tabella, id) DO UPDATE SET "
                             "motivo = excluded.motivo, quando_ms = excluded.quando_ms"));
    q.addBindValue(voce.tabella);
    q.addBindValue(voce.id);
    q.addBindValue(motivo);
    q.addBindValue(QDateTime::currentMSecsSinceEpoch());
    bool ok = q.exec();
    if (ok) {
        q.prepare(
            QStringLiteral("DELETE FROM da_inviare WHERE ordine = ? AND tabella = ? AND id = ?"));
        q.addBindValue(voce.ordine);
        q.addBindValue(voce.tabella);
        q.addBindValue(voce.id);
        ok = q.exec();
    }
    if (!ok) {
        const ErroreInvio e = ErroreInvio::archivio(q.lastError());
        q.finish();
        return Fallito{e};
    }
    q.finish();
    if (!t.conferma())
        return Fallito{ErroreInvio::archivio(db.lastError())};
    if (voce.tabella == QLatin1String("bambini") || voce.tabella == QLatin1String("sessioni"))
        scartate_.insert(chiave(voce.tabella, voce.id), motivo);
    // Once per reason, not per row nor per attempt: the server's words up to the key's
    // values, and the rows that follow a parent as one reason.
    const QString detto = motivo.startsWith(QLatin1String("appartiene a "))
                              ? QStringLiteral("appartiene a una riga non accettata")
                              : motivo.section(QStringLiteral(" DETAIL:"), 0, 0);
    if (!detti_.contains(detto)) {
        detti_.insert(detto);
        qCWarning(lcInvio,
                  "il server della scuola non accetta una riga (%s %s), messa da "
                  "parte su questo computer: %s",
                  qPrintable(voce.tabella), qPrintable(voce.id), qPrintable(motivo));
    }
    legame_->avvisa([&](Invio &invio) { emit invio.rifiutata(voce.tabella, voce.id, motivo); });
    return {};
}

void Postino::rimanda(const ErroreInvio &errore) {
    // Spread over ±25% so that a class of PCs does not come back all at once.
    const double caso = 0.75 + 0.5 * QRandomGenerator::global()->generateDouble();
    const auto ms = std::chrono::milliseconds(qint64(double(attesa_.count()) * caso));
    prossimo_.start(ms);
    attesa_ = std::min(attesa_ * 2, opzioni_.massimaAttesa);
    legame_->avvisa([&](Invio &invio) { emit invio.rimandato(errore, ms.count()); });
}

} // namespace numerillo
