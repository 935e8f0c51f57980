/*
 * Checks the screen against a minimum given as text and, when it is too small, asks the user
 * whether to open the display settings. Both the check and the warning take their size from
 * pixelReali, so the figures shown are the ones that were compared.
 */
#include "VerificaRisoluzione.h"

#include "ImpostazioniSchermo.h"
#include "Punteggio.h"
#include "ScalaFinestra.h"
#include "Twips.h"

namespace numerillo {

QString messaggioRisoluzione(int larghezza, int altezza, const QString &risoluzione) {
    return QStringLiteral("Attenzione! La risoluzione grafica impostata come ") +
           QString::number(larghezza) + QStringLiteral(" x ") + QString::number(altezza) +
           QStringLiteral(" risulta troppo bassa per il programma!") + FineRiga +
           QStringLiteral("La risoluzione minima consigliata è ") + risoluzione + FineRiga +
           FineRiga + QStringLiteral("Vuoi accedere alla modifica della risoluzione video ?");
}

bool risoluzioneSufficiente(const QString &risoluzione, const ScreenService &schermo) {
    const QSize px = pixelReali(schermo);
    // With "1024x768" a screen of 1014 x 758 passes and one 1013 wide fails. Text without an "x"
    // leaves the second part empty, which reads as 0, so any height passes.
    const int minimaX = arrotonda(risoluzione.section(QLatin1Char('x'), 0, 0).trimmed().toDouble());
    const int minimaY = arrotonda(risoluzione.section(QLatin1Char('x'), 1, 1).trimmed().toDouble());
    return px.width() >= minimaX - 10 && px.height() >= minimaY - 10;
}

bool VerificaRisoluzione(const QString &risoluzione, const ScreenService &schermo,
                         MessageBoxService &messaggi, CommandService &comandi) {
    if (risoluzioneSufficiente(risoluzione, schermo))
        return true;

    const QSize px = pixelReali(schermo);
    const int larghezza = px.width();
    const int altezza = px.height();
    const bool si = messaggi.askYesNoWarning(QStringLiteral("Errore di risoluzione Video-Grafica"),
                                             messaggioRisoluzione(larghezza, altezza, risoluzione));
    if (si) {
        // With no settings command found, a yes starts nothing; the result is false whatever the
        // user answers.
        if (const auto comando = comandoImpostazioniSchermo(comandi))
            comandi.startDetached(comando->programma, comando->argomenti);
    }
    return false;
}

} // namespace numerillo
