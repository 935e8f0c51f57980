#include "EsportaDaRiga.h"

#include "Archivio.h"
#include "MotivoSistema.h"
#include "ParoleArchivio.h"
#include "ParoleEsporta.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTextStream>
#include <cerrno>

namespace numerillo {

int esportaDaRigaDiComando(const QString &cartella, QTextStream &out, QTextStream &err,
                           const OpzioniEsporta &opzioni) {
    const QString percorso = percorsoArchivio();
    if (!QFileInfo::exists(percorso)) {
        err << QStringLiteral("Non c'è ancora nessun archivio dei progressi in %1.")
                   .arg(QDir::toNativeSeparators(percorso))
            << Qt::endl;
        return 1;
    }
    // A folder that is not there is made, but only one level: a mistyped path should not
    // turn into a tree of folders.
    const QFileInfo dove(cartella);
    bool creata = false;
    if (!dove.exists()) {
        const QString madre = dove.absolutePath();
        if (!QFileInfo(madre).isDir()) {
            err << QStringLiteral("La cartella %1 non c'è, e nemmeno %2 dove crearla.")
                       .arg(QDir::toNativeSeparators(cartella), QDir::toNativeSeparators(madre))
                << Qt::endl;
            return 1;
        }
        errno = 0;
        // Another export made it at the same moment: then it is there, and not ours.
        creata = QDir().mkdir(cartella);
        if (!creata && !QFileInfo(cartella).isDir()) {
            const int e = errno;
            err << QStringLiteral("Non riesco a creare la cartella %1: %2.")
                       .arg(QDir::toNativeSeparators(cartella),
                            e != 0 ? motivoSistema(e) : QStringLiteral("non so perché"))
                << Qt::endl;
            return 1;
        }
    } else if (!dove.isDir()) {
        err << QStringLiteral("%1 non è una cartella.").arg(QDir::toNativeSeparators(cartella))
            << Qt::endl;
        return 1;
    }
    const QString connessione = QStringLiteral("numerillo-esporta");
    EsitoEsporta esito;
    {
        // Read only: the export never migrates, recovers, sets aside or creates the store,
        // and so works on a read-only copy too.
        OpzioniArchivio lettura;
        lettura.accesso = AccessoArchivio::Lettura;
        const StatoArchivio stato = apriArchivio(percorso, connessione, lettura);
        if (!stato.pronto()) {
            err << testoPer(stato) << Qt::endl;
            return 1;
        }
        OpzioniEsporta nuovi = opzioni;
        nuovi.sostituisci = false; // a script run twice keeps both exports
        esito = esportaCsv(connessione, cartella, std::nullopt, nuovi);
        QSqlDatabase::database(connessione, false).close();
    }
    QSqlDatabase::removeDatabase(connessione);
    if (!esito.riuscito) {
        err << testoPer(esito.errore) << Qt::endl;
        return 1;
    }
    if (creata)
        err << QStringLiteral("Creata la cartella %1.").arg(QDir::toNativeSeparators(cartella))
            << Qt::endl;
    for (const QString &f : esito.file)
        out << QDir::toNativeSeparators(f) << Qt::endl;
    return 0;
}

} // namespace numerillo
