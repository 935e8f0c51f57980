// Numerillo: a game for practising the multiplication tables.
#include "ChiGioca.h"
#include "Classe.h"
#include "Connessione.h"
#include "Console.h"
#include "Diagnostica.h"
#include "ElencoBambini.h"
#include "ErroreAvvio.h"
#include "EsportaDaRiga.h"
#include "FineProcesso.h"
#include "FormInfo.h"
#include "Guida.h"
#include "ModuloComune.h"
#include "PrimoFotogramma.h"
#include "Progressi.h"
#include "QtServices.h"
#include "Registratore.h"
#include "RigaDiComando.h"
#include "RipassoBambini.h"
#include "ScalaFinestra.h"
#include "SceltaPiattaforma.h"
#include "ScuolaPc.h"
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
#include <future>

namespace {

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

bool displayDisponibile() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// --esporta: the kept progress into CSV files, without a window, for a teacher's scripts.
int esporta(int argc, char *argv[], const numerillo::RigaDiComando &riga) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QString messaggi;
    QTextStream err(&messaggi);
    numerillo::OpzioniEsporta opzioni;
    if (riga.separatore)
        opzioni.separatore = *riga.separatore;
    const int esito = numerillo::esportaDaRigaDiComando(riga.cartella, out, err, opzioni);
    out.flush();
    // Each line the program's own, as every message of the command line is.
    err.flush();
    for (const QString &riga : messaggi.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        std::fprintf(stderr, "%s%s\n", numerillo::PrefissoMessaggi, riga.toLocal8Bit().constData());
    return esito;
}

// Where the main window with its side panel open would not fit on the screen's free area
// at the system's scale, the game draws all its windows at the largest scale that fits;
// a screen the display check refuses keeps the system's, for its message.
void sceltaScala(const numerillo::ScreenService &schermo) {
    const double scala = numerillo::scalaAllAvvio(schermo, numerillo::pixelFinestraAperta(),
                                                  numerillo::RisoluzioneMinima);
    if (scala < schermo.scala())
        numerillo::usaScala(scala);
    numerillo::diagnostica("scale", QString::number(scala));
}

} // namespace

