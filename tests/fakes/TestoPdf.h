// The text of a PDF file as Debian's pdftotext reads it, one line per entry with its
// blanks squeezed, so a test can look for the lines it printed.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace numerillo::test {

// Empty when pdftotext is missing or fails; `errore` then says why.
inline QStringList righePdf(const QString &pdf, QString *errore = nullptr) {
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programma.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("pdftotext not found (Debian package poppler-utils)");
        return {};
    }
    QProcess p;
    p.start(programma, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-layout"),
                        pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        if (errore)
            *errore = QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    QStringList righe;
    for (const QString &r : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (const QString s = r.simplified(); !s.isEmpty())
            righe << s;
    return righe;
}

// True when every non-blank line of `attese` is among `righe`, in the same order.
inline bool contieneInOrdine(const QStringList &righe, const QStringList &attese) {
    qsizetype da = 0;
    for (const QString &a : attese) {
        const QString s = a.simplified();
        if (s.isEmpty())
            continue;
        da = righe.indexOf(s, da);
        if (da < 0)
            return false;
        ++da;
    }
    return true;
}

} // namespace numerillo::test
