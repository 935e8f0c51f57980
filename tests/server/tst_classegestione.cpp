// The teacher's changes in the class window, on a real server: classes made and renamed,
// children named, renamed and taken off a class, through the window's buttons and faked
// dialogs. Names with quotes, semicolons, accents and emoji are kept as typed; a name the
// window refuses, a class that is no longer the teacher's and a server that went away are
// each told in one line, and nothing changes on the server.
#include "BambinoClasse.h"
#include "Classe.h"
#include "ClasseProva.h"
#include "FakeProgressi.h"
#include "GrigliaClasse.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace numerillo;
using namespace numerillo::prova;

namespace {

// What a test does in the window.
enum class Azione {
    // The order carries no meaning: pulsante() turns each value into its button, so a value added
    // here needs a case there too, or the lookup ends in a null pointer.
    NuovaClasse,
    RinominaClasse,
    Aggiungi,
    RinominaBambino,
    Togli,
    Aggiorna,
    Vedi,
    Ripasso
};

// Names are compared with the server as bytes, so neither accents nor emoji depend on how psql's
// output is encoded. The digits are lower case, as PostgreSQL's encode(..., 'hex') writes them:
// "3A" gives "3341" on both sides.
QString esadecimale(const QString &testo) {
    return QString::fromLatin1(testo.toUtf8().toHex());
}

} // namespace

// Lets the data tables carry an Azione as a column and QFETCH take it out again. The macro belongs
// at global scope, hence its place after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Azione)

class TestClasseGestione : public QObject {
    Q_OBJECT

    ServerProva server;
    // Kept for the life of the test object, because both initTestCase() and
    // ripassoSuServerVecchio() hand its path on; QTemporaryDir deletes it at the end.
    QTemporaryDir cartella;
    // The windows get the address of its servizi, so it must outlive them: each window is a local
    // of one test, this a member of the class. A test sets the dialogs' answers here before the
    // click that asks for them, and reads afterwards what was asked.
    test::FakeProgressi finti;

    // Runs SQL as the technician, apart from the window's own connection, to prepare data and to
    // check what really reached the server. A failure is only logged and psql's output returned,
    // so when a comparison further on fails, look first for a "psql:" warning above it.
    QString tecnico(const QString &sql) {
        bool ok = false;
        const QString uscita = server.psql(sql, QStringLiteral("tecnico"), &ok);
        if (!ok)
            qWarning("psql: %s", qPrintable(uscita));
        return uscita;
    }

    // A class of maestra_a's made by the technician, with these children; its id.
    QString classeDi(const QString &nome, const QStringList &bambini) {
        // Made here and not by the server, so that the same id can go into each statement below
        // and back to the caller without a query to read it.
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The names are pasted into the SQL text, so they must hold no single quote. The awkward
        // names of the data tables go through the window's dialogs instead, never through here.
        QString sql = QStringLiteral("INSERT INTO numerillo.classi (id, nome) VALUES ('%1', '%2'); "
                                     "INSERT INTO numerillo.insegnanti VALUES ('maestra_a', '%1');")
                          .arg(id, nome);
        // One child adds two statements: his own row, then his place in the class, with the
        // class's id first and the child's second. An empty list leaves a class with no children.
        for (const QString &b : bambini) {
            const QString figlio = QUuid::createUuid().toString(QUuid::WithoutBraces);
            sql += QStringLiteral("INSERT INTO numerillo.bambini (id, nome) VALUES ('%1', '%2'); "
                                  "INSERT INTO numerillo.iscritti VALUES ('%3', '%1');")
                       .arg(figlio, b, id);
        }
        tecnico(sql);
        return id;
    }

    // The names of the class's children on the server, as hex of their UTF-8, by name.
    QString nomiSulServer(const QString &classe) {
        // Hex holds no blanks, so the blank between two names can't be taken for part of one: a
        // class with only Primo gives "5072696d6f".
        return tecnico(QStringLiteral("SELECT string_agg(encode(convert_to(b.nome, 'UTF8'), "
                                      "'hex'), ' ' ORDER BY b.nome) FROM numerillo.bambini b "
                                      "JOIN numerillo.iscritti i ON i.bambino = b.id "
                                      "WHERE i.classe = '%1'")
                           .arg(classe));
    }
    QString nomeClasseSulServer(const QString &classe) {
        // Found by id, so the same call works before and after a rename.
        return tecnico(QStringLiteral("SELECT encode(convert_to(nome, 'UTF8'), 'hex') "
                                      "FROM numerillo.classi WHERE id = '%1'")
                           .arg(classe));
    }
    QString conteggi() {
        // One string to take before an action and compare after it. The names are there because a
        // rename changes no count, and they are ordered by id so that a rename alters the text
        // without moving the others. Joining with || gives NULL if one part is NULL, as string_agg
        // is over no rows, so it relies on at least one class and one child being there.
        return tecnico(QStringLiteral(
            "SELECT (SELECT count(*) FROM numerillo.classi) || ' ' || "
            "(SELECT count(*) FROM numerillo.bambini) || ' ' || "
            "(SELECT count(*) FROM numerillo.iscritti) || ' ' || "
            "(SELECT count(*) FROM numerillo.gocce) || ' ' || "
            "(SELECT count(*) FROM numerillo.ripasso_bambini) || ' ' || "
            "(SELECT string_agg(nome, ',' ORDER BY id) FROM numerillo.classi) || ' ' || "
            "(SELECT string_agg(nome, ',' ORDER BY id) FROM numerillo.bambini)"));
    }

