#include "MailLink.h"

namespace numerillo {

QString indirizzoContatto() {
    return QStringLiteral(NUMERILLO_CONTACT);
}

QString linkMail(const QString &indirizzo) {
    return QStringLiteral("mailto:") + indirizzo + QStringLiteral("?cc=") +
           QStringLiteral("&ccn=") + QStringLiteral("&subject=") + QStringLiteral("Informazioni") +
           QStringLiteral("&body=") + QStringLiteral("A proposito del programma 'Numerillo' ");
}

} // namespace numerillo
