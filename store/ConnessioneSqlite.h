// A Qt SQL connection for the length of a scope: closed and removed when it goes. Qt
// removes a connection only once no QSqlDatabase handle on it is left, so a handle taken
// from db() is declared after this object, and goes first.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace numerillo {

class ConnessioneSqlite {
public:
    // A new SQLite connection under a name of its own beginning with `prefisso`.
    static ConnessioneSqlite nuova(const QString &prefisso);
    // Takes charge of the connection `nome`, opened elsewhere (by apriArchivio, say).
    explicit ConnessioneSqlite(QString nome) : nome_(std::move(nome)) {}
    ~ConnessioneSqlite();
    ConnessioneSqlite(const ConnessioneSqlite &) = delete;
    ConnessioneSqlite &operator=(const ConnessioneSqlite &) = delete;

    const QString &nome() const { return nome_; }
    QSqlDatabase db() const { return QSqlDatabase::database(nome_, false); }

private:
    QString nome_;
};

} // namespace numerillo
