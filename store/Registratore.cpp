#include "Registratore.h"

#include "ArchivioAperto.h"
#include "FineFilo.h"
#include "LogStore.h"
#include "ScritturaRighe.h"
#include "lettura/ElencoBambini.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSqlDatabase>
#include <QThread>
#include <QUuid>
#include <QWaitCondition>
#include <QtDebug>
#include <algorithm>
#include <deque>
#include <limits>

#include <sqlite3.h>

namespace numerillo {

namespace {

QString nuovoId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool stessoStato(const StatoArchivio &a, const StatoArchivio &b) {
    return a.tipo == b.tipo && a.caso == b.caso && a.messoDaParte == b.messoDaParte &&
           a.giornale == b.giornale;
}

// A row that can never be written (it breaks a rule of the schema): retrying it would
// hold back every row after it.
bool rifiutata(int codiceSqlite) {
    return codiceSqlite == SQLITE_TOOBIG || codiceSqlite == SQLITE_CONSTRAINT ||
           codiceSqlite == SQLITE_MISMATCH || codiceSqlite == SQLITE_RANGE;
}

// Opening failures that waiting will not mend: the file is left as it is.
bool definitivo(StatoArchivio::Tipo t) {
    return t == StatoArchivio::Tipo::VersioneNuova || t == StatoArchivio::Tipo::Estraneo ||
           t == StatoArchivio::Tipo::Danneggiato;
}

constexpr int AttesaScrivanoMs = 250;
constexpr int RitardoMinimoMs = 50;
constexpr int RitardoMassimoMs = 2000;

} // namespace

// The writer thread: it owns the connection, which Qt SQL allows to be used only in the
// thread that opened it.
class Scrivano final : public QThread {
public:
    Scrivano(Registratore &registratore, QString percorso, OpzioniArchivio opzioni)
        : registratore_(registratore), percorso_(std::move(percorso)),
          opzioni_(std::move(opzioni)) {
        stato_.tipo = StatoArchivio::Tipo::InApertura;
        stato_.percorso = percorso_;
        fine_.segui(*this);
    }
    ~Scrivano() override { ferma(); }

    void accoda(Riga riga) {
        {
            const QMutexLocker blocco(&mutex_);
            righe_.push_back(std::move(riga));
        }
        sveglia_.wakeOne();
    }

    bool svuota(int attesaMs) {
        const QDeadlineTimer fine(attesaMs);
        QMutexLocker blocco(&mutex_);
        while (!righe_.empty() && !rinuncia_ && isRunning())
            if (!vuota_.wait(&mutex_, fine))
                break;
        return righe_.empty();
    }

    void ferma() {
        {
            const QMutexLocker blocco(&mutex_);
            ferma_ = true;
        }
        sveglia_.wakeOne();
        wait();
        fine_.attendi();
    }

    StatoArchivio stato() const {
        const QMutexLocker blocco(&mutex_);
        return stato_;
    }
    int inCoda() const {
        const QMutexLocker blocco(&mutex_);
        return static_cast<int>(righe_.size());
    }
    qint64 scritte() const {
        const QMutexLocker blocco(&mutex_);
        return scritte_;
    }

protected:
    void run() override {
        const QString nome =
            QStringLiteral("numerillo-registratore-%1").arg(reinterpret_cast<quintptr>(this));
        lavora(nome);
        chiudiConnessione(nome);
    }

private:
    // What the writer is doing. Each state is one small step that returns the next.
    enum class Fase {
        Apertura,        // opening the store, now
        Scrittura,       // writing the row at the head of the queue, once there is one
        AttesaApertura,  // the store could not be opened, or went bad: opened again after a pause
        AttesaScrittura, // a row failed (full disk, read-only, locked, refused): writing goes
                         // on after a pause
        Rinuncia,        // the store cannot be used in this run: rows stay in memory
        Fermo,           // told to stop
    };

    void lavora(const QString &nome) {
        Fase fase = Fase::Apertura;
        while (fase != Fase::Fermo)
            fase = passo(fase, nome);
    }

    Fase passo(Fase fase, const QString &nome) {
        switch (fase) {
        case Fase::Apertura:
            return apri(nome);
        case Fase::Scrittura:
            return scrivi(nome);
        case Fase::AttesaApertura:
            return pausa() ? Fase::Apertura : Fase::Fermo;
        case Fase::AttesaScrittura:
            return pausa() ? Fase::Scrittura : Fase::Fermo;
        case Fase::Rinuncia:
            return attendiFine();
        case Fase::Fermo:
            break;
        }
        return Fase::Fermo;
    }

