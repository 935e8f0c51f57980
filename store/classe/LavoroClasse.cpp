#include "LavoroClasse.h"

#include "LasciatoAndare.h"

#include "Connessione.h"
#include "LetturaBambino.h"
#include "RipassoBambini.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <atomic>
#include <mutex>
#include <utility>

namespace numerillo {

namespace {

// How long closing the window waits for a request in flight: a read on a server that
// answers ends well within it.
constexpr int AttesaChiusuraMs = 1000;

// Through a pooler in transaction mode (PgBouncer) each statement outside a transaction may
// run on another of the server's connections, and Qt's driver prepares its statements by
// name: prepared on one connection, run on another, they are not there. So on a server of
// version 6 a request is one transaction, which begins by freeing what another client left
// on its connection under the same names; the request's own statements are freed (their
// queries end) before the commit. An older server is read as before.
class UnaTransazione {
public:
    explicit UnaTransazione(const QString &nome) : db_(QSqlDatabase::database(nome, false)) {
        const EsitoServer<bool> funzioni = serverConLetture(nome);
        if (!funzioni || !*funzioni || !db_.transaction())
            return;
        aperta_ = QSqlQuery(db_).exec(QStringLiteral("DEALLOCATE ALL"));
        if (!aperta_)
            db_.rollback();
    }
    ~UnaTransazione() {
        if (aperta_ && !db_.commit())
            db_.rollback();
    }
    UnaTransazione(const UnaTransazione &) = delete;
    UnaTransazione &operator=(const UnaTransazione &) = delete;

private:
    QSqlDatabase db_;
    bool aperta_ = false;
};

} // namespace

// What the thread's requests use: it outlives this object when the thread does.
struct LavoroClasse::Condiviso {
    Condiviso(QString conninfo_, QString nome_, LavoroClasse *lavoro_)
        : conninfo(std::move(conninfo_)), nome(std::move(nome_)), lavoro(lavoro_) {}

    const QString conninfo;
    const QString nome; // the connection's name, one per object
    std::mutex mutex;
    LavoroClasse *lavoro = nullptr; // null once the object is going
    std::atomic_bool chiuso{false};

