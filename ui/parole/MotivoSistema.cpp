/*
 * Maps an errno value to a short Italian phrase, without capital or full stop, that a caller sets
 * into its own sentence, as after the colon in "Non riesco a creare la cartella %1: %2."
 */
#include "MotivoSistema.h"

#include <cerrno>

namespace numerillo {

QString motivoSistema(int errore) {
    switch (errore) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permesso negato");
    case ENOENT:
        return QStringLiteral("il percorso non esiste o non accetta file");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non è una cartella");
    case EEXIST:
        return QStringLiteral("c'è già un file con quel nome");
    case EISDIR:
        return QStringLiteral("è una cartella");
    case EROFS:
        return QStringLiteral("il disco è di sola lettura");
    // A used-up quota is told as a full disk; the guard is needed because some platforms lack
    // EDQUOT.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("il disco è pieno");
    case ENAMETOOLONG:
        return QStringLiteral("il nome è troppo lungo");
    case EIO:
        return QStringLiteral("errore del disco");
    case EBUSY:
        return QStringLiteral("il file è in uso");
    default:
        // Zero lands here too, so a caller with no errno must check first.
        return QStringLiteral("errore di sistema numero %1").arg(errore);
    }
}

} // namespace numerillo
