// What screen readers and other assistive tools find, read through Qt's accessibility
// interfaces: a name a child or a helper would read aloud for every control, and roles
// that fit, with icons and table buttons that can be pressed.
#include "Partita.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QtTest>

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

    // A right drop and a wrong one: the slot reads its value, the counters their count.
    const int giusta = primaLibera(*g);
    posaGiusta(*g, giusta);
    int sbagliata = 0;
    while (!g->tesseraLibera(sbagliata))
        ++sbagliata;
    posaSbagliata(*g, sbagliata);
    t->aggiornaVista();
    const int k = casellaDi(*g, giusta);
    QCOMPARE(nome(t->casella(k)),
             QStringLiteral("7 X %1 = %2").arg(k).arg(g->LblVal[giusta].Caption.trimmed()));
    QCOMPARE(nome(t->elemento(QStringLiteral("LblTentativi"))), QStringLiteral("Tentativi: 2"));
    QCOMPARE(nome(t->elemento(QStringLiteral("LblErrori"))), QStringLiteral("Errori: 1"));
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
    // A tile is not pressed: it is carried.
    QCOMPARE(accessibile(t->tessera(0))->role(), QAccessible::StaticText);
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
