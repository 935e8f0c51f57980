// One child's figures as the school's server keeps them, for the teacher's view of a child:
// the same figures, in the same types, as the PC reads from its own store. The grid and the
// products missed come from the sums kept per child (schema 2), the scores and the days
// from the child's own rows through their indexes; the owner's functions (row-level
// security before version 6) show only the teacher's children. A row whose time no clock
// could give (kept from before version 6) is left out, never the whole view. Days are the teacher's
// local days.
#pragma once

#include "FonteProgressi.h"
#include "MemoriaProdotti.h"

#include <vector>

namespace numerillo {

class LetturaBambino final : public FonteProgressi {
public:
    // `connessione`: a connection of the calling thread opened with apriServer. `fuso`:
    // the IANA time zone whose days are counted; empty for the system's.
    explicit LetturaBambino(QString connessione, QString fuso = {});

    // Whether row-level security lets the login see the child (false also on a failure).
    bool visibile(const QString &bambino) const;

    // A child is always given: every child of the server together is nobody's view, and
    // reads as nothing.
    Griglia griglia(const std::optional<QString> &bambino) const override;
    QList<PuntoPunteggio> punteggi(const std::optional<QString> &bambino) const override;
    QList<Mancato> piuMancati(const std::optional<QString> &bambino, int quanti) const override;
    QList<GiornoGiocato> tempoPerGiorno(const std::optional<QString> &bambino) const override;

    // A child's first tries with their times, oldest first, when a teacher has turned
    // Ripasso on for him; none when it is off or the server keeps no Ripasso (empty errore),
    // or on a failure.
    std::optional<std::vector<Prova>> proveRipasso(const QString &bambino) const;

    // How many of the child's sessions and finished tables the figures leave out for a time
    // out of the calendar (0 also on a failure, which errore() then says).
    int righeStrane(const QString &bambino) const;

    ErroreLettura errore() const override { return ErroreLettura::server(errore_); }

private:
    // Whether the server reads through its owner's functions (version 6); none on a failure.
    std::optional<bool> conFunzioni() const;
    // Whether the server keeps review boards; none, with errore() set, when it did not say.
    std::optional<bool> ripasso() const;

    QString connessione_;
    QString fuso_;
    mutable QString errore_;
    mutable std::optional<bool> funzioni_;
};

} // namespace numerillo
