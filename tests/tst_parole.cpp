// The words a person is told of what went wrong below: each kind and case the store, the
// children's changes, the exports and the outbox report, with its facts, becomes the one
// line the windows, the command line and a technician's terminal have always shown, word
// for word, with the path in the system's own form where it was.
#include "Archivio.h"
#include "ParoleArchivio.h"
#include "ParoleBambini.h"
#include "ParoleClasse.h"
#include "ParoleEsporta.h"
#include "ParoleInvio.h"
#include "Risultato.h"

#include <QDir>
#include <QtTest>

#include <cerrno>

#include <sqlite3.h>

using namespace numerillo;

namespace {

using Tipo = StatoArchivio::Tipo;
using Caso = StatoArchivio::Caso;

// Written with forward slashes. Tests that expect the path in the system's form pass it through
// QDir::toNativeSeparators, so the same rows hold where the separator is a backslash.
const QString Percorso = QStringLiteral("/casa/maestra/dati/progressi.sqlite");

// Builds a state from the three facts that choose a sentence, always on the shared path. The
// defaults stand for a writer whose opening went wrong, so a row names a case or an access only
// when it differs. Facts such as `versione`, `motivo` or `messoDaParte` are left as the type sets
// them and are filled in by the row that needs them.
StatoArchivio stato(Tipo tipo, Caso caso = Caso::Apertura,
                    AccessoArchivio accesso = AccessoArchivio::Scrittore) {
    StatoArchivio s;
    s.tipo = tipo;
    s.caso = caso;
    s.accesso = accesso;
    s.percorso = Percorso;
    return s;
}

} // namespace

// QtTest runs each `_data` slot before the test of the same name, then calls that test once per
// row. The names must keep matching, and so must each column's name and type with the QFETCH that
// reads it. Comparisons are exact, so a changed comma or accent in a sentence fails its row.
class TestParole : public QObject {
    Q_OBJECT

private slots:
    void testoPerStato_data();
    void testoPerStato();
    void solaLettura_data();
    void solaLettura();
    void lettura_data();
    void lettura();
    void bambini_data();
    void bambini();
    void esporta_data();
    void esporta();
    void invio_data();
    void invio();
    void classe_data();
    void classe();
    // Has no `_data` slot, so it runs once with its values written in the body.
    void risultato();
};

