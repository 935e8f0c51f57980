// What screen readers and other assistive tools find, read through Qt's accessibility
// interfaces: a name a child or a helper would read aloud for every control, and roles
// that fit, with icons and table buttons that can be pressed.
#include "Frasi.h"
#include "Partita.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPlainTextEdit>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace numerillo;
using namespace numerillo::test;

namespace {

QAccessibleInterface *accessibile(QWidget *w) {
    return QAccessible::queryAccessibleInterface(w);
}

QString nome(QWidget *w) {
    return accessibile(w)->text(QAccessible::Name);
}

// The free tile that comes first as the tiles lie, top to bottom, left to right: where
// the keyboard goes back to the game.
int primaInOrdine(const GiocoTabelle &g) {
    int prima = -1;
    for (int i = 0; i < NumTessere; ++i) {
        const Rett &r = g.geometria().LblVal[i];
        if (g.tesseraLibera(i) &&
            (prima < 0 || std::pair(r.Top, r.Left) < std::pair(g.geometria().LblVal[prima].Top,
                                                               g.geometria().LblVal[prima].Left)))
            prima = i;
    }
    return prima;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private:
    Banco b;
    Tabelle *t = nullptr;
    GiocoTabelle *g = nullptr;

private slots:
    void init() {
        QVERIFY(b.avvia());
        t = b.finestra.get();
        g = &b.gioco();
    }

    void icons_data();
    void icons();
    void tableButtons();
    void tilesSlotsAndCounters();
    void pressActionClicks();
    void carryIsHeard();
    void scoreIsHeard();
    void reportBoxRead();
    void commandsSayWhatTheyDid_data();
    void commandsSayWhatTheyDid();
    void countersOnRequest();
    void secondTableHeardWithGlobalScore();
    void informationWindow();
};

void TestAccessibility::icons_data() {
    QTest::addColumn<int>("icona");
    QTest::addColumn<QString>("atteso");
    // Short: the reader adds "pulsante" itself; the tooltips keep their longer text.
    const char *nomi[] = {"Azzera",       "Tabellina a caso", "Tabelline in sequenza", "Prospetto",
                          "Informazioni", "Spiegazioni",      "Suoni accesi",          "Esci"};
    for (int i = 0; i < NumIcone; ++i)
        QTest::newRow(nomi[i]) << i << QString::fromUtf8(nomi[i]);
}

void TestAccessibility::icons() {
    QFETCH(int, icona);
    QFETCH(QString, atteso);
    QAccessibleInterface *a = accessibile(t->icona(icona));
    QCOMPARE(a->role(), QAccessible::Button);
    QCOMPARE(a->text(QAccessible::Name), atteso);
    QVERIFY(a->state().focusable);
    // The tooltip only says the name at length: nothing more to read.
    QCOMPARE(a->text(QAccessible::Description), QString());
}

void TestAccessibility::tableButtons() {
    for (int i = 0; i < NumPulsanti; ++i) {
        QAccessibleInterface *a = accessibile(t->numeroPulsante(i));
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Tabellina del %1").arg(i + 1));
    }
    // The switch is a toggle: a check box to screen readers, with its state.
    QCOMPARE(accessibile(t->interruttore())->role(), QAccessible::CheckBox);
    QCOMPARE(nome(t->interruttore()), QStringLiteral("Sovrapponi i risultati"));
    // The window tells what the game is and what to do, under the caption it keeps.
    QCOMPARE(t->windowTitle(), QStringLiteral("Zivozaver"));
    QCOMPARE(accessibile(t)->text(QAccessible::Description),
             QStringLiteral("Numerillo, tabellina del 1: porta ogni risultato sulla sua "
                            "moltiplicazione"));
    QTest::mouseClick(t->windowHandle(), Qt::LeftButton, {},
                      t->numeroPulsante(3)->geometry().center());
    QVERIFY(accessibile(t)
                ->text(QAccessible::Description)
                .startsWith(QStringLiteral("Numerillo, tabellina del 4:")));
}

void TestAccessibility::tilesSlotsAndCounters() {
    QTest::mouseClick(t->windowHandle(), Qt::LeftButton, {},
                      t->numeroPulsante(6)->geometry().center());
    QCOMPARE(g->stato().NumTab, 7);
    for (int i = 0; i < NumTessere; ++i)
        QCOMPARE(nome(t->tessera(i)), g->stato().LblVal[i].Caption.trimmed());
    // Written to be spoken: the screen shows "7 X 3 =".
    for (int k = 0; k < NumRighe; ++k) {
        QCOMPARE(nome(t->casella(k)), QStringLiteral("7 per %1").arg(k));
        QCOMPARE(t->griglia(2 * NumRighe + k)->text().trimmed(), QString::number(k));
        QCOMPARE(t->griglia(NumRighe + k)->text().trimmed(), QStringLiteral("X"));
    }
    QCOMPARE(nome(t->elemento(QStringLiteral("LblNrTab"))),
             QStringLiteral("Tabellina del numero 7"));

    // A right drop and two wrong ones: the slot reads its value, the counters their
    // count, each under its own caption.
    const int giusta = primaLibera(*g);
    posaGiusta(*g, giusta);
    const int sbagliata = primaLibera(*g);
    posaSbagliata(*g, sbagliata);
    posaSbagliata(*g, sbagliata);
    t->aggiornaVista();
    const int k = casellaDi(*g, giusta);
    QCOMPARE(nome(t->casella(k)), QStringLiteral("7 per %1 uguale %2")
                                      .arg(k)
                                      .arg(g->stato().LblVal[giusta].Caption.trimmed()));
    QCOMPARE(nome(t->elemento(QStringLiteral("LblTentativi"))), QStringLiteral("Tentativi: 3"));
    QCOMPARE(nome(t->elemento(QStringLiteral("LblErrori"))), QStringLiteral("Errori: 2"));
    QCOMPARE(nome(t->elemento(QStringLiteral("LblEsatto"))), QStringLiteral("Esatto: 1"));

    for (int i = 0; i < NumTessere; ++i)
        if (g->tesseraLibera(i))
            posaGiusta(*g, i);
    t->aggiornaVista();
    QCOMPARE(nome(t->elemento(QStringLiteral("LblPunti"))),
             QStringLiteral("Punteggio: ") + g->stato().LblPunti.trimmed());
    QVERIFY(!g->stato().LblPunti.trimmed().isEmpty());
}

void TestAccessibility::pressActionClicks() {
    // An assistive tool's "press" is a click, with the same cue.
    QAccessibleActionInterface *azioni = accessibile(t->icona(2))->actionInterface();
    QVERIFY(azioni);
    QVERIFY(azioni->actionNames().contains(QAccessibleActionInterface::pressAction()));
    azioni->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(g->stato().NumTab, 2);
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("click.wav")});
    accessibile(t->numeroPulsante(8))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(g->stato().NumTab, 9);
    // A tile is not pressed: it is picked up, and once laid it is only read.
    QAccessibleInterface *tessera = accessibile(t->tessera(0));
    QCOMPARE(tessera->role(), QAccessible::Button);
    QCOMPARE(tessera->actionInterface()->actionNames().value(0), QStringLiteral("prendi"));
    tessera->actionInterface()->doAction(QStringLiteral("prendi"));
    QVERIFY(g->stato().Trascinando);
    QCOMPARE(g->stato().IdxTrascina, 0);
    QCOMPARE(t->rigaTastiera(), 0);
    // The slot it is carried over has the focus.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t->casella(0)));
    // Carried, it offers nothing more to pick up.
    QVERIFY(!tessera->actionInterface()->actionNames().contains(QStringLiteral("prendi")));
    for (int p = 0; p < casellaDi(*g, 0); ++p)
        QTest::keyClick(t->tessera(0), Qt::Key_Down);
    QTest::keyClick(t->tessera(0), Qt::Key_Space);
    QVERIFY(!g->tesseraLibera(0));
    QCOMPARE(accessibile(t->tessera(0))->role(), QAccessible::StaticText);
    QVERIFY(!accessibile(t->tessera(0))
                 ->actionInterface()
                 ->actionNames()
                 .contains(QStringLiteral("prendi")));
}

