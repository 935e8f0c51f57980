// Numerillo: a game for practising the multiplication tables.
#include "FormInfo.h"
#include "ModuloComune.h"
#include "PrimoFotogramma.h"
#include "QtServices.h"
#include "SceltaPiattaforma.h"
#include "Registratore.h"
#include "SuonoDifferito.h"
#include "Tabelle.h"
#include "TraduzioniQt.h"
#include "sound/MediaBackend.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QThread>
#include <cstdio>
#include <future>

namespace {

// The layout names Windows faces; metric-compatible ones stand in for them.
void sostituisciCaratteri() {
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

} // namespace

int main(int argc, char *argv[]) {
    if (!displayDisponibile()) {
        std::fputs("numerillo: no display found (DISPLAY is not set); to try it without one, run: "
                   "xvfb-run -a -s '-screen 0 1280x1024x24' ./numerillo\n",
                   stderr);
        return 1;
    }
    numerillo::scegliPiattaforma(argc, argv);
    numerillo::chooseMediaBackend();
    QApplication app(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(NUMERILLO_APP_ID));
    sostituisciCaratteri();
    numerillo::installaTraduzioniQt(app);
    // Reading the system's font list is the slowest step of a cold start: with a core to
    // spare it is done on another thread while the window is built (the font database is
    // thread-safe); on a single core the first text to be laid out reads it.
    std::future<qsizetype> caratteri;
    if (QThread::idealThreadCount() > 1)
        caratteri = std::async(std::launch::async, [] { return QFontDatabase::families().size(); });

    numerillo::QtScreenService schermo;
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
        numerillo::mostraInformazioni(tabelle, tabelle.gioco().LarghezzaFinestra,
                                      numerillo::AltezzaFinestra, servizi, programma);
    };
    // The play is kept in the local store; the store is opened on the recorder's own
    // thread once the window is on screen, and its rows wait in memory until then.
    numerillo::Registratore registratore;
    tabelle.gioco().setRegistro(&registratore);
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
    registratore.chiudi();
    return esito;
}
