// The information window and the hidden photo window.
#include "Fakes.h"
#include "FormInfo.h"
#include "MailLink.h"

#include <QtTest>

using namespace numerillo;
using namespace numerillo::test;

namespace {

// Runs `passo` once the next modal window is up.
void quandoModale(std::function<void(QWidget *)> passo) {
    // The zero timer cannot fire until control is back in an event loop. Call this before the
    // click that opens the window: the click blocks in the modal window's own loop, and the timer
    // fires there.
    QTimer::singleShot(0, [passo = std::move(passo)] {
        QWidget *modale = QApplication::activeModalWidget();
        QVERIFY(modale);
        QVERIFY(QTest::qWaitForWindowExposed(modale));
        passo(modale);
    });
}

} // namespace

// One Banco serves all the tests while the information window is rebuilt for each, so init puts
// back the sound settings and empties the records of sounds, beeps and mail links that the tests
// count from zero.
class TestInfo : public QObject {
    Q_OBJECT

private:
    Banco b;
    // Built from b's services and settings, so it is declared after b and destroyed before it.
    std::unique_ptr<FormInfo> info;

    // The native window exists only once the form has been shown. Mouse events sent to it find the
    // widget under the pointer, as real ones do.
    QWindow *w() const { return info->windowHandle(); }
    // The icon's geometry is used directly as a window position, which holds while the icons are
    // placed straight on the form. The offset is in pixels.
    void sopra(int i, QPoint spostamento = {}) {
        QTest::mouseMove(w(), info->icona(i)->geometry().center() + spostamento);
    }

private slots:
    void init() {
        sostituisciCaratteri();
        // The final slash matters: the file name is joined straight on, giving
        // "/gioco/Suoni/movimento.wav" in hover().
        b.programma.PercorsoSuoni = QStringLiteral("/gioco/Suoni/");
        b.programma.SuoniAttivi = true;
        b.suono.svuota();
        b.beep.volte = 0;
        b.posta.link.clear();
        info = std::make_unique<FormInfo>(b.servizi, b.programma);
        // Width and height are in twips, 15 to the pixel: 10500 by 10080 becomes the 700 by 672
        // that layoutAfterLoad() expects.
        info->carica(10500, 10080);
        info->show();
        QVERIFY(QTest::qWaitForWindowExposed(info.get()));
        // Start away from the icons: a move to where the pointer already is is not delivered.
        QTest::mouseMove(w(), QPoint(5, 5));
    }
    void cleanup() { info.reset(); }

    // The mail link is the eight pieces joined, the final blank included, nothing encoded;
    // with no address it still opens a message, its recipient left empty.
    void mailLink();
    // Only a mail address is written to: none, or a web address, leaves the recipient empty.
    void contactAddress_data();
    void contactAddress();
    void layoutAfterLoad();
    void hover();
    void hoverSwitchOff();
    // A click on either icon beeps first, whatever the switch says.
    void clicks();
    void hiddenSpot();
    void reopenGivesSameLayout();
    void photoWindow();
    void modalFlowFromMainWindow();
};

void TestInfo::mailLink() {
    QCOMPARE(linkMail(QStringLiteral("a@b.it")),
             QStringLiteral("mailto:a@b.it?cc=&ccn=&subject=Informazioni&body=A proposito del "
                            "programma 'Numerillo' "));
    QCOMPARE(linkMail(QString()),
             QStringLiteral("mailto:?cc=&ccn=&subject=Informazioni&body=A proposito del "
                            "programma 'Numerillo' "));
    // The built-in contact must already pass the filter unchanged. An empty one does too, as the
    // "none" row below shows.
    QCOMPARE(indirizzoContatto(), indirizzoMail(indirizzoContatto()));
}

void TestInfo::contactAddress_data() {
    QTest::addColumn<QString>("contatto");
    QTest::addColumn<QString>("indirizzo");
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("mail") << QStringLiteral("autore@numerillo.it")
                          << QStringLiteral("autore@numerillo.it");
    QTest::newRow("web") << QStringLiteral("https://numerillo.it/") << QString();
    QTest::newRow("no domain") << QStringLiteral("autore@") << QString();
    QTest::newRow("two at signs") << QStringLiteral("a@b@c.it") << QString();
    // Let through, this text would add a copy recipient of its own to the link, ahead of the empty
    // cc that linkMail() writes.
    QTest::newRow("query slipped in") << QStringLiteral("a@b.it?cc=x@y.it") << QString();
}