    Fase apri(const QString &nome) {
        if (fermato())
            return Fase::Fermo;
        aperto_ = apriArchivio(percorso_, nome, opzioniApertura());
        danno_ = false;
        if (!aperto_.pronto()) {
            pubblica(aperto_);
            if (!definitivo(aperto_.tipo))
                return riprova(Fase::AttesaApertura);
            const QMutexLocker blocco(&mutex_);
            rinuncia_ = true;
            vuota_.wakeAll();
            return Fase::Rinuncia;
        }
        scrittura_.emplace(QSqlDatabase::database(nome, false), opzioni_.attesaMs);
        // The default child, before any choice is made.
        const int errore = scrittura_->assicuraBambino();
        if (errore == 0) {
            scriviElenco(nome);
            pubblica(aperto_);
            return avanti(Fase::Scrittura);
        }
        const StatoArchivio s = statoDaErrore(percorso_, errore);
        pubblica(s);
        danno_ = s.tipo == StatoArchivio::Tipo::Danneggiato;
        chiudiConnessione(nome);
        return riprova(Fase::AttesaApertura);
    }

    OpzioniArchivio opzioniApertura() {
        OpzioniArchivio opzioni = opzioni_;
        // Damage reported: the whole file is checked, whatever its size.
        if (danno_)
            opzioni.verificaFinoA = std::numeric_limits<qint64>::max();
        // A store set aside is carried over until the game quits: then the next start
        // does it.
        opzioni.interrompi = [this] {
            return fermato();
        };
        return opzioni;
    }

    Fase scrivi(const QString &nome) {
        const std::optional<Riga> riga = prossimaRiga();
        if (!riga)
            return Fase::Fermo;
        const int errore = scrittura_->scrivi(*riga);
        if (errore == ArchivioSpostato) {
            // Set aside (or replaced) under this game by another copy of it: the live
            // store is opened at once and the row written there.
            chiudiConnessione(nome);
            return avanti(Fase::Apertura);
        }
        if (errore == 0) {
            // Before the row leaves the queue: an empty queue means the list is done.
            if (std::holds_alternative<InizioSessione>(*riga))
                scriviElenco(nome);
            seguiBambino(*riga);
            togliRiga(true);
            return avanti(Fase::Scrittura);
        }
        if (rifiutata(errore)) {
            qCWarning(lcStore, "l'archivio rifiuta una riga, lasciata fuori (SQLite %d)", errore);
            togliRiga(false);
            return riprova(Fase::AttesaScrittura);
        }
        return scritturaMancata(errore, nome);
    }

    // The row at the head of the queue, once there is one; nothing when told to stop.
    std::optional<Riga> prossimaRiga() {
        QMutexLocker blocco(&mutex_);
        while (!ferma_ && righe_.empty())
            sveglia_.wait(&mutex_);
        if (ferma_)
            return std::nullopt;
        return righe_.front();
    }

    // The head row leaves the queue: written, or refused for good.
    void togliRiga(bool scritta) {
        {
            const QMutexLocker blocco(&mutex_);
            righe_.pop_front();
            scritte_ += scritta ? 1 : 0;
            if (righe_.empty())
                vuota_.wakeAll();
        }
        pubblica(aperto_);
        if (scritta)
            emit registratore_.scritta();
    }

    // The row stays at the head of the queue.
    Fase scritturaMancata(int errore, const QString &nome) {
        StatoArchivio s = statoDaErrore(percorso_, errore);
        if (s.tipo == StatoArchivio::Tipo::NonApribile)
            s.caso = StatoArchivio::Caso::Scrittura;
        pubblica(s);
        if (s.tipo != StatoArchivio::Tipo::Danneggiato &&
            s.tipo != StatoArchivio::Tipo::NonApribile)
            return riprova(Fase::AttesaScrittura);
        // A file gone bad, or an I/O error, is opened again: a damaged one is then set
        // aside and the rows go to a new one.
        danno_ = s.tipo == StatoArchivio::Tipo::Danneggiato;
        chiudiConnessione(nome);
        return riprova(Fase::AttesaApertura);
    }

    // Waiting longer after each failure, so that a full or locked disk is not hammered; a
    // success goes straight on.
    Fase riprova(Fase attesa) {
        ritardo_ = std::clamp(ritardo_ * 2, RitardoMinimoMs, RitardoMassimoMs);
        pausa_.setRemainingTime(ritardo_);
        return attesa;
    }
    Fase avanti(Fase fase) {
        ritardo_ = 0;
        return fase;
    }

    // Waits out the pause; false when told to stop meanwhile.
    bool pausa() {
        QMutexLocker blocco(&mutex_);
        while (!ferma_ && !pausa_.hasExpired())
            sveglia_.wait(&mutex_, pausa_);
        return !ferma_;
    }

    Fase attendiFine() {
        QMutexLocker blocco(&mutex_);
        while (!ferma_)
            sveglia_.wait(&mutex_);
        return Fase::Fermo;
    }

    bool fermato() const {
        const QMutexLocker blocco(&mutex_);
        return ferma_;
    }

    // bambini.json from the store, each time it is opened (a crash after a change, a
    // failed write or a store begun anew leave it behind) and at each new session.
    void scriviElenco(const QString &nome) {
        const bool scritto = scriviElencoDaArchivio(nome, percorsoElenco(percorso_));
        if (!scritto && !elencoMancato_)
            qCWarning(lcStore, "non riesco a scrivere l'elenco dei bambini accanto a %s",
                      qPrintable(percorso_));
        elencoMancato_ = !scritto;
    }

