/*
 * Turns the store's states and failed reads into finished Italian sentences; it opens and reads
 * nothing, and picks the words from the fields it is given. For a StatoArchivio the ready and
 * opening kinds are settled first, then the narrower caso through perCaso, and the broader tipo
 * speaks when that comes back empty. A failed read of the local store goes through one helper,
 * whether it arrives as a state or as an ErroreLettura, so the same SQLite code gets the same
 * words. An empty result from testoPer means there is nothing to tell.
 */
#include "ParoleArchivio.h"

#include <QDir>
#include <QLocale>

#include <algorithm>

#include <sqlite3.h>

namespace numerillo {

namespace {

using Tipo = StatoArchivio::Tipo;
using Caso = StatoArchivio::Caso;

// On Windows the slashes become backslashes; elsewhere the path comes back unchanged.
QString nativo(const QString &percorso) {
    return QDir::toNativeSeparators(percorso);
}

// Shared by the Illeggibile case and by SQLite's corruption codes. It speaks of reading alone,
// while the Danneggiato kind in testoPer also says that progress is not being recorded.
QString danno(const QString &percorso) {
    return QStringLiteral("L'archivio dei progressi %1 è danneggiato: i progressi che contiene "
                          "non si possono leggere.")
        .arg(nativo(percorso));
}

// A read of a store already open: SQLite's code says what to tell.
QString lettura(const QString &percorso, int codiceSqlite) {
    // Extended SQLite codes keep the primary code in the low byte, so the mask lets one label
    // cover a whole family: SQLITE_BUSY_RECOVERY is 261, and 261 & 0xff is 5, SQLITE_BUSY. Without
    // it the extended codes would fall to the default.
    switch (codiceSqlite & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return danno(percorso);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: "
                              "riprova più tardi.")
            .arg(QDir::toNativeSeparators(percorso));
    default:
        // The number shown is the unmasked code, which keeps the detail: a failed read prints 266
        // (SQLITE_IOERR_READ), not just 10.
        return QStringLiteral(
                   "Non riesco a leggere l'archivio dei progressi %1 (errore SQLite %2).")
            .arg(nativo(percorso))
            .arg(codiceSqlite);
    }
}

// The words of a case that says more than its kind; empty when the kind's words hold.
QString perCaso(const StatoArchivio &s) {
    const QString p = nativo(s.percorso);
    // Each case either returns its own sentence or an empty string that hands the choice back to
    // tipo. A sentence here hides the kind's: a full disk reported with caso Scrittura gets the
    // general writing message, not the one about freeing space.
    switch (s.caso) {
    case Caso::Apertura:
        return {};
    case Caso::Cartella:
        // A reader such as the command-line export records nothing, so the remark about progress
        // not being recorded is left out for it.
        if (s.accesso == AccessoArchivio::Lettura)
            return QStringLiteral("Al posto dell'archivio dei progressi %1 c'è una cartella.")
                .arg(p);
        return QStringLiteral("Al posto dell'archivio dei progressi %1 c'è una cartella: "
                              "i progressi non vengono registrati.")
            .arg(p);
    case Caso::Mancante:
        return QStringLiteral("Non c'è ancora nessun archivio dei progressi in %1.").arg(p);
    case Caso::Aggiornamento:
        return QStringLiteral("Non riesco ad aggiornare l'archivio dei progressi %1 "
                              "alla versione %2: resta com'è e i progressi non "
                              "vengono registrati.")
            .arg(p)
            .arg(s.versione);
    case Caso::Scrittura:
        return QStringLiteral("Non riesco a scrivere nell'archivio dei progressi %1: "
                              "i progressi restano in memoria finché non si potrà.")
            .arg(p);
    case Caso::Lettura:
        // The path goes in as it was stored, because lettura and danno convert it themselves.
        return lettura(s.percorso, s.codiceSqlite);
    case Caso::Illeggibile:
        return danno(s.percorso);
    case Caso::ScritturaInterrotta:
        return QStringLiteral("L'archivio dei progressi %1 ha una scrittura interrotta, che "
                              "Numerillo rimette a posto alla prossima partita: ora non si può "
                              "leggere.")
            .arg(p);
    case Caso::DanneggiatoInUso:
        return QStringLiteral("L'archivio dei progressi %1 è danneggiato ed è aperto in "
                              "un'altra finestra di Numerillo: sarà messo da parte quando "
                              "quella si chiude, e intanto i progressi restano in "
                              "memoria.")
            .arg(p);
    case Caso::Copia:
        return QStringLiteral("Non riesco a copiare %1 per leggerlo (il disco è pieno?).").arg(p);
    case Caso::CartellaCopia:
        return QStringLiteral("Non riesco a leggere %1: %2").arg(p, s.motivo);
    case Caso::MessoDaParte:
        // No words here, so testoPer falls back on the kind; testoSolaLettura tests for this case
        // itself.
        return {};
    }
    return {};
}

} // namespace