// Rows are grouped so that neighbours share a type or a case and differ in a fact that changes the
// sentence. A new sentence needs a row here with its markers left in place, because the test fills
// in the paths.
void TestParole::testoPerStato_data() {
    QTest::addColumn<StatoArchivio>("stato");
    QTest::addColumn<QString>("testo"); // %1: the path, %2: where it was set aside

    // A ready store has nothing to tell: the expected text is empty, and an empty line is how
    // callers learn there is no problem to show.
    QTest::newRow("pronto") << stato(Tipo::Pronto) << QString();
    QTest::newRow("in apertura") << stato(Tipo::InApertura) << QString();
    // Still Pronto, as in the first row: the filled `messoDaParte` alone turns silence into a
    // sentence. Checking only the type would lose this notice.
    StatoArchivio messo = stato(Tipo::Pronto);
    messo.messoDaParte = Percorso + QStringLiteral(".danneggiato-20261218-053000");
    QTest::newRow("messo da parte")
        << messo
        << QStringLiteral("L'archivio dei progressi %1 era danneggiato: è stato messo da parte "
                          "come %2 e ne è stato iniziato uno nuovo.");
    QTest::newRow("non apribile")
        << stato(Tipo::NonApribile)
        << QStringLiteral("Non riesco ad aprire l'archivio dei progressi %1: i progressi non "
                          "vengono registrati.");
    // A writer is told that progress is not being recorded. The next row, for a reader with the
    // same type, speaks instead of progress that cannot be read, since a reader records nothing.
    QTest::newRow("danneggiato, scrittore")
        << stato(Tipo::Danneggiato)
        << QStringLiteral("L'archivio dei progressi %1 è danneggiato e non si è potuto mettere "
                          "da parte: i progressi non vengono registrati.");
    QTest::newRow("danneggiato, lettore")
        << stato(Tipo::Danneggiato, Caso::Illeggibile, AccessoArchivio::Gestione)
        << QStringLiteral("L'archivio dei progressi %1 è danneggiato: i progressi che contiene "
                          "non si possono leggere.");
    QTest::newRow("versione nuova")
        << stato(Tipo::VersioneNuova)
        << QStringLiteral("L'archivio dei progressi %1 è di una versione più recente di "
                          "Numerillo: resta com'è e i progressi non vengono registrati.");
    // Read-only, full and locked stores promise that progress stays in memory until writing works
    // again. The unopenable, newer and foreign ones say it is not recorded. Mixing up the two
    // endings would tell a teacher the wrong thing about what is kept.
    QTest::newRow("sola lettura")
        << stato(Tipo::SolaLettura)
        << QStringLiteral("L'archivio dei progressi %1 è in sola lettura: i progressi restano in "
                          "memoria finché non si potrà scrivere.");
    QTest::newRow("disco pieno")
        << stato(Tipo::DiscoPieno)
        << QStringLiteral("Il disco dell'archivio dei progressi %1 è pieno: i progressi restano "
                          "in memoria finché non si libera spazio.");
    QTest::newRow("estraneo") << stato(Tipo::Estraneo)
                              << QStringLiteral("Il file %1 non è un archivio di Numerillo: resta "
                                                "com'è e i progressi non vengono registrati.");
    QTest::newRow("occupato")
        << stato(Tipo::Occupato)
        << QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: i "
                          "progressi restano in memoria finché non si libera.");
    // The case Cartella replaces the general sentence of NonApribile, and the access then decides
    // its ending: the writer also hears that progress is not recorded, while the next row, with
    // Lettura, stops after the folder.
    QTest::newRow("cartella, scrittore")
        << stato(Tipo::NonApribile, Caso::Cartella)
        << QStringLiteral("Al posto dell'archivio dei progressi %1 c'è una cartella: i progressi "
                          "non vengono registrati.");
    QTest::newRow("cartella, esportazione")
        << stato(Tipo::NonApribile, Caso::Cartella, AccessoArchivio::Lettura)
        << QStringLiteral("Al posto dell'archivio dei progressi %1 c'è una cartella.");
    // A store that does not exist yet is worded as nothing being there so far, not as a failure to
    // open, although the type is the same NonApribile.
    QTest::newRow("mancante") << stato(Tipo::NonApribile, Caso::Mancante, AccessoArchivio::Lettura)
                              << QStringLiteral(
                                     "Non c'è ancora nessun archivio dei progressi in %1.");
    // The version in the sentence comes from the state: 7 here must come out as "alla versione 7".
    StatoArchivio passo = stato(Tipo::NonApribile, Caso::Aggiornamento);
    passo.versione = 7;
    QTest::newRow("aggiornamento")
        << passo
        << QStringLiteral("Non riesco ad aggiornare l'archivio dei progressi %1 alla versione 7: "
                          "resta com'è e i progressi non vengono registrati.");
    // The type is NonApribile as in the plain row, but the case Scrittura changes the promise:
    // progress is kept in memory rather than not recorded.
    QTest::newRow("scrittura")
        << stato(Tipo::NonApribile, Caso::Scrittura)
        << QStringLiteral("Non riesco a scrivere nell'archivio dei progressi %1: i progressi "
                          "restano in memoria finché non si potrà.");
    // The case outranks the type here: SolaLettura alone would speak of a read-only store, while
    // an interrupted write needs its own explanation and says when it gets put right.
    QTest::newRow("scrittura interrotta")
        << stato(Tipo::SolaLettura, Caso::ScritturaInterrotta, AccessoArchivio::Lettura)
        << QStringLiteral("L'archivio dei progressi %1 ha una scrittura interrotta, che "
                          "Numerillo rimette a posto alla prossima partita: ora non si può "
                          "leggere.");
    // Same type and access as the "occupato" row, so the case alone picks this longer sentence,
    // which blames another Numerillo window and not another program.
    QTest::newRow("danneggiato in uso")
        << stato(Tipo::Occupato, Caso::DanneggiatoInUso)
        << QStringLiteral("L'archivio dei progressi %1 è danneggiato ed è aperto in un'altra "
                          "finestra di Numerillo: sarà messo da parte quando quella si chiude, e "
                          "intanto i progressi restano in memoria.");
    QTest::newRow("copia") << stato(Tipo::NonApribile, Caso::Copia)
                           << QStringLiteral("Non riesco a copiare %1 per leggerlo (il disco è "
                                             "pieno?).");
    // `motivo` is passed on as it was received, in the system's own language, after the colon.
    StatoArchivio cartella = stato(Tipo::NonApribile, Caso::CartellaCopia);
    cartella.motivo = QStringLiteral("Permission denied");
    QTest::newRow("cartella della copia")
        << cartella << QStringLiteral("Non riesco a leggere %1: Permission denied");
    // A failed read says what SQLite's code means, else the code itself.
    QTest::newRow("lettura danneggiata")
        << erroreLettura(Percorso, SQLITE_CORRUPT)
        << QStringLiteral("L'archivio dei progressi %1 è danneggiato: i progressi che contiene "
                          "non si possono leggere.");
    // SQLite reports a file whose header is not a database's with a different code from a damaged
    // one. Both must give the same sentence, since the reader can do nothing different about them.
    QTest::newRow("lettura non un archivio")
        << erroreLettura(Percorso, SQLITE_NOTADB)
        << QStringLiteral("L'archivio dei progressi %1 è danneggiato: i progressi che contiene "
                          "non si possono leggere.");
    QTest::newRow("lettura bloccata")
        << erroreLettura(Percorso, SQLITE_BUSY)
        << QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: riprova "
                          "più tardi.");
    // An extended code: SQLITE_LOCKED is 6, and this variant is 6 + 256 = 262. It must be
    // recognised as a lock and read like SQLITE_BUSY, so comparing the whole number with the plain
    // codes is not enough.
    QTest::newRow("lettura, tabella bloccata")
        << erroreLettura(Percorso, SQLITE_LOCKED_SHAREDCACHE)
        << QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: riprova "
                          "più tardi.");
    // A code without a sentence of its own is shown whole: SQLITE_IOERR is 10 and its read variant
    // is 10 + 256 = 266. Printing 10 would lose which operation failed.
    QTest::newRow("lettura, altro errore")
        << erroreLettura(Percorso, SQLITE_IOERR_READ)
        << QStringLiteral("Non riesco a leggere l'archivio dei progressi %1 (errore SQLite 266).");
}

