// The entry points of the sound module, looked up by name when the game loads it.
#include "QtSoundService.h"

extern "C" {

Q_DECL_EXPORT numerillo::SoundService *numerillo_crea_suono(numerillo::BeepService &beep) {
    return new numerillo::QtSoundService(beep);
}

Q_DECL_EXPORT void numerillo_prepara_suono(numerillo::SoundService *suono) {
    static_cast<numerillo::QtSoundService *>(suono)->warmUp();
}

Q_DECL_EXPORT void numerillo_distruggi_suono(numerillo::SoundService *suono) {
    delete suono;
}
}