namespace {

// The whole run; every object of it is gone when it returns.
int avvia(int argc, char *argv[]) {
    numerillo::collegaConsole();
    QStringList argomenti;
    for (int i = 0; i < argc; ++i)
        argomenti << QString::fromLocal8Bit(argv[i]);
    const numerillo::RigaDiComando riga = numerillo::leggiRigaDiComando(argomenti);
    using Modo = numerillo::RigaDiComando::Modo;
    if (riga.modo == Modo::Errore) {
        std::fprintf(stderr, "%s\n", qPrintable(riga.errore));
        return 2;
    }
    if (riga.modo == Modo::Aiuto || riga.modo == Modo::Versione) {
        const QCoreApplication app(argc, argv);
        const QString testo =
            riga.modo == Modo::Versione
                ? QStringLiteral("numerillo " NUMERILLO_VERSION "\n")
                : numerillo::testoAiuto(QDir::toNativeSeparators(numerillo::paginaGuida(
                      QCoreApplication::applicationDirPath(), QStringLiteral("index"))));
        std::fputs(testo.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (riga.modo == Modo::Esporta)
        return esporta(argc, argv, riga);
    if (!displayDisponibile()) {
        std::fprintf(stderr,
                     "%snessuno schermo trovato (DISPLAY non è impostato); per provare il "
                     "gioco senza: xvfb-run -a -s '-screen 0 1280x1024x24' %s\n",
                     numerillo::PrefissoMessaggi, argv[0]);
        return 1;
    }
    numerillo::scegliPiattaforma(argc, argv);
    numerillo::chooseMediaBackend();
    QApplication app(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(NUMERILLO_APP_ID));
    sostituisciCaratteri();
    numerillo::installaTraduzioniQt(app);
    if (riga.modo == Modo::Classe) {
        // The class lives on the school's server: without one there is nothing to show,
        // and a teacher who opened it from a menu is told in a window, not on a terminal.
        const QString server = numerillo::impostazioneServer();
        if (server.isEmpty()) {
            numerillo::QtGuideService guide;
            return numerillo::avvisaEFinisci(numerillo::avvisoSenzaServer(), guide,
                                             numerillo::finestreVisibili());
        }
        const std::unique_ptr<numerillo::Classe> classe = numerillo::apriClasse(server);
        classe->show();
        return app.exec();
    }
    if (riga.modo == numerillo::RigaDiComando::Modo::Progressi) {
        const std::unique_ptr<numerillo::Progressi> progressi = numerillo::apriProgressi();
        progressi->show();
        return app.exec();
    }
    // Reading the system's font list is the slowest step of a cold start: with a core to
    // spare it is done on another thread while the window is built (the font database is
    // thread-safe); on a single core the first text to be laid out reads it.
    std::future<qsizetype> caratteri;
    if (QThread::idealThreadCount() > 1)
        caratteri = std::async(std::launch::async, [] { return QFontDatabase::families().size(); });

    numerillo::QtScreenService schermo;
    sceltaScala(schermo);
    numerillo::QtMessageBoxService messaggi;
    numerillo::QtCommandService comandi;
    numerillo::QtMailService posta;
    numerillo::QtBeepService beep;
    numerillo::SuonoDifferito suono(
        beep, numerillo::SuonoDifferito::cartelleModulo(QCoreApplication::applicationDirPath()));
    numerillo::QtCasuale caso;
    numerillo::Servizi servizi{schermo, messaggi, comandi, posta, beep, suono, caso};
    numerillo::StatoProgramma programma;

    numerillo::Tabelle tabelle(servizi, programma);
    tabelle.apriInformazioni = [&] {
        numerillo::mostraInformazioni(tabelle, tabelle.gioco().stato().LarghezzaFinestra,
                                      numerillo::AltezzaFinestra, servizi, programma);
    };
    // The play is kept in the local store; the store is opened on the recorder's own
    // thread once the window is on screen, and its rows wait in memory until then.
    numerillo::Registratore registratore;
    tabelle.gioco().setRegistro(&registratore);
    // Once a grown-up has named the children, the game asks who plays; the small list
    // beside the store says so without opening it, so that until then start-up is as
    // it always was.
    const QList<numerillo::Bambino> bambini =
        numerillo::leggiElenco(numerillo::percorsoElenco(numerillo::percorsoArchivio()));
    // On a school PC the children choose their names from the class lists, and the rows go
    // on to the school's server.
    std::unique_ptr<numerillo::ScuolaPc> scuola;
    if (const QString impostazione = numerillo::impostazioneServer(); !impostazione.isEmpty())
        scuola = std::make_unique<numerillo::ScuolaPc>(numerillo::conninfoServer(impostazione),
                                                       numerillo::percorsoArchivio(),
                                                       numerillo::percorsoElenchi());
    std::optional<numerillo::SceltaBambino> scelto;
    if (scuola) {
        scelto = scuola->chiediChiGioca(bambini, nullptr);
    } else if (const std::optional<QString> id = numerillo::chiediChiGioca(bambini, nullptr)) {
        for (const numerillo::Bambino &b : bambini)
            if (b.id == *id)
                scelto = numerillo::SceltaBambino{b.id, b.nome, false, b.ripasso};
    }
    if (scelto) {
        registratore.setBambino(scelto->id, scelto->daClasse ? scelto->nome : QString());
        const QString titolo = tabelle.windowTitle();
        tabelle.setWindowTitle(titolo + QStringLiteral(" - ") + scelto->nome);
        // A grown-up took the child away while he played: the rest of the game is the
        // default child's, and the title no longer names him.
        QObject::connect(&registratore, &numerillo::Registratore::bambinoTolto, &tabelle,
                         [&tabelle, titolo] { tabelle.setWindowTitle(titolo); });
    }
    // A child with Ripasso on (a class child's by his teacher, on the server) plays review
    // boards from his own memory model, read from the store once, now; for every other
    // child nothing of this happens.
    std::unique_ptr<numerillo::MemoriaProdotti> memoria;
    if (scelto && scelto->ripasso)
        memoria = numerillo::caricaMemoria(numerillo::percorsoArchivio(), scelto->id);
    tabelle.gioco().setRipasso(memoria.get());
    if (scuola)
        scuola->segui(registratore);
    if (!tabelle.carica())
        return 0;
    // The sound module is loaded and the audio device opened once the window is on screen.
    numerillo::dopoPrimoFotogramma(tabelle, [&suono, &registratore] {
        registratore.avvia(); // only starts the recorder's thread
        suono.warmUp();
    });
    // Installed last, so it is told first (bench/run.sh).
    numerillo::misuraPrimoFotogramma(tabelle);
    tabelle.show();
    const int esito = app.exec();
    // The session's end and any rows still queued, waited for at most two seconds.
    tabelle.gioco().setRegistro(nullptr);
    tabelle.gioco().setRipasso(nullptr);
    registratore.chiudi();
    numerillo::diagnostica("quit", QStringLiteral("recorder closed"));
    return esito;
}

} // namespace

int main(int argc, char *argv[]) {
    return numerillo::fineProcesso(avvia(argc, argv));
}