// Fills the row's template with the paths taken from the state itself, then compares it with what
// testoPer returns.
void TestParole::testoPerStato() {
    QFETCH(StatoArchivio, stato);
    QFETCH(QString, testo);
    // The test for %2 comes first because a template with %2 also holds %1, and the other branch
    // would fill only one of them. The two-argument arg() replaces both markers in one pass, so a
    // path containing something like "%2" is not expanded again. Templates with no marker skip
    // both branches, since arg() would warn about a missing one.
    if (testo.contains(QLatin1String("%2")))
        testo = testo.arg(QDir::toNativeSeparators(stato.percorso),
                          QDir::toNativeSeparators(stato.messoDaParte));
    else if (testo.contains(QLatin1String("%1")))
        testo = testo.arg(QDir::toNativeSeparators(stato.percorso));
    QCOMPARE(testoPer(stato), testo);
}

// The same kinds of state as above, seen from a window that may look but not change:
// testoSolaLettura says why, then what can still be done.
void TestParole::solaLettura_data() {
    QTest::addColumn<StatoArchivio>("perche");
    QTest::addColumn<QString>("testo");

    // The ending shared by the first four rows. It holds no marker, so the single %1 in each
    // opening is the only place the path goes.
    const QString poi = QStringLiteral("i progressi si possono guardare, esportare e stampare, ma "
                                       "i bambini e il ripasso non si possono cambiare.");
    // `+` binds tighter than `<<`, so opening and ending are joined into one string before they
    // reach the row. Streaming them separately would feed two values to one column.
    QTest::newRow("sola lettura") << stato(Tipo::SolaLettura)
                                  << QStringLiteral(
                                         "L'archivio dei progressi %1 è in sola lettura: ") +
                                         poi;
    QTest::newRow("disco pieno") << stato(Tipo::DiscoPieno)
                                 << QStringLiteral(
                                        "Il disco dell'archivio dei progressi %1 è pieno: ") +
                                        poi;
    QTest::newRow("occupato")
        << stato(Tipo::Occupato)
        << QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: ") + poi;
    // NonApribile becomes "cannot modify" here, because in this view the store can still be read.
    QTest::newRow("non apribile") << stato(Tipo::NonApribile)
                                  << QStringLiteral(
                                         "Non riesco a modificare l'archivio dei progressi %1: ") +
                                         poi;
    // A store set aside does not use the shared ending: its whole sentence is its own, with the
    // path in brackets, and it is described as not changeable without mentioning children or
    // review.
    QTest::newRow("messo da parte")
        << stato(Tipo::Danneggiato, Caso::MessoDaParte)
        << QStringLiteral("Archivio messo da parte perché danneggiato (%1): si può guardare, "
                          "esportare e stampare, non cambiare.");
}

