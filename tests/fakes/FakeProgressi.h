// Fakes of the progress window's dialogs: each answers at once with what the test chose and
// records what it was asked; with the report's fake print dialog, clock and notice, and the
// guides.
#pragma once

#include "FakeGuida.h"
#include "FakeProspetto.h"
#include "ServiziProgressi.h"

#include <QStringList>

namespace numerillo::test {

struct FakeDialoghiProgressi final : DialoghiProgressi {
    std::optional<QString> nome; // nothing: cancelled
    bool conferma_ = true;
    QString cartella; // empty: cancelled
    QStringList domande, proposte, conferme, pulsantiSi, informazioni;

    std::optional<QString> chiediNome(QWidget *, const QString &, const QString &domanda,
                                      const QString &proposta) override {
        domande << domanda;
        proposte << proposta;
        return nome;
    }
    bool conferma(QWidget *, const QString &, const QString &testo, const QString &si) override {
        conferme << testo;
        pulsantiSi << si;
        return conferma_;
    }
    void informa(QWidget *, const QString &, const QString &testo) override {
        informazioni << testo;
    }
    QString chiediCartella(QWidget *, const QString &) override { return cartella; }
};

struct FakeProgressi {
    FakeDialoghiProgressi dialoghi;
    FakeDialogoStampa stampa;
    FakeOrologio orologio;
    FakeAvviso avviso;
    FakeGuida guida;
    ServiziProgressi servizi{dialoghi, stampa, orologio, avviso, guida};
};

} // namespace numerillo::test
