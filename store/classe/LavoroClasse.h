// The teacher's connection to the school's server, on a thread of its own: Qt's driver
// blocks while it connects and while a query runs, and a connection belongs to the
// thread that opened it. Each request runs there in turn; its answer comes back, queued,
// on the thread that made this object.
#pragma once

#include "EsportaClasse.h"
#include "FineFilo.h"
#include "GestioneClasse.h"
#include "LetturaClasse.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace numerillo {

// Everything the class window shows of one class.
struct DatiClasse {
    QList<RigaClasse> righe;
    Griglia griglia;
    QList<Mancato> mancati;
    QStringList pcSilenziosi; // the class's PCs silent for a day (pcSilenziosi)
    QString errore;           // empty when every query went well
    bool nascosta = false; // the server does not show the class to this login (any longer)
};

class LavoroClasse final : public QObject {
public:
    // `conninfo`: a whole libpq connection string.
    explicit LavoroClasse(QString conninfo, QObject *genitore = nullptr);
    // Never waits for the server: requests not begun are dropped, a request in flight is
    // waited for a moment, and a thread still held by a server that does not answer is
    // let go to end with the process. No answer comes after this.
    ~LavoroClasse() override;

    // Connects and reads the classes the login may see; `errore` is the driver's text
    // when the connection failed.
    void
    apri(std::function<void(bool aperto, const QList<ClasseServer> &classi, const QString &errore)>
             fatto);
    void leggi(const QString &classe, int quantiMancati,
               std::function<void(const DatiClasse &)> fatto);
    void esporta(const QString &classe, const QString &cartella, const OpzioniEsporta &opzioni,
                 std::function<void(const EsitoEsporta &)> fatto);
    // One child's figures, as the PC's own view shows them; `visibile` false when the
    // server does not show the child to this login.
    void leggiBambino(const QString &bambino, int quantiMancati,
                      std::function<void(const DatiProgressi &, bool visibile)> fatto);

    // The teacher's changes (see GestioneClasse).
    using Esito = std::function<void(const EsitoClasse &)>;
    void nuovaClasse(const QString &nome, Esito fatto);
    void nuovoBambino(const QString &classe, const QString &nome, Esito fatto);
    void rinominaClasse(const QString &classe, const QString &nome, Esito fatto);
    void rinominaBambino(const QString &classe, const QString &bambino, const QString &nome,
                         Esito fatto);
    void togli(const QString &classe, const QString &bambino, Esito fatto);
    void ripasso(const QString &bambino, bool attivo, Esito fatto);

private:
    struct Condiviso;
    // Runs `lavoro` on the thread with what it shares with this object; never `this`,
    // which may be gone by the time a request ends.
    void inFilo(std::function<void(Condiviso &)> lavoro);
    void cambia(std::function<EsitoClasse(const GestioneClasse &)> cosa, Esito fatto);

    const std::shared_ptr<Condiviso> condiviso_;
    // Both on the heap: let go, never destroyed, when the thread outlasts the closing
    // wait (a QThread destroyed while running aborts the program).
    QThread *filo_;
    FineFilo fine_;
    QObject *ospite_; // lives on filo_: requests are queued to it
};

} // namespace numerillo
