// The class lists a PC shows in "Chi gioca?": its classes on the school's server and
// their children, with a copy kept in the user's data folder for when the server is away.
#pragma once

#include "FineFilo.h"

#include "ErroreServer.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QThread>
#include <optional>

namespace numerillo {

struct BambinoElenco {
    QString id; // the server's uuid, the same the PC records under
    QString nome;
    bool ripasso = false; // his teacher turned review boards on
    friend bool operator==(const BambinoElenco &, const BambinoElenco &) = default;
};

struct ClasseElenco {
    QString id;
    QString nome;
    QList<BambinoElenco> bambini;
    friend bool operator==(const ClasseElenco &, const ClasseElenco &) = default;
};

using ElenchiPc = QList<ClasseElenco>;

// classi.json in the user's data folder.
QString percorsoElenchi();

// Asks the server for the lists the calling PC's role is given, classes and children in
// name order. Blocks: call it on a worker thread. An error (with no words for an empty
// `conninfo`) when the server did not give them.
EsitoServer<ElenchiPc> scaricaElenchi(const QString &conninfo);

// The kept copy: written whole or not at all; read back empty when missing or unreadable.
bool salvaElenchi(const QString &percorso, const ElenchiPc &elenchi);
ElenchiPc leggiElenchi(const QString &percorso);

// Fetches the lists on a thread of its own and keeps the copy up to date.
class ElenchiClassi : public QObject {
    Q_OBJECT
public:
    ElenchiClassi(const QString &conninfo, const QString &percorsoCopia, QObject *parent = nullptr);
    ~ElenchiClassi() override; // waits for a fetch in flight

    // The kept copy, at once.
    ElenchiPc copia() const;

    // Starts a fetch; `pronti` follows on this object's thread. Returns at once.
    void aggiorna();

signals:
    // The server's lists (saved as the new copy), or the kept copy when it is away.
    void pronti(const numerillo::ElenchiPc &elenchi, bool dalServer);

private:
    const QString conninfo_;
    const QString percorsoCopia_;
    QThread *filo_ = nullptr; // the fetch in flight, owned by this object
    FineFilo fine_;
};

} // namespace numerillo

Q_DECLARE_METATYPE(numerillo::ElenchiPc)
