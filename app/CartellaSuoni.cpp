/*
 * Picks the folder the sound cues are read from and stores it in the program state. The
 * one-argument overload supplies the running program's folder and separator; the other tests for
 * folders on disk and falls back to the installed tree.
 */
#include "CartellaSuoni.h"

#include "Diagnostica.h"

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
    normale.replace(separatore, QLatin1Char('/'));
    return QFileInfo(normale).isDir();
}

} // namespace

void ImpostaPercorsoSuoni(StatoProgramma &programma, const QString &cartellaEseguibile,
                          QChar separatore, const QString &suoniInstallati) {
    QString percorso = cartellaEseguibile;
    // A root such as "/" becomes empty here, so the path built next is "/Suoni" and not "//Suoni".
    if (percorso.endsWith(separatore))
        percorso.chop(1);
    const QString accanto = percorso + separatore + QStringLiteral("Suoni");
    programma.PercorsoSuoni = accanto + separatore;
    programma.SuoniAttivi = true;
    if (esisteCartella(accanto, separatore) || suoniInstallati.isEmpty())
        return;

    QString installati = percorso + separatore + suoniInstallati;
    installati.replace(separatore, QLatin1Char('/'));
    // Resolves the "..": "/usr/bin/../share/numerillo/Suoni" becomes "/usr/share/numerillo/Suoni".
    // It works on forward slashes, hence the swaps around it.
    installati = QDir::cleanPath(installati);
    if (!QFileInfo(installati).isDir())
        return;
    installati.replace(QLatin1Char('/'), separatore);
    programma.PercorsoSuoni = installati + separatore;
}

void ImpostaPercorsoSuoni(StatoProgramma &programma) {
    ImpostaPercorsoSuoni(programma,
                         QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                         QDir::separator());
    diagnostica("sound folder", programma.PercorsoSuoni);
}

} // namespace numerillo