void TestInfo::contactAddress() {
    QFETCH(QString, contatto);
    QFETCH(QString, indirizzo);
    QCOMPARE(indirizzoMail(contatto), indirizzo);
}

void TestInfo::layoutAfterLoad() {
    QCOMPARE(info->size(), QSize(700, 672));
    // The background leaves a margin of 80 twips on all sides: 80 + 10340 + 80 = 10500 across and
    // 80 + 9920 + 80 = 10080 down.
    QCOMPARE(static_cast<Immagine *>(info->elemento(QStringLiteral("ImgSfondo")))->twips(),
             (Rett{80, 80, 10340, 9920}));
    // Positions are compared in twips because 1268 / 15 is about 84.5 pixels: a position rounded
    // to whole pixels would not give 1268 back.
    QCOMPARE(info->icona(0)->twips().Left, 1268.0F);
    QCOMPARE(info->icona(0)->twips().Top, 7748.0F);
    QCOMPARE(info->icona(1)->twips().Left, 8948.0F);
    QCOMPARE(info->icona(1)->twips().Top, 7748.0F);
    QVERIFY(!info->cornice(0)->isVisible());
    QVERIFY(!info->cornice(1)->isVisible());
    QCOMPARE(info->evidenza().UltimaIcona, NessunaIconaInfo);
    QCOMPARE(static_cast<QLabel *>(info->elemento(QStringLiteral("LblInfo")))->text(),
             QStringLiteral("Un programma realizzato da Quarnelio come ausilio all'insegnamento "
                            "delle tabelline per "
                            "i bambini piccoli e per... quelli più grandi. "));
    QCOMPARE(info->icona(0)->toolTip(), QStringLiteral("  Inviami una e-mail   "));
    QCOMPARE(info->icona(1)->toolTip(), QStringLiteral("  Ritorna al gioco   "));
    // The accessible name is the tooltip's text without the blanks that pad it.
    QCOMPARE(info->icona(1)->accessibleName(), QStringLiteral("Ritorna al gioco"));
}

void TestInfo::hover() {
    sopra(0);
    // A second move inside the same icon must add no sound: the sound belongs to entering the
    // icon, not to moving over it.
    sopra(0, {2, 3});
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("movimento.wav")});
    QCOMPARE(b.suono.suonati[0].percorso, QStringLiteral("/gioco/Suoni/movimento.wav"));
    QVERIFY(info->cornice(0)->isVisible());
    // Going straight from one icon to the other counts as a new entry, so the sound count reaches
    // 2 and the frame moves across.
    sopra(1);
    QCOMPARE(b.suono.quante(QStringLiteral("movimento.wav")), 2);
    QVERIFY(!info->cornice(0)->isVisible());
    QVERIFY(info->cornice(1)->isVisible());
}

// The switch silences the hover sound but leaves the frame, which still has to show where the
// pointer is.
void TestInfo::hoverSwitchOff() {
    b.programma.SuoniAttivi = false;
    sopra(1);
    QVERIFY(b.suono.suonati.empty());
    QVERIFY(info->cornice(1)->isVisible());
}

void TestInfo::clicks() {
    b.programma.SuoniAttivi = false;
    QTest::mouseClick(w(), Qt::LeftButton, {}, info->icona(0)->geometry().center());
    QCOMPARE(b.beep.volte, 1);
    // The expected link is made from the configured contact, so the check holds with or without an
    // address.
    QCOMPARE(b.posta.link, QStringList{linkMail(indirizzoContatto())});
    QVERIFY(info->isVisible());
    QTest::mouseClick(w(), Qt::LeftButton, {}, info->icona(1)->geometry().center());
    QCOMPARE(b.beep.volte, 2);
    QVERIFY(!info->isVisible());
    QCOMPARE(info->result(), int(QDialog::Accepted));
}

