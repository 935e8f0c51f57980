// The rows the recorder hands to its writer: built on the GUI thread, written on the
// writer's. Each carries its session, so that it can be written into any file, even a new
// one begun after a damaged file was set aside.
#pragma once

#include "Registro.h"

#include <QString>
#include <variant>

namespace numerillo {

struct InizioSessione {
    QString id;
    QString bambino; // empty, or a child no longer kept: the default child
    qint64 inizioMs = 0;
    // A child of the school's class lists: kept here under the server's id and this name
    // (made on first play, renamed when the class list renamed it).
    QString nomeDaClasse;
};

struct FineSessione {
    InizioSessione sessione;
    qint64 fineMs = 0;
};

struct RigaGoccia {
    QString id;
    InizioSessione sessione;
    qint64 quandoMs = 0;
    Goccia goccia;
};

struct RigaTabella {
    QString id;
    InizioSessione sessione;
    qint64 quandoMs = 0;
    TabellaFinita tabella;
};

using Riga = std::variant<InizioSessione, FineSessione, RigaGoccia, RigaTabella>;

} // namespace numerillo