// Every row has a %1, so the path is filled in without checking for the marker first.
void TestParole::solaLettura() {
    QFETCH(StatoArchivio, perche);
    QFETCH(QString, testo);
    QCOMPARE(testoSolaLettura(perche), testo.arg(QDir::toNativeSeparators(Percorso)));
}

// The same sentences as the failed reads in testoPerStato_data, but reached from an ErroreLettura,
// which can also come from a server. The two sets must stay alike for the same SQLite code.
void TestParole::lettura_data() {
    using F = ErroreLettura::Fonte;
    QTest::addColumn<ErroreLettura>("errore");
    QTest::addColumn<QString>("testo"); // %1: the path
    // A default ErroreLettura means that nothing failed, and it must give an empty text.
    QTest::newRow("nessuno") << ErroreLettura{} << QString();
    // The driver's "malformed" is given on purpose and must not appear: for a store, the code
    // chooses the sentence and the English text is left out.
    QTest::newRow("danneggiato")
        << ErroreLettura{F::Archivio, Percorso, SQLITE_CORRUPT, QStringLiteral("malformed")}
        << QStringLiteral("L'archivio dei progressi %1 è danneggiato: i progressi che contiene "
                          "non si possono leggere.");
    QTest::newRow("bloccato")
        << ErroreLettura{F::Archivio, Percorso, SQLITE_BUSY, {}}
        << QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: riprova "
                          "più tardi.");
    QTest::newRow("altro") << ErroreLettura{F::Archivio, Percorso, SQLITE_IOERR_READ, {}}
                           << QStringLiteral("Non riesco a leggere l'archivio dei progressi %1 "
                                             "(errore SQLite 266).");
    // A server's error carries no path and no SQLite code, so the driver's own words are the whole
    // message.
    QTest::newRow("server") << ErroreLettura::server(QStringLiteral("server closed"))
                            << QStringLiteral("server closed");
    // A driver that said nothing reported nothing, as before.
    QTest::newRow("server muto") << ErroreLettura::server({}) << QString();
}

void TestParole::lettura() {
    QFETCH(ErroreLettura, errore);
    QFETCH(QString, testo);
    // Only the store's rows hold %1. The empty and the server rows are compared as they stand,
    // because arg() on a text without a marker logs a warning.
    QCOMPARE(testoPer(errore), testo.contains(QLatin1String("%1"))
                                   ? testo.arg(QDir::toNativeSeparators(Percorso))
                                   : testo);
}

