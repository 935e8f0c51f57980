// Qt implementations of the platform services, and the bundle the program passes around.
#pragma once

#include "BeepService.h"
#include "Casuale.h"
#include "ProspettoServices.h"
#include "Services.h"
#include "SoundService.h"

#include <cstdint>
#include <random>

namespace numerillo {

class QtScreenService final : public ScreenService {
public:
    QSize sizePx() const override;
    double scala() const override;
    QRect disponibilePx() const override;
};

class QtMessageBoxService final : public MessageBoxService {
public:
    bool askYesNoWarning(const QString &title, const QString &text) override;
};

class QtCommandService final : public CommandService {
public:
    void startDetached(const QString &program, const QStringList &arguments) override;
    QString findExecutable(const QString &name) const override;
};

class QtMailService final : public MailService {
public:
    void openMailLink(const QString &link) override;
};

class QtGuideService final : public GuideService {
public:
    bool openGuide(const QString &guide) override;
};

class QtBeepService final : public BeepService {
public:
    void beep() override;
};

// A 64-bit Mersenne Twister. Reseeding mixes the time of day with the generator's own
// state, so two reseeds within one tick of the clock still give different sequences.
class QtCasuale final : public Casuale {
public:
    void semeDaOrologio() override;
    double uniforme() override;

private:
    std::mt19937_64 motore_{0x4e756d6572696c6cULL};
};

// The services one window needs, by reference; their owner outlives the windows.
struct Servizi {
    ScreenService &schermo;
    MessageBoxService &messaggi;
    CommandService &comandi;
    MailService &posta;
    BeepService &beep;
    SoundService &suono;
    Casuale &caso;
    // Saving and printing the report; null for the desktop's own dialogs.
    ServiziProspetto *prospetto = nullptr;
};

} // namespace numerillo
