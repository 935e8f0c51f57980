// The question asked before the game ends from the keyboard or a screen reader: a stray
// Space on the last icon must not end a child's game. The mouse's click ends it at once.
#pragma once

class QWidget;

namespace numerillo {

// "Vuoi davvero uscire?" with Sì and No, No focused (Escape answers No). True for Sì.
bool confermaUscita(QWidget *genitore);

} // namespace numerillo