void TestParole::bambini_data() {
    using T = ErroreBambini::Tipo;
    QTest::addColumn<ErroreBambini>("errore");
    QTest::addColumn<QString>("testo");
    // Sets only the type, the driver's text and the child's name. Limits, SQLite codes and the
    // list's path are assigned afterwards in the few rows that use them, which keeps those facts
    // visible beside their sentence.
    const auto e = [](T tipo, const QString &testo = {}, const QString &nome = {}) {
        ErroreBambini b;
        b.tipo = tipo;
        b.testo = testo;
        b.nome = nome;
        return b;
    };
    QTest::newRow("nessuno") << e(T::Nessuno) << QString();
    QTest::newRow("vuoto") << e(T::NomeVuoto) << QStringLiteral("Scrivi un nome.");
    // The limit in the sentence is read from `massimo`: 40 in the error gives "al massimo 40
    // lettere".
    ErroreBambini lungo = e(T::NomeLungo);
    lungo.massimo = 40;
    QTest::newRow("lungo") << lungo
                           << QStringLiteral("Il nome è troppo lungo: al massimo 40 lettere.");
    QTest::newRow("doppio") << e(T::NomeDoppio, {}, QStringLiteral("Anna"))
                            << QStringLiteral("C'è già un bambino di nome «Anna».");
    QTest::newRow("lettura") << e(T::LetturaNomi, QStringLiteral("disk I/O error"))
                             << QStringLiteral("Non riesco a leggere l'archivio: disk I/O error");
    QTest::newRow("spostato") << e(T::ArchivioSpostato)
                              << QStringLiteral("L'archivio dei progressi è stato messo da parte "
                                                "da una partita mentre questa finestra era "
                                                "aperta: chiudi i Progressi e riaprili.");
    // The driver's text, when there is one, follows the colon. The next row leaves it empty and
    // sets code 5, and the sentence falls back to "errore SQLite 5", so that a reason is given
    // either way.
    QTest::newRow("non iniziata, il driver")
        << e(T::NonIniziata, QStringLiteral("database is locked"))
        << QStringLiteral("Non riesco a modificare l'archivio: database is locked");
    ErroreBambini codice = e(T::NonIniziata);
    codice.codiceSqlite = 5;
    QTest::newRow("non iniziata, il codice")
        << codice << QStringLiteral("Non riesco a modificare l'archivio: errore SQLite 5");
    // With no driver's text the sentence ends in a full stop after the name. The next row adds
    // "disk full", and then a colon takes the place of the stop, with none at the end.
    QTest::newRow("aggiunta") << e(T::Aggiunta, {}, QStringLiteral("Zoë"))
                              << QStringLiteral("Non riesco ad aggiungere Zoë.");
    QTest::newRow("aggiunta, il driver")
        << e(T::Aggiunta, QStringLiteral("disk full"), QStringLiteral("Zoë"))
        << QStringLiteral("Non riesco ad aggiungere Zoë: disk full");
    QTest::newRow("rinomina") << e(T::Rinomina, QStringLiteral("disk full"))
                              << QStringLiteral("Non riesco a cambiare il nome: disk full");
    // Here the driver's text comes after a complete sentence, separated by a space and not by a
    // colon, because the reassurance that the store is unchanged has to come first.
    QTest::newRow("rimozione") << e(T::Rimozione, QStringLiteral("disk full"))
                               << QStringLiteral("Non riesco a togliere il bambino; l'archivio "
                                                 "è rimasto com'era. disk full");
    QTest::newRow("senza nome, rinomina")
        << e(T::SenzaNomeRinomina)
        << QStringLiteral("Il bambino «Senza nome» tiene i giochi fatti senza scegliere un "
                          "nome: il suo nome non cambia.");
    QTest::newRow("senza nome, rimozione")
        << e(T::SenzaNomeRimozione)
        << QStringLiteral("Il bambino «Senza nome» tiene i giochi fatti senza scegliere un "
                          "nome e non si può togliere.");
    QTest::newRow("non c'è più") << e(T::NonCePiu)
                                 << QStringLiteral("Questo bambino non c'è più nell'archivio.");
    // Starts in lower case and has no final stop, unlike the sentences around it. The exact
    // comparison keeps it in that form.
    ErroreBambini bloccato = e(T::Bloccato);
    bloccato.codiceSqlite = 5;
    QTest::newRow("bloccato") << bloccato
                              << QStringLiteral("l'archivio è bloccato (errore SQLite 5)");
    QTest::newRow("driver") << e(T::Driver, QStringLiteral("disk full"))
                            << QStringLiteral("disk full");
    // The change itself succeeded and only the list the game reads was not written, so the
    // sentence begins with "Fatto". The path is expected exactly as it was given, with its forward
    // slashes on every system.
    ErroreBambini elenco = e(T::ElencoNonScritto);
    elenco.elenco = QStringLiteral("/casa/dati/bambini.json");
    QTest::newRow("elenco") << elenco
                            << QStringLiteral("Fatto, ma non riesco a scrivere "
                                              "/casa/dati/bambini.json: il gioco non lo vedrà "
                                              "in «Chi gioca?» finché non si riesce a scriverlo.");
}

