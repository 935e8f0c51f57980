// What the game says to a screen reader in whole sentences: the progress of a table, its
// end, the counters, the report read line by line, and what a command did. Written to be
// heard: no dot leaders, numbers with their nouns in the right number. No sentence ends
// with a full stop: the window joins them.
#pragma once

#include <QString>
#include <QStringList>

namespace numerillo {

// "Ne mancano 4", "Ne manca 1"; empty when none is left.
QString fraseMancano(int mancano);

// "24 tentativi, 1 errore, 23 esatti" ("nessun errore" when there is none).
QString fraseConteggi(int tentativi, int errori, int esatti);

// At the end of a table or a review board: "Tabellina del 3 finita. Punti globali 9,5 su
// 10: 24 tentativi, 1 errore, 23 esatti". The score is the one the report shows, of every
// drop since the last reset.
QString fraseFine(bool ripasso, int tabella, const QString &punti, int tentativi, int errori,
                  int esatti);

// The counters on request: "Tabellina del 3: 13 tentativi, 2 errori, 11 esatti. Ne
// mancano 4", with the global score once a table has ended.
QString fraseContatori(const QString &esercizio, int tentativi, int errori, int esatti, int mancano,
                       const QString &punti);

// A table or review board dropped half-way for another: "Lasciata la tabellina del 3 con 4
// risultati posati su 11".
QString fraseLasciata(bool ripasso, int tabella, int posate);

// One line of the report as heard: "Tentativi 13" for "    Tentativi...13", "Punti
// globali 9,5 su 10", "Tabellina del 3" for its header.
QString rigaProspettoParlata(const QString &riga);

// The report's newest finished block as heard, its lines joined; says so when no table
// has ended yet.
QString ultimoBloccoParlato(const QString &prospetto);

// The instructions' part on the keyboard and screen readers, as one paragraph.
QString testoTastiera();

// The question asked before the game ends from the keyboard.
inline const QString DomandaUscita = QStringLiteral("Vuoi davvero uscire?");

// What the reset icon did.
inline const QString FraseAzzera =
    QStringLiteral("Azzerato: prospetto vuoto, contatori a zero, le tessere tornano a posto");

} // namespace numerillo
