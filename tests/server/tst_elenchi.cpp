// The class lists a PC shows in "Chi gioca?": from the server when it answers, only the
// PC's own classes, names as given; from the kept copy when it is away.
#include "Connessione.h"
#include "ElenchiClassi.h"
#include "EsitoProva.h"
#include "ServerProva.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace numerillo;
using numerillo::prova::ServerProva;

namespace {

// The apostrophe, semicolon and double quotes would each break a hand-quoted SQL literal, so a
// name that comes back equal went through quoting and the JSON copy unharmed.
const QString Anna = QStringLiteral("Anna D'Amico; \"Annina\"");
// Two kinds of non-ASCII text: ë takes two bytes in UTF-8, the unicorn four, and a surrogate pair
// inside a QString.
const QString Zoe = QStringLiteral("Zoë 🦄");

} // namespace

// The slots run in the order written and share one server, filled once by initTestCase. Most
// compare with attesi(), so a slot that adds rows to the main database has to take them out again,
// and one that stops the server has to start it again.
class TestElenchi : public QObject {
    Q_OBJECT

    ServerProva server;
    // Holds the SQL script and the kept copies; the folder goes away with the test object.
    QTemporaryDir cartella;

    QString conninfoPc() const { return conninfoServer(server.conninfo(QStringLiteral("pc_el"))); }

