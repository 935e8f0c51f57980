// The system's reason for a failed file operation in Italian words of our own: the C
// library and Qt give English ones ("No such file or directory"), whatever the language.
#pragma once

#include <QString>

namespace numerillo {

// The reason for an errno value ("la cartella non esiste o non accetta file").
QString motivoSistema(int errore);

} // namespace numerillo
