// An export's rows as a reader other than ours splits them: Python's csv module, strict,
// with the BOM taken off (utf-8-sig).
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>

namespace numerillo::test {

inline QList<QStringList> righeCsv(const QString &percorso, QChar separatore = QLatin1Char(',')) {
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv, json, sys\n"
                            "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                            "    sys.stdout.buffer.write(json.dumps(list(csv.reader(f, "
                            "delimiter=sys.argv[2], strict=True))).encode())\n"),
             percorso, QString(separatore)});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning("python3: %s", p.readAllStandardError().constData());
        return {};
    }
    QList<QStringList> righe;
    for (const QJsonValue &r : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList campi;
        for (const QJsonValue &c : r.toArray())
            campi << c.toString();
        righe << campi;
    }
    return righe;
}

} // namespace numerillo::test