// The rows hold finished sentences with no markers, so nothing is filled in before comparing.
void TestParole::bambini() {
    QFETCH(ErroreBambini, errore);
    QFETCH(QString, testo);
    QCOMPARE(testoPer(errore), testo);
}

// The braces fill ErroreEsporta by position: type, source, path, the system's errno, the driver's
// text, the SQLite code. The fourth and the last are both numbers, so check which one is meant
// when adding a row.
void TestParole::esporta_data() {
    using T = ErroreEsporta::Tipo;
    using F = ErroreEsporta::Fonte;
    QTest::addColumn<ErroreEsporta>("errore");
    QTest::addColumn<QString>("testo");
    const QString cartella = QStringLiteral("/casa/maestra/esportati");
    QTest::newRow("nessuno") << ErroreEsporta{} << QString();
    QTest::newRow("cartella non creata")
        << ErroreEsporta{T::CartellaNonCreata, F::Archivio, cartella, 0, {}, 0}
        << QStringLiteral("Non riesco a creare la cartella /casa/maestra/esportati.");
    // EACCES is turned into Italian words rather than the system's own message, so the line does
    // not depend on the machine's language.
    QTest::newRow("cartella non scrivibile")
        << ErroreEsporta{T::CartellaNonScrivibile, F::Archivio, cartella, EACCES, {}, 0}
        << QStringLiteral("Non riesco a scrivere in /casa/maestra/esportati: permesso negato");
    // An errno of 0 means that no reason is known. For a folder this is said openly, "non so
    // perché", after the same colon that introduces a known reason.
    QTest::newRow("cartella, perché ignoto")
        << ErroreEsporta{T::CartellaNonScrivibile, F::Archivio, cartella, 0, {}, 0}
        << QStringLiteral("Non riesco a scrivere in /casa/maestra/esportati: non so perché");
    // The same missing reason as in the row above, but for a file the sentence simply ends with a
    // full stop. With ENOSPC, in the next row, a colon and the reason replace the stop.
    QTest::newRow("file non spostato")
        << ErroreEsporta{T::FileNonSpostato, F::Archivio, cartella + "/gocce.csv", 0, {}, 0}
        << QStringLiteral("Non riesco a scrivere /casa/maestra/esportati/gocce.csv.");
    QTest::newRow("file non spostato, disco pieno")
        << ErroreEsporta{T::FileNonSpostato, F::Archivio, cartella + "/gocce.csv", ENOSPC, {}, 0}
        << QStringLiteral("Non riesco a scrivere /casa/maestra/esportati/gocce.csv: il disco è "
                          "pieno");
    // This type shows the path in the system's form, while the folder rows and the unmoved file
    // keep it as given. Only the path is converted, before the words are put around it, so the
    // driver's text is left alone.
    QTest::newRow("file non scritto") << ErroreEsporta{T::FileNonScritto,
                                                       F::Archivio,
                                                       cartella + "/gocce.csv",
                                                       0,
                                                       QStringLiteral("Permission denied"),
                                                       0}
                                      << QDir::toNativeSeparators(cartella + "/gocce.csv")
                                             .prepend(QStringLiteral("Non riesco a scrivere "))
                                             .append(QStringLiteral(": Permission denied"));
    // The source chooses the noun: Archivio gives "l'archivio", and Server, in the next row, gives
    // "il server". The rest of the sentence is the same.
    QTest::newRow("lettura dell'archivio")
        << ErroreEsporta{T::Lettura, F::Archivio, {}, 0, QStringLiteral("disk I/O error"), 0}
        << QStringLiteral("Non riesco a leggere l'archivio: disk I/O error");
    QTest::newRow("lettura del server")
        << ErroreEsporta{T::Lettura, F::Server, {}, 0, QStringLiteral("server closed"), 0}
        << QStringLiteral("Non riesco a leggere il server: server closed");
    // With a SQLite code and a path, the export says the same sentence as a failed read elsewhere.
    // The code travels in the last field, while errno stays 0.
    QTest::newRow("archivio danneggiato")
        << ErroreEsporta{T::LetturaArchivio, F::Archivio, Percorso, 0, {}, SQLITE_CORRUPT}
        << QDir::toNativeSeparators(Percorso)
               .prepend(QStringLiteral("L'archivio dei progressi "))
               .append(QStringLiteral(" è danneggiato: i progressi che contiene non si possono "
                                      "leggere."));
    QTest::newRow("collegamento") << ErroreEsporta{T::Collegamento, F::Server, {}, 0, {}, 0}
                                  << QStringLiteral(
                                         "Non riesco a collegarmi al server della scuola.");
}

