/*
 * Forwards each cue to a service built by a library loaded at run time. Both play and warmUp go
 * through carica, which makes one attempt and keeps its result, so whichever runs first pays for
 * the loading. The function pointers found there serve warmUp and the destructor later.
 */
#include "SuonoDifferito.h"

#include "Diagnostica.h"
#include "LogApp.h"

#include <QDir>

namespace numerillo {

SuonoDifferito::SuonoDifferito(BeepService &beep, QStringList cartelle)
    : beep_(beep), cartelle_(std::move(cartelle)) {}

QStringList SuonoDifferito::cartelleModulo(const QString &cartellaEseguibile) {
    return {cartellaEseguibile, QDir::cleanPath(cartellaEseguibile + QStringLiteral("/") +
                                                QStringLiteral(NUMERILLO_MODULEDIR_FROM_BIN))};
}

SuonoDifferito::~SuonoDifferito() {
    // The module's own function frees what the module created; a service exists only if that
    // function was resolved too.
    if (suono_ && distruggi_)
        distruggi_(suono_);
    // The module stays loaded until the process ends: Qt Multimedia keeps threads of its own.
}

SoundService *SuonoDifferito::carica() {
    // After a failed attempt suono_ stays null, so later cues return here without another search
    // or a second warning.
    if (provato_)
        return suono_;
    provato_ = true;
    QStringList errori;
    for (const QString &cartella : std::as_const(cartelle_)) {
        modulo_.setFileName(cartella + QStringLiteral("/numerillo_sound"));
        if (modulo_.load())
            break;
        errori << modulo_.errorString();
    }
    if (modulo_.isLoaded())
        diagnostica("sound module", modulo_.fileName());
    const auto crea = reinterpret_cast<Crea>(modulo_.resolve("numerillo_crea_suono"));
    prepara_ = reinterpret_cast<Agisci>(modulo_.resolve("numerillo_prepara_suono"));
    distruggi_ = reinterpret_cast<Agisci>(modulo_.resolve("numerillo_distruggi_suono"));
    // All three entry points are required before anything is created, because warmUp calls
    // prepara_ without testing it.
    if (crea && prepara_ && distruggi_)
        suono_ = crea(beep_);
    else if (modulo_.isLoaded())
        errori << modulo_.errorString();
    if (!suono_)
        qCWarning(lcSuono,
                  "non riesco a caricare il modulo dei suoni (%s); il gioco continua senza "
                  "suoni",
                  qPrintable(errori.join(QStringLiteral("; "))));
    return suono_;
}

void SuonoDifferito::play(const QString &path, PlayMode mode) {
    diagnostica("cue", path);
    if (SoundService *suono = carica())
        suono->play(path, mode);
}

void SuonoDifferito::warmUp() {
    if (SoundService *suono = carica())
        prepara_(suono);
}

} // namespace numerillo