void TestInfo::hiddenSpot() {
    int aperture = 0;
    // A counter stands in for the photo window, so the click returns at once instead of waiting on
    // a modal window.
    info->apriFoto = [&aperture] {
        ++aperture;
    };
    // Outside the small spot the title picture does nothing.
    QTest::mouseClick(w(), Qt::LeftButton, {}, QPoint(230, 40));
    QCOMPARE(aperture, 0);
    QTest::mouseClick(w(), Qt::LeftButton, {},
                      info->elemento(QStringLiteral("Label2"))->geometry().center());
    QCOMPARE(aperture, 1);
    QVERIFY(info->isVisible());
}

void TestInfo::reopenGivesSameLayout() {
    // The first window is closed with an icon highlighted, so that any highlight carried over to
    // the next one would show.
    sopra(1);
    QVERIFY(info->cornice(1)->isVisible());
    QTest::mouseClick(w(), Qt::LeftButton, {}, info->icona(1)->geometry().center());
    info = std::make_unique<FormInfo>(b.servizi, b.programma);
    info->carica(10500, 10080);
    info->show();
    QVERIFY(QTest::qWaitForWindowExposed(info.get()));
    QTest::mouseMove(w(), QPoint(5, 5));
    QVERIFY(!info->cornice(0)->isVisible());
    QVERIFY(!info->cornice(1)->isVisible());
    QCOMPARE(info->icona(1)->twips().Left, 8948.0F);
    // Drops the first window's hover sound. Icon 1 was also the last one entered there, so a sound
    // now proves that the new window starts with no icon remembered.
    b.suono.svuota();
    sopra(1);
    QCOMPARE(b.suono.file(), QStringList{QStringLiteral("movimento.wav")});
}

void TestInfo::photoWindow() {
    b.programma.SuoniAttivi = false;
    for (int volta = 0; volta < 2; ++volta) {
        FrmTrilla foto(b.servizi, b.programma);
        foto.carica();
        foto.show();
        QVERIFY(QTest::qWaitForWindowExposed(&foto));
        // Every opening applauds, whatever the switch says.
        QCOMPARE(b.suono.quante(QStringLiteral("applauso.wav")), volta + 1);
        QCOMPARE(foto.windowTitle(), QStringLiteral("Ninnola e Duzu"));
        QCOMPARE(foto.size(), QSize(218, 201));
        QCOMPARE(foto.foto()->toolTip(), QStringLiteral("  Ninnola e Duzu  "));
        QVERIFY(!foto.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!foto.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QTest::mouseClick(foto.windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!foto.isVisible());
    }
}

void TestInfo::modalFlowFromMainWindow() {
    // The window made by init() must go first, since this test opens its own through the main
    // window.
    info.reset();
    QVERIFY(b.avvia());
    Tabelle &t = *b.finestra;
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    t.apriInformazioni = [&] {
        mostraInformazioni(t, t.gioco().stato().LarghezzaFinestra, AltezzaFinestra, b.servizi,
                           b.programma);
    };
    bool fotoVista = false;
    // Info window: open the photo from the hidden spot, close it, then go back to the game.
    quandoModale([&](QWidget *finestra) {
        auto *form = dynamic_cast<FormInfo *>(finestra);
        QVERIFY(form);
        QCOMPARE(form->geometry(), t.geometry());
        // Set before the click on the hidden spot, which does not return until the photo window
        // has closed.
        quandoModale([&](QWidget *foto) {
            fotoVista = foto->windowTitle() == QStringLiteral("Ninnola e Duzu");
            QTest::mouseClick(foto->windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
            // Put off to a later turn of the event loop, when the photo has closed and the
            // information window is again the active modal one. Clicking its second icon then ends
            // the outer modal loop.
            QTimer::singleShot(0, [form] {
                QCOMPARE(QApplication::activeModalWidget(), form);
                QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                                  form->icona(1)->geometry().center());
            });
        });
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          form->elemento(QStringLiteral("Label2"))->geometry().center());
    });
    // This one click runs the whole chain above and returns once both windows are closed, so the
    // checks below see the final state.
    QTest::mouseClick(t.windowHandle(), Qt::LeftButton, {}, t.icona(4)->geometry().center());
    // Without this, a photo step that never ran would go unnoticed, because its checks sit inside
    // the callback.
    QVERIFY(fotoVista);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(b.suono.quante(QStringLiteral("applauso.wav")), 1);
    QCOMPARE(t.gioco().stato().NumTab, 1);
}

QTEST_MAIN(TestInfo)
#include "tst_info.moc"
