#include "AperturaVista.h"

#include "ArchivioAperto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <algorithm>

namespace numerillo {

namespace {

using Tipo = StatoArchivio::Tipo;

// The readable drops of a store, counted through a read-only connection that never
// changes the file: all of them, or those before the first damaged page.
void contaGocce(ArchivioMessoDaParte &m) {
    const QString nome =
        QStringLiteral("numerillo-conta-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        // Without a WAL beside it, the file is all there is: read as immutable, SQLite makes
        // no journal files beside it.
        if (QFileInfo::exists(m.percorso + QStringLiteral("-wal")) ||
            QFileInfo::exists(m.percorso + QStringLiteral("-journal"))) {
            db.setDatabaseName(m.percorso);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=500"));
        } else {
            db.setDatabaseName(QUrl::fromLocalFile(m.percorso).toString(QUrl::FullyEncoded) +
                               QStringLiteral("?immutable=1"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        }
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (q.exec(QStringLiteral("SELECT count(*) FROM gocce")) && q.next()) {
                m.gocce = q.value(0).toLongLong();
            } else if (q.exec(QStringLiteral("SELECT rowid FROM gocce NOT INDEXED"))) {
                // The index is what is damaged, or part of the table: row by row, as far
                // as they can be read.
                qint64 n = 0;
                while (q.next())
                    ++n;
                m.gocce = n;
                m.tutte = !q.lastError().isValid();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// The copies a view left behind when it ended without closing its window (killed, a
// crash): removed when no view holds them, which each does through the lock file in it.
void togliCopieLasciate(const QDir &dir) {
    for (const QString &nome : dir.entryList({QStringLiteral(".lettura-*")},
                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QDir copia(dir.filePath(nome));
        const QString blocco = copia.filePath(QStringLiteral("in-uso"));
        if (!QFileInfo::exists(blocco))
            continue; // being made
        if (BloccoFile(blocco).esclusivo(0))
            copia.removeRecursively();
    }
}

} // namespace

AperturaVista apriPerVista(const QString &percorso, const QString &connessione) {
    AperturaVista a;
    OpzioniArchivio gestione;
    gestione.accesso = AccessoArchivio::Gestione;
    a.stato = apriArchivio(percorso, connessione, gestione);
    if (a.stato.pronto())
        return a;
    // Whatever keeps the file from being changed need not keep it from being read.
    const Tipo t = a.stato.tipo;
    if (t != Tipo::SolaLettura && t != Tipo::DiscoPieno && t != Tipo::Occupato &&
        t != Tipo::NonApribile)
        return a;
    OpzioniArchivio lettura;
    lettura.accesso = AccessoArchivio::Lettura;
    const StatoArchivio letto = apriArchivio(percorso, connessione, lettura);
    if (!letto.pronto()) {
        // The first reason is the one to tell, unless reading says more (a missing file).
        if (letto.tipo == Tipo::NonApribile || letto.tipo == Tipo::Danneggiato)
            a.stato = letto;
        return a;
    }
    a.perche = a.stato;
    a.stato = letto;
    a.solaLettura = true;
    return a;
}

QList<ArchivioMessoDaParte> archiviMessiDaParte(const QString &percorsoArchivio,
                                                const QString &connessioneViva) {
    const QFileInfo info(percorsoArchivio);
    const QDir dir = info.absoluteDir();
    const QString radice = info.fileName() + QStringLiteral(".danneggiato-");
    togliCopieLasciate(dir);
    QList<ArchivioMessoDaParte> messi;
    for (const QFileInfo &f : dir.entryInfoList({radice + QLatin1Char('*')}, QDir::Files)) {
        const QString nome = f.fileName();
        if (nome.endsWith(QLatin1String("-wal")) || nome.endsWith(QLatin1String("-shm")) ||
            nome.endsWith(QLatin1String("-journal")))
            continue;
        ArchivioMessoDaParte m;
        m.percorso = f.absoluteFilePath();
        // The name says when (local time); a name not of ours, the file's own time.
        m.quando =
            QDateTime::fromString(nome.mid(radice.size(), 15), QStringLiteral("yyyyMMdd-HHmmss"));
        if (!m.quando.isValid())
            m.quando = f.lastModified();
        contaGocce(m);
        if (!connessioneViva.isEmpty())
            m.riportato = riportato(connessioneViva, m.percorso);
        messi.append(m);
    }
    std::sort(messi.begin(), messi.end(), [](const auto &a, const auto &b) {
        return a.quando != b.quando ? a.quando > b.quando : a.percorso > b.percorso;
    });
    return messi;
}

AperturaVista apriMessoDaParte(const QString &percorso, const QString &connessione) {
    AperturaVista a;
    a.stato.percorso = percorso;
    a.solaLettura = true;
    a.perche.tipo = Tipo::Danneggiato;
    a.perche.caso = StatoArchivio::Caso::MessoDaParte;
    a.perche.percorso = percorso;
    const QString cartella = QFileInfo(percorso).absolutePath();
    // Beside the store, in the user's own folder: a set-aside store may be large for /tmp.
    a.copia = std::make_shared<QTemporaryDir>(cartella + QStringLiteral("/.lettura-XXXXXX"));
    const auto fallito = [&](StatoArchivio::Caso caso, const QString &file) {
        a.stato.tipo = Tipo::NonApribile;
        a.stato.caso = caso;
        a.stato.percorso = file;
        a.copia.reset();
        a.inUso.reset();
        return a;
    };
    if (!a.copia->isValid()) {
        a.stato.motivo = a.copia->errorString();
        return fallito(StatoArchivio::Caso::CartellaCopia, percorso);
    }
    QFile::setPermissions(a.copia->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Held while the copy is read: a view that ends without tidying up leaves it for the
    // next one to remove.
    a.inUso = std::make_shared<BloccoFile>(a.copia->filePath(QStringLiteral("in-uso")));
    a.inUso->condiviso(0);
    const QString copia = a.copia->filePath(QStringLiteral("copia.sqlite"));
    for (const QString &g : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        if (QFileInfo::exists(percorso + g) && !QFile::copy(percorso + g, copia + g))
            return fallito(StatoArchivio::Caso::Copia, percorso + g);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connessione);
        db.setDatabaseName(copia);
        // The first read rolls back in the copy what a killed game left half-written.
        const bool aperto = db.open();
        QSqlQuery q(db);
        if (!aperto || !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const int codice = (aperto ? q.lastError() : db.lastError()).nativeErrorCode().toInt();
            q.finish();
            db.close();
            a.stato = erroreLettura(percorso, codice);
            a.stato.tipo = Tipo::Danneggiato;
            a.inUso.reset();
            a.copia.reset();
        } else {
            a.stato.tipo = Tipo::Pronto;
        }
    }
    if (!a.stato.pronto())
        QSqlDatabase::removeDatabase(connessione);
    return a;
}

} // namespace numerillo
