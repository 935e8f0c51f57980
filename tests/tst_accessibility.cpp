// What screen readers and other assistive tools find, read through Qt's accessibility
// interfaces: a name a child or a helper would read aloud for every control, and roles
// that fit, with icons and table buttons that can be pressed.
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
    void reportBoxRead();
    void informationWindow();
};

void TestAccessibility::icons_data() {
    QTest::addColumn<int>("icona");
    QTest::addColumn<QString>("atteso");
    const char *nomi[] = {"Azzera e riparti di nuovo",
                          "Prova una tabellina a caso",
                          "Prova con tutte le tabelline in sequenza",
                          "Apre e chiude il prospetto dei risultati conseguiti",
                          "Informazioni",
                          "Spiegazioni",
                          "Attiv/Disattiva i toni pulsanti",
                          "Fine del programma"};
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
}

void TestAccessibility::tilesSlotsAndCounters() {
    QTest::mouseClick(t->windowHandle(), Qt::LeftButton, {},
                      t->numeroPulsante(6)->geometry().center());
    QCOMPARE(g->NumTab, 7);
    for (int i = 0; i < NumTessere; ++i)
        QCOMPARE(nome(t->tessera(i)), g->LblVal[i].Caption.trimmed());
    for (int k = 0; k < NumRighe; ++k)
        QCOMPARE(nome(t->casella(k)), QStringLiteral("7 X %1 =").arg(k));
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
    QCOMPARE(nome(t->casella(k)),
             QStringLiteral("7 X %1 = %2").arg(k).arg(g->LblVal[giusta].Caption.trimmed()));
    QCOMPARE(nome(t->elemento(QStringLiteral("LblTentativi"))), QStringLiteral("Tentativi: 3"));
    QCOMPARE(nome(t->elemento(QStringLiteral("LblErrori"))), QStringLiteral("Errori: 2"));
    QCOMPARE(nome(t->elemento(QStringLiteral("LblEsatto"))), QStringLiteral("Esatto: 1"));

    for (int i = 0; i < NumTessere; ++i)
        if (g->tesseraLibera(i))
            posaGiusta(*g, i);
    t->aggiornaVista();
    QCOMPARE(nome(t->elemento(QStringLiteral("LblPunti"))),
             QStringLiteral("Punteggio: ") + g->LblPunti.trimmed());
    QVERIFY(!g->LblPunti.trimmed().isEmpty());
}

void TestAccessibility::pressActionClicks() {
    // An assistive tool's "press" is a click, with the same cue.
    QAccessibleActionInterface *azioni = accessibile(t->icona(2))->actionInterface();
    QVERIFY(azioni);
    QVERIFY(azioni->actionNames().contains(QAccessibleActionInterface::pressAction()));
    azioni->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(g->NumTab, 2);
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("click.wav")});
    accessibile(t->numeroPulsante(8))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(g->NumTab, 9);
    // A tile is not pressed: it is picked up, and once laid it is only read.
    QAccessibleInterface *tessera = accessibile(t->tessera(0));
    QCOMPARE(tessera->role(), QAccessible::Button);
    QCOMPARE(tessera->actionInterface()->actionNames().value(0), QStringLiteral("prendi"));
    tessera->actionInterface()->doAction(QStringLiteral("prendi"));
    QVERIFY(g->Trascinando);
    QCOMPARE(g->IdxTrascina, 0);
    QCOMPARE(t->rigaTastiera(), 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t->tessera(0)));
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

