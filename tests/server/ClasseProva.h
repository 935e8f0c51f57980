// The classes of the teacher's tests: two classes with a teacher each and a few drops
// counted by hand, loaded by the technician into a server of the test's own.
#pragma once

#include "ServerProva.h"

#include <QFile>
#include <QString>

namespace numerillo::prova {

// These ids repeat the literals in Fissi, because the script is written out as it stands; change
// one and the other must follow, or the constant names no row. 3A has three children, of whom
// Carlo has no drops at all.
inline const QString ClasseA = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001");
// 3B holds Bruno alone, taught by maestro_b, so anything of this class in an answer about 3A has
// leaked across.
inline const QString ClasseB = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000001");
// Anna has drops 1 to 7, six of them of the 7, in one session that is closed after 600000 ms, ten
// minutes. Two of the six are not first drops, which leaves the four counted below.
inline const QString Anna = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b1");
// Zoë has drops 8 to 10, and her session has no end time. Her wrong 56 falls on 7 X 6, not on 7 X
// 9 like Anna's, so the same tile is missed in two places.
inline const QString Zoe = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b2");
// Bruno's drops 11 to 13 are the same mistake as Anna's. Counted by class, 56 on 7 X 9 is missed
// twice in 3A; with his three let in it would be five.
inline const QString Bruno = QStringLiteral("bbbbbbbb-0000-4000-8000-0000000000b1");
// The comma, the double quotes and the ë all need care in quoting and encoding. The name is not in
// the script: it arrives as the psql variable zoe.
inline const QString NomeZoe = QStringLiteral("Zoë, \"la piccola\"");

// 3A: Anna's first drops of the 7 are the tile 56 three times (right, wrong, right) and 49
// once (right): 3 of 4; one first drop of the 2 (too few). Zoë's: 56 wrong then right, 63
// right: 2 of 3. Anna also gives 56 on 7 X 9 again, not at first: missed twice there.
// 3B: Bruno misses 56 on 7 X 9 three times, which 3A's teacher must never count.
inline const char *const Fissi = R"(
INSERT INTO numerillo.classi (id, nome) VALUES
    ('aaaaaaaa-0000-4000-8000-000000000001', '3A'),
    ('bbbbbbbb-0000-4000-8000-000000000001', '3B');
INSERT INTO numerillo.insegnanti VALUES
    ('maestra_a', 'aaaaaaaa-0000-4000-8000-000000000001'),
    ('maestro_b', 'bbbbbbbb-0000-4000-8000-000000000001');
INSERT INTO numerillo.bambini (id, nome) VALUES
    ('aaaaaaaa-0000-4000-8000-0000000000b1', 'Anna'),
    ('aaaaaaaa-0000-4000-8000-0000000000b2', :'zoe'),
    ('aaaaaaaa-0000-4000-8000-0000000000b3', 'Carlo'),
    ('bbbbbbbb-0000-4000-8000-0000000000b1', 'Bruno');
INSERT INTO numerillo.iscritti VALUES
    ('aaaaaaaa-0000-4000-8000-000000000001', 'aaaaaaaa-0000-4000-8000-0000000000b1'),
    ('aaaaaaaa-0000-4000-8000-000000000001', 'aaaaaaaa-0000-4000-8000-0000000000b2'),
    ('aaaaaaaa-0000-4000-8000-000000000001', 'aaaaaaaa-0000-4000-8000-0000000000b3'),
    ('bbbbbbbb-0000-4000-8000-000000000001', 'bbbbbbbb-0000-4000-8000-0000000000b1');
INSERT INTO numerillo.sessioni (id, bambino, inizio_ms, fine_ms) VALUES
    ('aaaaaaaa-0000-4000-8000-0000000005a1', 'aaaaaaaa-0000-4000-8000-0000000000b1',
     1765965600000, 1765966200000),
    ('aaaaaaaa-0000-4000-8000-0000000005a2', 'aaaaaaaa-0000-4000-8000-0000000000b2',
     1765965600000, NULL),
    ('bbbbbbbb-0000-4000-8000-0000000005b1', 'bbbbbbbb-0000-4000-8000-0000000000b1',
     1765965600000, NULL);
INSERT INTO numerillo.gocce
    (id, sessione, bambino, quando_ms, tabella, fattore, valore, esatta, mezzo, durata_ms, prima)
SELECT v.id::uuid, v.sessione::uuid, v.bambino::uuid, 1765965600000 + v.n * 1000, v.tabella,
       v.fattore, v.valore, v.esatta, 'mouse', 1500, v.prima
FROM (VALUES
    (1, 'aaaaaaaa-0000-4000-8000-00000000a001', 'aaaaaaaa-0000-4000-8000-0000000005a1',
     'aaaaaaaa-0000-4000-8000-0000000000b1', 7, 8, 56, true, true),
    (2, 'aaaaaaaa-0000-4000-8000-00000000a002', 'aaaaaaaa-0000-4000-8000-0000000005a1',
     'aaaaaaaa-0000-4000-8000-0000000000b1', 7, 9, 56, false, true),
    (3, 'aaaaaaaa-0000-4000-8000-00000000a003', 'aaaaaaaa-0000-4000-8000-0000000005a1',
     'aaaaaaaa-0000-4000-8000-0000000000b1', 7, 9, 56, false, false),
    (4, 'aaaaaaaa-0000-4000-8000-00000000a004', 'aaaaaaaa-0000-4000-8000-0000000005a1',
     'aaaaaaaa-0000-4000-8000-0000000000b1', 7, 8, 56, true, false),
    (5, 'aaaaaaaa-0000-4000-8000-00000000a005', 'aaaaaaaa-0000-4000-8000-0000000005a1',
     'aaaaaaaa-0000-4000-8000-0000000000b1', 7, 8, 56, true, true),
    (6, 'aaaaaaaa-0000-4000-8000-00000000a006', 'aaaaaaaa-0000-4000-8000-0000000005a1',
     'aaaaaaaa-0000-4000-8000-0000000000b1', 7, 7, 49, true, true),
    (7, 'aaaaaaaa-0000-4000-8000-00000000a007', 'aaaaaaaa-0000-4000-8000-0000000005a1',
     'aaaaaaaa-0000-4000-8000-0000000000b1', 2, 2, 4, true, true),
    (8, 'aaaaaaaa-0000-4000-8000-00000000a008', 'aaaaaaaa-0000-4000-8000-0000000005a2',
     'aaaaaaaa-0000-4000-8000-0000000000b2', 7, 6, 56, false, true),
    (9, 'aaaaaaaa-0000-4000-8000-00000000a009', 'aaaaaaaa-0000-4000-8000-0000000005a2',
     'aaaaaaaa-0000-4000-8000-0000000000b2', 7, 8, 56, true, true),
    (10, 'aaaaaaaa-0000-4000-8000-00000000a010', 'aaaaaaaa-0000-4000-8000-0000000005a2',
     'aaaaaaaa-0000-4000-8000-0000000000b2', 7, 9, 63, true, true),
    (11, 'bbbbbbbb-0000-4000-8000-00000000b001', 'bbbbbbbb-0000-4000-8000-0000000005b1',
     'bbbbbbbb-0000-4000-8000-0000000000b1', 7, 9, 56, false, true),
    (12, 'bbbbbbbb-0000-4000-8000-00000000b002', 'bbbbbbbb-0000-4000-8000-0000000005b1',
     'bbbbbbbb-0000-4000-8000-0000000000b1', 7, 9, 56, false, true),
    (13, 'bbbbbbbb-0000-4000-8000-00000000b003', 'bbbbbbbb-0000-4000-8000-0000000005b1',
     'bbbbbbbb-0000-4000-8000-0000000000b1', 7, 9, 56, false, true)
) AS v (n, id, sessione, bambino, tabella, fattore, valore, esatta, prima);
INSERT INTO numerillo.tabelle_finite
    (id, sessione, bambino, quando_ms, tabella, tentativi, errori, esatti, decimi, durata_ms)
VALUES
    ('aaaaaaaa-0000-4000-8000-00000000f001', 'aaaaaaaa-0000-4000-8000-0000000005a1',
     'aaaaaaaa-0000-4000-8000-0000000000b1', 1765965660000, 7, 12, 1, 11, 92, 60000),
    ('bbbbbbbb-0000-4000-8000-00000000f001', 'bbbbbbbb-0000-4000-8000-0000000005b1',
     'bbbbbbbb-0000-4000-8000-0000000000b1', 1765965660000, 7, 14, 3, 11, 79, 60000);
)";