namespace {

// Qt's accessibility events, in order, while a screen reader would listen.
struct Eventi {
    static inline std::vector<std::tuple<QObject *, QAccessible::Event>> tutti;
    QPlatformAccessibility *piattaforma =
        QGuiApplicationPrivate::platformIntegration()->accessibility();

    Eventi() {
        QAccessible::installUpdateHandler(
            [](QAccessibleEvent *e) { tutti.emplace_back(e->object(), e->type()); });
        // Qt sends its events only while an assistive tool listens, as one would here.
        piattaforma->setActive(true);
    }
    ~Eventi() {
        QAccessible::installUpdateHandler(nullptr);
        piattaforma->setActive(false);
        tutti.clear();
    }
    // True when `w` got the focus event after its last change of name or description:
    // a screen reader reads what the control is as the focus reaches it.
    bool fuocoDopoNome(QObject *w) const {
        bool fuoco = false;
        for (const auto &[oggetto, tipo] : tutti) {
            if (oggetto != w)
                continue;
            if (tipo == QAccessible::Focus)
                fuoco = true;
            else if (tipo == QAccessible::NameChanged || tipo == QAccessible::DescriptionChanged)
                fuoco = false;
        }
        return fuoco;
    }
    // True when the control the focus left, `prima`, changed nothing a screen reader
    // reads before the focus event of `dopo`: until then it is still what the reader
    // looks at, and would be read again.
    bool lasciatoDopo(QObject *prima, QObject *dopo) const {
        for (const auto &[oggetto, tipo] : tutti) {
            if (oggetto == dopo && tipo == QAccessible::Focus)
                return true;
            if (oggetto == prima &&
                (tipo == QAccessible::NameChanged || tipo == QAccessible::DescriptionChanged))
                return false;
        }
        return false;
    }
};

} // namespace

