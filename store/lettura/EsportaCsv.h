// The kept progress as CSV files a spreadsheet opens as they are: gocce.csv (one drop a
// row) and tabelle.csv (one finished table a row). RFC 4180 with the separator the user's
// spreadsheets expect (";" where the decimal separator is a comma, as in Italian; "," where
// it is a point), CRLF line ends, fields quoted when they hold a separator, a quote or a
// line break; UTF-8 with a byte order mark, so that spreadsheets on Windows read accented
// names right; times ISO 8601 in the PC's local time ("2026-12-17T11:30:45"), with their
// offset from UTC in a column of their own ("+01:00"); numbers as plain
// integers. Text that a spreadsheet would take for a formula is written with a leading
// quote mark, so that a name never runs as one.
#pragma once

#include "Risultato.h"

#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;
class QTextStream;

namespace numerillo {

// Why an export was not made, with its facts; ui/parole tells it in one line.
struct ErroreEsporta {
    enum class Tipo {
        Nessuno,
        CartellaNonCreata,     // the folder `percorso` could not be made
        CartellaNonScrivibile, // nothing can be written in `percorso`: `erroreSistema` (0: unknown)
        FileNonSpostato,       // `percorso` could not be put in place: `erroreSistema` (0: unknown)
        FileNonScritto,        // `percorso` could not be written: Qt's reason in `testo`
        Lettura,               // what was read (`fonte`) failed: the driver's `testo`
        LetturaArchivio,       // the local store at `percorso` failed a read: `codiceSqlite`
        Collegamento,          // no connection to the school's server
    };
    enum class Fonte { Archivio, Server };
    Tipo tipo = Tipo::Nessuno;
    Fonte fonte = Fonte::Archivio;
    QString percorso;
    int erroreSistema = 0;
    QString testo;
    int codiceSqlite = 0;
};

struct EsitoEsporta {
    bool riuscito = false;
    ErroreEsporta errore;
    QStringList file;
    qint64 gocce = 0;
    qint64 tabelle = 0;
};

// The separator the spreadsheets of `locale` split a CSV file on: ';' where numbers are
// written with a decimal comma (a comma would split them), ',' elsewhere.
QChar separatoreDi(const QLocale &locale = QLocale());

// "," ";" or "tab" (also a tab itself), as given on the command line; nothing otherwise.
std::optional<QChar> leggiSeparatore(const QString &testo);

struct OpzioniEsporta {
    QChar separatore = separatoreDi();
    // Earlier gocce.csv and tabelle.csv in the folder are replaced (the grown-up said so);
    // otherwise the new pair takes the first free names "gocce (2).csv", "tabelle (2).csv".
    bool sostituisci = false;
    // Called between the reads of the two files: the tests send rows there to see that
    // both files come from one snapshot. Empty in the program.
    std::function<void()> traIFile;
};

// True when `cartella` holds a file of an earlier export under the plain names.
bool esportazionePrecedente(const QString &cartella);

// One CSV field, quoted when it must be. Text beginning with =, +, -, @, a tab or a
// carriage return gets a leading ' inside the quotes: spreadsheets would otherwise run it
// as a formula (a quoted field is no protection).
QString campoCsv(const QString &testo);

// How each column of an exported file is written: text quoted when it must be, a number
// (a boolean as 0 or 1, nothing for NULL), a time in milliseconds as ISO 8601 local time
// to the second, and the offset from UTC of the row's time before it ("+01:00", "-05:00").
// A Fuso column reads nothing of the query: the query has one column fewer, for each.
enum class ColonnaCsv { Testo, Numero, Quando, Fuso };

// One of the two files: its name, header and columns, the same for a PC's store and for a
// class on the school's server.
struct FileCsv {
    QString nome;
    QString intestazione;
    QList<ColonnaCsv> colonne;
};
const FileCsv &fileGocce();
const FileCsv &fileTabelle();

// The pair's paths with the number `n`: the plain names for 1, then "gocce (n).csv".
QStringList percorsiNumerati(const QString &cartella, int n);

// Writes the rows of the executed query `q`, whose columns are those of `file`, into
// `percorso`, fields split by `separatore`: whole or not at all. The rows written, or why
// not (`fonte`: what was being read).
Risultato<qint64, ErroreEsporta> scriviCsv(const QString &percorso, const FileCsv &file,
                                           QSqlQuery &q, QChar separatore,
                                           ErroreEsporta::Fonte fonte);

// `cartella` made, with the folders above it, where it is missing; false with
// `esito.errore` set when it cannot be.
bool creaCartella(const QString &cartella, EsitoEsporta &esito);

// A new folder beside `cartella` (on its file system) where an export writes its pair
// before mettiAlPosto; null with `esito.errore` set when none can be made.
std::unique_ptr<QTemporaryDir> cartellaAccanto(const QString &cartella, EsitoEsporta &esito);
// Puts the pair written in the folder `accanto` (gocce.csv and tabelle.csv, on the same
// file system) into `cartella`: over the plain names when `sostituisci`, else under the
// first number free for both, never over a file, so that two exports into one folder at
// the same moment each keep theirs. Fills `esito.file`; false with `esito.errore` set.
bool mettiAlPosto(const QString &accanto, const QString &cartella, bool sostituisci,
                  EsitoEsporta &esito);

// Writes both files into `cartella` (made if missing), for one child or all of them.
EsitoEsporta esportaCsv(const QString &connessione, const QString &cartella,
                        const std::optional<QString> &bambino, const OpzioniEsporta &opzioni = {});

} // namespace numerillo