// The two teachers' logins and the classes above, on `server`; `cartella` keeps the script.
inline bool caricaClassi(ServerProva &server, const QString &cartella, QString *uscita) {
    // The login names must match the insegnanti rows of Fissi, which tie each teacher to a class.
    // A second call on the same server fails here, because the roles exist already.
    if (!server.creaLogin(QStringLiteral("maestra_a"), QStringLiteral("a-segreta"),
                          QStringLiteral("numerillo_insegnante")) ||
        !server.creaLogin(QStringLiteral("maestro_b"), QStringLiteral("b-segreta"),
                          QStringLiteral("numerillo_insegnante"))) {
        *uscita = server.errore();
        return false;
    }
    const QString script = cartella + QStringLiteral("/classi.sql");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Each drop's time is the session's start plus n seconds, so drop 5 falls at 1765965605000 and
    // n alone sets the order.
    file.write(Fissi);
    // Closed before psql starts, so that the buffered text is in the file when it is read.
    file.close();
    // Run as tecnico, not as the superuser. psql puts the variable in as a quoted literal where
    // the script says :'zoe', so the name needs no escaping here.
    return server.psqlFile(script, uscita, QStringLiteral("tecnico"), QStringLiteral("numerillo"),
                           {QStringLiteral("zoe=") + NomeZoe});
}

} // namespace numerillo::prova