void TestAccessibility::carryIsHeard() {
    // What a screen reader hears, step by step, while a child carries a tile with the
    // keyboard. Every key moves the focus, which is what screen readers speak: the slot
    // the tile is over while it is carried, then back to the tile or on to the next.
    Eventi eventi;
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    int i = 0;
    while (g->stato().LblVal[i].Caption != QStringLiteral("6"))
        ++i;
    QWidget *tessera = t->tessera(i);
    tessera->setFocus(Qt::TabFocusReason);
    QCOMPARE(nome(tessera), QStringLiteral("6"));
    QCOMPARE(accessibile(tessera)->text(QAccessible::Description),
             QStringLiteral("Spazio per prenderla"));

    struct Passo {
        Qt::Key tasto;
        QWidget *fuoco;
        QString nome;
        QString descrizione;
    };
    const QString aiuto = QStringLiteral(
        "Frecce su e giù per spostarla, Spazio per posarla, Esc per rimetterla a posto");
    const Passo passi[] = {
        {Qt::Key_Space, t->casella(0), QStringLiteral("6, sopra 1 per 0"), aiuto},
        {Qt::Key_Down, t->casella(1), QStringLiteral("6, sopra 1 per 1"), {}},
        {Qt::Key_Up, t->casella(0), QStringLiteral("6, sopra 1 per 0"), {}},
        {Qt::Key_Up, t->casella(10), QStringLiteral("6, sopra 1 per 10"), {}},
        // Once a tile has been picked up, neither the tiles nor the slots tell the keys
        // again, unless H asks: the carried tile then takes the focus and tells them.
        {Qt::Key_Escape, tessera, QStringLiteral("Rimessa al suo posto. 6"), {}},
        {Qt::Key_Space, t->casella(0), QStringLiteral("6, sopra 1 per 0"), {}},
        {Qt::Key_H, tessera, QStringLiteral("6"), aiuto},
        {Qt::Key_Down, t->casella(1), QStringLiteral("6, sopra 1 per 1"), {}},
        {Qt::Key_Space, tessera, QStringLiteral("Sbagliato: 6 non va su 1 per 1. 6"), {}},
    };
    for (const Passo &p : passi) {
        eventi.tutti.clear();
        QWidget *prima = QApplication::focusWidget();
        QTest::keyClick(prima, p.tasto);
        const QString dove = QStringLiteral("after key %1 to %2").arg(p.tasto).arg(p.nome);
        QCOMPARE(QApplication::focusWidget(), p.fuoco);
        QCOMPARE(nome(p.fuoco), p.nome);
        QCOMPARE(accessibile(p.fuoco)->text(QAccessible::Description), p.descrizione);
        QVERIFY2(eventi.fuocoDopoNome(p.fuoco), qPrintable(dove));
        QVERIFY2(eventi.lasciatoDopo(prima, p.fuoco), qPrintable(dove));
        // Carrying renames only the slots it leaves and reaches.
        if (p.tasto != Qt::Key_Up && p.tasto != Qt::Key_Down)
            continue;
        for (const auto &[oggetto, tipo] : eventi.tutti) {
            bool casella = false;
            for (int k = 0; k < NumRighe; ++k)
                casella = casella || oggetto == t->casella(k);
            QVERIFY2(tipo != QAccessible::NameChanged || casella,
                     qPrintable(dove + QStringLiteral(": ") + oggetto->objectName()));
        }
    }
    // The slots read as before, once the tile is home.
    QCOMPARE(nome(t->casella(1)), QStringLiteral("1 per 1"));
    QCOMPARE(nome(t->casella(10)), QStringLiteral("1 per 10"));

    // A right drop: the next tile, which has the focus now, says first what happened.
    QTest::keyClick(tessera, Qt::Key_Space);
    for (int p = 0; p < 6; ++p)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(nome(t->casella(6)), QStringLiteral("6, sopra 1 per 6"));
    eventi.tutti.clear();
    QWidget *sopra = QApplication::focusWidget();
    QTest::keyClick(sopra, Qt::Key_Space);
    QCOMPARE(nome(tessera), QStringLiteral("6, posata su 1 per 6"));
    QCOMPARE(nome(t->casella(6)), QStringLiteral("1 per 6 uguale 6"));
    QWidget *dopo = QApplication::focusWidget();
    int j = 0;
    while (j < NumTessere && t->tessera(j) != dopo)
        ++j;
    QVERIFY(j < NumTessere && dopo != tessera);
    const QString valore = g->stato().LblVal[j].Caption.trimmed();
    QCOMPARE(nome(dopo), QStringLiteral("Giusto: 6 su 1 per 6. Ne mancano 10. ") + valore);
    QCOMPARE(accessibile(dopo)->text(QAccessible::Description), QString());
    QVERIFY(eventi.fuocoDopoNome(dopo));
    QVERIFY(eventi.lasciatoDopo(sopra, dopo));
    // Told once: moving on, the next control reads only its own name.
    QTest::keyClick(dopo, Qt::Key_Tab);
    QVERIFY(!nome(QApplication::focusWidget()).contains(QStringLiteral("Giusto")));
    // The control left says it no more, once the focus has left it.
    QTRY_COMPARE(nome(dopo), valore);
}

