// The teacher's pictures: a class of twelve on a PostgreSQL server of the picture's own,
// six weeks of made-up play each (a skill per child, big products harder), one child with
// Ripasso on, read by the real class window and its view of one child.
#include "Classe.h"
#include "BambinoClasse.h"
#include "Connessione.h"
#include "Grandi.h"
#include "GrigliaClasse.h"
#include "ServerProva.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

namespace numerillo::foto {

namespace {

// Every drop a first try (a wrong one followed by the right one), a finished table per
// dealing, so that the sums, the chart and the lists all have their figures.
const char *const Classe3A = R"(
SELECT setseed(0.41);
INSERT INTO numerillo.classi (id, nome) VALUES ('c0000000-0000-4000-8000-000000000001', '3A');
INSERT INTO numerillo.insegnanti (ruolo, classe) VALUES ('maestra', 'c0000000-0000-4000-8000-000000000001');
INSERT INTO numerillo.bambini (id, nome)
SELECT ('b0000000-0000-4000-8000-0000000000' || lpad(n::text, 2, '0'))::uuid, nome
FROM unnest(ARRAY['Alessandro', 'Beatrice', 'Chiara', 'Davide', 'Elena', 'Francesco',
                  'Giulia', 'Leonardo', 'Martina', 'Nicolò', 'Sofia', 'Tommaso'])
     WITH ORDINALITY AS t (nome, n);
INSERT INTO numerillo.iscritti SELECT 'c0000000-0000-4000-8000-000000000001', id FROM numerillo.bambini;
INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, fine_ms)
SELECT gen_random_uuid(), b.id, m, m + 600000
FROM numerillo.bambini b, generate_series(1, 40) AS d,
     LATERAL (SELECT (extract(epoch FROM date_trunc('day', now()) - d * interval '1 day'
                      + interval '10 hours') * 1000)::bigint AS m) AS t
WHERE random() < 0.7;
WITH dealt AS (
    SELECT s.id AS sessione, s.bambino, s.inizio_ms + k * 90000 AS da, k,
           1 + floor(random() * 10)::int AS tabella,
           0.62 + (abs(hashtext(s.bambino::text)) % 30) / 100.0 AS bravura
    FROM numerillo.sessioni s, generate_series(0, 3) AS k
), tries AS (
    SELECT d.*, f, random() < d.bravura - 0.004 * d.tabella * f AS giusta,
           (f + 1 + floor(random() * 10)::int) % 11 AS altrove
    FROM dealt d, generate_series(0, 10) AS f
), drops AS (
    INSERT INTO numerillo.gocce
        (id, sessione, bambino, quando_ms, tabella, fattore, valore, esatta, mezzo, durata_ms, prima)
    SELECT gen_random_uuid(), sessione, bambino, da + f * 6000 + n * 3000, tabella,
           CASE WHEN n = 0 AND NOT giusta THEN altrove ELSE f END, tabella * f,
           n = 1 OR giusta, 'mouse', 1500, n = 0
    FROM tries, generate_series(0, 1) AS n
    WHERE n = 0 OR NOT giusta
)
INSERT INTO numerillo.tabelle_finite
    (id, sessione, bambino, quando_ms, tabella, tentativi, errori, esatti, decimi, durata_ms)
SELECT gen_random_uuid(), sessione, bambino, da + 70000, tabella,
       11 + count(*) FILTER (WHERE NOT giusta), count(*) FILTER (WHERE NOT giusta), 11,
       (1100 / (11 + count(*) FILTER (WHERE NOT giusta)))::int, 70000
FROM tries GROUP BY sessione, bambino, da, tabella;
)";

} // namespace

bool fotografaClasse(const QDir &cartella) {
    prova::ServerProva server;
    if (!server.avvia()) {
        std::fprintf(stderr, "no server for the class pictures: %s\n", qPrintable(server.errore()));
        return false;
    }
    QTemporaryDir lavoro;
    const QString script = lavoro.filePath(QStringLiteral("classe.sql"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(Classe3A);
    file.close();
    QString uscita;
    if (!server.creaLogin(QStringLiteral("maestra"), QStringLiteral("foto-segreta"),
                          QStringLiteral("numerillo_insegnante")) ||
        !server.psqlFile(script, &uscita)) {
        std::fprintf(stderr, "the class could not be loaded: %s %s\n", qPrintable(server.errore()),
                     qPrintable(uscita));
        return false;
    }
    // Ripasso on for Elena, as her teacher turns it on.
    server.psql(QStringLiteral("SELECT numerillo.imposta_ripasso("
                               "'b0000000-0000-4000-8000-000000000005', true)"),
                QStringLiteral("maestra"));

    const std::unique_ptr<Classe> finestra =
        apriClasse(conninfoServer(server.conninfo(QStringLiteral("maestra"))));
    finestra->show();
    QApplication::setActiveWindow(finestra.get());
    if (!QTest::qWaitForWindowExposed(finestra.get()) ||
        !QTest::qWaitFor([&] { return finestra->letta(); }, 30000))
        return false;
    finestra->bambini()->scegliRiga(4); // Elena, with Ripasso on
    QTest::qWait(200);
    salva(*finestra, cartella, "classe.png");

    finestra->pulsanteVedi()->click();
    if (!QTest::qWaitFor(
            [&] { return finestra->vistaBambino() && finestra->vistaBambino()->letto(); }, 30000))
        return false;
    BambinoClasse &vista = *finestra->vistaBambino();
    if (!QTest::qWaitForWindowExposed(&vista))
        return false;
    QTest::qWait(200);
    salva(vista, cartella, "classe-bambino.png");
    return true;
}

} // namespace numerillo::foto
