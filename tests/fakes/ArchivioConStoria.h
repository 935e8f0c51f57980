// A test's store holding the hand-worked history of StoriaProva.h: begun afresh at each
// test function's start, open as one connection, closed at its end.
#pragma once

#include "Archivio.h"
#include "ElencoBambini.h"
#include "ParoleArchivio.h"
#include "StoriaProva.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QtGlobal>

namespace numerillo::test {

class ArchivioConStoria {
public:
    explicit ArchivioConStoria(QString connessione) : connessione_(std::move(connessione)) {}
    ArchivioConStoria(const ArchivioConStoria &) = delete;
    ArchivioConStoria &operator=(const ArchivioConStoria &) = delete;
    ~ArchivioConStoria() { chiudi(); }

    // progressi.sqlite in `cartella`, with no start-up list beside it. False, with the
    // reason in the test's log, when the store is not ready or the history not written.
    bool apri(const QString &cartella) {
        percorso_ = QDir(cartella).filePath(QStringLiteral("progressi.sqlite"));
        QFile::remove(percorso_);
        QFile::remove(percorsoElenco(percorso_));
        stato_ = apriArchivio(percorso_, connessione_);
        if (!stato_.pronto()) {
            qWarning("%s", qPrintable(testoPer(stato_)));
            return false;
        }
        return scriviStoria(connessione_);
    }

    void chiudi() {
        if (!QSqlDatabase::contains(connessione_))
            return;
        QSqlDatabase::database(connessione_, false).close();
        QSqlDatabase::removeDatabase(connessione_);
    }

    const QString &percorso() const { return percorso_; }
    const StatoArchivio &stato() const { return stato_; }

private:
    QString connessione_;
    QString percorso_;
    StatoArchivio stato_;
};

} // namespace numerillo::test