    void chiudiConnessione(const QString &nome) {
        scrittura_.reset();
        chiudiArchivio(nome);
    }

    // A child the store no longer keeps (a grown-up took him away while he played, or the
    // store was begun anew) plays on as the default child: the window is told, once.
    void seguiBambino(const Riga &riga) {
        const InizioSessione *s = std::visit(
            [](const auto &r) -> const InizioSessione * {
                using T = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<T, InizioSessione>)
                    return &r;
                else
                    return &r.sessione;
            },
            riga);
        if (s->bambino.isEmpty() || tolto_ == s->id)
            return;
        const QString scritto = scrittura_->bambinoScritto(*s);
        if (!scritto.isEmpty() && scritto != s->bambino) {
            tolto_ = s->id;
            emit registratore_.bambinoTolto();
        }
    }

    void pubblica(const StatoArchivio &s) {
        {
            const QMutexLocker blocco(&mutex_);
            if (stessoStato(stato_, s))
                return;
            stato_ = s;
        }
        emit registratore_.statoCambiato();
    }

    Registratore &registratore_;
    const QString percorso_;
    const OpzioniArchivio opzioni_;
    // The writer thread's own.
    std::optional<ScritturaRighe> scrittura_;
    StatoArchivio aperto_; // the state found on opening, shown again once writes go through
    bool danno_ = false;   // SQLite reported a damaged file
    int ritardo_ = 0;      // the last pause, in milliseconds
    QDeadlineTimer pausa_; // when the pause under way ends

    mutable QMutex mutex_;
    QWaitCondition sveglia_; // rows came, or the writer must stop
    QWaitCondition vuota_;   // the queue emptied, or it will never be written
    std::deque<Riga> righe_;
    StatoArchivio stato_;
    qint64 scritte_ = 0;
    FineFilo fine_;
    bool ferma_ = false;
    bool rinuncia_ = false;
    bool elencoMancato_ = false; // the last write of bambini.json failed: said once
    QString tolto_;              // the session whose child was found gone
};

namespace {

// The writer tries again by itself: a long wait for a lock inside SQLite would only hold
// up quitting.
OpzioniArchivio attesaBreve(OpzioniArchivio o) {
    o.attesaMs = std::min(o.attesaMs, AttesaScrivanoMs);
    return o;
}

} // namespace

Registratore::Registratore(QString percorso, OpzioniArchivio opzioni, QObject *parent)
    : QObject(parent), scrivano_(std::make_unique<Scrivano>(*this, std::move(percorso),
                                                            attesaBreve(std::move(opzioni)))) {}

Registratore::~Registratore() {
    chiudi();
}

void Registratore::avvia() {
    if (!chiuso_ && !scrivano_->isRunning())
        scrivano_->start();
}

const InizioSessione &Registratore::sessione() {
    if (!sessione_) {
        sessione_ =
            InizioSessione{nuovoId(), bambino_, QDateTime::currentMSecsSinceEpoch(), nomeDaClasse_};
        accoda(*sessione_);
    }
    return *sessione_;
}

void Registratore::setBambino(const QString &id, const QString &nomeDaClasse) {
    if (chiuso_ || (sessione_ && sessione_->bambino == id))
        return;
    if (sessione_)
        accoda(FineSessione{*sessione_, QDateTime::currentMSecsSinceEpoch()});
    sessione_.reset();
    bambino_ = id;
    nomeDaClasse_ = nomeDaClasse;
    sessione();
}

void Registratore::goccia(const Goccia &g) {
    if (chiuso_)
        return;
    ultimaGoccia_ = nuovoId();
    accoda(RigaGoccia{ultimaGoccia_, sessione(), QDateTime::currentMSecsSinceEpoch(), g});
}

void Registratore::tabellaFinita(const TabellaFinita &t) {
    if (chiuso_)
        return;
    accoda(RigaTabella{nuovoId(), sessione(), QDateTime::currentMSecsSinceEpoch(), t});
}

void Registratore::accoda(Riga riga) {
    scrivano_->accoda(std::move(riga));
}

bool Registratore::chiudi(int attesaMs) {
    if (chiuso_)
        return inCoda() == 0;
    if (sessione_)
        accoda(FineSessione{*sessione_, QDateTime::currentMSecsSinceEpoch()});
    sessione_.reset();
    chiuso_ = true;
    // A write under way may still wait for a lock as long as that when the time is up.
    const bool tutte =
        scrivano_->isRunning() && scrivano_->svuota(std::max(0, attesaMs - AttesaScrivanoMs));
    scrivano_->ferma();
    return tutte;
}

StatoArchivio Registratore::stato() const {
    return scrivano_->stato();
}
int Registratore::inCoda() const {
    return scrivano_->inCoda();
}
qint64 Registratore::scritte() const {
    return scrivano_->scritte();
}

} // namespace numerillo