    // maestra_a's window, read, showing `classe`.
    std::unique_ptr<Classe> finestra(const QString &classe = ClasseA) {
        // Null when the window isn't exposed, the reading takes over 30 seconds or the class isn't
        // in the list. QVERIFY can't be used in a function that returns a value, so each caller
        // checks the pointer itself before using it.
        std::unique_ptr<Classe> f =
            apriClasse(server.conninfo(QStringLiteral("maestra_a")), &finti.servizi);
        f->show();
        QApplication::setActiveWindow(f.get());
        if (!QTest::qWaitForWindowExposed(f.get()) ||
            !QTest::qWaitFor([&] { return f->letta(); }, 30000))
            return nullptr;
        // Looked up by the id kept as the item's data, not by the name shown: nomeRifiutato() has
        // two classes called 3A in the list at once. A class that isn't there gives -1.
        const int i = f->sceltaClasse()->findData(classe);
        if (i < 0)
            return nullptr;
        f->sceltaClasse()->setCurrentIndex(i);
        // letta() alone wouldn't tell which class was read, so the chosen id is checked with it.
        // If the class was already the current one, setCurrentIndex() changes nothing and the wait
        // ends at once.
        if (!QTest::qWaitFor([&] { return f->letta() && f->classeScelta() == classe; }, 30000))
            return nullptr;
        return f;
    }

    // Waits for the change sent to come back, and for the class read again after it.
    static bool finito(const Classe &f) {
        // First the request has to end, then either a reading is in or the window has a line to
        // show. True therefore means that the change is over, not that it worked: the callers look
        // at stato() and at the server for that. A change that never started passes straight
        // through, which is why the cancelled dialogs are checked with occupato() instead.
        return QTest::qWaitFor([&] { return !f.occupato(); }, 30000) &&
               QTest::qWaitFor([&] { return f.letta() || !f.stato()->isHidden(); }, 30000);
    }

    // Lets one test body serve several buttons through its data table. The switch has no default,
    // so a compiler that warns about unhandled enum values can point out a forgotten one.
    static QPushButton *pulsante(const Classe &f, Azione a) {
        switch (a) {
        case Azione::NuovaClasse:
            return f.pulsanteNuovaClasse();
        case Azione::RinominaClasse:
            return f.pulsanteRinominaClasse();
        case Azione::Aggiungi:
            return f.pulsanteAggiungi();
        case Azione::RinominaBambino:
            return f.pulsanteRinominaBambino();
        case Azione::Togli:
            return f.pulsanteTogli();
        case Azione::Aggiorna:
            return f.pulsanteAggiorna();
        case Azione::Vedi:
            return f.pulsanteVedi();
        case Azione::Ripasso:
            return f.interruttoreRipasso();
        }
        // Reached only by a value that is none of the enumerators.
        return nullptr;
    }

    // Chooses the child of row `riga` as a teacher does: a click on one of his cells.
    static void scegli(Classe &f, int riga) {
        // Rows count from 0 in the order shown, which is by name for the classes made here: with
        // Primo and Secondo, row 1 is Secondo. The cell must exist, so the class has to be read
        // first.
        QTest::mouseClick(f.bambini()->cella(riga, 4), Qt::LeftButton);
    }

private slots:
    // Runs once before the tests. If a check fails here, Qt Test runs none of them, so a server
    // that doesn't start is told once and not by each test. The classes are loaded last, since
    // they need both the folder and the running server.
    void initTestCase() {
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QString uscita;
        QVERIFY2(caricaClassi(server, cartella.path(), &uscita), qPrintable(uscita));
    }

    // Qt Test calls this before each test and again before each data row, so no answer is carried
    // over. With no name set, a dialog that asks for one counts as cancelled; a question is
    // answered yes unless the test says otherwise. pulsantiSi isn't cleared, so it is read with
    // last().
    void init() {
        finti.dialoghi.nome.reset();
        finti.dialoghi.conferma_ = true;
        finti.dialoghi.proposte.clear();
        finti.dialoghi.conferme.clear();
    }

