/*
 * Joins literal pieces into the program's longer Italian texts, with the same line ends as the
 * report. The first instruction text ends with a line break and the review one begins with one, so
 * that appending the second to the first leaves an empty line between them. Only the count of
 * products due varies from call to call.
 */
#include "Testi.h"

#include "Frasi.h"
#include "Punteggio.h"

namespace numerillo {

QString testoIstruzioni() {
    const QString a_capo = FineRiga;
    const QString paragrafo = FineRiga + FineRiga;
    QString testo;
    testo += QStringLiteral("Il gioco consiste nel trascinare col mouse in ogni casella ");
    testo += QStringLiteral("il numero corrispondente all'esatto valore della moltiplicazione ");
    testo += QStringLiteral("completando in questo modo la tabellina proposta.") + paragrafo;
    testo += QStringLiteral("Man mano che si indovinano le posizioni, la barra del punteggio ");
    testo += QStringLiteral("di colore rosso avanza verso il massimo punteggio che vale 10, o se ");
    testo += QStringLiteral("si sbaglia si allontana dal massimo punteggio avvicinandosi ");
    testo += QStringLiteral("al valore minimo che vale 0.") + paragrafo;
    // The accented capital goes straight from the source into a UTF-16 literal, so the compiler
    // must read this file in the encoding it is saved in.
    testo += QStringLiteral("È possibile visualizzare un prospetto informativo con gli ");
    testo += QStringLiteral("errori commessi, con le risposte giuste date, e col punteggio ");
    testo += QStringLiteral("maturato, Tutti valori complessivi per le soluzioni date agli ");
    testo += QStringLiteral("esercizi.") + paragrafo;
    testo += QStringLiteral("Per ottenere un singolo punteggio per tabellina, occorre ");
    testo +=
        QStringLiteral("premere il pulsante di reset tra una tabellina e l'altra.") + paragrafo;
    testo += QStringLiteral("Si può scegliere in modo casuale ogni tabellina, richiedere ");
    testo += QStringLiteral("una sequenza crescente di tabelline a partire da quella proposta, ");
    testo += QStringLiteral("oppure selezionare la tabellina premendo l'apposito pulsante verde.") +
             paragrafo;
    testo += testoTastiera() + a_capo;
    return testo;
}

// Only 1 takes the singular; 0 and every other count take the plural, as in ": 0 prodotti da
// ripassare oggi".
QString testoDaRipassareOggi(int quanti) {
    return quanti == 1 ? QStringLiteral(": 1 prodotto da ripassare oggi")
                       : QStringLiteral(": %1 prodotti da ripassare oggi").arg(quanti);
}

// The wording fits boards that are whole tables, the default in ParametriMemoria; with
// prodottiSparsi set a board can mix tables, and this text would no longer describe it.
QString testoIstruzioniRipasso() {
    QString testo = FineRiga;
    testo += QStringLiteral("Ripasso: il pulsante della tabellina a caso propone la ");
    testo += QStringLiteral("tabellina che ricordi meno: prima quelle che non hai mai ");
    testo += QStringLiteral("provato, poi quelle che stai per dimenticare. Una tabellina ");
    testo += QStringLiteral("appena fatta aspetta il suo turno.") + FineRiga;
    return testo;
}

} // namespace numerillo