    // On the thread: the connection, opened again when a failure dropped it.
    EsitoServer<void> collega() const {
        if (QSqlDatabase::contains(nome))
            return {};
        return apriServer(nome, conninfo);
    }
    // On the thread: forgets a connection that failed, so that the next request opens a
    // new one (a server restarted, a cable put back).
    void lascia() const {
        if (QSqlDatabase::contains(nome)) {
            QSqlDatabase::database(nome, false).close();
            QSqlDatabase::removeDatabase(nome);
        }
    }
    // The answer, queued to the object's thread while the object is there.
    void rispondi(std::function<void()> risposta) {
        const std::lock_guard blocco(mutex);
        if (lavoro)
            QMetaObject::invokeMethod(lavoro, std::move(risposta), Qt::QueuedConnection);
    }
};

LavoroClasse::LavoroClasse(QString conninfo, QObject *genitore)
    : QObject(genitore),
      condiviso_(std::make_shared<Condiviso>(std::move(conninfo),
                                             QStringLiteral("numerillo-classe-") +
                                                 QUuid::createUuid().toString(QUuid::WithoutBraces),
                                             this)),
      filo_(new QThread), ospite_(new QObject) {
    ospite_->moveToThread(filo_);
    connect(filo_, &QThread::finished, ospite_, &QObject::deleteLater);
    fine_.segui(*filo_);
    filo_->start();
}

LavoroClasse::~LavoroClasse() {
    {
        const std::lock_guard blocco(condiviso_->mutex);
        condiviso_->lavoro = nullptr;
    }
    // Requests not begun are of no use to anyone now.
    condiviso_->chiuso = true;
    QMetaObject::invokeMethod(
        ospite_, [c = condiviso_] { c->lascia(); }, Qt::QueuedConnection);
    filo_->quit();
    if (filo_->wait(QDeadlineTimer(AttesaChiusuraMs))) {
        fine_.attendi();
        delete filo_;
        return;
    }
    // A server that does not answer holds the request in flight (an export, a read):
    // the teacher's window closes without it. The thread and its guest are let go on
    // purpose; they close the connection and end when the server answers, or with the
    // process, and reach this object no more.
    lasciatoAndare(filo_);
    lasciatoAndare(ospite_);
}

void LavoroClasse::inFilo(std::function<void(Condiviso &)> lavoro) {
    QMetaObject::invokeMethod(
        ospite_,
        [c = condiviso_, lavoro = std::move(lavoro)] {
            if (!c->chiuso)
                lavoro(*c);
        },
        Qt::QueuedConnection);
}

void LavoroClasse::apri(
    std::function<void(bool, const QList<ClasseServer> &, const QString &)> fatto) {
    inFilo([fatto = std::move(fatto)](Condiviso &c) {
        const EsitoServer<void> collegato = c.collega();
        QString errore = collegato ? QString() : collegato.errore().testo;
        bool aperto = collegato.riuscito();
        QList<ClasseServer> classi;
        if (aperto) {
            const UnaTransazione transazione(c.nome);
            const LetturaClasse lettura(c.nome);
            classi = lettura.classi();
            errore = lettura.errore();
            aperto = errore.isEmpty();
            if (!aperto)
                c.lascia();
        }
        c.rispondi([fatto, aperto, classi, errore] { fatto(aperto, classi, errore); });
    });
}

void LavoroClasse::leggi(const QString &classe, int quantiMancati,
                         std::function<void(const DatiClasse &)> fatto) {
    inFilo([classe, quantiMancati, fatto = std::move(fatto)](Condiviso &c) {
        DatiClasse dati;
        if (const EsitoServer<void> collegato = c.collega(); !collegato) {
            dati.errore = collegato.errore().testo;
        } else {
            std::optional<UnaTransazione> transazione(std::in_place, c.nome);
            const LetturaClasse lettura(c.nome);
            dati.nascosta = !lettura.visibile(classe) && lettura.errore().isEmpty();
            const FigureClasse figure = lettura.figure(classe, quantiMancati);
            dati.righe = figure.righe;
            dati.griglia = figure.griglia;
            dati.mancati = figure.mancati;
            if (lettura.errore().isEmpty())
                dati.pcSilenziosi = lettura.pcSilenziosi(classe);
            dati.errore = lettura.errore();
            transazione.reset();
            if (!dati.errore.isEmpty())
                c.lascia();
        }
        c.rispondi([fatto, dati] { fatto(dati); });
    });
}

void LavoroClasse::esporta(const QString &classe, const QString &cartella,
                           const OpzioniEsporta &opzioni,
                           std::function<void(const EsitoEsporta &)> fatto) {
    inFilo([classe, cartella, opzioni, fatto = std::move(fatto)](Condiviso &c) {
        EsitoEsporta esito;
        if (c.collega())
            esito = esportaClasse(c.nome, classe, cartella, opzioni);
        else
            esito.errore.tipo = ErroreEsporta::Tipo::Collegamento;
        c.rispondi([fatto, esito] { fatto(esito); });
    });
}

void LavoroClasse::leggiBambino(const QString &bambino, int quantiMancati,
                                std::function<void(const DatiProgressi &, bool)> fatto) {
    inFilo([bambino, quantiMancati, fatto = std::move(fatto)](Condiviso &c) {
        DatiProgressi dati;
        bool visibile = true;
        if (const EsitoServer<void> collegato = c.collega(); !collegato) {
            dati.errore = ErroreLettura::server(collegato.errore().testo);
        } else {
            std::optional<UnaTransazione> transazione(std::in_place, c.nome);
            const LetturaBambino lettura(c.nome);
            visibile = lettura.visibile(bambino);
            if (lettura.errore().vuoto())
                dati = leggiProgressi(lettura, bambino, quantiMancati);
            else
                dati.errore = lettura.errore();
            if (dati.errore.vuoto() && visibile) {
                dati.righeStrane = lettura.righeStrane(bambino);
                dati.errore = lettura.errore();
            }
            // A child with Ripasso on: the products due today, from his first tries.
            if (dati.errore.vuoto() && visibile) {
                if (std::optional<std::vector<Prova>> prove = lettura.proveRipasso(bambino))
                    dati.dovuti = dovutiOggi(std::move(*prove), QDateTime::currentDateTime());
                else if (!lettura.errore().vuoto())
                    dati.errore = lettura.errore();
            }
            transazione.reset();
            if (!dati.errore.vuoto())
                c.lascia();
        }
        c.rispondi([fatto, dati, visibile] { fatto(dati, visibile); });
    });
}

void LavoroClasse::cambia(std::function<EsitoClasse(const GestioneClasse &)> cosa, Esito fatto) {
    inFilo([cosa = std::move(cosa), fatto = std::move(fatto)](Condiviso &c) {
        EsitoClasse esito;
        if (const EsitoServer<void> collegato = c.collega()) {
            const UnaTransazione transazione(c.nome);
            esito = cosa(GestioneClasse(c.nome));
        } else {
            esito.problema = EsitoClasse::Problema::Server;
            esito.caso = EsitoClasse::Caso::NonCollegato;
            esito.dettagli = collegato.errore().testo;
        }
        if (esito.problema == EsitoClasse::Problema::Server)
            c.lascia();
        c.rispondi([fatto, esito] { fatto(esito); });
    });
}

void LavoroClasse::nuovaClasse(const QString &nome, Esito fatto) {
    cambia([nome](const GestioneClasse &g) { return g.nuovaClasse(nome); }, std::move(fatto));
}

void LavoroClasse::nuovoBambino(const QString &classe, const QString &nome, Esito fatto) {
    cambia([classe, nome](const GestioneClasse &g) { return g.nuovoBambino(classe, nome); },
           std::move(fatto));
}

void LavoroClasse::rinominaClasse(const QString &classe, const QString &nome, Esito fatto) {
    cambia([classe, nome](const GestioneClasse &g) { return g.rinominaClasse(classe, nome); },
           std::move(fatto));
}

void LavoroClasse::rinominaBambino(const QString &classe, const QString &bambino,
                                   const QString &nome, Esito fatto) {
    cambia([classe, bambino,
            nome](const GestioneClasse &g) { return g.rinominaBambino(classe, bambino, nome); },
           std::move(fatto));
}

void LavoroClasse::togli(const QString &classe, const QString &bambino, Esito fatto) {
    cambia([classe, bambino](const GestioneClasse &g) { return g.togli(classe, bambino); },
           std::move(fatto));
}

void LavoroClasse::ripasso(const QString &bambino, bool attivo, Esito fatto) {
    cambia([bambino, attivo](const GestioneClasse &g) { return g.ripasso(bambino, attivo); },
           std::move(fatto));
}

} // namespace numerillo
