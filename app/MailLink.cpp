/*
 * Filters the built-in contact by the shape of a mail address and builds a mailto link around an
 * address.
 */
#include "MailLink.h"

#include <QRegularExpression>

namespace numerillo {

QString indirizzoContatto() {
    return indirizzoMail(QStringLiteral(NUMERILLO_CONTACT));
}

QString indirizzoMail(const QString &contatto) {
    // One @ with text on both sides; the colon and slashes of a web address fail the match.
    static const QRegularExpression mail(QStringLiteral("^[^@\\s/:?&]+@[^@\\s/:?&]+$"));
    return mail.match(contatto).hasMatch() ? contatto : QString();
}

QString linkMail(const QString &indirizzo) {
    return QStringLiteral("mailto:") + indirizzo + QStringLiteral("?cc=") +
           QStringLiteral("&ccn=") + QStringLiteral("&subject=") + QStringLiteral("Informazioni") +
           QStringLiteral("&body=") + QStringLiteral("A proposito del programma 'Numerillo' ");
}

} // namespace numerillo