void TestAccessibility::scoreIsHeard() {
    // The last tile laid with the keyboard: the next table's button says the result, the
    // score out of 10 and the counts; pressed, it deals that table and its first tile says which
    // one it is.
    Eventi eventi;
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    while (true) {
        const int i = primaLibera(*g);
        int altre = 0;
        for (int j = 0; j < NumTessere; ++j)
            altre += g->tesseraLibera(j) && j != i;
        if (altre == 0)
            break;
        posaGiusta(*g, i);
    }
    t->aggiornaVista();
    const int ultima = primaLibera(*g);
    const int k = casellaDi(*g, ultima);
    const QString valore = g->stato().LblVal[ultima].Caption.trimmed();
    t->tessera(ultima)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(t->tessera(ultima), Qt::Key_Space);
    for (int p = 0; p < k; ++p)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    eventi.tutti.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(g->stato().Completa);
    QWidget *pulsante = t->numeroPulsante(1);
    QCOMPARE(QApplication::focusWidget(), pulsante);
    QCOMPARE(nome(pulsante),
             QStringLiteral("Giusto: %1 su 1 per %2. Tabellina del 1 finita. Punti globali 10 su "
                            "10: 11 tentativi, nessun errore, 11 esatti. Tabellina del 2")
                 .arg(valore)
                 .arg(k));
    QVERIFY(eventi.fuocoDopoNome(pulsante));
    QTest::keyClick(pulsante, Qt::Key_Space);
    QCOMPARE(g->stato().NumTab, 2);
    QWidget *prima = QApplication::focusWidget();
    int i = 0;
    while (i < NumTessere && t->tessera(i) != prima)
        ++i;
    QVERIFY(i < NumTessere);
    QCOMPARE(nome(prima),
             QStringLiteral("Tabellina del 2. ") + g->stato().LblVal[i].Caption.trimmed());
    QVERIFY(eventi.fuocoDopoNome(prima));
    QCOMPARE(nome(pulsante), QStringLiteral("Tabellina del 2"));
}

