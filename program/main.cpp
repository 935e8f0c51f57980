// Numerillo: a game for practising the multiplication tables. `main` reads the command
// line and runs one mode: the child's game, the grown-ups' view of kept progress
// (--progressi), a teacher's class window (--classe), the CSV export (--esporta), the
// help or the version.
#include "ChiGiocaAllAvvio.h"
#include "Classe.h"
#include "Connessione.h"
#include "Console.h"
#include "Diagnostica.h"
#include "ErroreAvvio.h"
#include "EsportaDaRiga.h"
#include "FineProcesso.h"
#include "FormInfo.h"
#include "Guida.h"
#include "MemoriaProdotti.h"
#include "PrimoFotogramma.h"
#include "Progressi.h"
#include "QtServices.h"
#include "Registratore.h"
#include "RigaDiComando.h"
#include "ScalaFinestra.h"
#include "SceltaPiattaforma.h"
#include "SuonoDifferito.h"
#include "Tabelle.h"
#include "TraduzioniQt.h"
#include "UsaScala.h"
#include "sound/MediaBackend.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <functional>
#include <future>

namespace {

using namespace numerillo;

// --- What every mode shares ---------------------------------------------------------

QStringList argomenti(int argc, char *argv[]) {
    QStringList lista;
    for (int i = 0; i < argc; ++i)
        lista << QString::fromLocal8Bit(argv[i]);
    return lista;
}

bool displayDisponibile() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// The layout names Windows faces; metric-compatible ones stand in for them. Where the
// system has none (Windows), the game brings them in a "fonts" folder beside itself.
void sostituisciCaratteri() {
    const QDir propri(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString &nome : propri.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(propri.filePath(nome));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
}

// The modes with windows: a display first, then Qt's platform and sound backend, chosen
// before the application exists, then the application `modo` runs in.
int conFinestre(int argc, char *argv[], const std::function<int()> &modo) {
    if (!displayDisponibile()) {
        std::fprintf(stderr,
                     "%snessuno schermo trovato (DISPLAY non è impostato); per provare il "
                     "gioco senza: xvfb-run -a -s '-screen 0 1280x1024x24' %s\n",
                     PrefissoMessaggi, argv[0]);
        return 1;
    }
    scegliPiattaforma(argc, argv);
    chooseMediaBackend();
    QApplication app(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(NUMERILLO_APP_ID));
    sostituisciCaratteri();
    installaTraduzioniQt(app);
    return modo();
}

// --- The command line's own modes ----------------------------------------------------

int rifiuta(const RigaDiComando &riga) {
    std::fprintf(stderr, "%s\n", qPrintable(riga.errore));
    return 2;
}

int aiuto(int argc, char *argv[]) {
    const QCoreApplication app(argc, argv);
    const QString testo = testoAiuto(QDir::toNativeSeparators(
        paginaGuida(QCoreApplication::applicationDirPath(), QStringLiteral("index"))));
    std::fputs(testo.toLocal8Bit().constData(), stdout);
    return 0;
}

int versione(int argc, char *argv[]) {
    const QCoreApplication app(argc, argv);
    std::fputs(QStringLiteral("numerillo " NUMERILLO_VERSION "\n").toLocal8Bit().constData(),
               stdout);
    return 0;
}

// --esporta: the kept progress into CSV files, without a window, for a teacher's scripts.
int esporta(int argc, char *argv[], const RigaDiComando &riga) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QString messaggi;
    QTextStream err(&messaggi);
    OpzioniEsporta opzioni;
    if (riga.separatore)
        opzioni.separatore = *riga.separatore;
    const int esito = esportaDaRigaDiComando(riga.cartella, out, err, opzioni);
    out.flush();
    // Each line the program's own, as every message of the command line is.
    err.flush();
    for (const QString &riga : messaggi.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        std::fprintf(stderr, "%s%s\n", PrefissoMessaggi, riga.toLocal8Bit().constData());
    return esito;
}

// --- The grown-ups' windows ----------------------------------------------------------

// --classe: the class lives on the school's server; without one there is nothing to
// show, and a teacher who opened it from a menu is told in a window, not on a terminal.
int classe() {
    const QString server = impostazioneServer();
    if (server.isEmpty()) {
        QtGuideService guide;
        return avvisaEFinisci(avvisoSenzaServer(), guide, finestreVisibili());
    }
    const std::unique_ptr<Classe> finestra = apriClasse(server);
    finestra->show();
    return QApplication::exec();
}

// --progressi: what this PC keeps of each child.
int progressi() {
    const std::unique_ptr<Progressi> finestra = apriProgressi();
    finestra->show();
    return QApplication::exec();
}

// --- The child's game ----------------------------------------------------------------

// Reading the system's font list is the slowest step of a cold start: with a core to
// spare it is done on another thread while the window is built (the font database is
// thread-safe); on a single core the first text to be laid out reads it.
std::future<qsizetype> caratteriInAnticipo() {
    if (QThread::idealThreadCount() <= 1)
        return {};
    return std::async(std::launch::async, [] { return QFontDatabase::families().size(); });
}

// Where the main window with its side panel open would not fit on the screen's free area
// at the system's scale, the game draws all its windows at the largest scale that fits;
// a screen the display check refuses keeps the system's, for its message.
void sceltaScala(const ScreenService &schermo) {
    const double scala = scalaAllAvvio(schermo, pixelFinestraAperta(), RisoluzioneMinima);
    if (scala < schermo.scala())
        usaScala(scala);
    diagnostica("scale", QString::number(scala));
}

// The platform's services of the game's window, Qt's own.
struct ServiziQt {
    QtScreenService schermo;
    QtMessageBoxService messaggi;
    QtCommandService comandi;
    QtMailService posta;
    QtBeepService beep;
    SuonoDifferito suono{beep,
                         SuonoDifferito::cartelleModulo(QCoreApplication::applicationDirPath())};
    QtCasuale caso;
    Servizi servizi{schermo, messaggi, comandi, posta, beep, suono, caso};
};

// The window on screen until the child closes it; then the session's end and any rows
// still queued, waited for at most two seconds.
int gioca(Tabelle &tabelle, SuonoDifferito &suono, Registratore &registratore) {
    // The sound module is loaded and the audio device opened once the window is on screen.
    dopoPrimoFotogramma(tabelle, [&suono, &registratore] {
        registratore.avvia(); // only starts the recorder's thread
        suono.warmUp();
    });
    // Installed last, so it is told first (bench/run.sh).
    misuraPrimoFotogramma(tabelle);
    tabelle.show();
    const int esito = QApplication::exec();
    tabelle.gioco().setRegistro(nullptr);
    tabelle.gioco().setRipasso(nullptr);
    registratore.chiudi();
    diagnostica("quit", QStringLiteral("recorder closed"));
    return esito;
}

// The game: its window with the recorder behind it, for the child who plays.
int gioco() {
    const std::future<qsizetype> caratteri = caratteriInAnticipo();
    ServiziQt qt;
    sceltaScala(qt.schermo); // before any window
    StatoProgramma programma;
    Tabelle tabelle(qt.servizi, programma);
    tabelle.apriInformazioni = [&] {
        mostraInformazioni(tabelle, tabelle.gioco().stato().LarghezzaFinestra, AltezzaFinestra,
                           qt.servizi, programma);
    };
    // The play is kept in the local store; the store is opened on the recorder's own
    // thread once the window is on screen, and its rows wait in memory until then.
    Registratore registratore;
    tabelle.gioco().setRegistro(&registratore);
    const QList<Bambino> bambini = bambiniNominati();
    const std::unique_ptr<ScuolaPc> scuola = scuolaDelPc();
    const std::optional<SceltaBambino> scelto = chiGioca(bambini, scuola.get());
    if (scelto)
        giocaCome(*scelto, registratore, tabelle);
    const std::unique_ptr<MemoriaProdotti> memoria = memoriaRipasso(scelto);
    tabelle.gioco().setRipasso(memoria.get());
    if (scuola)
        scuola->segui(registratore);
    if (!tabelle.carica())
        return 0;
    return gioca(tabelle, qt.suono, registratore);
}

// --- The command line ----------------------------------------------------------------

// The mode the command line asks for; every object of it is gone when it returns.
int esegui(const RigaDiComando &riga, int argc, char *argv[]) {
    using Modo = RigaDiComando::Modo;
    switch (riga.modo) {
    case Modo::Aiuto:
        return aiuto(argc, argv);
    case Modo::Versione:
        return versione(argc, argv);
    case Modo::Esporta:
        return esporta(argc, argv, riga);
    case Modo::Classe:
        return conFinestre(argc, argv, classe);
    case Modo::Progressi:
        return conFinestre(argc, argv, progressi);
    case Modo::Gioco:
        return conFinestre(argc, argv, gioco);
    case Modo::Errore:
        break;
    }
    return rifiuta(riga);
}

} // namespace

int main(int argc, char *argv[]) {
    numerillo::collegaConsole();
    const numerillo::RigaDiComando riga = numerillo::leggiRigaDiComando(argomenti(argc, argv));
    return numerillo::fineProcesso(esegui(riga, argc, argv));
}
