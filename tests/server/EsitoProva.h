// What the server's tests read of a result: whether it worked, and the driver's words
// when it did not, in the variable a test prints.
#pragma once

#include "ErroreServer.h"

#include <QString>
#include <optional>

namespace numerillo::prova {

inline bool riuscito(const EsitoServer<void> &esito, QString &perche) {
    if (!esito)
        perche = esito.errore().testo;
    return esito.riuscito();
}

template <typename T> std::optional<T> valore(const EsitoServer<T> &esito, QString &perche) {
    if (!esito) {
        perche = esito.errore().testo;
        return std::nullopt;
    }
    return esito.valore();
}

} // namespace numerillo::prova