void TestAccessibility::reportBoxRead() {
    // Tab reaches the open report: it shows the focus mark and reads its text, each line
    // in words where the screen lines values up with dots; the arrows move line by line.
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    finisciConUnErrore(*g);
    t->aggiornaVista();
    QTest::mouseClick(t->windowHandle(), Qt::LeftButton, {}, t->icona(3)->geometry().center());
    t->icona(NumIcone - 1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(t->icona(NumIcone - 1), Qt::Key_Tab);
    QPlainTextEdit *box = t->prospetto();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
    QVERIFY(t->segnoFuoco()->isVisible());
    QVERIFY(t->segnoFuoco()->geometry().contains(box->geometry()));
    QAccessibleInterface *a = accessibile(box);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Prospetto"));
    QVERIFY(a->state().readOnly);
    QAccessibleTextInterface *testo = a->textInterface();
    QVERIFY(testo);
    const QString punti = g->stato().LblPunti.trimmed();
    QCOMPARE(testo->text(0, testo->characterCount()),
             QStringLiteral("Tabellina del 1\nTentativi 12\nErrori 1\nEsatti 11\n"
                            "Punti globali %1 su 10\n\n\n")
                 .arg(punti));
    // The screen keeps its format.
    QVERIFY(box->toPlainText().contains(QStringLiteral("    Tentativi...12\n")));
    const QString righe[] = {QStringLiteral("Tabellina del 1\n"), QStringLiteral("Tentativi 12\n"),
                             QStringLiteral("Errori 1\n"), QStringLiteral("Esatti 11\n"),
                             QStringLiteral("Punti globali %1 su 10\n").arg(punti)};
    for (const QString &riga : righe) {
        int da = -1;
        int a = -1;
        QCOMPARE(testo->textAtOffset(testo->cursorPosition(), QAccessible::LineBoundary, &da, &a),
                 riga);
        QCOMPARE(testo->text(da, a), riga);
        QTest::keyClick(box, Qt::Key_Down);
    }
}

void TestAccessibility::commandsSayWhatTheyDid_data() {
    QTest::addColumn<int>("icona"); // -1 for table button 5
    QTest::addColumn<bool>("nelProspetto");
    QTest::addColumn<QString>("detto");
    const QString lasciata =
        QStringLiteral("Lasciata la tabellina del 1 con 1 risultato posato su 11. ");
    QTest::newRow("reset") << 0 << false << FraseAzzera + QStringLiteral(". ");
    QTest::newRow("random table") << 1 << false << lasciata + QStringLiteral("Tabellina del 6. ");
    QTest::newRow("next table") << 2 << false << lasciata + QStringLiteral("Tabellina del 2. ");
    QTest::newRow("table button") << -1 << false << lasciata + QStringLiteral("Tabellina del 5. ");
    QTest::newRow("report") << 3 << true
                            << QStringLiteral("Prospetto: Nessuna tabellina finita ancora");
    QTest::newRow("instructions") << 5 << true << QStringLiteral("Spiegazioni. ") + testoTastiera();
    QTest::newRow("sounds") << 6 << false << QStringLiteral("Suoni spenti. ");
}

void TestAccessibility::commandsSayWhatTheyDid() {
    // Space on a command: the focus goes where its result is, and says it first; a table
    // dropped half-way for another is told.
    QFETCH(int, icona);
    QFETCH(bool, nelProspetto);
    QFETCH(QString, detto);
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    b.caso.copione = {0.55}; // the random table: 6
    posaGiusta(*g, primaLibera(*g));
    t->aggiornaVista();
    QWidget *comando = icona < 0 ? static_cast<QWidget *>(t->numeroPulsante(4)) : t->icona(icona);
    comando->setFocus(Qt::TabFocusReason);
    QTest::keyClick(comando, Qt::Key_Space);
    if (nelProspetto) {
        // A moment later, once the box's new text has reached the reader.
        QCOMPARE(QApplication::focusWidget(), comando);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t->prospetto()));
        QCOMPARE(nome(t->prospetto()), detto);
        return;
    }
    const int prima = primaInOrdine(*g);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t->tessera(prima)));
    QCOMPARE(nome(t->tessera(prima)), detto + g->stato().LblVal[prima].Caption.trimmed());
}

