/*
 * Reads the arguments once, left to right, into one result whose mode stays Gioco until a mode
 * option changes it. The first error ends the reading and comes back as a mode of its own with its
 * message, so a caller looks at the mode before the other fields. Whether a separator has an
 * export to go with is checked after the loop, since either may come first.
 */
#include "RigaDiComando.h"

#include "EsportaCsv.h"

namespace numerillo {

RigaDiComando leggiRigaDiComando(const QStringList &argomenti) {
    RigaDiComando r;
    auto errore = [&r](const QString &testo) {
        r.modo = RigaDiComando::Modo::Errore;
        r.errore = testo;
        return r;
    };
    for (qsizetype i = 1; i < argomenti.size(); ++i) {
        const QString &a = argomenti[i];
        if (!a.startsWith(QLatin1String("--")))
            continue; // Qt's options take one dash
        // The export's separator goes before or after --esporta.
        if (a == QLatin1String("--separatore")) {
            // A missing value and one that leggiSeparatore refuses both end as nullopt; the bound
            // is tested first so that the next argument exists when it is read.
            const std::optional<QChar> s =
                i + 1 < argomenti.size() ? leggiSeparatore(argomenti[i + 1]) : std::nullopt;
            if (!s)
                return errore(QStringLiteral("numerillo: --separatore vuole \";\", \",\" o tab"));
            r.separatore = s;
            ++i;
            continue;
        }
        // A mode already taken bars a further one, even the same again. The test comes before the
        // names are compared, so an unknown option after --classe gets this message too.
        if (r.modo != RigaDiComando::Modo::Gioco)
            return errore(QStringLiteral("numerillo: una cosa alla volta: %1 non va con %2")
                              .arg(a, argomenti[i - 1]));
        if (a == QLatin1String("--progressi")) {
            r.modo = RigaDiComando::Modo::Progressi;
        } else if (a == QLatin1String("--classe")) {
            r.modo = RigaDiComando::Modo::Classe;
        } else if (a == QLatin1String("--esporta")) {
            if (i + 1 >= argomenti.size() || argomenti[i + 1].isEmpty())
                return errore(QStringLiteral("numerillo: --esporta vuole la cartella dove "
                                             "scrivere i file"));
            // An option where the folder goes is a forgotten folder, not a folder's name
            // (one that begins with "-" is written "./-nome").
            if (argomenti[i + 1].startsWith(QLatin1Char('-')))
                return errore(QStringLiteral("numerillo: --esporta vuole la cartella dove "
                                             "scrivere i file, non %1 (una cartella il cui "
                                             "nome comincia con \"-\" si scrive ./%1)")
                                  .arg(argomenti[i + 1]));
            r.modo = RigaDiComando::Modo::Esporta;
            r.cartella = argomenti[++i];
        } else {
            return errore(QStringLiteral("numerillo: opzione sconosciuta %1 (si usano "
                                         "--progressi, --classe e --esporta CARTELLA)")
                              .arg(a));
        }
    }
    // The mode is final here: --separatore ";" on its own has left it at Gioco and is refused.
    if (r.separatore && r.modo != RigaDiComando::Modo::Esporta)
        return errore(QStringLiteral("numerillo: --separatore va con --esporta CARTELLA"));
    return r;
}

} // namespace numerillo
