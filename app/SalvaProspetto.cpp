#include "SalvaProspetto.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>

namespace numerillo {

EsitoSalvataggio salvaProspetto(const QString &percorso, const QString &testo) {
    QSaveFile file(percorso);
    // Unbuffered: a short write must show here. Buffered, this Qt flushes the last block
    // when committing, ignores a short write there and renames a cut file into place.
    // Binary mode: the report already carries its own line ends.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    const QByteArray byte = testo.toUtf8();
    for (qint64 scritti = 0; scritti < byte.size();) {
        // A disk filling up takes part of a block, then fails the next write with the reason.
        const qint64 n = file.write(byte.constData() + scritti, byte.size() - scritti);
        if (n <= 0) {
            const QString motivo = file.errorString();
            file.cancelWriting();
            return {false, motivo};
        }
        scritti += n;
    }
    // Renaming can fail too (the folder turned read-only, a name too long for the temporary
    // one beside it); the old file then stays. Qt gives no reason for some of these: the
    // system's is still in errno.
    errno = 0;
    if (!file.commit()) {
        const int sistema = errno;
        return {false, file.error() == QFileDevice::UnspecifiedError && sistema != 0
                           ? qt_error_string(sistema)
                           : file.errorString()};
    }
    return {true, {}};
}

QString nomeFileProspetto(const QDateTime &quando) {
    return QStringLiteral("prospetto-%1.txt")
        .arg(quando.toString(QStringLiteral("yyyy-MM-dd-HH-mm")));
}

QString cartellaDocumenti() {
    // The documents folder is named even where it was never made (a home without
    // Documents); a dialog given a folder that is not there opens where the program runs.
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documenti.isEmpty() && QFileInfo(documenti).isDir())
        return documenti;
    return QDir::homePath();
}

} // namespace numerillo