    // Each name must come back exactly as typed, in the window's list and in the server's bytes.
    void nuovaClasse_data() {
        QTest::addColumn<QString>("nome");
        QTest::newRow("semplice") << "4B";
        QTest::newRow("virgolette e punto e virgola") << "l'aula \"blu\"; DROP TABLE gocce;--";
        QTest::newRow("accenti") << "Classe è à ò ü ß";
        QTest::newRow("emoji") << "🦊 Volpi 🦔";
        // Were the name pasted into a statement, x'); would end the quoted text and the list of
        // values, and the rest would run as a command. Kept as plain text, it shows that the name
        // travels as a value.
        QTest::newRow("apice che chiude") << "x'); DELETE FROM numerillo.classi; --";
    }
    void nuovaClasse() {
        QFETCH(QString, nome);
        const std::unique_ptr<Classe> f = finestra();
        QVERIFY(f);
        finti.dialoghi.nome = nome;
        QTest::mouseClick(f->pulsanteNuovaClasse(), Qt::LeftButton);
        QVERIFY(finito(*f));
        // finito() can be satisfied by a reading made before the class existed, so the new name is
        // waited for, and then the reading that goes with it.
        QTRY_COMPARE_WITH_TIMEOUT(f->sceltaClasse()->currentText(), nome, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(f->letta(), 30000);
        QVERIFY2(f->stato()->isHidden(), qPrintable(f->stato()->text()));
        const QString id = f->classeScelta();
        QVERIFY(id != ClasseA);
        // The id comes from the window and the name from the server, so this also proves that the
        // window moved to the class just made.
        QCOMPARE(nomeClasseSulServer(id), esadecimale(nome));
        // Exactly one name in the aggregate: the class belongs to the teacher who made it and to
        // nobody else.
        QCOMPARE(tecnico(QStringLiteral("SELECT string_agg(ruolo, ',') FROM numerillo.insegnanti "
                                        "WHERE classe = '%1'")
                             .arg(id)),
                 QStringLiteral("maestra_a"));
        // The grid must show the new, empty class and not the children of the one shown before.
        QCOMPARE(f->bambini()->righe(), 0);
        // 13 is the number of drops after the classes are loaded. It must still hold after the row
        // whose name contains DROP TABLE gocce.
        QCOMPARE(tecnico(QStringLiteral("SELECT count(*) FROM numerillo.gocce")),
                 QStringLiteral("13"));
        // The other teacher still sees his class alone.
        QCOMPARE(
            server.psql(QStringLiteral("SELECT string_agg(nome, ',') FROM numerillo.classi_mie()"),
                        QStringLiteral("maestro_b")),
            QStringLiteral("3B"));
    }

    // A teacher with no class yet is told how to make one, and makes it.
    void primaClasse() {
        // The login has the teachers' role but no row in insegnanti, which is what makes this a
        // teacher without classes.
        QVERIFY(server.creaLogin(QStringLiteral("maestra_nuova"), QStringLiteral("n-segreta"),
                                 QStringLiteral("numerillo_insegnante")));
        // finestra() can't be used here: it waits for a class to be read and looks it up in the
        // list, and there is none yet. pronto() is waited for instead.
        const std::unique_ptr<Classe> f =
            apriClasse(server.conninfo(QStringLiteral("maestra_nuova")), &finti.servizi);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QTRY_VERIFY_WITH_TIMEOUT(f->pronto(), 30000);
        QCOMPARE(f->stato()->text(), QStringLiteral("Sul server non c'è nessuna classe tua: "
                                                    "fanne una con «Nuova classe…»."));
        // With no class there is nothing to rename and nowhere to add a child, so only making a
        // class is open. The same button for adding must come alive once 1C exists.
        QVERIFY(!f->pulsanteAggiungi()->isEnabled());
        QVERIFY(!f->pulsanteRinominaClasse()->isEnabled());
        QVERIFY(f->pulsanteNuovaClasse()->isEnabled());
        finti.dialoghi.nome = QStringLiteral("1C");
        QTest::mouseClick(f->pulsanteNuovaClasse(), Qt::LeftButton);
        QVERIFY(finito(*f));
        QTRY_VERIFY_WITH_TIMEOUT(f->letta(), 30000);
        QCOMPARE(f->sceltaClasse()->count(), 1);
        QCOMPARE(f->sceltaClasse()->currentText(), QStringLiteral("1C"));
        QVERIFY(f->stato()->isHidden());
        QVERIFY(f->pulsanteAggiungi()->isEnabled());
        QCOMPARE(tecnico(QStringLiteral("SELECT c.nome FROM numerillo.classi c JOIN "
                                        "numerillo.insegnanti i ON i.classe = c.id "
                                        "WHERE i.ruolo = 'maestra_nuova'")),
                 QStringLiteral("1C"));
    }

    // "nome" is what is typed, "tenuto" what must be kept. They differ only in the row about
    // spaces.
    void aggiungiBambino_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("tenuto");
        QTest::newRow("semplice") << "Luca"
                                  << "Luca";
        QTest::newRow("virgolette e punto e virgola") << "D'Angelo \"Dado\"; --"
                                                      << "D'Angelo \"Dado\"; --";
        QTest::newRow("accenti") << "Zoë Ñúñez Çà"
                                 << "Zoë Ñúñez Çà";
        QTest::newRow("emoji") << "🐢 Tartaruga"
                               << "🐢 Tartaruga";
        // Blanks at the ends go and a run of them inside becomes one: two before, three between
        // and one after leave "Anna Maria".
        QTest::newRow("spazi") << "  Anna   Maria "
                               << "Anna Maria";
    }
    void aggiungiBambino() {
        QFETCH(QString, nome);
        QFETCH(QString, tenuto);
        // A class of its own, with one child already there, so that success is seen as the step
        // from 1 row to 2.
        const QString classe = classeDi(QStringLiteral("Nuovi"), {QStringLiteral("Primo")});
        const std::unique_ptr<Classe> f = finestra(classe);
        QVERIFY(f);
        finti.dialoghi.nome = nome;
        QTest::mouseClick(f->pulsanteAggiungi(), Qt::LeftButton);
        QVERIFY(finito(*f));
        QTRY_COMPARE_WITH_TIMEOUT(f->bambini()->righe(), 2, 30000);
        QVERIFY2(f->stato()->isHidden(), qPrintable(f->stato()->text()));
        // The child added is the one chosen, ready to be renamed or seen.
        const int riga = f->bambini()->rigaScelta();
        // Column 1 is the table of 1, and its accessible name begins with the child's name, which
        // is how the test reads whose row it is. A child just added has no attempts yet, hence
        // "nessuna prova".
        QCOMPARE(f->bambini()->cella(riga, 1)->accessibleName(),
                 tenuto + QStringLiteral(", tabellina del 1: nessuna prova"));
        QStringList attesi{esadecimale(QStringLiteral("Primo")), esadecimale(tenuto)};
        // The query returns the names ordered, so the expected list is ordered as well, by the
        // bytes of the names: Luca (4c…) comes before Primo (50…), giving "4c756361 5072696d6f".
        std::sort(attesi.begin(), attesi.end(), [](const QString &a, const QString &b) {
            return QByteArray::fromHex(a.toLatin1()) < QByteArray::fromHex(b.toLatin1());
        });
        QCOMPARE(nomiSulServer(classe), attesi.join(u' '));
        tecnico(QStringLiteral("DELETE FROM numerillo.classi WHERE id = '%1'").arg(classe));
    }