void TestAccessibility::carryIsHeard() {
    // What a screen reader hears, step by step, while a child carries tiles with the
    // keyboard: the focused tile's name says where it is, its description what happened
    // and what a key does now, each change announced by Qt's accessibility events.
    static std::vector<std::tuple<QObject *, QAccessible::Event>> eventi;
    QAccessible::installUpdateHandler(
        [](QAccessibleEvent *e) { eventi.emplace_back(e->object(), e->type()); });
    // Qt sends its events only while an assistive tool listens, as one would here.
    QPlatformAccessibility *piattaforma =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(piattaforma);
    piattaforma->setActive(true);
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    int i = 0;
    while (g->LblVal[i].Caption != QStringLiteral("6"))
        ++i;
    QWidget *tessera = t->tessera(i);
    tessera->setFocus(Qt::TabFocusReason);
    auto annunciato = [&](QAccessible::Event tipo) {
        return std::count(eventi.begin(), eventi.end(),
                          std::tuple<QObject *, QAccessible::Event>(tessera, tipo)) > 0;
    };
    auto leggi = [&](QAccessible::Text cosa) {
        return accessibile(tessera)->text(cosa);
    };
    QCOMPARE(leggi(QAccessible::Name), QStringLiteral("6"));
    QCOMPARE(leggi(QAccessible::Description), QStringLiteral("Spazio per prenderla"));

    struct Passo {
        Qt::Key tasto;
        QString nome;
        QString descrizione;
    };
    const QString aiuto = QStringLiteral(
        "Frecce su e giù per spostarla, Spazio per posarla, Esc per rimetterla a posto");
    const Passo passi[] = {
        {Qt::Key_Space, QStringLiteral("6, sopra 1 X 0 ="), aiuto},
        {Qt::Key_Down, QStringLiteral("6, sopra 1 X 1 ="), aiuto},
        {Qt::Key_Up, QStringLiteral("6, sopra 1 X 0 ="), aiuto},
        {Qt::Key_Up, QStringLiteral("6, sopra 1 X 10 ="), aiuto},
        {Qt::Key_Escape, QStringLiteral("6"),
         QStringLiteral("6 torna al suo posto. Spazio per prenderla")},
        {Qt::Key_Space, QStringLiteral("6, sopra 1 X 0 ="), aiuto},
        {Qt::Key_Down, QStringLiteral("6, sopra 1 X 1 ="), aiuto},
        {Qt::Key_Space, QStringLiteral("6"),
         QStringLiteral("Sbagliato: 6 non va su 1 X 1 =, torna al suo posto. "
                        "Spazio per prenderla")},
    };
    for (const Passo &p : passi) {
        eventi.clear();
        QTest::keyClick(tessera, p.tasto);
        const QString dove = QStringLiteral("after key %1").arg(p.tasto);
        QVERIFY2(tessera->hasFocus(), qPrintable(dove));
        QCOMPARE(leggi(QAccessible::Name), p.nome);
        QCOMPARE(leggi(QAccessible::Description), p.descrizione);
        QVERIFY2(annunciato(QAccessible::NameChanged), qPrintable(dove));
        QVERIFY2(annunciato(QAccessible::DescriptionChanged) || p.tasto == Qt::Key_Down ||
                     p.tasto == Qt::Key_Up,
                 qPrintable(dove));
        // Only what changed is announced: carrying renames no other part of the window (a
        // drop changes the counters too).
        for (const auto &[oggetto, tipo] : eventi)
            QVERIFY2(tipo != QAccessible::NameChanged || oggetto == tessera ||
                         p.tasto == Qt::Key_Space,
                     qPrintable(dove + QStringLiteral(": ") + oggetto->objectName()));
    }
    // A right drop: the tile reads where it lies, the next tile, which has the focus
    // now, tells what happened.
    QTest::keyClick(tessera, Qt::Key_Space);
    for (int p = 0; p < 6; ++p)
        QTest::keyClick(tessera, Qt::Key_Down);
    QCOMPARE(leggi(QAccessible::Name), QStringLiteral("6, sopra 1 X 6 ="));
    eventi.clear();
    QTest::keyClick(tessera, Qt::Key_Space);
    QCOMPARE(leggi(QAccessible::Name), QStringLiteral("6, posata su 1 X 6 ="));
    QVERIFY(annunciato(QAccessible::NameChanged));
    QCOMPARE(nome(t->casella(6)), QStringLiteral("1 X 6 = 6"));
    QWidget *dopo = QApplication::focusWidget();
    QVERIFY(dopo != tessera);
    QVERIFY(accessibile(dopo)
                ->text(QAccessible::Description)
                .startsWith(QStringLiteral("Giusto: 6 posato su 1 X 6 =")));
    QVERIFY(std::count(eventi.begin(), eventi.end(),
                       std::tuple<QObject *, QAccessible::Event>(dopo, QAccessible::Focus)) > 0);
    // Told once: moving on, the next control reads only its own.
    QTest::keyClick(dopo, Qt::Key_Tab);
    QVERIFY(!accessibile(QApplication::focusWidget())
                 ->text(QAccessible::Description)
                 .contains(QStringLiteral("Giusto")));
    QAccessible::installUpdateHandler(nullptr);
    piattaforma->setActive(false);
}

void TestAccessibility::reportBoxRead() {
    // Tab reaches the open report: it shows the focus mark and reads its text.
    t->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t));
    posaGiusta(*g, primaLibera(*g));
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
    const QString letto = testo->text(0, testo->characterCount());
    QVERIFY(letto.contains(QStringLiteral("Tabellina del 1")));
    QCOMPARE(letto, box->toPlainText());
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
