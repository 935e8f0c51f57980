// The game's side of a school PC: "Chi gioca?" with the class lists of the school's
// server, and the outbox that sends the kept rows there. Both work on threads of their
// own for as long as the game runs: the child never waits for the server.
#pragma once

#include "ChiGioca.h"
#include "ElenchiClassi.h"
#include "Invio.h"

#include <QObject>
#include <memory>
#include <optional>

namespace numerillo {

class Registratore;

struct SceltaBambino {
    QString id;
    QString nome;
    bool daClasse = false; // from the server's class lists, not one of this PC's own
    bool ripasso = false;  // review boards on: by his teacher, or for one of this PC's own
};

// The groups "Chi gioca?" shows: the classes in the server's order, then this PC's own
// named children that no class lists, each child once.
QList<GruppoChiGioca> gruppiChiGioca(const ElenchiPc &elenchi, const QList<Bambino> &locali);

class ScuolaPc final : public QObject {
public:
    // `conninfo` as conninfoServer() makes it; `archivio` the local store's file;
    // `copiaElenchi` where the class lists are kept for when the server is away.
    ScuolaPc(const QString &conninfo, QString archivio, const QString &copiaElenchi,
             OpzioniInvio opzioni = {}, QObject *genitore = nullptr);
    ~ScuolaPc() override;

    // Shows "Chi gioca?" and waits: the kept class lists at once, the server's as soon as
    // they come. Nothing when closed without a choice.
    std::optional<SceltaBambino> chiediChiGioca(const QList<Bambino> &locali, QWidget *genitore);

    // Sends what `registratore` keeps: the outbox starts once the store is open and is
    // woken after every row.
    void segui(Registratore &registratore);

    // The outbox, once started (for tests and the bench).
    Invio *invio() const { return invio_.get(); }

private:
    const QString conninfo_;
    const QString archivio_;
    const OpzioniInvio opzioni_;
    ElenchiClassi elenchi_;
    std::unique_ptr<Invio> invio_;
    QString ultimoErrore_; // the last reason the outbox gave for waiting
};

} // namespace numerillo
