// The report box as screen readers read it: the lines the screen shows, each told in words
// a listener follows ("Tentativi 13" where the screen lines up "Tentativi...13"). Screen
// readers measure a line by its offsets, so the box offers a text of its own made of the
// spoken lines, and its caret is the screen's caret carried over line for line.
#pragma once

namespace numerillo {

// Installed once; reads every QPlainTextEdit named "TxtProspetto" this way.
void installaAccessibilitaProspetto();

} // namespace numerillo
