// What the systems' locks share: waiting for one, a few milliseconds at a time.
#include "SistemaFile.h"

#include <QDeadlineTimer>
#include <QThread>

namespace numerillo {

bool BloccoFile::prendi(bool esclusivo, int attesaMs) {
    if (!aperto())
        return false;
    const QDeadlineTimer fine(attesaMs);
    for (;;) {
        const Tentativo t = prova(esclusivo);
        if (t != Tentativo::Occupato)
            return t == Tentativo::Preso;
        if (fine.hasExpired())
            return false;
        QThread::msleep(2);
    }
}

bool BloccoFile::condiviso(int attesaMs) {
    return prendi(false, attesaMs);
}

bool BloccoFile::esclusivo(int attesaMs) {
    return prendi(true, attesaMs);
}

} // namespace numerillo
