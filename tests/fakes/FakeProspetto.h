// Fakes of the services that keep a report: a stopped clock, save and print dialogs that
// answer at once with what the test chose, and a notice that records what it was told.
#pragma once

#include "ProspettoServices.h"

#include <QPrinter>
#include <QStringList>

namespace numerillo::test {

struct FakeOrologio final : OrologioService {
    QDateTime ora{QDate(2026, 12, 17), QTime(10, 30, 45)};
    QDateTime adesso() const override { return ora; }
};

struct FakeDialogoSalva final : DialogoSalvaService {
    QString risposta; // the path the user picks; empty: cancelled
    QStringList titoli, proposte;
    QString chiediPercorso(QWidget *, const QString &titolo, const QString &proposta) override {
        titoli << titolo;
        proposte << proposta;
        return risposta;
    }
};

// "Print to file (PDF)" chosen in the dialog, to the file the test names.
struct FakeDialogoStampa final : DialogoStampaService {
    QString pdf; // empty: cancelled
    int volte = 0;
    bool preparaStampante(QWidget *, QPrinter &stampante) override {
        ++volte;
        if (pdf.isEmpty())
            return false;
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(pdf);
        return true;
    }
};

struct FakeAvviso final : AvvisoService {
    QStringList titoli, testi;
    void errore(QWidget *, const QString &titolo, const QString &testo) override {
        titoli << titolo;
        testi << testo;
    }
};

struct FakeProspetto {
    FakeOrologio orologio;
    FakeDialogoSalva salva;
    FakeDialogoStampa stampa;
    FakeAvviso avviso;
    ServiziProspetto servizi{orologio, salva, stampa, avviso};
};

} // namespace numerillo::test
