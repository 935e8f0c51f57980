// The mail link of the information window, built as plain text.
#pragma once

#include <QString>

namespace numerillo {

// The contact address fixed when the program was built, when it is a mail address; empty
// otherwise (no contact, or a web address): the mail program then opens a message with the
// subject and text filled in and the recipient left to the writer.
QString indirizzoContatto();

// `contatto` when it is a mail address, else empty.
QString indirizzoMail(const QString &contatto);

QString linkMail(const QString &indirizzo);

} // namespace numerillo
