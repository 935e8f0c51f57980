/*
 * Words the result of a CSV export: why it failed, what was written, and the question asked before
 * earlier files are replaced. System error numbers pass through motivo or motivoSistema, and
 * SQLite codes are handed on to the testoPer of the archive's read errors.
 */
#include "ParoleEsporta.h"

#include "MotivoSistema.h"
#include "ParoleArchivio.h"

#include <QDir>
#include <QFileInfo>

namespace numerillo {

namespace {

// Zero means that no system error was recorded; the fallback keeps the sentence whole after its
// colon.
QString motivo(int erroreSistema) {
    return erroreSistema != 0 ? motivoSistema(erroreSistema) : QStringLiteral("non so perché");
}

} // namespace

QString testoPer(const ErroreEsporta &e) {
    using Tipo = ErroreEsporta::Tipo;
    switch (e.tipo) {
    case Tipo::Nessuno:
        return {};
    case Tipo::CartellaNonCreata:
        return QStringLiteral("Non riesco a creare la cartella %1.").arg(e.percorso);
    case Tipo::CartellaNonScrivibile:
        return QStringLiteral("Non riesco a scrivere in %1: %2")
            .arg(e.percorso, motivo(e.erroreSistema));
    case Tipo::FileNonSpostato:
        // Here a missing system error drops the colon and the reason altogether, where
        // CartellaNonScrivibile says "non so perché".
        if (e.erroreSistema == 0)
            return QStringLiteral("Non riesco a scrivere %1.").arg(e.percorso);
        return QStringLiteral("Non riesco a scrivere %1: %2")
            .arg(e.percorso, motivoSistema(e.erroreSistema));
    case Tipo::FileNonScritto:
        return QStringLiteral("Non riesco a scrivere %1: %2")
            .arg(QDir::toNativeSeparators(e.percorso), e.testo);
    case Tipo::Lettura:
        return QStringLiteral("Non riesco a leggere %1: %2")
            .arg(e.fonte == ErroreEsporta::Fonte::Server ? QStringLiteral("il server")
                                                         : QStringLiteral("l'archivio"),
                 e.testo);
    case Tipo::LetturaArchivio:
        return testoPer(
            ErroreLettura{ErroreLettura::Fonte::Archivio, e.percorso, e.codiceSqlite, {}});
    case Tipo::Collegamento:
        return QStringLiteral("Non riesco a collegarmi al server della scuola.");
    }
    return {};
}

QString riassuntoEsporta(const QString &cartella, const EsitoEsporta &esito) {
    // Names the file really written at position i, without its folder; with fewer paths than
    // expected, say one, nome(1) falls back to the usual name of the tables' file.
    const auto nome = [&esito](int i, const FileCsv &f) {
        return i < esito.file.size() ? QFileInfo(esito.file[i]).fileName() : f.nome;
    };
    // Each arg() fills the lowest markers left, so the order of the chain is the order of the
    // sentence: folder and first name take %1 and %2, then gocce %3, the second name %4 and
    // tabelle %5.
    return QStringLiteral("Scritti in %1:\n%2 (%3 righe) e %4 (%5 righe).")
        .arg(QDir::toNativeSeparators(cartella), nome(0, fileGocce()))
        .arg(esito.gocce)
        .arg(nome(1, fileTabelle()))
        .arg(esito.tabelle);
}

QString domandaSostituisci(const QString &cartella) {
    return QStringLiteral("In %1 ci sono già i file di un'esportazione precedente (%2 e %3).\n\n"
                          "Sostituirli con quelli nuovi?")
        .arg(QDir::toNativeSeparators(cartella), fileGocce().nome, fileTabelle().nome);
}

} // namespace numerillo
