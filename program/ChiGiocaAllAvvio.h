// Who plays, decided as the game starts, and what follows from it: on a school PC the
// child chooses from the class lists and the rows go on to the school's server; elsewhere
// "Chi gioca?" is asked once a grown-up has named the children; with no choice the game
// is the default child's, as it always was.
#pragma once

#include "ScuolaPc.h"

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

namespace numerillo {

class MemoriaProdotti;
class Registratore;

// The children a grown-up has named, from the small list beside the store: read without
// opening the store, so that until then start-up is as it always was.
QList<Bambino> bambiniNominati();

// The school's side of this PC when a school's server is set on it; null elsewhere.
std::unique_ptr<ScuolaPc> scuolaDelPc();

// Asks who plays: from the class lists on a school PC (`scuola`), else from `bambini`.
// Nothing: the default child plays.
std::optional<SceltaBambino> chiGioca(const QList<Bambino> &bambini, ScuolaPc *scuola);

// The chosen child's rows and the window's title, which names him until a grown-up takes
// him away while he plays (the rest of the game is then the default child's).
void giocaCome(const SceltaBambino &scelto, Registratore &registratore, QWidget &finestra);

// A child with Ripasso on (a class child's by his teacher, on the server) plays review
// boards from his own memory model, read from the store once, now; null for every other
// child, for whom nothing of this happens.
std::unique_ptr<MemoriaProdotti> memoriaRipasso(const std::optional<SceltaBambino> &scelto);

} // namespace numerillo
