// LibreOffice Calc as a reader of CSV files: headless, in Italian, each file converted to
// flat OpenDocument, whose cells a test reads back with their type and any formula.
#pragma once

#include "EsportaCsv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>

namespace numerillo::test {

struct Cella {
    QString testo;
    QString tipo; // office:value-type: "float", "string", "date", "time", or empty
    bool formula = false;
    // What Calc holds: office:date-value ("2027-01-02T19:18:08"), office:time-value
    // ("PT01H00M00S") or office:value; empty for text.
    QString valore;
};

// The text of the <text:p> the reader is on: ODF keeps tabs, runs of spaces and line
// breaks as elements of their own.
inline QString paragrafo(QXmlStreamReader &x) {
    QString testo;
    int dentro = 1;
    while (dentro > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isCharacters()) {
            testo += x.text();
        } else if (x.isStartElement()) {
            ++dentro;
            if (x.name() == QLatin1String("tab"))
                testo += QLatin1Char('\t');
            else if (x.name() == QLatin1String("line-break"))
                testo += QLatin1Char('\n');
            else if (x.name() == QLatin1String("s"))
                testo += QString(std::max(1, x.attributes().value(QLatin1String("text:c")).toInt()),
                                 QLatin1Char(' '));
        } else if (x.isEndElement()) {
            --dentro;
        }
    }
    return testo;
}

// The cells of the first sheet of a flat OpenDocument spreadsheet, row by row.
inline QList<QList<Cella>> celleFods(const QString &percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader x(&f);
    QList<QList<Cella>> righe;
    int tabelle = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("table") && ++tabelle > 1)
            break;
        if (x.name() == QLatin1String("table-row")) {
            righe.append(QList<Cella>());
        } else if (x.name() == QLatin1String("table-cell")) {
            const QXmlStreamAttributes a = x.attributes();
            Cella c{{},
                    a.value(QLatin1String("office:value-type")).toString(),
                    a.hasAttribute(QLatin1String("table:formula")),
                    {}};
            for (const char *valore : {"office:date-value", "office:time-value", "office:value"})
                if (a.hasAttribute(QLatin1String(valore)))
                    c.valore = a.value(QLatin1String(valore)).toString();
            const int volte =
                std::max(1, a.value(QLatin1String("table:number-columns-repeated")).toInt());
            // The paragraphs of the cell; a line break inside a cell is a new paragraph.
            QStringList paragrafi;
            while (!(x.isEndElement() && x.name() == QLatin1String("table-cell")) && !x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == QLatin1String("p"))
                    paragrafi << paragrafo(x);
            }
            c.testo = paragrafi.join(QLatin1Char('\n'));
            for (int i = 0; i < volte && i < 64; ++i)
                righe.last().append(c);
        }
    }
    // Trailing empty cells and rows are padding, not data.
    for (auto &r : righe)
        while (!r.isEmpty() && r.last().tipo.isEmpty() && r.last().testo.isEmpty())
            r.removeLast();
    while (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    return righe;
}

// The type Calc gives a cell of an export's column: times are dates and times, their
// offsets amounts of time.
inline QString tipoCalc(ColonnaCsv colonna) {
    switch (colonna) {
    case ColonnaCsv::Numero:
        return QStringLiteral("float");
    case ColonnaCsv::Quando:
        return QStringLiteral("date");
    case ColonnaCsv::Fuso:
        return QStringLiteral("time");
    case ColonnaCsv::Testo:
        break;
    }
    return QStringLiteral("string");
}

// Converts every file in `files` to .fods in `fuori` with one soffice run, in Italian
// (Calc takes its locale from LANG, with or without the C library's), splitting on ';'
// as the Italian export writes.
inline bool convertiInCalc(const QString &soffice, const QStringList &files, const QString &fuori,
                           const QString &casa) {
    QDir().mkpath(casa);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), casa);
    env.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // CSV import: ';' (59), '"' (34), UTF-8 (76), from line 1; every other choice as a
    // user's first double-click leaves it.
    p.start(soffice,
            QStringList{QStringLiteral("-env:UserInstallation=file://") + casa +
                            QStringLiteral("/profilo"),
                        QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76,1"),
                        QStringLiteral("--convert-to"), QStringLiteral("fods"),
                        QStringLiteral("--outdir"), fuori} +
                files);
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        qWarning("soffice: %s", p.readAll().constData());
        return false;
    }
    return true;
}

} // namespace numerillo::test
