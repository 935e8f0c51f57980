// The teacher's window "Numerillo - Classe", over the school's server: a class chosen among
// those the login teaches, its children by tables, the class's grid of the 110 products,
// the products it misses most, and the class exported as CSV. The server is reached on a
// thread of its own; meanwhile, and when it fails, a line says so.
#pragma once

#include "LavoroClasse.h"
#include "ServiziProgressi.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace numerillo {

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
    void esporta();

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

private:
    void aperto(bool riuscito, const QList<ClasseServer> &classi, const QString &errore);
    void leggi();
    void mostra(const DatiClasse &dati);
    void diStato(const QString &testo, const QString &dettagli = {});

    ServiziProgressi &servizi_;
    LavoroClasse *lavoro_;
    bool pronto_ = false;
    bool letta_ = false;
    int richiesta_ = 0; // the latest read asked: older answers are dropped
    QLabel *stato_;
    QComboBox *sceltaClasse_;
    QPushButton *esporta_;
    GrigliaClasse *bambini_;
    GrigliaProdotti *griglia_;
    QListWidget *mancati_;
};

// The window, already connecting to `conninfo`; shown by the caller.
std::unique_ptr<Classe> apriClasse(const QString &conninfo, ServiziProgressi *servizi = nullptr);

} // namespace numerillo
