/*
 * Holds start-up helpers: finding the sound folder, checking the screen's resolution and centring
 * a window. The sound path and its flag go into the caller's StatoProgramma; the other functions
 * keep their results in what they return. VerificaRisoluzione ties the display part together: it
 * measures, asks the player, then starts the command that comandoImpostazioniSchermo finds.
 */
#include "ModuloComune.h"

#include "Diagnostica.h"
#include "Punteggio.h"
#include "ScalaFinestra.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace numerillo {

QString cartellaSuoniInstallati() {
    return QStringLiteral(NUMERILLO_SOUNDDIR_FROM_BIN);
}

namespace {

bool esisteCartella(const QString &percorso, QChar separatore) {
    QString normale = percorso;
    // Qt's file classes take forward slashes on every platform, while the separator here is
    // whatever the caller passed.
    normale.replace(separatore, QLatin1Char('/'));
    return QFileInfo(normale).isDir();
}

} // namespace

void ImpostaPercorsoSuoni(StatoProgramma &programma, const QString &cartellaEseguibile,
                          QChar separatore, const QString &suoniInstallati) {
    QString percorso = cartellaEseguibile;
    if (percorso.endsWith(separatore))
        percorso.chop(1);
    const QString accanto = percorso + separatore + QStringLiteral("Suoni");
    // Set before any folder is looked for, so the path has a value even when neither folder
    // exists; it then names the one beside the executable.
    programma.PercorsoSuoni = accanto + separatore;
    programma.SuoniAttivi = true;
    if (esisteCartella(accanto, separatore) || suoniInstallati.isEmpty())
        return;

    QString installati = percorso + separatore + suoniInstallati;
    installati.replace(separatore, QLatin1Char('/'));
    // The installed folder climbs out of the executable's with "..", which is folded away here
    // while the path still has forward slashes.
    installati = QDir::cleanPath(installati);
    if (!QFileInfo(installati).isDir())
        return;
    installati.replace(QLatin1Char('/'), separatore);
    programma.PercorsoSuoni = installati + separatore;
}

void ImpostaPercorsoSuoni(StatoProgramma &programma) {
    // The application object must already exist, since Qt takes the executable's folder from it.
    ImpostaPercorsoSuoni(programma,
                         QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                         QDir::separator());
    diagnostica("sound folder", programma.PercorsoSuoni);
}

QString messaggioRisoluzione(int larghezza, int altezza, const QString &risoluzione) {
    return QStringLiteral("Attenzione! La risoluzione grafica impostata come ") +
           QString::number(larghezza) + QStringLiteral(" x ") + QString::number(altezza) +
           QStringLiteral(" risulta troppo bassa per il programma!") + FineRiga +
           QStringLiteral("La risoluzione minima consigliata è ") + risoluzione + FineRiga +
           FineRiga + QStringLiteral("Vuoi accedere alla modifica della risoluzione video ?");
}

bool risoluzioneSufficiente(const QString &risoluzione, const ScreenService &schermo) {
    const QSize px = pixelReali(schermo);
    // "1024x768" gives 1024 and 768, and with the 10 pixels of slack a screen of 1014 by 758 still
    // passes. The split is on a lowercase x; a part that is missing or not a number reads as 0, so
    // that axis sets no minimum.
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
        // With no settings tool found there is nothing to start, and the player gets no further
        // message.
        if (const auto comando = comandoImpostazioniSchermo(comandi))
            comandi.startDetached(comando->programma, comando->argomenti);
    }
    // The answer makes no difference to the result: opening the settings does not make the current
    // resolution pass.
    return false;
}

std::optional<ComandoEsterno> comandoImpostazioniSchermo(const CommandService &comandi) {
#ifdef Q_OS_WIN
    Q_UNUSED(comandi);
    return ComandoEsterno{
        QStringLiteral("rundll32"),
        {QStringLiteral("shell32,Control_RunDLL"), QStringLiteral("desk.cpl,,3")}};
#else
    // The desktops' own display settings, most common first.
    static const ComandoEsterno candidati[] = {
        {QStringLiteral("gnome-control-center"), {QStringLiteral("display")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_kscreen")}},
        {QStringLiteral("kcmshell6"), {QStringLiteral("kcm_kscreen")}},
        {QStringLiteral("kcmshell5"), {QStringLiteral("kcm_kscreen")}},
        {QStringLiteral("xfce4-display-settings"), {}},
        {QStringLiteral("cinnamon-settings"), {QStringLiteral("display")}},
        {QStringLiteral("mate-display-properties"), {}},
        {QStringLiteral("lxqt-config-monitor"), {}},
        {QStringLiteral("arandr"), {}},
    };
    // The array's order is the preference. The choice rests on which tool is found, not on which
    // desktop is running, so with several installed the earliest entry wins. The path found is
    // returned in place of the bare name, with that entry's arguments.
    for (const ComandoEsterno &candidato : candidati) {
        const QString percorso = comandi.findExecutable(candidato.programma);
        if (!percorso.isEmpty())
            return ComandoEsterno{percorso, candidato.argomenti};
    }
    return std::nullopt;
#endif
}

QPointF CentraForm(QSizeF schermoTwips, QSizeF finestraTwips) {
    // Negative when the window is wider than the screen, which puts its left edge outside by half
    // the excess.
    const auto left = static_cast<float>((schermoTwips.width() - finestraTwips.width()) / 2);
    const auto top = static_cast<float>((schermoTwips.height() - finestraTwips.height()) / 2);
    return {left, top};
}

QPoint angoloCentrato(const ScreenService &schermo, QSizeF finestraTwips) {
    const QRect libero = schermo.disponibilePx();
    // Free pixels become twips so that both sizes are in one unit; each axis has its own factor,
    // used again below to go back.
    const QSizeF liberoTwips(libero.width() * schermo.twipsPerPixelX(),
                             libero.height() * schermo.twipsPerPixelY());
    const QPointF angolo = CentraForm(liberoTwips, finestraTwips);
    return libero.topLeft() + QPoint(arrotonda(angolo.x() / schermo.twipsPerPixelX()),
                                     arrotonda(angolo.y() / schermo.twipsPerPixelY()));
}

} // namespace numerillo