    // "riga" is the child clicked before the button. The class actions don't depend on it, so
    // their rows just give 0.
    void nomeRifiutato_data() {
        QTest::addColumn<Azione>("azione");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("detto");
        QTest::newRow("classe vuota") << Azione::NuovaClasse << 0 << ""
                                      << "Scrivi un nome.";
        QTest::newRow("classe di spazi") << Azione::NuovaClasse << 0 << "   "
                                         << "Scrivi un nome.";
        // Case doesn't make a name different: "3a" clashes with 3A, and the line quotes it as
        // typed.
        QTest::newRow("classe che c'è già") << Azione::NuovaClasse << 0 << "3a"
                                            << "Hai già una classe «3a».";
        // The blank at the end is dropped before comparing, and the line quotes the name without
        // it.
        QTest::newRow("classe col nome di un'altra") << Azione::RinominaClasse << 0 << "3A "
                                                     << "Hai già una classe «3A».";
        // 41 letters, one over the limit of 40.
        QTest::newRow("bambino troppo lungo") << Azione::Aggiungi << 0 << QString(41, u'x')
                                              << "Il nome è troppo lungo: al massimo 40 lettere.";
        QTest::newRow("bambino che c'è già")
            << Azione::Aggiungi << 0 << "anna"
            << "C'è già un bambino di nome «anna» in questa classe.";
        // Row 1 is another child than Anna, so taking her name in capitals is a clash and not a
        // change of case to his own.
        QTest::newRow("bambino col nome di un altro")
            << Azione::RinominaBambino << 1 << "ANNA"
            << "C'è già un bambino di nome «ANNA» in questa classe.";
        QTest::newRow("bambino senza nome") << Azione::RinominaBambino << 1 << " "
                                            << "Scrivi un nome.";
    }
    void nomeRifiutato() {
        QFETCH(Azione, azione);
        QFETCH(int, riga);
        QFETCH(QString, nome);
        QFETCH(QString, detto);
        // Renaming 3A to its own name is no clash: a second class is there to clash with.
        const QString altra = classeDi(QStringLiteral("3A"), {});
        const std::unique_ptr<Classe> f = finestra();
        QVERIFY(f);
        // Taken after the second 3A is made, so that class is in both snapshots and only the
        // refused action could make them differ.
        const QString prima = conteggi();
        scegli(*f, riga);
        finti.dialoghi.nome = nome;
        QTest::mouseClick(pulsante(*f, azione), Qt::LeftButton);
        QVERIFY(finito(*f));
        QVERIFY(f->stato()->isVisible());
        QCOMPARE(f->stato()->text(), detto);
        QCOMPARE(conteggi(), prima);
        // After a refusal the button must still work, so the teacher can try another name.
        QVERIFY(pulsante(*f, azione)->isEnabled());
        tecnico(QStringLiteral("DELETE FROM numerillo.classi WHERE id = '%1'").arg(altra));
    }

