// Keeps the play as it happens: each judged drop and each finished table becomes a row of
// the local store. On the GUI thread it only builds the row and queues it; a writer thread
// with its own connection opens the store and writes each row in one short durable
// transaction. Rows wait in memory while the store is not open or cannot be written (full
// disk, read-only, locked) and land, in order, once it can: the game never waits for the
// disk and the child is never shown anything.
#pragma once

#include "Archivio.h"
#include "Registro.h"
#include "Righe.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace numerillo {

class Scrivano;

class Registratore final : public QObject, public Registro {
    Q_OBJECT

public:
    explicit Registratore(QString percorso = percorsoArchivio(), OpzioniArchivio opzioni = {},
                          QObject *parent = nullptr);
    ~Registratore() override;

    // Starts the writer, which opens the store: called once the first frame is on screen.
    void avvia();
    // The child who plays from now on; until one is chosen, the default child. Ends the
    // session under way, if another child's, and begins the chosen child's. A child of
    // the school's class lists comes with its name (`nomeDaClasse`), and is kept in this
    // store under the server's id.
    void setBambino(const QString &id, const QString &nomeDaClasse = {});

    void goccia(const Goccia &g) override;
    void tabellaFinita(const TabellaFinita &t) override;

    // Ends the session, waits at most `attesaMs` for the queued rows to land and stops the
    // writer. True when every row landed. The destructor does it when not done before.
    bool chiudi(int attesaMs = 2000);

    // Safe from any thread.
    StatoArchivio stato() const;
    int inCoda() const;
    qint64 scritte() const; // rows committed since the start

    // The id of the last drop handed over (GUI thread).
    QString ultimaGoccia() const { return ultimaGoccia_; }

signals:
    // From the writer thread: a row was committed; the store's state changed.
    void scritta();
    void statoCambiato();
    // From the writer thread: the child chosen is no longer kept (removed by a grown-up
    // while playing, or the store begun anew); the game goes on as the default child.
    void bambinoTolto();

private:
    const InizioSessione &sessione();
    void accoda(Riga riga);

    std::unique_ptr<Scrivano> scrivano_;
    std::optional<InizioSessione> sessione_;
    QString bambino_;
    QString nomeDaClasse_;
    QString ultimaGoccia_;
    bool chiuso_ = false;
};

} // namespace numerillo