QString testoPer(const StatoArchivio &s) {
    const QString p = nativo(s.percorso);
    // Ready is normally silent. The exception comes before perCaso, so a ready store with
    // messoDaParte filled in tells of the replacement whatever its caso is.
    if (s.tipo == Tipo::Pronto) {
        if (s.messoDaParte.isEmpty())
            return {};
        return QStringLiteral("L'archivio dei progressi %1 era danneggiato: è stato messo "
                              "da parte come %2 e ne è stato iniziato uno nuovo.")
            .arg(p, nativo(s.messoDaParte));
    }
    if (s.tipo == Tipo::InApertura)
        return {};
    // The specific case must be asked before the kind, since the sentences below are the general
    // ones and would hide its detail.
    if (const QString detto = perCaso(s); !detto.isEmpty())
        return detto;
    switch (s.tipo) {
    // Both kinds have already returned above; they are listed so that the switch, which has no
    // default, names them and a compiler can warn when a new kind is left out.
    case Tipo::Pronto:
    case Tipo::InApertura:
        return {};
    case Tipo::NonApribile:
        return QStringLiteral("Non riesco ad aprire l'archivio dei progressi %1: i progressi non "
                              "vengono registrati.")
            .arg(p);
    case Tipo::Danneggiato:
        return QStringLiteral("L'archivio dei progressi %1 è danneggiato e non si è potuto "
                              "mettere da parte: i progressi non vengono registrati.")
            .arg(p);
    case Tipo::VersioneNuova:
        return QStringLiteral("L'archivio dei progressi %1 è di una versione più recente di "
                              "Numerillo: resta com'è e i progressi non vengono registrati.")
            .arg(p);
    case Tipo::SolaLettura:
        return QStringLiteral("L'archivio dei progressi %1 è in sola lettura: i progressi restano "
                              "in memoria finché non si potrà scrivere.")
            .arg(p);
    case Tipo::DiscoPieno:
        return QStringLiteral("Il disco dell'archivio dei progressi %1 è pieno: i progressi "
                              "restano in memoria finché non si libera spazio.")
            .arg(p);
    case Tipo::Estraneo:
        return QStringLiteral("Il file %1 non è un archivio di Numerillo: resta com'è e i "
                              "progressi non vengono registrati.")
            .arg(p);
    case Tipo::Occupato:
        return QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: i "
                              "progressi restano in memoria finché non si libera.")
            .arg(p);
    }
    return {};
}

QString testoPer(const ErroreLettura &e) {
    // The SQLite code and the path count for Archivio alone; a server's text passes through
    // untouched.
    switch (e.fonte) {
    case ErroreLettura::Fonte::Nessuna:
        return {};
    case ErroreLettura::Fonte::Archivio:
        return lettura(e.percorso, e.codiceSqlite);
    case ErroreLettura::Fonte::Server:
        return e.testo;
    }
    return {};
}

