// The worker behind Invio: lives on Invio's thread, holds both connections there.
#pragma once

#include "ErroreInvio.h"
#include "Invio.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace numerillo {

// What the sender and its Invio share. The sender may outlive Invio (a send the game's
// exit did not wait for): it reaches Invio only through here, under the lock.
struct LegameInvio {
    std::mutex mutex;
    Invio *invio = nullptr; // null once Invio is going
    std::atomic_bool chiesto{false};

    template <typename F> void avvisa(F &&f) {
        const std::lock_guard blocco(mutex);
        if (invio)
            f(*invio);
    }
    void stacca() {
        const std::lock_guard blocco(mutex);
        invio = nullptr;
    }
};

// How the server answered a batch.
struct RispostaServer {
    enum class Esito { Scritto, Rifiutato, Guasto };
    Esito esito = Esito::Scritto;
    QString motivo; // the SQLSTATE and the server's words, when not written
};

class Postino : public QObject {
public:
    Postino(std::shared_ptr<LegameInvio> legame, QString percorso, QString conninfo,
            OpzioniInvio opzioni);
    ~Postino() override;

    void avvia();
    void prova();

private:
    struct Voce {
        qint64 ordine = 0;
        QString tabella;
        QString id;
        QVariantList valori;  // empty when the row is gone from the local store
        bool ripasso = false; // a finished review board: its mark follows the row
    };

    EsitoInvio<void> apriLocale();
    EsitoInvio<void> apriServer();
    void chiudiServer();
    EsitoInvio<QList<Voce>> leggiLotto();
    EsitoInvio<void> leggiScartate();
    // Whether the server lost rows this PC sent; if so the history is queued again.
    EsitoInvio<void> confronta();
    // Sends `voci` (parents first), narrowing a refused batch down to its refused rows;
    // adds the rows written to `scritte`.
    EsitoInvio<void> consegna(const QList<const Voce *> &voci, int &scritte);
    RispostaServer inviaLotto(const QList<const Voce *> &voci);
    EsitoInvio<void> dimenticaLotto(const QList<const Voce *> &voci);
    EsitoInvio<void> metteDaParte(const Voce &voce, const QString &motivo);
    std::optional<QString> genitoreScartato(const Voce &voce) const;
    void rimanda(const ErroreInvio &errore);

    const std::shared_ptr<LegameInvio> legame_;
    const QString percorso_;
    const QString conninfo_;
    const OpzioniInvio opzioni_;
    const QString nomeLocale_;
    const QString nomeServer_;
    bool localeAperto_ = false;
    bool serverAperto_ = false;
    bool serverRipasso_ = false; // the open server keeps review boards (version 4 on)
    std::chrono::milliseconds attesa_;
    QTimer prossimo_;  // the next attempt after a failure
    QTimer controllo_; // the unasked look at the queue
    // Children and sessions set aside, "tabella/id" to the reason: their rows follow them.
    QHash<QString, QString> scartate_;
    QSet<QString> detti_;      // the reasons already written on the terminal
    bool confrontato_ = false; // the server's count looked at in this run
    bool ripasso_ = false;     // the history is on its way again
};

} // namespace numerillo