    void rinomina() {
        const QString classe =
            classeDi(QStringLiteral("R1"), {QStringLiteral("Primo"), QStringLiteral("Secondo")});
        const std::unique_ptr<Classe> f = finestra(classe);
        QVERIFY(f);
        scegli(*f, 1);
        // Searched by name among all the children on the server, so Secondo must be there once: a
        // second child of that name left by another test would bring two ids back.
        QCOMPARE(
            f->bambinoScelto(),
            tecnico(QStringLiteral("SELECT id FROM numerillo.bambini WHERE nome = 'Secondo'")));
        const QString nuovo = QStringLiteral("Secondo 🎈; 'x' è");
        finti.dialoghi.nome = nuovo;
        QTest::mouseClick(f->pulsanteRinominaBambino(), Qt::LeftButton);
        // The faked dialog answers within the click, so what it was offered can be checked before
        // the server replies. It must start from the present name.
        QCOMPARE(finti.dialoghi.proposte.last(), QStringLiteral("Secondo"));
        QVERIFY(finito(*f));
        QTRY_COMPARE_WITH_TIMEOUT(f->bambini()->cella(1, 1)->accessibleName(),
                                  nuovo + QStringLiteral(", tabellina del 1: nessuna prova"),
                                  30000);
        // The new name still sorts after Primo, so the child stays in row 1, and he must still be
        // the chosen one after the class is read again.
        QCOMPARE(f->bambini()->rigaScelta(), 1);
        QCOMPARE(nomiSulServer(classe),
                 esadecimale(QStringLiteral("Primo")) + u' ' + esadecimale(nuovo));

        finti.dialoghi.nome = QStringLiteral("R1 – «bis»; 🎒");
        QTest::mouseClick(f->pulsanteRinominaClasse(), Qt::LeftButton);
        QCOMPARE(finti.dialoghi.proposte.last(), QStringLiteral("R1"));
        QVERIFY(finito(*f));
        QTRY_COMPARE_WITH_TIMEOUT(f->sceltaClasse()->currentText(), *finti.dialoghi.nome, 30000);
        // The name has changed but the id must not: the same class stays chosen. ClasseA is
        // checked below, to see that the rename touched this class alone.
        QCOMPARE(f->classeScelta(), classe);
        QCOMPARE(nomeClasseSulServer(classe), esadecimale(*finti.dialoghi.nome));
        QCOMPARE(nomeClasseSulServer(ClasseA), esadecimale(QStringLiteral("3A")));
        tecnico(QStringLiteral("DELETE FROM numerillo.classi WHERE id = '%1'").arg(classe));
    }

    // Taken off, a child leaves the class and nothing else: his row and drops stay.
    void togliDallaClasse() {
        const QString classe =
            classeDi(QStringLiteral("T1"), {QStringLiteral("Due"), QStringLiteral("Uno")});
        // Noted before he is taken off: afterwards no row of iscritti leads from the class to him.
        const QString due =
            tecnico(QStringLiteral("SELECT b.id FROM numerillo.bambini b JOIN numerillo.iscritti "
                                   "i ON i.bambino = b.id WHERE i.classe = '%1' AND b.nome = 'Due'")
                        .arg(classe));
        const std::unique_ptr<Classe> f = finestra(classe);
        QVERIFY(f);
        scegli(*f, 0);
        // First the answer is no: the question must have been put, with the names of child and
        // class in it, and nothing may be sent.
        finti.dialoghi.conferma_ = false;
        QTest::mouseClick(f->pulsanteTogli(), Qt::LeftButton);
        QCOMPARE(finti.dialoghi.conferme.size(), 1);
        QVERIFY(finti.dialoghi.conferme.first().startsWith(
            QStringLiteral("Togliere Due dalla classe T1?")));
        QVERIFY(finti.dialoghi.conferme.first().contains(QStringLiteral("restano sul server")));
        QCOMPARE(finti.dialoghi.pulsantiSi.last(), QStringLiteral("Togli Due dalla classe"));
        QVERIFY(!f->occupato());
        QCOMPARE(f->bambini()->righe(), 2);

        finti.dialoghi.conferma_ = true;
        // The refusal left Due chosen, so the same button asks about him again without another
        // click on his row.
        QTest::mouseClick(f->pulsanteTogli(), Qt::LeftButton);
        QVERIFY(finito(*f));
        QTRY_COMPARE_WITH_TIMEOUT(f->bambini()->righe(), 1, 30000);
        QCOMPARE(f->bambini()->cella(0, 1)->accessibleName(),
                 QStringLiteral("Uno, tabellina del 1: nessuna prova"));
        QCOMPARE(
            tecnico(QStringLiteral("SELECT nome FROM numerillo.bambini WHERE id = '%1'").arg(due)),
            QStringLiteral("Due"));
        QCOMPARE(tecnico(QStringLiteral("SELECT count(*) FROM numerillo.iscritti "
                                        "WHERE bambino = '%1'")
                             .arg(due)),
                 QStringLiteral("0"));
        tecnico(QStringLiteral("DELETE FROM numerillo.classi WHERE id = '%1'").arg(classe));
    }