QString testoSolaLettura(const StatoArchivio &s) {
    const QString p = nativo(s.percorso);
    // Tested before the kind, because a set-aside file is shown as an old copy and the reasons
    // below speak of the store in use.
    if (s.caso == Caso::MessoDaParte)
        return QStringLiteral("Archivio messo da parte perché danneggiato (%1): si può guardare, "
                              "esportare e stampare, non cambiare.")
            .arg(p);
    // The common ending of the four sentences below, so what can still be done reads the same
    // whatever the reason.
    const QString poi = QStringLiteral("i progressi si possono guardare, esportare e stampare, "
                                       "ma i bambini e il ripasso non si possono cambiare.");
    switch (s.tipo) {
    case Tipo::SolaLettura:
        return QStringLiteral("L'archivio dei progressi %1 è in sola lettura: %2").arg(p, poi);
    case Tipo::DiscoPieno:
        return QStringLiteral("Il disco dell'archivio dei progressi %1 è pieno: %2").arg(p, poi);
    case Tipo::Occupato:
        return QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: %2")
            .arg(p, poi);
    default:
        return QStringLiteral("Non riesco a modificare l'archivio dei progressi %1: %2")
            .arg(p, poi);
    }
}

QString testoMessoDaParte(const ArchivioMessoDaParte &m) {
    // The locale is fixed, so the month's name stays Italian on a system set to another language.
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QString quando =
        QStringLiteral("Il %1 alle %2")
            .arg(italiano.toString(m.quando.date(), QStringLiteral("d MMMM yyyy")),
                 italiano.toString(m.quando.time(), QStringLiteral("H:mm")));
    QString contiene;
    // An absent count and a count of zero differ: without a value nothing could be read, while 0
    // goes to the plural branch and is printed as a number. With tutte false the count is only
    // what is still legible, and the sentence says the rest is ruined.
    if (!m.gocce)
        contiene = QStringLiteral("non si riesce a leggerne nessuna risposta.");
    else if (*m.gocce == 1)
        contiene = m.tutte ? QStringLiteral("contiene ancora 1 risposta leggibile.")
                           : QStringLiteral("se ne legge ancora 1 risposta, il resto è rovinato.");
    else
        contiene = m.tutte
                       ? QStringLiteral("contiene ancora %1 risposte leggibili.").arg(*m.gocce)
                       : QStringLiteral("se ne leggono ancora %1 risposte, il resto è rovinato.")
                             .arg(*m.gocce);
    QString riportate;
    if (m.riportato) {
        // The larger of two figures is told. With 10 answers counted, 7 carried over and perse at
        // 1, the difference is 3, so 3 are reported lost. Without a count the difference is 0 and
        // perse stands alone; a negative difference loses to any perse of zero or more.
        const qint64 n = m.riportato->gocce;
        // Drops counted here and not carried (a table's pages damaged behind a sound
        // index) are unreadable too.
        const qint64 perse = std::max(m.riportato->perse, m.gocce ? *m.gocce - n : 0);
        // Only with nothing carried and no count is the short sentence used. Had 5 been counted
        // and none carried, the other branch would say 0 carried and at least 5 unreadable.
        if (n == 0 && !m.gocce)
            riportate = QStringLiteral(" Nessuna risposta si è potuta riportare nell'archivio in "
                                       "uso.");
        else
            riportate =
                (n == 1 ? QStringLiteral(" 1 risposta è stata riportata nell'archivio in uso; ")
                        : QStringLiteral(" %1 risposte sono state riportate nell'archivio in "
                                         "uso; ")
                              .arg(n)) +
                (perse == 0   ? QStringLiteral("nessuna era illeggibile.")
                 : perse == 1 ? QStringLiteral("1 non si è potuta leggere.")
                              : QStringLiteral("%1 non si sono potute leggere.").arg(perse));
    }
    // There is no space between %3 and %4 because riportate starts with its own, and stays empty
    // when no carrying over was recorded. One arg call fills all four places at once, so a percent
    // sign and digit inside the path are not taken for a placeholder.
    return QStringLiteral("%1 l'archivio dei progressi era danneggiato ed è stato messo da parte "
                          "come %2: %3%4")
        .arg(quando, QDir::toNativeSeparators(m.percorso), contiene, riportate);
}

} // namespace numerillo
