// The mail link of the information window, built as plain text.
#pragma once

#include <QString>

namespace numerillo {

// The contact address fixed when the program was built.
QString indirizzoContatto();

QString linkMail(const QString &indirizzo);

} // namespace numerillo
