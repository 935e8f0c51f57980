/*
 * Registers SQLite connections under UUID-based names and unregisters them on destruction.
 */
#include "ConnessioneSqlite.h"

#include <QUuid>

namespace numerillo {

ConnessioneSqlite ConnessioneSqlite::nuova(const QString &prefisso) {
    const QString nome = prefisso + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    return ConnessioneSqlite(nome);
}

ConnessioneSqlite::~ConnessioneSqlite() {
    // The temporary handle dies with this statement, before the name is removed.
    QSqlDatabase::database(nome_, false).close();
    QSqlDatabase::removeDatabase(nome_);
}

} // namespace numerillo
