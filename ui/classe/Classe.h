// The teacher's window "Numerillo - Classe", over the school's server: a class chosen among
// those the login teaches, its children by tables, the class's grid of the 110 products,
// the products it misses most, the class exported as CSV and printed; classes made and
// renamed, children named, renamed and taken off the class, Ripasso turned on or off for a
// child; a child's own figures in a window of their own. The server is reached on a thread of its
// own; meanwhile, and when it fails or refuses, a line says so.
#pragma once

#include "LavoroClasse.h"
#include "ServiziProgressi.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace numerillo {

class BambinoClasse;
class Cornice;
class GrigliaClasse;
class GrigliaProdotti;

class Classe final : public QWidget {
public:
    // `conninfo`: the teacher's libpq connection string (or service name). Without
    // services, the Qt dialogs are used.
    explicit Classe(const QString &conninfo, ServiziProgressi *servizi = nullptr,
                    QWidget *genitore = nullptr);

    // The class shown's id; empty when none.
    QString classeScelta() const;
    // The chosen child's id; empty when none.
    QString bambinoScelto() const;
    void esporta();
    void stampa();

    void nuovaClasse();
    void rinominaClasse();
    void aggiungiBambino();
    void rinominaBambino();
    void togliBambino();
    // Turns review boards on or off for the chosen child, as the switch now says.
    void cambiaRipasso();
    // Opens the chosen child's own view (the window is kept and reused).
    void vediBambino();

    // True while a change is on its way to the server.
    bool occupato() const { return occupato_; }

    // False until the server has answered, and after it failed.
    bool pronto() const { return pronto_; }
    // True once the figures of the class chosen are on screen.
    bool letta() const { return letta_; }

    QLabel *stato() const { return stato_; }
    QComboBox *sceltaClasse() const { return sceltaClasse_; }
    GrigliaClasse *bambini() const { return bambini_; }
    GrigliaProdotti *griglia() const { return griglia_; }
    QListWidget *mancati() const { return mancati_; }
    QPushButton *pulsanteEsporta() const { return esporta_; }
    QPushButton *pulsanteStampa() const { return stampa_; }
    QPushButton *pulsanteGuida() const { return guida_; }
    QPushButton *pulsanteAggiorna() const { return aggiorna_; }
    QPushButton *pulsanteNuovaClasse() const { return nuovaClasse_; }
    QPushButton *pulsanteRinominaClasse() const { return rinominaClasse_; }
    QPushButton *pulsanteAggiungi() const { return aggiungi_; }
    QPushButton *pulsanteRinominaBambino() const { return rinominaBambino_; }
    QPushButton *pulsanteTogli() const { return togli_; }
    QPushButton *pulsanteVedi() const { return vedi_; }
    QPushButton *interruttoreRipasso() const { return ripasso_; }
    // The child's view once opened; null before.
    BambinoClasse *vistaBambino() const { return vista_; }

private:
    void barraComandi(Cornice &cornice);
    QVBoxLayout *latoBambini(QVBoxLayout *colonna);
    QVBoxLayout *latoClasse();
    void collega();
    void aperto(bool riuscito, const QList<ClasseServer> &classi, const QString &errore);
    void leggi();
    void mostra(const DatiClasse &dati);
    void diStato(const QString &testo, const QString &dettagli = {});
    void aggiornaPulsanti();
    // The switch shows the chosen child's Ripasso as last read.
    void mostraRipasso();
    // Sends a change; on success `poi` runs, on failure the status line says why.
    void cambia(const std::function<void(LavoroClasse::Esito)> &invia,
                std::function<void(const EsitoClasse &)> poi);
    // Reads the classes again and shows `classe`.
    void rileggiClassi(const QString &classe);
    void apriBambino(int riga);

    ServiziProgressi &servizi_;
    LavoroClasse *lavoro_;
    bool pronto_ = false;
    bool letta_ = false;
    bool occupato_ = false;
    int richiesta_ = 0;        // the latest read asked: older answers are dropped
    int richiestaBambino_ = 0; // the same for the child's view
    QString scegliDopo_;       // the child to choose once the class is read again
    QList<RigaClasse> righe_;
    Griglia grigliaClasse_;
    QList<Mancato> mancatiClasse_;
    QLabel *testata_;
    QLabel *stato_;
    QComboBox *sceltaClasse_;
    QPushButton *esporta_;
    QPushButton *stampa_;
    QPushButton *guida_;
    QPushButton *aggiorna_;
    QPushButton *nuovaClasse_;
    QPushButton *rinominaClasse_;
    QPushButton *aggiungi_;
    QPushButton *rinominaBambino_;
    QPushButton *togli_;
    QPushButton *vedi_;
    QPushButton *ripasso_;
    BambinoClasse *vista_ = nullptr;
    GrigliaClasse *bambini_;
    GrigliaProdotti *griglia_;
    QListWidget *mancati_;
};

// The window, already connecting to `conninfo`; shown by the caller.
std::unique_ptr<Classe> apriClasse(const QString &conninfo, ServiziProgressi *servizi = nullptr);

} // namespace numerillo
