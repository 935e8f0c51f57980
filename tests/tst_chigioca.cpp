// "Chi gioca?": one big button per child, chosen with the mouse, a finger or the keyboard,
// named for screen readers; closing it chooses nobody.
#include "ChiGioca.h"
#include "StoriaProva.h"

#include <QAccessible>
#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace numerillo;

// Lets an optional id be a column of a test table, as the "scelto" column of
// sceltoMaNonInArchivio_data is.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The tests pick children by position, so the order counts: 0 is Anna, 1 Luca, 2 Zoë, 3 Ugo. The
// arrow key rows of sceglie_data also rely on there being four of them, laid out two to a row.
const QList<Bambino> Bambini{{QStringLiteral("id-anna"), QStringLiteral("Anna"), false},
                             {QStringLiteral("id-luca"), QStringLiteral("Luca"), false},
                             {QStringLiteral("id-zoe"), QStringLiteral("Zoë 🦊"), false},
                             {QStringLiteral("id-ugo"), QStringLiteral("Ugo"), false}};

using Mossa = std::function<void(ChiGioca &)>;

} // namespace
// Stands outside the unnamed namespace because the macro specialises a Qt template, which must be
// done at global scope.
Q_DECLARE_METATYPE(Mossa)

class TestChiGioca : public QObject {
    Q_OBJECT

private slots:
    void pulsanti() {
        ChiGioca finestra(Bambini);
        QCOMPARE(finestra.windowTitle(), QStringLiteral("Chi gioca?"));
        QCOMPARE(finestra.pulsanti().size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(finestra.pulsanti()[i]->text(), Bambini[i].nome);
            // For plain names like these the drawn text and the spoken name agree; nomiComeScritti
            // has the names for which the two differ.
            QCOMPARE(finestra.pulsanti()[i]->accessibleName(), Bambini[i].nome);
            QVERIFY(finestra.pulsanti()[i]->focusPolicy() & Qt::TabFocus);
        }
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        // Big enough for a small finger.
        QVERIFY(finestra.pulsanti()[0]->height() >= 60);
        // The first name has the focus from the start, so the keyboard can choose without a Tab or
        // a click first. The key sequences in sceglie_data all count from here.
        QCOMPARE(QApplication::focusWidget(), finestra.pulsanti()[0]);
    }