void TestParole::esporta() {
    QFETCH(ErroreEsporta, errore);
    QFETCH(QString, testo);
    QCOMPARE(testoPer(errore), testo);
}

// ErroreInvio is filled by position: type, the driver's text, the store's path, the SQLite code.
void TestParole::invio_data() {
    using T = ErroreInvio::Tipo;
    QTest::addColumn<ErroreInvio>("errore");
    QTest::addColumn<QString>("testo");
    const QString driver = QStringLiteral("connection to server failed: Connection refused");
    // The same variable is both input and expected text: a server's message must pass through
    // without a word added.
    QTest::newRow("server") << ErroreInvio{T::Server, driver, {}, 0} << driver;
    QTest::newRow("archivio") << ErroreInvio{T::Archivio, QStringLiteral("disk I/O error"), {}, 0}
                              << QStringLiteral("disk I/O error");
    // The technician's line keeps the path as the outbox was given it.
    QTest::newRow("archivio mancante")
        << ErroreInvio{T::ArchivioMancante, {}, QStringLiteral("/casa/dati/progressi.sqlite"), 0}
        << QStringLiteral("Manca l'archivio /casa/dati/progressi.sqlite.");
    // The plain number in brackets is the SQLite code, SQLITE_BUSY being 5. The line starts in
    // lower case and ends without a stop.
    QTest::newRow("archivio non scritto")
        << ErroreInvio{T::ArchivioNonScritto, {}, {}, SQLITE_BUSY}
        << QStringLiteral("l'archivio non si può scrivere ora (5)");
    // The error carries no number, so the 2 belongs to the sentence and not to the facts, unlike
    // the version in the "aggiornamento" row.
    QTest::newRow("senza coda") << ErroreInvio{T::ArchivioSenzaCoda, {}, {}, 0}
                                << QStringLiteral("L'archivio non è ancora alla versione 2.");
}

void TestParole::invio() {
    QFETCH(ErroreInvio, errore);
    QFETCH(QString, testo);
    QCOMPARE(testoPer(errore), testo);
}

