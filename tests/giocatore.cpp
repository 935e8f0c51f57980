// A scripted player for the store's process tests: the real window, the real rules and
// the real recorder on the fake platform services, playing right and wrong drops with
// the mouse and printing each drop's id, flushed, as it is made. It can be held to a
// file-size limit (a full disk), run as another user (files it may not write), and made
// to wait for each drop's commit before the next one.
//
// numerillo_giocatore PERCORSO GOCCE [--attendi] [--limite BYTE] [--libera-dopo N]
//                     [--aspetta-riga] [--passo MS] [--utente UID] [--server CONNINFO]
//                     [--giornale wal|delete] [--pausa-dopo N] [--attendi-invio]
//   --attendi       the next drop only once the last one is committed: then at most the
//                   drop just printed can be missing if the program is killed
//   --limite        RLIMIT_FSIZE, with SIGXFSZ ignored, so that writes fail as on a full disk
//   --libera-dopo   the limit lifted after N drops
//   --passo         milliseconds between drops (2)
//   --aspetta-riga  after the drops, prints "fatto" and waits for a line on stdin
//   --utente        when started as root, plays as this user id
//   --server        a school PC: its outbox sends to this server as the game's does
//   --giornale      the store's journal, as the folder's filesystem would choose it: "delete"
//                   is a network home's rollback journal
//   --attendi-invio with --server: ends only once the outbox is empty (the game itself
//                   leaves what is unsent for its next start), waiting at most 60 s
//   --pausa-dopo    after N drops (each committed), prints "pausa" and waits for a line on
//                   stdin before playing on
#include "ArchivioDiProva.h"
#include "FineProcesso.h"
#include "ParoleArchivio.h"
#include "ScuolaPc.h"

#include "ProcessoProva.h"
#include <QApplication>

#include <cstdio>

using namespace numerillo;
using namespace numerillo::test;

namespace {

void riga(const QString &testo) {
    std::printf("%s\n", qPrintable(testo));
    std::fflush(stdout);
}

// The whole run; every object of it is gone when it returns.
int gioca(int argc, char *argv[]) {
    righeSoloAFineRiga();
    if (argc < 3) {
        std::fputs("numerillo_giocatore PERCORSO GOCCE [opzioni]\n", stderr);
        return 2;
    }
    const QString percorso = QString::fromLocal8Bit(argv[1]);
    const int gocce = std::atoi(argv[2]);
    bool attendi = false, aspettaRiga = false, attendiInvio = false;
    long long limite = -1;
    int liberaDopo = -1, utente = -1, passo = 2, pausaDopo = -1;
    QString server, giornale;
    for (int a = 3; a < argc; ++a) {
        const QByteArray o = argv[a];
        const bool conValore = a + 1 < argc;
        if (o == "--attendi")
            attendi = true;
        else if (o == "--attendi-invio")
            attendiInvio = true;
        else if (o == "--aspetta-riga")
            aspettaRiga = true;
        else if (o == "--limite" && conValore)
            limite = std::atoll(argv[++a]);
        else if (o == "--libera-dopo" && conValore)
            liberaDopo = std::atoi(argv[++a]);
        else if (o == "--passo" && conValore)
            passo = std::atoi(argv[++a]);
        else if (o == "--utente" && conValore)
            utente = std::atoi(argv[++a]);
        else if (o == "--server" && conValore)
            server = QString::fromLocal8Bit(argv[++a]);
        else if (o == "--giornale" && conValore)
            giornale = QString::fromLocal8Bit(argv[++a]);
        else if (o == "--pausa-dopo" && conValore)
            pausaDopo = std::atoi(argv[++a]);
    }
    if (utente >= 0 && !diventaUtente(utente)) {
        std::perror("numerillo_giocatore: setuid");
        return 2;
    }
    if (limite >= 0 && !limitaFile(limite))
        return 2;

    QApplication app(argc, argv);
    Banco b;
    if (!b.avvia())
        return 2;
    OpzioniArchivio opzioni;
    opzioni.attesaMs = 200;
    opzioni.giornale = giornale;
    Registratore r(percorso, opzioni);
    b.gioco().setRegistro(&r);
    QObject::connect(&r, &Registratore::statoCambiato, &app, [&r] {
        const StatoArchivio s = r.stato();
        riga(QStringLiteral("stato %1 %2").arg(static_cast<int>(s.tipo)).arg(testoPer(s)));
    });
    std::unique_ptr<ScuolaPc> scuola;
    if (!server.isEmpty()) {
        scuola = std::make_unique<ScuolaPc>(server, percorso, percorso + QStringLiteral(".json"));
        scuola->segui(r);
    }
    r.avvia();
    // Play begins once the store has been tried, as a child begins after the first frame.
    if (!QTest::qWaitFor([&] { return r.stato().tipo != StatoArchivio::Tipo::InApertura; }, 5000))
        riga(QStringLiteral("archivio non provato"));

    Mosse m{*b.finestra};
    GiocoTabelle &g = b.gioco();
    for (int n = 0; n < gocce; ++n) {
        if (g.stato().Completa)
            QTest::mouseClick(
                m.w(), Qt::LeftButton, {},
                b.finestra->numeroPulsante(g.stato().NumTab % NumPulsanti)->geometry().center());
        const int i = primaLibera(g);
        if (n % 3 == 2)
            m.sbagliata(i);
        else
            m.giusta(i);
        riga(QStringLiteral("goccia %1 %2").arg(n).arg(r.ultimaGoccia()));
        if (attendi && !QTest::qWaitFor([&] { return r.inCoda() == 0; }, 5000))
            riga(QStringLiteral("non scritta"));
        QTest::qWait(passo);
        if (n + 1 == pausaDopo) {
            if (!QTest::qWaitFor([&] { return r.inCoda() == 0; }, 5000))
                riga(QStringLiteral("non scritta"));
            riga(QStringLiteral("pausa"));
            char risposta[16];
            if (!std::fgets(risposta, sizeof risposta, stdin))
                return 2;
        }
        if (n + 1 == liberaDopo) {
            limitaFile(-1);
            riga(QStringLiteral("libero"));
        }
    }
    riga(QStringLiteral("conti %1 %2 %3")
             .arg(g.stato().Tentativi)
             .arg(g.stato().Esatti)
             .arg(g.stato().Errori));
    if (aspettaRiga) {
        riga(QStringLiteral("fatto"));
        char risposta[16];
        if (!std::fgets(risposta, sizeof risposta, stdin))
            return 2;
    }
    if (!QTest::qWaitFor([&] { return r.inCoda() == 0; }, 10000))
        QCoreApplication::processEvents();
    if (scuola && attendiInvio &&
        !QTest::qWaitFor(
            [&] {
                return Lettura(percorso)
                           .valore(QStringLiteral("SELECT count(*) FROM da_inviare"))
                           .toInt() == 0;
            },
            60000))
        riga(QStringLiteral("invio non finito"));
    riga(QStringLiteral("in-coda %1").arg(r.inCoda()));
    b.gioco().setRegistro(nullptr);
    r.chiudi();
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    return numerillo::fineProcesso(gioca(argc, argv));
}
