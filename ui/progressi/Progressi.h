// The grown-up's window "Numerillo - Progressi": a child (or every child) chosen, the grid of
// products right at the first try, the finished tables' scores over time, the products
// missed most, the time played per day; the children added, renamed and removed; the
// figures exported as CSV and printed. When the store is not ready, a line says why.
#pragma once

#include "Archivio.h"
#include "FigureProgressi.h"
#include "LetturaProgressi.h"
#include "ServiziProgressi.h"
#include "SistemaFile.h"

#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTemporaryDir;
class QVBoxLayout;

namespace numerillo {

class Cornice;
class GrigliaProdotti;
class GraficoPunteggi;

// How the window holds its store.
struct ModoProgressi {
    bool solaLettura = false;  // figures, export and print; no changes
    QString perche;            // one line: why it is read-only
    bool propria = false;      // the window closes the connection when it goes
    bool messoDaParte = false; // a store set aside: its copy is what the connection reads
    std::shared_ptr<QTemporaryDir> copia;
    std::shared_ptr<BloccoFile> inUso; // the copy held in use, for as long as the window
};

class Progressi final : public QWidget {
public:
    // `connessione`: the store's connection, open when `stato` is ready. `elenco`: the
    // start-up list of names to keep up to date. Without services, the Qt dialogs are used.
    Progressi(const StatoArchivio &stato, QString connessione, QString elenco,
              ServiziProgressi *servizi = nullptr, QWidget *genitore = nullptr,
              ModoProgressi modo = {});
    ~Progressi() override;

    // The child shown; nothing for every child.
    std::optional<QString> bambinoScelto() const;
    void scegliBambino(const std::optional<QString> &id);

    void aggiungiBambino();
    void rinominaBambino();
    void rimuoviBambino();
    // Turns review boards on or off for the child chosen, as the switch now says.
    void cambiaRipasso();
    void esporta();
    void stampa();

    QLabel *testata() const { return testata_; }
    QComboBox *sceltaBambino() const { return sceltaBambino_; }
    QComboBox *sceltaTabella() const { return figure_->sceltaTabella(); }
    GrigliaProdotti *griglia() const { return figure_->griglia(); }
    QLabel *notaGriglia() const { return figure_->notaGriglia(); }
    GraficoPunteggi *grafico() const { return figure_->grafico(); }
    QLabel *problema() const { return problema_; }
    QListWidget *mancati() const { return figure_->mancati(); }
    QListWidget *giorni() const { return figure_->giorni(); }
    QPushButton *pulsanteAggiungi() const { return aggiungi_; }
    QPushButton *pulsanteRinomina() const { return rinomina_; }
    QPushButton *pulsanteRimuovi() const { return rimuovi_; }
    QPushButton *interruttoreRipasso() const { return ripasso_; }
    QPushButton *pulsanteEsporta() const { return esporta_; }
    QPushButton *pulsanteStampa() const { return stampa_; }
    QPushButton *pulsanteGuida() const { return guida_; }
    QWidget *figure() const { return figure_; }

    // The stores set aside beside this one, as listed: a line each and its "Apri…".
    QList<QLabel *> righeMessiDaParte() const { return righeMessi_; }
    QList<QPushButton *> pulsantiMessiDaParte() const { return apriMessi_; }
    // Opens the `indice`th store set aside in a window of its own, read-only; that
    // window, which closes itself, or null.
    Progressi *apriMessoDaParte(int indice);

private:
    void barraComandi(Cornice &cornice);
    QString messaggioIniziale(const StatoArchivio &stato) const;
    void collega();
    void scegliPrimoBambino();
    void riempiBambini(const std::optional<QString> &scegli);
    // The line under the chooser: a read's error while there is one (the children's or the
    // figures'), else what the opening said.
    void mostraProblema();
    // Whether the connection's file may be read now: not when a game set it aside under
    // the window (with a rollback journal, reading it would take the live store's journal
    // for its own).
    bool leggibile(QString &errore) const;
    void elencaMessiDaParte(const QString &percorso, QVBoxLayout *colonna);
    void aggiorna();
    void aggiornaPulsanti();
    // For a child with Ripasso on: the products due today, marked and counted.
    void mostraRipasso();
    QString nomeScelto() const;

    QString connessione_;
    QString elenco_;
    ServiziProgressi &servizi_;
    bool pronto_;
    ModoProgressi modo_;
    QString messaggio_;     // what the opening said, or the rows the school's server refused
    QString erroreBambini_; // the last read of the children, while it fails
    QString erroreFigure_;  // the last read of the figures, while it fails
    QList<QString> messi_;  // the stores set aside, as listed
    QList<QLabel *> righeMessi_;
    QList<QPushButton *> apriMessi_;
    QLabel *testata_;
    QComboBox *sceltaBambino_;
    QLabel *problema_;
    FigureProgressi *figure_;
    QPushButton *aggiungi_;
    QPushButton *rinomina_;
    QPushButton *rimuovi_;
    QPushButton *ripasso_;
    QPushButton *esporta_;
    QPushButton *stampa_;
    QPushButton *guida_;
};

// Opens the user's store and makes the window on it (the lead's `--progressi`): for
// changes when it may be written, read-only otherwise.
std::unique_ptr<Progressi> apriProgressi(ServiziProgressi *servizi = nullptr);

} // namespace numerillo
