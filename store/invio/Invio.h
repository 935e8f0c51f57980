// The PC's outbox sender: on a thread of its own it sends the rows the local store has
// queued (da_inviare, schema version 2) to the school's server, a batch per transaction,
// and forgets a queue entry only once the server has committed its row. While the server
// is away the rows wait and the attempts space out; nothing reaches the child. A row the
// server refuses because of what it holds is set aside in the store (rifiutate, schema
// version 3) with the server's reason, and every other row still goes.
#pragma once

#include "ErroreInvio.h"
#include "FineFilo.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <chrono>
#include <memory>

namespace numerillo {

class Postino;
struct LegameInvio;

struct OpzioniInvio {
    int lotto = 200; // rows per server transaction
    std::chrono::milliseconds primaAttesa{1000};
    std::chrono::milliseconds massimaAttesa{5 * 60 * 1000};
    std::chrono::milliseconds controllo{30 * 1000}; // looks at the queue unasked this often
    // How long quitting waits for a send in flight; the rows are safe in the store anyway.
    std::chrono::milliseconds attesaUscita{3000};
};

class Invio : public QObject {
    Q_OBJECT
public:
    // `percorso` is the local store's file, `conninfo` what conninfoServer() made.
    Invio(const QString &percorso, const QString &conninfo, OpzioniInvio opzioni = {},
          QObject *parent = nullptr);
    // Waits for the batch in flight at most OpzioniInvio::attesaUscita; a sender still
    // waiting for the server then is left to end with the process.
    ~Invio() override;

    // Tells the sender that new rows may be waiting. Safe from any thread; returns at once,
    // and while the server is away the next attempt keeps its time.
    void sveglia();

    // The thread the sender works on: its connections live there.
    const QThread *filo() const { return filo_; }

signals:
    // From the sender's thread: `righe` queued rows reached the server in one transaction.
    void inviate(int righe);
    // From the sender's thread: an attempt failed; the next follows after `attesaMs`.
    void rimandato(const numerillo::ErroreInvio &errore, qint64 attesaMs);
    // From the sender's thread: the queue is empty.
    void tuttoInviato();
    // From the sender's thread: the server refused a row because of what it holds; it is
    // set aside in the store's rifiutate with `motivo`.
    void rifiutata(const QString &tabella, const QString &id, const QString &motivo);

private:
    // On the heap: a thread still in a send when the wait runs out is let go, never
    // destroyed (a QThread destroyed while running aborts the program).
    QThread *filo_ = nullptr;
    FineFilo fine_;
    Postino *postino_ = nullptr; // lives in filo_, deleted there when it finishes
    std::shared_ptr<LegameInvio> legame_;
    const std::chrono::milliseconds attesaUscita_;
};

} // namespace numerillo