void TestAccessibility::countersOnRequest() {
    // P says the counters, by the first of them, which takes the focus; Escape goes back
    // to the tiles. Not while a tile is carried: its slot keeps the focus.
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    posaGiusta(*g, primaLibera(*g));
    posaSbagliata(*g, primaLibera(*g));
    t->aggiornaVista();
    QWidget *tessera = t->tessera(primaInOrdine(*g));
    tessera->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tessera, Qt::Key_P);
    QWidget *tentativi = t->elemento(QStringLiteral("LblTentativi"));
    QCOMPARE(QApplication::focusWidget(), tentativi);
    QCOMPARE(nome(tentativi),
             QStringLiteral("Tabellina del 1: 2 tentativi, 1 errore, 1 esatto. Ne mancano 10"));
    QTest::keyClick(tentativi, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), tessera);
    QCOMPARE(nome(tentativi), QStringLiteral("Tentativi: 2"));
    QTest::keyClick(tessera, Qt::Key_Space);
    QVERIFY(g->stato().Trascinando);
    QWidget *casella = QApplication::focusWidget();
    QTest::keyClick(casella, Qt::Key_P);
    QCOMPARE(QApplication::focusWidget(), casella);
    QVERIFY(g->stato().Trascinando);
}

void TestAccessibility::secondTableHeardWithGlobalScore() {
    // A table without a mistake after one with a mistake: the end says the score of
    // every drop since the reset, as the report does, never a 10 of its own.
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    finisciConUnErrore(*g);
    g->clickPulsante(1);
    while (libere(*g) > 1)
        posaGiusta(*g, primaLibera(*g));
    t->aggiornaVista();
    const int ultima = primaLibera(*g);
    const int k = casellaDi(*g, ultima);
    const QString valore = g->stato().LblVal[ultima].Caption.trimmed();
    t->tessera(ultima)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(t->tessera(ultima), Qt::Key_Space);
    QCOMPARE(g->stato().RigaTastiera, k); // the only slot left
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(g->stato().Completa);
    QCOMPARE(g->stato().LblPunti, QLocale::system().toString(9.5, 'f', 1));
    QCOMPARE(nome(t->numeroPulsante(2)),
             QStringLiteral("Giusto: %1 su 2 per %2. Tabellina del 2 finita. Punti globali %3 su "
                            "10: 23 tentativi, 1 errore, 22 esatti. Tabellina del 3")
                 .arg(valore)
                 .arg(k)
                 .arg(g->stato().LblPunti));
}

void TestAccessibility::informationWindow() {
    FormInfo info(b.servizi, b.programma);
    info.carica(10500, 10080);
    QCOMPARE(accessibile(info.icona(0))->role(), QAccessible::Button);
    QCOMPARE(nome(info.icona(0)), QStringLiteral("Inviami una e-mail"));
    QCOMPARE(nome(info.icona(1)), QStringLiteral("Ritorna al gioco"));
    // The hidden spot is a secret: nothing to press, nothing to read.
    QAccessibleInterface *segreto = accessibile(info.elemento(QStringLiteral("Label2")));
    QVERIFY(segreto->role() != QAccessible::Button);
    QVERIFY(segreto->text(QAccessible::Name).isEmpty());
    QVERIFY(!segreto->actionInterface() || !segreto->actionInterface()->actionNames().contains(
                                               QAccessibleActionInterface::pressAction()));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
