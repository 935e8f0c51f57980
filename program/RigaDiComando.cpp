#include "RigaDiComando.h"

#include "EsportaCsv.h"

#include <array>

namespace numerillo {

namespace {

// Qt's own options (QGuiApplication's, QApplication's and the X11 platform's), which Qt
// takes out of the arguments itself; each with whether a value follows.
struct OpzioneQt {
    const char *nome;
    bool valore;
};
constexpr std::array OpzioniQt{
    OpzioneQt{"platform", true},
    OpzioneQt{"platformpluginpath", true},
    OpzioneQt{"platformtheme", true},
    OpzioneQt{"plugin", true},
    OpzioneQt{"qwindowgeometry", true},
    OpzioneQt{"qwindowicon", true},
    OpzioneQt{"qwindowtitle", true},
    OpzioneQt{"geometry", true},
    OpzioneQt{"title", true},
    OpzioneQt{"display", true},
    OpzioneQt{"name", true},
    OpzioneQt{"visual", true},
    OpzioneQt{"style", true},
    OpzioneQt{"stylesheet", true},
    OpzioneQt{"session", true},
    OpzioneQt{"reverse", false},
    OpzioneQt{"nograb", false},
    OpzioneQt{"dograb", false},
    OpzioneQt{"sync", false},
    OpzioneQt{"widgetcount", false},
};

// Qt takes its options with one dash or two, and a value after "=" or as the next word:
// the number of words the option at `i` takes, or 0 when it is none of Qt's.
qsizetype paroleQt(const QStringList &argomenti, qsizetype i) {
    QString a = argomenti[i];
    if (!a.startsWith(QLatin1Char('-')))
        return 0;
    a.remove(0, a.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype uguale = a.indexOf(QLatin1Char('='));
    const bool conUguale = uguale >= 0;
    if (conUguale)
        a.truncate(uguale);
    for (const OpzioneQt &o : OpzioniQt)
        if (a == QLatin1String(o.nome))
            return o.valore && !conUguale ? 2 : 1;
    return 0;
}

// The option at `i` that names a mode (with the export's folder, taken as well): the
// refusal, or nothing when `r` now holds the mode.
std::optional<QString> leggiModo(RigaDiComando &r, const QStringList &argomenti, qsizetype &i) {
    const QString &a = argomenti[i];
    const bool nota = a == QLatin1String("--progressi") || a == QLatin1String("--classe") ||
                      a == QLatin1String("--esporta") || a == QLatin1String("--version");
    if (!nota)
        return QStringLiteral("opzione sconosciuta %1").arg(a);
    if (r.modo != RigaDiComando::Modo::Gioco)
        return QStringLiteral("una cosa alla volta: %1 non va con %2").arg(a, argomenti[i - 1]);
    if (a == QLatin1String("--progressi")) {
        r.modo = RigaDiComando::Modo::Progressi;
    } else if (a == QLatin1String("--classe")) {
        r.modo = RigaDiComando::Modo::Classe;
    } else if (a == QLatin1String("--version")) {
        r.modo = RigaDiComando::Modo::Versione;
    } else {
        if (i + 1 >= argomenti.size() || argomenti[i + 1].isEmpty())
            return QStringLiteral("--esporta vuole la cartella dove scrivere i file");
        // An option where the folder goes is a forgotten folder, not a folder's name
        // (one that begins with "-" is written "./-nome").
        if (argomenti[i + 1].startsWith(QLatin1Char('-')))
            return QStringLiteral("--esporta vuole la cartella dove scrivere i "
                                  "file, non %1 (una cartella il cui nome comincia "
                                  "con \"-\" si scrive ./%1)")
                .arg(argomenti[i + 1]);
        r.modo = RigaDiComando::Modo::Esporta;
        r.cartella = argomenti[++i];
    }
    return std::nullopt;
}

} // namespace

QString suggerimentoAiuto() {
    return QStringLiteral("numerillo --help elenca le opzioni");
}

RigaDiComando leggiRigaDiComando(const QStringList &argomenti) {
    RigaDiComando r;
    auto errore = [&r](const QString &testo) {
        r.modo = RigaDiComando::Modo::Errore;
        r.errore = QLatin1String(PrefissoMessaggi) + testo + QStringLiteral(" (") +
                   suggerimentoAiuto() + QLatin1Char(')');
        return r;
    };
    for (qsizetype i = 1; i < argomenti.size(); ++i) {
        const QString &a = argomenti[i];
        if (const qsizetype qt = paroleQt(argomenti, i); qt > 0) {
            if (i + qt > argomenti.size())
                return errore(QStringLiteral("%1 vuole un valore").arg(a));
            i += qt - 1;
            continue;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            r = RigaDiComando{};
            r.modo = RigaDiComando::Modo::Aiuto;
            return r; // the help, whatever else the line holds
        }
        // The export's separator goes before or after --esporta.
        if (a == QLatin1String("--separatore")) {
            const std::optional<QChar> s =
                i + 1 < argomenti.size() ? leggiSeparatore(argomenti[i + 1]) : std::nullopt;
            if (!s)
                return errore(QStringLiteral("--separatore vuole \";\", \",\" o tab"));
            r.separatore = s;
            ++i;
            continue;
        }
        if (!a.startsWith(QLatin1Char('-')))
            return errore(QStringLiteral("non so che cosa fare di «%1»").arg(a));
        if (const std::optional<QString> rifiuto = leggiModo(r, argomenti, i))
            return errore(*rifiuto);
    }
    if (r.separatore && r.modo != RigaDiComando::Modo::Esporta)
        return errore(QStringLiteral("--separatore va con --esporta CARTELLA"));
    return r;
}

QString testoAiuto(const QString &guide) {
    QString testo = QStringLiteral(
        "Uso: numerillo [OPZIONE]\n"
        "Il gioco delle tabelline. Senza opzioni apre il gioco.\n"
        "\n"
        "  --progressi           apre la finestra dei grandi con i progressi tenuti su questo PC\n"
        "  --classe              apre la finestra della classe, dal server della scuola\n"
        "  --esporta CARTELLA    scrive gocce.csv e tabelle.csv dei progressi in CARTELLA,\n"
        "                        senza finestre, e ne stampa i nomi\n"
        "  --separatore SEP      con --esporta: il separatore delle colonne, \";\", \",\" o tab\n"
        "                        (senza: quello della lingua del sistema)\n"
        "  --help, -h            mostra questo aiuto ed esce\n"
        "  --version             mostra la versione ed esce\n"
        "\n"
        "Valgono anche le opzioni di Qt, per esempio -platform xcb.\n"
        "Esce con 0 se tutto è andato bene, 1 se qualcosa non è riuscito, 2 se la riga di\n"
        "comando è sbagliata.\n");
    if (!guide.isEmpty())
        testo += QStringLiteral("Le guide: %1\n").arg(guide);
    return testo;
}

} // namespace numerillo