    // What pc_el has to receive from the rows of initTestCase: 3A and 3C, the latter with no
    // children, and no 3B, which is not assigned to it. The comparison is between lists, so order
    // counts too: Anna comes before Zoë although she is inserted after her.
    ElenchiPc attesi() const {
        return {{QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001"),
                 QStringLiteral("3A"),
                 {{QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b1"), Anna},
                  {QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b2"), Zoe, true}}},
                {QStringLiteral("cccccccc-0000-4000-8000-000000000001"), QStringLiteral("3C"), {}}};
    }

private slots:
    void initTestCase() {
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QVERIFY(server.creaLogin(QStringLiteral("pc_el"), QStringLiteral("el-segreta"),
                                 QStringLiteral("numerillo_pc")));
        // This login has to exist before the end of initTestCase, where Ripasso is turned on as
        // this teacher and not as the technician.
        QVERIFY(server.creaLogin(QStringLiteral("maestra_el"), QStringLiteral("el-segreta"),
                                 QStringLiteral("numerillo_insegnante")));
        // Names go in through psql variables, quoted by psql.
        const QString script = cartella.filePath(QStringLiteral("classi.sql"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Classes and children go in before the rows that name their ids. Bruno and 3B are there
        // to be left out: if a download shows them, the PC is reading classes that are not its
        // own.
        file.write(
            "INSERT INTO numerillo.classi (id, nome) VALUES "
            "('aaaaaaaa-0000-4000-8000-000000000001', '3A'), "
            "('bbbbbbbb-0000-4000-8000-000000000001', '3B'), "
            "('cccccccc-0000-4000-8000-000000000001', '3C');\n"
            "INSERT INTO numerillo.pc VALUES "
            "('pc_el', 'aaaaaaaa-0000-4000-8000-000000000001'), "
            "('pc_el', 'cccccccc-0000-4000-8000-000000000001');\n"
            "INSERT INTO numerillo.insegnanti (ruolo, classe) VALUES "
            "('maestra_el', 'aaaaaaaa-0000-4000-8000-000000000001');\n"
            "INSERT INTO numerillo.bambini (id, nome) VALUES "
            "('aaaaaaaa-0000-4000-8000-0000000000b2', :'zoe'), "
            "('aaaaaaaa-0000-4000-8000-0000000000b1', :'anna'), "
            "('bbbbbbbb-0000-4000-8000-0000000000b1', 'Bruno');\n"
            "INSERT INTO numerillo.iscritti VALUES "
            "('aaaaaaaa-0000-4000-8000-000000000001', 'aaaaaaaa-0000-4000-8000-0000000000b1'), "
            "('aaaaaaaa-0000-4000-8000-000000000001', 'aaaaaaaa-0000-4000-8000-0000000000b2'), "
            "('bbbbbbbb-0000-4000-8000-000000000001', 'bbbbbbbb-0000-4000-8000-0000000000b1');\n");
        // Closing flushes the buffer; psql opens the script by its path and could otherwise read a
        // cut one.
        file.close();
        QString uscita;
        QVERIFY2(server.psqlFile(script, &uscita, QStringLiteral("tecnico"),
                                 QStringLiteral("numerillo"),
                                 {QStringLiteral("anna=") + Anna, QStringLiteral("zoe=") + Zoe}),
                 qPrintable(uscita));
        // Zoë's teacher turned Ripasso on for her.
        bool ok = false;
        // psql prints a boolean true as "t", so this checks the function's own answer, not just
        // that the call ran.
        QCOMPARE(server.psql(QStringLiteral("SELECT numerillo.imposta_ripasso("
                                            "'aaaaaaaa-0000-4000-8000-0000000000b2', true)"),
                             QStringLiteral("maestra_el"), &ok),
                 QStringLiteral("t"));
    }

    void scaricaSoloLeProprieClassi() {
        QString errore;
        const std::optional<ElenchiPc> elenchi =
            prova::valore(scaricaElenchi(conninfoPc()), errore);
        QVERIFY2(elenchi.has_value(), qPrintable(errore));
        // One comparison covers ids, names, order, the Ripasso flag and the absence of 3B.
        QCOMPARE(*elenchi, attesi());
    }

    // Two classes of one name are two classes, each with its own children.
    void dueClassiDelloStessoNome() {
        const QString altra = QStringLiteral("dddddddd-0000-4000-8000-000000000001");
        const QString dario = QStringLiteral("dddddddd-0000-4000-8000-0000000000b1");
        bool ok = false;
        // arg() fills every '%1' with the class id and every '%2' with the child's, so the four
        // inserts agree on the ids.
        server.psql(QStringLiteral("SET ROLE numerillo_tecnico; "
                                   "INSERT INTO numerillo.classi (id, nome) VALUES ('%1', '3A'); "
                                   "INSERT INTO numerillo.pc VALUES ('pc_el', '%1'); "
                                   "INSERT INTO numerillo.bambini (id, nome) VALUES ('%2', "
                                   "'Dario'); "
                                   "INSERT INTO numerillo.iscritti VALUES ('%1', '%2')")
                        .arg(altra, dario),
                    QStringLiteral("tecnico"), &ok);
        QVERIFY(ok);
        // A failed check returns from the slot at once, so the clean-up sits in a guard that runs
        // on that path as well. Without it the later slots would find a third class. Rows that
        // refer to the class and the child go first, then the child and the class themselves.
        const auto togli = qScopeGuard([&] {
            server.psql(QStringLiteral("SET ROLE numerillo_tecnico; "
                                       "DELETE FROM numerillo.iscritti WHERE classe = '%1'; "
                                       "DELETE FROM numerillo.pc WHERE classe = '%1'; "
                                       "DELETE FROM numerillo.bambini WHERE id = '%2'; "
                                       "DELETE FROM numerillo.classi WHERE id = '%1'")
                            .arg(altra, dario));
        });
        QString errore;
        const std::optional<ElenchiPc> elenchi =
            prova::valore(scaricaElenchi(conninfoPc()), errore);
        QVERIFY2(elenchi.has_value(), qPrintable(errore));
        ElenchiPc attesa = attesi();
        // The new class belongs at index 1, between the two others. Its id starts with d, after
        // the c of 3C, so sorting by id alone would put it last: the name decides first.
        attesa.insert(1, {altra, QStringLiteral("3A"), {{dario, QStringLiteral("Dario")}}});
        QCOMPARE(*elenchi, attesa);
    }

    void copiaRiletta() {
        // Nothing here creates the folder "dati", so the save must make it as well as the file.
        const QString percorso = cartella.filePath(QStringLiteral("dati/classi.json"));
        QVERIFY(salvaElenchi(percorso, attesi()));
        QCOMPARE(leggiElenchi(percorso), attesi());
        // No file is an ordinary case, as on a PC's first start: the answer is an empty list.
        QCOMPARE(leggiElenchi(cartella.filePath(QStringLiteral("manca.json"))), ElenchiPc());
        QFile rotto(cartella.filePath(QStringLiteral("rotto.json")));
        QVERIFY(rotto.open(QIODevice::WriteOnly));
        // JSON cut off halfway, like a write that was interrupted; it has to read as an empty list
        // too, not as part of one.
        rotto.write("{\"classi\": [ {\"id\": ");
        rotto.close();
        QCOMPARE(leggiElenchi(rotto.fileName()), ElenchiPc());
        // A copy kept before Ripasso: nobody has it on.
        QFile vecchia(cartella.filePath(QStringLiteral("vecchia.json")));
        QVERIFY(vecchia.open(QIODevice::WriteOnly));
        vecchia.write(R"({"classi": [{"id": "c1", "nome": "3A", "bambini": [{"id": "b1",
                      "nome": "Anna"}]}]})");
        vecchia.close();
        QCOMPARE(leggiElenchi(vecchia.fileName()),
                 ElenchiPc({{QStringLiteral("c1"),
                             QStringLiteral("3A"),
                             {{QStringLiteral("b1"), QStringLiteral("Anna"), false}}}}));
    }

    // A server not yet at the schema with Ripasso still gives its lists, nobody with it on.
    void serverSenzaRipasso() {
        // A second database on the same cluster. Logins belong to the whole cluster, so pc_el
        // works here as well, but tables belong to one database, so the class, the PC and the
        // child are inserted anew.
        QVERIFY2(server.databaseFinoA(QStringLiteral("vecchia"), 3, cartella.path()),
                 qPrintable(server.errore()));
        bool ok = false;
        server.psql(QStringLiteral("SET ROLE numerillo_tecnico; "
                                   "INSERT INTO numerillo.classi (id, nome) VALUES "
                                   "('aaaaaaaa-0000-4000-8000-000000000001', '3A'); "
                                   "INSERT INTO numerillo.pc (ruolo, classe) VALUES "
                                   "('pc_el', 'aaaaaaaa-0000-4000-8000-000000000001'); "
                                   "INSERT INTO numerillo.bambini (id, nome) VALUES "
                                   "('aaaaaaaa-0000-4000-8000-0000000000b1', 'Anna'); "
                                   "INSERT INTO numerillo.iscritti VALUES "
                                   "('aaaaaaaa-0000-4000-8000-000000000001', "
                                   "'aaaaaaaa-0000-4000-8000-0000000000b1')"),
                    QStringLiteral("tecnico"), &ok, QStringLiteral("vecchia"));
        QVERIFY(ok);
        QString errore;
        // The added dbname is what leads the same login to the old database rather than the usual
        // one.
        const std::optional<ElenchiPc> elenchi =
            prova::valore(scaricaElenchi(conninfoServer(server.conninfo(
                              QStringLiteral("pc_el"), QStringLiteral("dbname=vecchia")))),
                          errore);
        QVERIFY2(elenchi.has_value(), qPrintable(errore));
        QCOMPARE(*elenchi, ElenchiPc({{QStringLiteral("aaaaaaaa-0000-4000-8000-000000000001"),
                                       QStringLiteral("3A"),
                                       {{QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b1"),
                                         QStringLiteral("Anna"), false}}}}));
    }

    void dalServerPoiDallaCopia() {
        const QString percorso = cartella.filePath(QStringLiteral("pc/classi.json"));
        ElenchiClassi elenchi(conninfoPc(), percorso);
        // Nothing has been saved at this path yet, so the copy starts empty; what it holds later
        // can only come from aggiorna().
        QCOMPARE(elenchi.copia(), ElenchiPc());
        // The spy is attached before the first aggiorna() so that no signal is missed. Argument 0
        // carries the lists, argument 1 tells whether they came from the server.
        QSignalSpy pronti(&elenchi, &ElenchiClassi::pronti);
        elenchi.aggiorna();
        // The answer arrives through the event loop, which this macro keeps running for up to 30
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(pronti.count(), 1, 30000);
        QCOMPARE(pronti.at(0).at(0).value<ElenchiPc>(), attesi());
        QCOMPARE(pronti.at(0).at(1).toBool(), true);
        QCOMPARE(elenchi.copia(), attesi());

        // With the server down, the second aggiorna() still has to emit once, with the same lists
        // but false as the second argument.
        QVERIFY(server.ferma(true));
        elenchi.aggiorna();
        QTRY_COMPARE_WITH_TIMEOUT(pronti.count(), 2, 30000);
        QCOMPARE(pronti.at(1).at(0).value<ElenchiPc>(), attesi());
        QCOMPARE(pronti.at(1).at(1).toBool(), false);
        QVERIFY(server.riparti());
    }

    void senzaServerNeCopia() {
        // With neither a server nor a copy the signal still comes, with an empty list and false,
        // so whoever waits for it is not left waiting.
        ElenchiClassi elenchi(QString(), cartella.filePath(QStringLiteral("nessuno/classi.json")));
        QSignalSpy pronti(&elenchi, &ElenchiClassi::pronti);
        elenchi.aggiorna();
        QTRY_COMPARE_WITH_TIMEOUT(pronti.count(), 1, 30000);
        QCOMPARE(pronti.at(0).at(0).value<ElenchiPc>(), ElenchiPc());
        QCOMPARE(pronti.at(0).at(1).toBool(), false);
    }
};

// No window is needed, but the waits above need the event loop of a QCoreApplication.
QTEST_GUILESS_MAIN(TestElenchi)
#include "tst_elenchi.moc"
