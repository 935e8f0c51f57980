// Recording fakes of the platform services, and a harness that starts the main window
// on a fake screen with them.
#pragma once

#include "FormInfo.h"
#include "QtServices.h"
#include "Tabelle.h"

#include <QFont>
#include <QPair>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace numerillo::test {

struct FakeScreen final : ScreenService {
    QSize px{1024, 768};  // logical pixels
    double fattore = 1.0; // the system's scale
    QRect libero;         // the free area; null: the whole screen
    QSize sizePx() const override { return px; }
    double scala() const override { return fattore; }
    QRect disponibilePx() const override { return libero.isNull() ? QRect({0, 0}, px) : libero; }
};

struct FakeMessageBox final : MessageBoxService {
    bool risposta = false;
    QStringList titoli, testi;
    bool askYesNoWarning(const QString &title, const QString &text) override {
        titoli << title;
        testi << text;
        return risposta;
    }
};

struct FakeCommands final : CommandService {
    QStringList disponibili; // programs findExecutable knows
    QList<QPair<QString, QStringList>> avviati;
    void startDetached(const QString &program, const QStringList &arguments) override {
        avviati.append({program, arguments});
    }
    QString findExecutable(const QString &name) const override {
        return disponibili.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    }
};

struct FakeMail final : MailService {
    QStringList link;
    void openMailLink(const QString &l) override { link << l; }
};

struct FakeBeep final : BeepService {
    int volte = 0;
    void beep() override { ++volte; }
};

struct FakeSound final : SoundService {
    struct Suonato {
        QString file; // the file name without the folder
        QString percorso;
        PlayMode modo;
    };
    std::vector<Suonato> suonati;
    std::function<void(const Suonato &)> mentre; // runs as each cue starts, if set
    void play(const QString &path, PlayMode mode) override {
        suonati.push_back(
            {path.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1), path, mode});
        if (mentre)
            mentre(suonati.back());
    }
    QStringList file() const {
        QStringList f;
        for (const auto &s : suonati)
            f << s.file;
        return f;
    }
    int quante(const QString &nome) const { return static_cast<int>(file().count(nome)); }
    void svuota() { suonati.clear(); }
};

// A seeded generator, or a script of values followed by it.
struct FakeCasuale final : Casuale {
    std::mt19937_64 motore{12345};
    std::vector<double> copione;
    int semi = 0;
    void semeDaOrologio() override { ++semi; }
    double uniforme() override {
        if (!copione.empty()) {
            const double v = copione.front();
            copione.erase(copione.begin());
            return v;
        }
        return static_cast<double>(motore() >> 11) * 0x1.0p-53;
    }
};

inline void sostituisciCaratteri() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
}

// Every service faked, the program-wide state, and the main window started on them.
struct Banco {
    FakeScreen schermo;
    FakeMessageBox messaggi;
    FakeCommands comandi;
    FakeMail posta;
    FakeBeep beep;
    FakeSound suono;
    FakeCasuale caso;
    Servizi servizi{schermo, messaggi, comandi, posta, beep, suono, caso};
    StatoProgramma programma;
    std::unique_ptr<Tabelle> finestra;
    int informazioniAperte = 0;
    // The question before quitting from the keyboard: how often asked, and the answer.
    int usciteChieste = 0;
    bool esceAllaDomanda = true;

    // Builds and loads the main window, and shows it unless told not to; true when
    // start-up went through. The cues of start-up are forgotten.
    bool avvia(bool mostra = true) {
        sostituisciCaratteri();
        finestra = std::make_unique<Tabelle>(servizi, programma);
        finestra->apriInformazioni = [this] {
            ++informazioniAperte;
        };
        finestra->chiediUscita = [this] {
            ++usciteChieste;
            return esceAllaDomanda;
        };
        const bool ok = finestra->carica();
        if (ok && mostra) {
            finestra->show();
            finestra->activateWindow();
            if (!QTest::qWaitForWindowExposed(finestra.get()))
                return false;
        }
        suono.svuota();
        return ok;
    }
    GiocoTabelle &gioco() { return finestra->gioco(); }
};

// The information window on a bench's services, loaded at the main window's size and
// shown, counting the openings of its photo.
struct InformazioniAperte {
    FormInfo info;
    int foto = 0;
    explicit InformazioniAperte(Banco &b) : info(b.servizi, b.programma) {
        info.apriFoto = [this] {
            ++foto;
        };
        info.carica(10500, 10080);
        info.show();
    }
};

} // namespace numerillo::test