    // A PC of the class that sent before but nothing for a day (its login no longer gets
    // in) is named under the class; one that sent today, or never yet, is not.
    void pcSilenzioso() {
        const QString classe = classeDi(QStringLiteral("P1"), {QStringLiteral("Pia")});
        // The logins come before the data, because the UPDATE below looks up their oid in
        // pg_roles.
        for (const char *pc : {"pc_muto", "pc_vivo", "pc_nuovo"})
            QVERIFY(server.creaLogin(QString::fromLatin1(pc), QStringLiteral("segreta"),
                                     QStringLiteral("numerillo_pc")));
        // One child times generate_series(1, 2) makes two sessions. Number 1 is then given to
        // pc_muto, two days ago, and number 2 to pc_vivo, an hour ago; pc_nuovo gets none. The ids
        // are random, but it doesn't matter which session gets which number. The class must keep
        // its single child: with two there would be four sessions, and numbers 3 and 4 would go to
        // pc_vivo as well.
        const QString sessioni =
            QStringLiteral("INSERT INTO numerillo.pc (ruolo, classe) VALUES ('pc_muto', '%1'), "
                           "('pc_vivo', '%1'), ('pc_nuovo', '%1');"
                           "INSERT INTO numerillo.sessioni (id, bambino, inizio_ms) "
                           "SELECT gen_random_uuid(), i.bambino, 1 FROM numerillo.iscritti i, "
                           "generate_series(1, 2) WHERE i.classe = '%1';"
                           "WITH s AS (SELECT id, row_number() OVER (ORDER BY id) AS n "
                           "FROM numerillo.sessioni WHERE bambino IN (SELECT bambino FROM "
                           "numerillo.iscritti WHERE classe = '%1')) "
                           "UPDATE numerillo.sessioni x SET "
                           "mittente = (SELECT oid FROM pg_roles WHERE rolname = "
                           "CASE s.n WHEN 1 THEN 'pc_muto' ELSE 'pc_vivo' END), "
                           "arrivato = now() - CASE s.n WHEN 1 THEN interval '2 days' "
                           "ELSE interval '1 hour' END FROM s WHERE x.id = s.id")
                .arg(classe);
        tecnico(sessioni);
        const std::unique_ptr<Classe> f = finestra(classe);
        QVERIFY(f);
        // One name out of three: two days is over the limit of one, an hour is not, and a PC
        // without sessions has no last arrival to be late from.
        QTRY_COMPARE_WITH_TIMEOUT(f->stato()->text(),
                                  QStringLiteral("Da più di un giorno non arriva nulla da: "
                                                 "pc_muto. Se lì si gioca, chiedi al tecnico."),
                                  30000);
        // A screen reader must be told the same words.
        QCOMPARE(f->stato()->accessibleName(), f->stato()->text());
        tecnico(QStringLiteral("DELETE FROM numerillo.classi WHERE id = '%1'").arg(classe));
    }

    // Togli isn't here because it asks for a yes and not for a name; togliDallaClasse() covers its
    // refusal.
    void annullato_data() {
        QTest::addColumn<Azione>("azione");
        QTest::newRow("nuova classe") << Azione::NuovaClasse;
        QTest::newRow("rinomina la classe") << Azione::RinominaClasse;
        QTest::newRow("aggiungi") << Azione::Aggiungi;
        QTest::newRow("rinomina il bambino") << Azione::RinominaBambino;
    }
    // A dialog cancelled sends nothing.
    void annullato() {
        QFETCH(Azione, azione);
        const std::unique_ptr<Classe> f = finestra();
        QVERIFY(f);
        const QString prima = conteggi();
        // init() left no name, so the dialog comes back cancelled. The checks that follow don't
        // wait: a request would show in occupato() as soon as the click returns.
        QTest::mouseClick(pulsante(*f, azione), Qt::LeftButton);
        QVERIFY(!f->occupato());
        QVERIFY(f->stato()->isHidden());
        QVERIFY(f->letta());
        QCOMPARE(conteggi(), prima);
    }

    // The changes share one line, which doesn't tell a class of somebody else's from one that is
    // gone. Reading again has its own line, with the class's name. A new class isn't listed, since
    // it doesn't depend on the class shown.
    void nonTua_data() {
        QTest::addColumn<Azione>("azione");
        QTest::addColumn<QString>("detto");
        const QString rifiuto =
            QStringLiteral("Il server non lo permette: la classe non è tua, o non c'è più.");
        QTest::newRow("rinomina la classe") << Azione::RinominaClasse << rifiuto;
        QTest::newRow("aggiungi") << Azione::Aggiungi << rifiuto;
        QTest::newRow("rinomina il bambino") << Azione::RinominaBambino << rifiuto;
        QTest::newRow("togli") << Azione::Togli << rifiuto;
        QTest::newRow("ripasso") << Azione::Ripasso << rifiuto;
        QTest::newRow("leggi di nuovo")
            << Azione::Aggiorna
            << QStringLiteral(
                   "Il server non mostra più la classe Presa: non è tua, o non c'è più.");
    }
    // The class was given to another teacher while the window showed it: the server refuses
    // every change and shows nothing of it, and the window says so.
    void nonTua() {
        QFETCH(Azione, azione);
        QFETCH(QString, detto);
        const QString classe = classeDi(QStringLiteral("Presa"), {QStringLiteral("Ospite")});
        const std::unique_ptr<Classe> f = finestra(classe);
        QVERIFY(f);
        QCOMPARE(f->bambini()->righe(), 1);
        // Done after the window has read the class, so its buttons still act on a class that the
        // server no longer counts as hers.
        tecnico(QStringLiteral("UPDATE numerillo.insegnanti SET ruolo = 'maestro_b' "
                               "WHERE classe = '%1'")
                    .arg(classe));
        const QString prima = conteggi();
        // Set for each row, though only the actions that ask for a name use it. No child is
        // clicked either: the one in the class is already chosen when it opens.
        finti.dialoghi.nome = QStringLiteral("Mia");
        QTest::mouseClick(pulsante(*f, azione), Qt::LeftButton);
        QVERIFY(finito(*f));
        QTRY_COMPARE_WITH_TIMEOUT(f->stato()->text(), detto, 30000);
        QVERIFY(f->stato()->isVisible());
        QCOMPARE(conteggi(), prima);
        QCOMPARE(nomiSulServer(classe), esadecimale(QStringLiteral("Ospite")));
        tecnico(QStringLiteral("DELETE FROM numerillo.classi WHERE id = '%1'").arg(classe));
    }

