// A teacher's changes to the classes on the school's server: a class made, a child made in
// a class, either renamed, a child taken off a class (his drops stay on the server, and in
// any other class of his), Ripasso turned on or off for a child. Classes and children are made by
// the server's own functions; row-level security decides what is the teacher's, and a change to
// anything else is refused, not done silently on nothing.
#pragma once

#include <QString>

namespace numerillo {

struct EsitoClasse {
    enum class Problema {
        Nessuno,
        Nome,   // the name is empty, too long or already taken
        NonTua, // the class or the child is not the login's (or no longer there)
        Server, // the server did not answer or failed
    };
    // What the teacher is told, within the problem; ui/parole has the words.
    enum class Caso {
        Nessuno,
        NomeVuoto,
        NomeLungo,     // longer than NomeMassimoServer
        ClasseDoppia,  // the teacher has a class named `nome`
        BambinoDoppio, // the class has a child named `nome`
        NonTua,        // refused: not the teacher's, or gone
        NonRisponde,   // the server failed: the driver's `dettagli`
        SenzaRipasso,  // a server from before Ripasso
        NonCollegato,  // no connection to the server
    };
    Problema problema = Problema::Nessuno;
    Caso caso = Caso::Nessuno;
    QString nome;     // the name refused
    QString dettagli; // the driver's text, when the server failed
    QString id;       // the class or child made

    bool riuscito() const { return problema == Problema::Nessuno; }
};

class GestioneClasse {
public:
    // `connessione`: a connection of the calling thread opened with apriServer.
    explicit GestioneClasse(QString connessione);

    EsitoClasse nuovaClasse(const QString &nome) const;
    EsitoClasse nuovoBambino(const QString &classe, const QString &nome) const;
    EsitoClasse rinominaClasse(const QString &classe, const QString &nome) const;
    // `classe`: the class the child is renamed in, whose other names he must not take.
    EsitoClasse rinominaBambino(const QString &classe, const QString &bambino,
                                const QString &nome) const;
    EsitoClasse togli(const QString &classe, const QString &bambino) const;
    // Review boards on or off for a child of the teacher's classes: his PC reads it with
    // the class lists, the next time the child picks his name.
    EsitoClasse ripasso(const QString &bambino, bool attivo) const;

private:
    QString connessione_;
};

// A name fits on a big button of the "Chi gioca?" window, as on the PC.
inline constexpr qsizetype NomeMassimoServer = 40;

} // namespace numerillo
