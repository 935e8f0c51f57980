#include "SuonoDifferito.h"

namespace numerillo {

SuonoDifferito::SuonoDifferito(BeepService &beep, QString cartella)
    : beep_(beep), modulo_(cartella + QStringLiteral("/numerillo_sound")) {}

SuonoDifferito::~SuonoDifferito() {
    if (suono_ && distruggi_)
        distruggi_(suono_);
    // The module stays loaded until the process ends: Qt Multimedia keeps threads of its own.
}

SoundService *SuonoDifferito::carica() {
    if (provato_)
        return suono_;
    provato_ = true;
    const auto crea = reinterpret_cast<Crea>(modulo_.resolve("numerillo_crea_suono"));
    prepara_ = reinterpret_cast<Agisci>(modulo_.resolve("numerillo_prepara_suono"));
    distruggi_ = reinterpret_cast<Agisci>(modulo_.resolve("numerillo_distruggi_suono"));
    if (crea && prepara_ && distruggi_)
        suono_ = crea(beep_);
    else
        qWarning("numerillo: the sound module could not be loaded (%s); playing on silently",
                 qPrintable(modulo_.errorString()));
    return suono_;
}

void SuonoDifferito::play(const QString &path, PlayMode mode) {
    if (SoundService *suono = carica())
        suono->play(path, mode);
}

void SuonoDifferito::warmUp() {
    if (SoundService *suono = carica())
        prepara_(suono);
}

} // namespace numerillo