    // Long names go one or two to a row, so that the window fits a small screen.
    void nomiLunghi() {
        QList<Bambino> lunghi;
        for (int i = 0; i < 6; ++i)
            lunghi.append(
                {QString::number(i), QStringLiteral("Maria Francesca Bianchi %1").arg(i), false});
        ChiGioca finestra(lunghi);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        // The available geometry leaves out panels and taskbars, so the limit is the room the
        // window really has.
        QVERIFY2(finestra.width() <= finestra.screen()->availableGeometry().width(),
                 qPrintable(QString::number(finestra.width())));
        // A button narrower than its size hint would cut its name. Together with the check above,
        // this means the window must fit by putting fewer names in a row, not by squeezing them.
        for (QPushButton *p : finestra.pulsanti())
            QVERIFY2(p->width() >= p->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 < %2, window %3, screen %4")
                                    .arg(p->width())
                                    .arg(p->sizeHint().width())
                                    .arg(finestra.width())
                                    .arg(finestra.screen()->availableGeometry().width())));
    }

    // An "&" is shown as typed, not taken for a shortcut mark; a name wider than the screen
    // is cut with "…" and its button stays on the screen; a screen reader hears both whole;
    // the mouse chooses them as any other.
    void nomiComeScritti_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("tagliato");
        QTest::newRow("e commerciale") << QStringLiteral("Marco & Giulia") << false;
        QTest::newRow("lettera dopo &") << QStringLiteral("Ana&Bea") << false;
        // 8 times 23 characters and "fine" make 188, meant to be wider than any screen the test
        // runs on. The "&" inside is there so that cutting and escaping are tried together.
        QTest::newRow("lunghissimo")
            << QStringLiteral("Maria Francesca & Anna ").repeated(8) + QStringLiteral("fine")
            << true;
    }
    void nomiComeScritti() {
        QFETCH(QString, nome);
        QFETCH(bool, tagliato);
        ChiGioca finestra(QList<Bambino>{{QStringLiteral("id-1"), nome, false},
                                         {QStringLiteral("id-2"), QStringLiteral("Ugo"), false}});
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        QPushButton *pulsante = finestra.pulsanti().at(0);
        // What the button draws: "&&" is one "&", a lone "&" marks a shortcut and vanishes.
        const QString mostrato =
            QString(pulsante->text()).replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        // The pairs were swapped for a character no name holds, so an "&" still here is a lone
        // one. "Marco && Giulia" passes; "Marco & Giulia" as button text would fail, since the "&"
        // would not be drawn.
        QVERIFY2(!mostrato.contains(QLatin1Char('&')), qPrintable(pulsante->text()));
        QVERIFY(QKeySequence::mnemonic(pulsante->text()).isEmpty());
        // Turns the placeholder back into one "&", which gives the name as a child sees it: "Marco
        // && Giulia" on the button is "Marco & Giulia" here.
        const QString visibile = QString(mostrato).replace(QChar(1), QLatin1Char('&'));
        if (tagliato) {
            QVERIFY2(visibile.endsWith(QChar(0x2026)), qPrintable(visibile));
            // Without its last character, the "…", what is shown must be the beginning of the real
            // name: cut at the end only, with nothing changed before the cut.
            QVERIFY(nome.startsWith(visibile.chopped(1)));
        } else {
            QCOMPARE(visibile, nome);
        }
        const QRect schermo = finestra.screen()->availableGeometry();
        QVERIFY2(finestra.width() <= schermo.width(),
                 qPrintable(QString::number(finestra.width())));
        QVERIFY(pulsante->width() >= pulsante->sizeHint().width());
        // The button's right edge, in the window's coordinates, must not pass the window's own
        // width. The width check alone would not notice a button running out of sight.
        QVERIFY(pulsante->mapTo(&finestra, QPoint(pulsante->width(), 0)).x() <= finestra.width());
        QAccessibleInterface *accessibile = QAccessible::queryAccessibleInterface(pulsante);
        QVERIFY(accessibile);
        // Asks the accessibility layer itself, as a screen reader does: the name must be whole,
        // with its "&" single and no "…".
        QCOMPARE(accessibile->text(QAccessible::Name), nome);
        QTest::mouseClick(pulsante, Qt::LeftButton);
        QCOMPARE(finestra.scelto(), std::optional<QString>(QStringLiteral("id-1")));
    }

    // Thirty children: the window stays on the screen, no two buttons overlap, and the
    // keyboard reaches the last name.
    void moltiBambini() {
        // The ids count from 0 and the names from 1, so "Bambino 30" has the id "29", the one
        // expected at the end.
        QList<Bambino> molti;
        for (int i = 0; i < 30; ++i)
            molti.append({QString::number(i), QStringLiteral("Bambino %1").arg(i + 1), false});
        ChiGioca finestra(molti);
        finestra.show();
        // The window must be active, not just exposed: without that no widget has the focus and
        // the key clicks below would have no target.
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        const QRect schermo = finestra.screen()->availableGeometry();
        QVERIFY(finestra.width() <= schermo.width());
        QVERIFY(finestra.height() <= schermo.height());
        // Each pair is compared once, 30 * 29 / 2 = 435 in all. geometry() is relative to the
        // parent, so the comparison holds only while the buttons share one.
        for (int i = 0; i < 30; ++i)
            for (int j = i + 1; j < 30; ++j)
                QVERIFY(!finestra.pulsanti()[i]->geometry().intersects(
                    finestra.pulsanti()[j]->geometry()));
        // Down and right as far as they go: the last name, in view.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Neither count of presses is tied to the number of rows or columns, so the presses beyond
        // the edge must leave the focus on the last name rather than wrap round or leave the grid.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QPushButton *ultimo = finestra.pulsanti().last();
        QCOMPARE(QApplication::focusWidget(), ultimo);
        const QWidget *vista = finestra.findChild<QScrollArea *>()->viewport();
        // The whole button must lie inside the visible part of the scroll area, so the list has to
        // scroll along with the focus; having the focus out of sight is not enough.
        QVERIFY(vista->rect().contains(QRect(ultimo->mapTo(vista, QPoint()), ultimo->size())));
        QTest::keyClick(ultimo, Qt::Key_Return);
        QCOMPARE(finestra.scelto(), std::optional<QString>(QStringLiteral("29")));
    }

    // Each row holds a move to play on the open window and the id it must leave chosen.
    void sceglie_data() {
        QTest::addColumn<Mossa>("mossa");
        QTest::addColumn<QString>("id");
        QTest::newRow("mouse") << Mossa([](ChiGioca &f) {
            QTest::mouseClick(f.pulsanti()[2], Qt::LeftButton);
        }) << "id-zoe";
        QTest::newRow("tocco") << Mossa([](ChiGioca &f) {
            // Static, so the touch device is made once and kept for as long as the program runs.
            static QPointingDevice *dito = QTest::createTouchDevice();
            QPushButton *p = f.pulsanti()[1];
            // The touch is sent to the window, not to the button, so the point has to be in the
            // window's coordinates.
            const QPoint punto = p->mapTo(&f, p->rect().center());
            // A sequence is sent when its temporary object dies at the end of the statement, so
            // press and release arrive as two events; the id 0 makes them the same finger.
            QTest::touchEvent(&f, dito).press(0, punto, &f);
            QTest::touchEvent(&f, dito).release(0, punto, &f);
        }) << "id-luca";
        // Two in a row with four children: Right then Down lands on the fourth.
        QTest::newRow("frecce e Invio") << Mossa([](ChiGioca &) {
            // The focus goes from 0 to 1, then down a row to 3. It is asked for again before each
            // key because the key before has moved it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }) << "id-ugo";
        QTest::newRow("Tab e spazio") << Mossa([](ChiGioca &) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }) << "id-luca";
        QTest::newRow("freccia a sinistra al bordo") << Mossa([](ChiGioca &) {
            // From the first name there is nothing to the left or above, so both keys must leave
            // the focus on Anna. Key_Enter is the keypad's key, Key_Return the main one of the
            // earlier row.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        }) << "id-anna";
    }
    void sceglie() {
        QFETCH(Mossa, mossa);
        QFETCH(QString, id);
        ChiGioca finestra(Bambini);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        mossa(finestra);
        // Waits with the event loop running, since the window need not have closed by the time the
        // move returns.
        QTRY_VERIFY(!finestra.isVisible());
        QCOMPARE(finestra.result(), int(QDialog::Accepted));
        QCOMPARE(finestra.scelto(), std::optional<QString>(id));
    }

    void chiusaSenzaScegliere() {
        ChiGioca finestra(Bambini);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        // QDialog takes Escape as a rejection, so the window closes with no id set.
        QTest::keyClick(&finestra, Qt::Key_Escape);
        QVERIFY(!finestra.isVisible());
        QCOMPARE(finestra.scelto(), std::nullopt);
    }

    // A PC shared by classes: the class first, then the name; back to the classes; the
    // server's lists arriving while the window is open keep the class looked at.
    void classi() {
        const QList<GruppoChiGioca> gruppi{
            {QStringLiteral("3ª A"), {Bambini[0], Bambini[1]}},
            {QStringLiteral("3ª B"), {Bambini[2]}},
        };
        ChiGioca finestra(gruppi);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        // With more than one group the buttons are the classes, not the children: two here, though
        // there are three children.
        QCOMPARE(finestra.pulsanti().size(), 2);
        QCOMPARE(finestra.pulsanti()[1]->accessibleName(), QStringLiteral("3ª B"));
        // On the page of the classes there is nowhere to go back to, so the button does not exist;
        // it appears with the names.
        QCOMPARE(finestra.indietro(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_COMPARE(finestra.pulsanti().size(), 1);
        QCOMPARE(finestra.pulsanti()[0]->text(), Bambini[2].nome);
        // The class button that had the focus is gone with its page, so the focus must pass to the
        // first name or the keyboard would be stuck.
        QCOMPARE(QApplication::focusWidget(), finestra.pulsanti()[0]);
        QVERIFY(finestra.indietro());
        QTest::mouseClick(finestra.indietro(), Qt::LeftButton);
        QTRY_COMPARE(finestra.pulsanti().size(), 2);
        QTest::mouseClick(finestra.pulsanti()[1], Qt::LeftButton);
        QTRY_COMPARE(finestra.pulsanti().size(), 1);
        // A new child in 3ª B, a new class: the names of 3ª B stay on screen.
        finestra.setGruppi({gruppi[0],
                            {QStringLiteral("3ª B"), {Bambini[2], Bambini[3]}},
                            {QStringLiteral("4ª A"), {}}});
        // These are Zoë and Ugo, not classes: the click below closes the window with Ugo's id,
        // which a class button could not do.
        QCOMPARE(finestra.pulsanti().size(), 2);
        QTest::mouseClick(finestra.pulsanti()[1], Qt::LeftButton);
        QTRY_VERIFY(!finestra.isVisible());
        QCOMPARE(finestra.scelto(), std::optional<QString>(QStringLiteral("id-ugo")));
    }

    // No name known yet (the server not reached, none named on the PC): play anyway.
    void nessunNome() {
        // The type is spelled out because the window can be made from a list of children or of
        // groups, and a bare {} could mean either.
        ChiGioca finestra(QList<GruppoChiGioca>{});
        finestra.setAvviso(QStringLiteral("Cerco gli elenchi della classe…"));
        finestra.show();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        QVERIFY(finestra.pulsanti().isEmpty());
        QVERIFY(finestra.avviso()->isVisible());
        QVERIFY(finestra.senzaNome());
        QCOMPARE(QApplication::focusWidget(), finestra.senzaNome());
        // The lists arrive: the names replace the button, the line goes.
        finestra.setGruppi({{QString(), {Bambini[0]}}});
        finestra.setAvviso({});
        QVERIFY(!finestra.avviso()->isVisible());
        QCOMPARE(finestra.senzaNome(), nullptr);
        // A single group goes straight to its names with no page of classes, and the focus moves
        // from the vanished button to the first of them.
        QCOMPARE(QApplication::focusWidget(), finestra.pulsanti()[0]);
        // With the names gone again the button to play without one must come back and take the
        // focus, or the Space below would press nothing.
        finestra.setGruppi({});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(!finestra.isVisible());
        // Accepted with no id means "play without a name". Closing with Escape leaves no id
        // either, so only the result tells the two apart.
        QCOMPARE(finestra.result(), int(QDialog::Accepted));
        QCOMPARE(finestra.scelto(), std::nullopt);
    }

    void senzaDoppioniTieneIlPrimo() {
        const QList<GruppoChiGioca> gruppi{
            {QStringLiteral("3ª A"), {Bambini[0], Bambini[1]}},
            {QStringLiteral("Vuota"), {}},
            {QStringLiteral("Su questo computer"), {Bambini[1], Bambini[2]}},
        };
        const QList<GruppoChiGioca> attesi{
            {QStringLiteral("3ª A"), {Bambini[0], Bambini[1]}},
            {QStringLiteral("Su questo computer"), {Bambini[2]}},
        };
        // Luca is in the first and the third group and stays only in the first. The group with no
        // children is left out, and the order of the others is kept.
        QCOMPARE(senzaDoppioni(gruppi), attesi);
    }

    void chiediChiGiocaAspetta() {
        // chiediChiGioca does not return until the window closes, so the click is queued
        // beforehand and runs once the window's own event loop is turning.
        QTimer::singleShot(0, [] {
            auto *f = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(f);
            QTest::mouseClick(static_cast<ChiGioca *>(f)->pulsanti()[1], Qt::LeftButton);
        });
        // No store to check against (none yet): the list stands.
        QTemporaryDir cartella;
        const QString senzaArchivio = cartella.filePath(QStringLiteral("progressi.sqlite"));
        QCOMPARE(chiediChiGioca(Bambini, nullptr, senzaArchivio),
                 std::optional<QString>("id-luca"));
        // No click is queued this time: with no children the function must return by itself,
        // without a window to wait for.
        QCOMPARE(chiediChiGioca({}, nullptr, senzaArchivio), std::nullopt);
    }

    // bambini.json behind the store: a child it names but the store no longer keeps
    // plays as the default child; one it keeps is chosen as ever.
    void sceltoMaNonInArchivio_data() {
        QTest::addColumn<int>("pulsante");
        QTest::addColumn<std::optional<QString>>("scelto");
        QTest::newRow("kept") << 0 << std::optional<QString>("id-anna");
        // Luca is in the list shown but is never put in the store, so choosing him must give no
        // id.
        QTest::newRow("removed") << 1 << std::optional<QString>();
    }
    void sceltoMaNonInArchivio() {
        QFETCH(int, pulsante);
        QFETCH(std::optional<QString>, scelto);
        test::schemaArchivio();
        QTemporaryDir cartella;
        const QString archivio = cartella.filePath(QStringLiteral("progressi.sqlite"));
        {
            QVERIFY(apriArchivio(archivio, QStringLiteral("prova")).pronto());
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("prova")));
            // The statement names no columns, so the four values follow the order of the table's
            // columns and must change with it.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO bambini VALUES ('id-anna', 'Anna', 1, 0)")));
        }
        // The query has ended with the block above; Qt wants no query alive when a connection is
        // removed. Removing it also frees the name "prova" for the next row, which opens a store
        // in a new folder.
        QSqlDatabase::database(QStringLiteral("prova")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("prova"));
        QTimer::singleShot(0, [pulsante] {
            auto *f = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(f);
            QTest::mouseClick(static_cast<ChiGioca *>(f)->pulsanti()[pulsante], Qt::LeftButton);
        });
        // Both rows show the same list and differ only in the button pressed, so the different
        // answers come from what the store holds.
        QCOMPARE(chiediChiGioca(Bambini, nullptr, archivio), scelto);
    }
};

// Widgets need a QApplication, which this macro creates; the variant without a GUI would not do
// here.
QTEST_MAIN(TestChiGioca)
#include "tst_chigioca.moc"