void TestParole::classe_data() {
    using C = EsitoClasse::Caso;
    QTest::addColumn<EsitoClasse>("esito");
    QTest::addColumn<QString>("testo");
    // The case and, where the sentence quotes one, a name are all that these rows set.
    const auto e = [](C caso, const QString &nome = {}) {
        EsitoClasse c;
        c.caso = caso;
        c.nome = nome;
        return c;
    };
    QTest::newRow("fatto") << e(C::Nessuno) << QString();
    QTest::newRow("vuoto") << e(C::NomeVuoto) << QStringLiteral("Scrivi un nome.");
    // The same words as for a child's name that is too long in the local store, but here the row
    // gives no limit: the 40 does not come from a value set in this test.
    QTest::newRow("lungo") << e(C::NomeLungo)
                           << QStringLiteral("Il nome è troppo lungo: al massimo 40 lettere.");
    // Both duplicates quote the name, but the class and the child have their own sentences. The
    // child's one adds "in questa classe", since the name is looked at within one class.
    QTest::newRow("classe doppia")
        << e(C::ClasseDoppia, QStringLiteral("3A")) << QStringLiteral("Hai già una classe «3A».");
    QTest::newRow("bambino doppio")
        << e(C::BambinoDoppio, QStringLiteral("Lia"))
        << QStringLiteral("C'è già un bambino di nome «Lia» in questa classe.");
    QTest::newRow("non tua")
        << e(C::NonTua)
        << QStringLiteral("Il server non lo permette: la classe non è tua, o non c'è più.");
    QTest::newRow("non risponde") << e(C::NonRisponde)
                                  << QStringLiteral("Il server della scuola non risponde: "
                                                    "riprova tra poco, o chiedi al tecnico.");
    QTest::newRow("senza ripasso")
        << e(C::SenzaRipasso)
        << QStringLiteral("Il server della scuola non conosce ancora il ripasso: chiedi al "
                          "tecnico di aggiornarlo.");
    // Matches the export's sentence for a failed connection, so the same trouble reads alike in
    // both places.
    QTest::newRow("non collegato") << e(C::NonCollegato)
                                   << QStringLiteral("Non riesco a collegarmi al server della "
                                                     "scuola.");
}

void TestParole::classe() {
    QFETCH(EsitoClasse, esito);
    QFETCH(QString, testo);
    QCOMPARE(testoPer(esito), testo);
}

// The result type holds a value or its layer's error, never both.
void TestParole::risultato() {
    // Halves an even number and fails on an odd one. The return type has to be written out because
    // the two returns give different types, a Fallito and an int, and each must convert to the
    // result.
    const auto meta = [](int n) -> Risultato<int, StatoArchivio> {
        if (n % 2)
            return Fallito{erroreLettura(Percorso, SQLITE_BUSY)};
        return n / 2;
    };
    // 8 is even, so the result holds 8 / 2 = 4. Success is checked before the value is read, and a
    // failed QVERIFY leaves the test at once, so `*` is reached only when there is a value.
    const Risultato<int, StatoArchivio> pari = meta(8);
    QVERIFY(pari.riuscito());
    QCOMPARE(*pari, 4);
    // 7 is odd, so the result holds the error: it tests as false, keeps the SQLite code it was
    // built with, and valoreO gives back the fallback, -1, in place of a value.
    const Risultato<int, StatoArchivio> dispari = meta(7);
    QVERIFY(!dispari);
    QCOMPARE(dispari.errore().codiceSqlite, SQLITE_BUSY);
    QCOMPARE(dispari.valoreO(-1), -1);

    // With no value to carry, a default-constructed result means success. A function returning
    // this type reports trouble only by returning a Fallito.
    const Risultato<void, StatoArchivio> fatto;
    QVERIFY(fatto.riuscito());
    // The error is kept whole without a value as well: its type can be read back after the
    // conversion from Fallito.
    const Risultato<void, StatoArchivio> mancato = Fallito{stato(Tipo::DiscoPieno)};
    QVERIFY(!mancato);
    QCOMPARE(mancato.errore().tipo, Tipo::DiscoPieno);
}

// The tests only build and compare strings and results, so a core application is enough and no
// display is needed. The moc file included after it is required because the class with Q_OBJECT is
// declared in a source file.
QTEST_GUILESS_MAIN(TestParole)
#include "tst_parole.moc"