    // Nor does the child's own view show a child who is no longer in the teacher's class.
    void bambinoNonTuo() {
        const QString classe = classeDi(QStringLiteral("Presa"), {QStringLiteral("Ospite")});
        const std::unique_ptr<Classe> f = finestra(classe);
        QVERIFY(f);
        // The window still shows Ospite from its first reading; the view opened next has to ask
        // the server for him and gets nothing.
        tecnico(QStringLiteral("UPDATE numerillo.insegnanti SET ruolo = 'maestro_b' "
                               "WHERE classe = '%1'")
                    .arg(classe));
        QTest::mouseClick(f->pulsanteVedi(), Qt::LeftButton);
        QVERIFY(f->vistaBambino());
        QTRY_COMPARE_WITH_TIMEOUT(f->vistaBambino()->stato()->text(),
                                  QStringLiteral("Il server non mostra i progressi di Ospite: non "
                                                 "è in una classe tua, o non c'è più."),
                                  30000);
        QVERIFY(!f->vistaBambino()->letto());
        tecnico(QStringLiteral("DELETE FROM numerillo.classi WHERE id = '%1'").arg(classe));
    }

    // Ripasso for the chosen child, through the switch: on the server at once, shown again
    // for whichever child is chosen, and off again.
    void ripasso() {
        const QString classe =
            classeDi(QStringLiteral("Ripasso"), {QStringLiteral("Alba"), QStringLiteral("Bice")});
        const std::unique_ptr<Classe> f = finestra(classe);
        QVERIFY(f);
        QPushButton *interruttore = f->interruttoreRipasso();
        // The ampersand marks the keyboard shortcut and isn't part of the label, so it is taken
        // out before comparing.
        QCOMPARE(interruttore->text().remove(u'&'), QStringLiteral("Ripasso"));
        QCOMPARE(interruttore->toolTip(),
                 QStringLiteral("Il pulsante della tabellina a caso propone la tabellina che il "
                                "bambino ricorda meno"));
        QVERIFY(interruttore->isCheckable());
        // The children of the class with Ripasso on, as "Alba,Bice". None gives "-" and not an
        // empty text, so a query that brought nothing back can't pass for "nobody".
        const QString acceso =
            QStringLiteral(
                "SELECT coalesce(string_agg(b.nome, ',' ORDER BY b.nome), '-') "
                "FROM numerillo.ripasso_bambini r JOIN numerillo.bambini b ON b.id = r.bambino "
                "JOIN numerillo.iscritti i ON i.bambino = b.id WHERE i.classe = '%1'")
                .arg(classe);
        scegli(*f, 1);
        QVERIFY(interruttore->isEnabled());
        QVERIFY(!interruttore->isChecked());
        QTest::mouseClick(interruttore, Qt::LeftButton);
        QVERIFY(finito(*f));
        // Both are needed: the click alone already moves a checkable button, so its state counts
        // only once the class has been read again.
        QTRY_VERIFY_WITH_TIMEOUT(f->letta() && interruttore->isChecked(), 30000);
        QCOMPARE(tecnico(acceso), QStringLiteral("Bice"));
        QVERIFY2(f->stato()->isHidden(), qPrintable(f->stato()->text()));
        // The switch is the chosen child's.
        scegli(*f, 0);
        // No wait here: the switch must follow the chosen child at once, from what has already
        // been read.
        QVERIFY(!interruttore->isChecked());
        scegli(*f, 1);
        QVERIFY(interruttore->isChecked());
        QTest::mouseClick(interruttore, Qt::LeftButton);
        QVERIFY(finito(*f));
        QTRY_VERIFY_WITH_TIMEOUT(f->letta() && !interruttore->isChecked(), 30000);
        QCOMPARE(tecnico(acceso), QStringLiteral("-"));
        // An assistive tool's Toggle action clicks nothing: sent all the same.
        QAccessibleActionInterface *azioni =
            QAccessible::queryAccessibleInterface(interruttore)->actionInterface();
        QVERIFY(azioni);
        // Qt's toggle action changes the button's state and emits toggled(), but not clicked(), so
        // a window that listened only for clicks would show the switch on and send nothing.
        azioni->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(finito(*f));
        QTRY_VERIFY_WITH_TIMEOUT(f->letta() && interruttore->isChecked(), 30000);
        QCOMPARE(tecnico(acceso), QStringLiteral("Bice"));
        azioni->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(finito(*f));
        QTRY_VERIFY_WITH_TIMEOUT(f->letta() && !interruttore->isChecked(), 30000);
        QCOMPARE(tecnico(acceso), QStringLiteral("-"));
        tecnico(QStringLiteral("DELETE FROM numerillo.classi WHERE id = '%1'").arg(classe));
    }

