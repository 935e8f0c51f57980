/*
 * Builds Italian sentences from a game's counts and from the lines of its text report. Nothing is
 * kept between calls: each sentence depends on the arguments alone. The sentences for a finished
 * exercise and for the counters share fraseConteggi, so both word the counts alike. For the
 * report, ultimoBloccoParlato finds the last block closed by a score and passes its lines one by
 * one through rigaProspettoParlata.
 */
#include "Frasi.h"

#include <QRegularExpression>

namespace numerillo {

namespace {

// Only exactly 1 takes the singular: 0 gives the plural, as in "0 esatti".
QString conNome(int n, const char *uno, const char *tanti) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? uno : tanti);
}

QString nomeEsercizio(bool ripasso, int tabella) {
    return ripasso ? QStringLiteral("ripasso") : QStringLiteral("tabellina del %1").arg(tabella);
}

QString maiuscola(QString s) {
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

} // namespace

// Zero or less gives an empty string, which fraseContatori takes as a sign to leave out the
// closing sentence.
QString fraseMancano(int mancano) {
    if (mancano <= 0)
        return {};
    return mancano == 1 ? QStringLiteral("Ne manca 1")
                        : QStringLiteral("Ne mancano %1").arg(mancano);
}

// With 12, 1 and 11 this gives "12 tentativi, 1 errore, 11 esatti".
QString fraseConteggi(int tentativi, int errori, int esatti) {
    const QString sbagli =
        errori == 0 ? QStringLiteral("nessun errore") : conNome(errori, "errore", "errori");
    return conNome(tentativi, "tentativo", "tentativi") + QStringLiteral(", ") + sbagli +
           QStringLiteral(", ") + conNome(esatti, "esatto", "esatti");
}

QString fraseFine(bool ripasso, int tabella, const QString &punti, int tentativi, int errori,
                  int esatti) {
    const QString fine = ripasso ? QStringLiteral("Ripasso finito")
                                 : QStringLiteral("Tabellina del %1 finita").arg(tabella);
    return fine + QStringLiteral(". Punti globali ") + punti + QStringLiteral(" su 10: ") +
           fraseConteggi(tentativi, errori, esatti);
}

QString fraseContatori(const QString &esercizio, int tentativi, int errori, int esatti, int mancano,
                       const QString &punti) {
    QString frase = esercizio + QStringLiteral(": ");
    frase += tentativi == 0 ? QStringLiteral("nessun tentativo ancora")
                            : fraseConteggi(tentativi, errori, esatti);
    if (!punti.isEmpty())
        frase += QStringLiteral(". Punti globali ") + punti + QStringLiteral(" su 10");
    const QString resto = fraseMancano(mancano);
    if (!resto.isEmpty())
        frase += QStringLiteral(". ") + resto;
    return frase;
}

QString fraseLasciata(bool ripasso, int tabella, int posate) {
    // The ending and the article agree with the exercise: "Lasciato il ripasso", but "Lasciata la
    // tabellina del 7".
    return QStringLiteral("Lasciat") +
           (ripasso ? QStringLiteral("o il ") : QStringLiteral("a la ")) +
           nomeEsercizio(ripasso, tabella) + QStringLiteral(" con ") +
           conNome(posate, "risultato posato", "risultati posati") + QStringLiteral(" su 11");
}

QString rigaProspettoParlata(const QString &riga) {
    QString r = riga.trimmed();
    // A heading loses one hyphen and skips the steps for dots and score.
    if (r.startsWith(QLatin1Char('-')))
        return r.mid(1).trimmed();
    // A caption and its value are joined by a run of dots on screen.
    static const QRegularExpression puntini(QStringLiteral("\\.{2,}\\s*"));
    // "Punti.... 7.5" becomes "Punti 7.5 su 10": the single dot stays, since a run needs at least
    // two. A score line not ending in a digit gets no "su 10".
    const bool punti = r.startsWith(QStringLiteral("Punti"));
    r.replace(puntini, QStringLiteral(" "));
    if (punti && !r.isEmpty() && r.back().isDigit())
        r += QStringLiteral(" su 10");
    return r;
}

QString ultimoBloccoParlato(const QString &prospetto) {
    const QStringList righe = prospetto.split(QRegularExpression(QStringLiteral("\r?\n")));
    qsizetype fine = -1;
    // Searching from the end skips lines after the last score, such as a block not yet closed.
    for (qsizetype i = righe.size() - 1; i >= 0 && fine < 0; --i) {
        if (righe[i].trimmed().startsWith(QStringLiteral("Punti")))
            fine = i;
    }
    if (fine < 0)
        return QStringLiteral("Nessuna tabellina finita ancora");
    // Goes up to the nearest heading, or to the first line when there is none.
    qsizetype inizio = fine;
    while (inizio > 0 && !righe[inizio].trimmed().startsWith(QLatin1Char('-')))
        --inizio;
    QStringList parlate;
    for (qsizetype i = inizio; i <= fine; ++i) {
        const QString p = rigaProspettoParlata(righe[i]);
        // Blank lines would otherwise leave stray commas in the joined sentence.
        if (!p.isEmpty())
            parlate << p;
    }
    return maiuscola(parlate.join(QStringLiteral(", ")));
}

QString testoTastiera() {
    return QStringLiteral(
        "Con la tastiera: Tab passa da una tessera all'altra e ai pulsanti; Spazio prende "
        "la tessera, le frecce su e giù la portano da una casella all'altra, Spazio la "
        "posa, Esc la rimette a posto. H, con una tessera presa, ripete questi tasti. P "
        "dice i tentativi, gli errori, gli esatti e quante tessere mancano; Esc torna al "
        "gioco. Nel prospetto le frecce leggono una riga alla volta.");
}

} // namespace numerillo
