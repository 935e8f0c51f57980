// The kept progress as CSV files a spreadsheet opens as they are: gocce.csv (one drop a
// row) and tabelle.csv (one finished table a row). RFC 4180: comma-separated, CRLF line
// ends, fields quoted when they hold a comma, a quote or a line break; UTF-8 with a byte
// order mark, so that spreadsheets on Windows read accented names right; times ISO 8601 in
// UTC ("2026-12-17T10:30:45.123Z"); numbers as plain integers.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QSqlQuery;
class QTextStream;

namespace numerillo {

struct EsitoEsporta {
    bool riuscito = false;
    QString errore; // one line, in Italian
    QStringList file;
    qint64 gocce = 0;
    qint64 tabelle = 0;
};

// What a grown-up is told of an export that went well: where, and how many rows.
QString riassuntoEsporta(const QString &cartella, const EsitoEsporta &esito);

// One CSV field, quoted when it must be.
QString campoCsv(const QString &testo);

// How each column of an exported file is written: text quoted when it must be, a number
// (a boolean as 0 or 1, nothing for NULL), a time in milliseconds as ISO 8601 UTC.
enum class ColonnaCsv { Testo, Numero, Quando };

// One of the two files: its name, header and columns, the same for a PC's store and for a
// class on the school's server.
struct FileCsv {
    QString nome;
    QString intestazione;
    QList<ColonnaCsv> colonne;
};
const FileCsv &fileGocce();
const FileCsv &fileTabelle();

// Writes the rows of the executed query `q`, whose columns are those of `file`, into
// `cartella`: whole or not at all. The rows written, or -1 with `errore` set (`fonte`
// names what was being read: "l'archivio", "il server").
qint64 scriviCsv(const QString &cartella, const FileCsv &file, QSqlQuery &q, const QString &fonte,
                 QString &errore);

// Writes both files into `cartella` (made if missing), for one child or all of them.
EsitoEsporta esportaCsv(const QString &connessione, const QString &cartella,
                        const std::optional<QString> &bambino);

// For the command line: exports every child from the user's store into `cartella`,
// printing the files written on `out`; an error is one line on `err` and a non-zero result.
int esportaDaRigaDiComando(const QString &cartella, QTextStream &out, QTextStream &err);

} // namespace numerillo