    // A server not yet at the schema with Ripasso: the class reads as before, nobody with
    // it on, and the switch says what is missing. A child is taken off the class there as
    // before the teachers' own function, by deleting the row.
    void ripassoSuServerVecchio() {
        // A second database on the same server, named vecchia and brought only as far as step 3.
        QVERIFY2(server.databaseFinoA(QStringLiteral("vecchia"), 3, cartella.path()),
                 qPrintable(server.errore()));
        const QString classe = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString figlio = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString secondo = QUuid::createUuid().toString(QUuid::WithoutBraces);
        bool ok = false;
        // classeDi() writes to the usual database, so this class is made by hand, with the other
        // database named in the call.
        server.psql(
            QStringLiteral("INSERT INTO numerillo.classi (id, nome) VALUES ('%1', 'V'); "
                           "INSERT INTO numerillo.insegnanti VALUES ('maestra_a', '%1'); "
                           "INSERT INTO numerillo.bambini (id, nome) VALUES ('%2', 'Vito'), "
                           "('%3', 'Zeno'); "
                           "INSERT INTO numerillo.iscritti VALUES ('%1', '%2'), ('%1', '%3')")
                .arg(classe, figlio, secondo),
            QStringLiteral("tecnico"), &ok, QStringLiteral("vecchia"));
        QVERIFY(ok);
        const std::unique_ptr<Classe> f = apriClasse(
            server.conninfo(QStringLiteral("maestra_a"), QStringLiteral("dbname=vecchia")),
            &finti.servizi);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QTRY_VERIFY_WITH_TIMEOUT(f->letta(), 30000);
        QCOMPARE(f->bambini()->righe(), 2);
        // Row 1 is Zeno, after Vito. init() has set the answer to yes, so the click goes through
        // without further setup.
        scegli(*f, 1);
        QTest::mouseClick(f->pulsanteTogli(), Qt::LeftButton);
        QVERIFY(finito(*f));
        QTRY_COMPARE_WITH_TIMEOUT(f->bambini()->righe(), 1, 30000);
        // The whole table can be counted, because this database holds no class but V: two children
        // less one.
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.iscritti"),
                             QStringLiteral("tecnico"), &ok, QStringLiteral("vecchia")),
                 QStringLiteral("1"));
        scegli(*f, 0);
        QVERIFY(!f->interruttoreRipasso()->isChecked());
        QTest::mouseClick(f->interruttoreRipasso(), Qt::LeftButton);
        QVERIFY(finito(*f));
        QTRY_COMPARE_WITH_TIMEOUT(f->stato()->text(),
                                  QStringLiteral("Il server della scuola non conosce ancora il "
                                                 "ripasso: chiedi al tecnico di aggiornarlo."),
                                  30000);
        // The click has already moved the switch, so it must be put back when the server can't
        // keep the change.
        QVERIFY(!f->interruttoreRipasso()->isChecked());
        // The child's own view still reads there.
        QTest::mouseClick(f->pulsanteVedi(), Qt::LeftButton);
        // Opened after the failed switch, so this also shows that the failure doesn't get in the
        // way of later readings.
        QVERIFY(f->vistaBambino());
        QTRY_VERIFY_WITH_TIMEOUT(f->vistaBambino()->letto(), 30000);
    }

    // Last: the server stops under the window. Each request then fails in one line, the
    // window stays usable, and once the server is back the next change goes through on a
    // new connection.
    void serverSparito() {
        // Qt Test runs the slots in the order they are declared, so stopping the server here
        // disturbs no other test. Keep new tests above this one.
        const QString classe = classeDi(QStringLiteral("S1"), {QStringLiteral("Prima")});
        const std::unique_ptr<Classe> f = finestra(classe);
        QVERIFY(f);
        QVERIFY2(server.ferma(), qPrintable(server.errore()));

        finti.dialoghi.nome = QStringLiteral("Dopo");
        QTest::mouseClick(f->pulsanteAggiungi(), Qt::LeftButton);
        QVERIFY(finito(*f));
        // Either opening is accepted, so the test doesn't depend on which of the two ways the lost
        // server is noticed.
        QTRY_VERIFY_WITH_TIMEOUT(
            f->stato()->text().startsWith(QStringLiteral("Il server della "
                                                         "scuola non "
                                                         "risponde")) ||
                f->stato()->text().startsWith(QStringLiteral("Non riesco a collegarmi")),
            30000);
        // The line stays short; the tooltip must hold something more.
        QVERIFY(!f->stato()->toolTip().isEmpty());
        QVERIFY(f->pulsanteAggiungi()->isEnabled());

        // Waited for by its text and not with finito(), which could be satisfied by the line
        // already showing from the failed change.
        QTest::mouseClick(f->pulsanteAggiorna(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->stato()->text(),
                                  QStringLiteral("Non riesco a leggere la classe dal server."),
                                  30000);

        QVERIFY2(server.riparti(), qPrintable(server.errore()));
        QTest::mouseClick(f->pulsanteAggiorna(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f->letta(), 30000);
        // The dialog still answers "Dopo", the name that failed above. Two rows, Prima and Dopo,
        // show that this attempt was stored and that the first had left nothing behind, or the
        // name would have been refused as taken.
        QTest::mouseClick(f->pulsanteAggiungi(), Qt::LeftButton);
        QVERIFY(finito(*f));
        QTRY_COMPARE_WITH_TIMEOUT(f->bambini()->righe(), 2, 30000);
        QVERIFY2(f->stato()->isHidden(), qPrintable(f->stato()->text()));
    }
};

// Supplies main() with a QApplication, which the windows need. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestClasseGestione)
#include "tst_classegestione.moc"
