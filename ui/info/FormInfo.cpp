/*
 * Runs two modal windows, the information window and the photo window reached from it.
 * mostraInformazioni builds FormInfo, gives it the callback that opens the photo, lets carica size
 * and place everything, and then starts exec. The constructors create the elements and bind their
 * handlers, while the carica methods do the work of an opening, such as placing, sound and
 * centring. A click that closes a window goes through accept, which ends that window's exec and
 * returns control to whoever opened it.
 */
#include "FormInfo.h"

#include "CentraFinestra.h"
#include "Immagini.h"
#include "LayoutInfo.h"
#include "MailLink.h"

namespace numerillo {

// Works from the window's size at the moment of the call, turned from pixels into twips, so the
// window must already have its final size.
void centraSulloSchermo(QWidget &finestra, const ScreenService &schermo) {
    const QSizeF finestraTwips(finestra.width() * TwipsPerPixel, finestra.height() * TwipsPerPixel);
    finestra.move(angoloCentrato(schermo, finestraTwips));
}

void mostraInformazioni(QWidget &genitore, float larghezza, float altezza, Servizi &servizi,
                        StatoProgramma &programma) {
    // The window lives on the stack and exec blocks, so the references the callback captures stay
    // valid for as long as a click can use them.
    FormInfo info(servizi, programma, &genitore);
    info.apriFoto = [&] {
        FrmTrilla foto(servizi, programma, &info);
        foto.carica();
        foto.exec();
    };
    info.carica(larghezza, altezza);
    info.exec();
    // Back to the game: without a window manager nothing else gives it the keys again.
    genitore.window()->activateWindow();
}

FormInfo::FormInfo(Servizi &servizi, StatoProgramma &programma, QWidget *genitore)
    : QDialog(genitore, Qt::Dialog | Qt::FramelessWindowHint), servizi_(servizi),
      programma_(programma), suoni_(programma, servizi.suono) {
    setObjectName(QStringLiteral("FormInfo"));
    setModal(true);
    // Named as it opens; a screen reader reads the text it shows after the name.
    setAccessibleName(QStringLiteral("Informazioni"));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0x00, 0x00));
    setPalette(p);
    setAutoFillBackground(true);
    elementi_ = std::make_unique<Elementi>(layoutInfo(), this);

    for (int i = 0; i < 2; ++i) {
        icona(i)->setGestori({{},
                              [this, i](QMouseEvent *) { sopraIcona(i); },
                              {},
                              [this, i] {
                                  clickIcona(i);
                              }},
                             true);
    }
    // The callback is looked up at the click, not here, because it is assigned after construction.
    // Calling an empty std::function would throw, so without one the click does nothing.
    elementi_->trova<Etichetta>(QStringLiteral("Label2"))
        ->setGestori({{},
                      {},
                      {},
                      [this] {
                          if (apriFoto)
                              apriFoto();
                      }},
                     false);

    // The keyboard reaches the two icons, the mail first; the hidden spot stays a secret
    // of the mouse, and no screen reader names it.
    icona(0)->setFocusPolicy(Qt::TabFocus);
    icona(1)->setFocusPolicy(Qt::TabFocus);
    setTabOrder(icona(0), icona(1));
    // The mark takes the geometry of the frame around the icon, which can be read even while that
    // frame is hidden. Any other control gets an empty rectangle, meaning no mark.
    segno_ = new SegnoFuoco(
        this,
        [this](QWidget *w) {
            for (int i = 0; i < 2; ++i) {
                if (w == icona(i))
                    return cornice(i)->geometry();
            }
            return QRect();
        },
        3, QColor(0xFF, 0x00, 0x00));
}

// The mark is a child widget, which the base class would delete after the member elementi_ is
// gone, yet its callback finds the icons through elementi_. Deleting it here also takes it off the
// parent's list of children, so it is not deleted twice.
FormInfo::~FormInfo() {
    // Its mark reads the icons, which go before the children do.
    delete segno_;
}

QString FormInfo::testoInformazioni() {
    QString testo;
    testo += QStringLiteral("Un programma realizzato da Quarnelio come ausilio ");
    testo += QStringLiteral("all'insegnamento delle tabelline per i bambini piccoli ");
    testo += QStringLiteral("e per... quelli più grandi. ");
    return testo;
}

void FormInfo::carica(float larghezza, float altezza) {
    resize(pixelDa({0, 0, larghezza, altezza}).size()); // no frame: the player cannot resize it
    // The background lies 80 twips inside every edge: the dark red shows as a border.
    constexpr float Margine = 80;
    // A width of 13620 gives a left edge of 80 and a picture width of 13460, which leaves 80 on
    // the right as well.
    elementi_->trova<Immagine>(QStringLiteral("ImgSfondo"))
        ->setTwips({Margine, Margine, larghezza - 2 * Margine, altezza - 2 * Margine});
    // Each icon keeps its size and moves to the middle of its own frame.
    for (int i = 0; i < 2; ++i) {
        const Rett &c = cornice(i)->twips();
        Rett r = icona(i)->twips();
        r.Left = c.Left + static_cast<float>(offsetCentrato(c.Width, r.Width));
        r.Top = c.Top + static_cast<float>(offsetCentrato(c.Height, r.Height));
        icona(i)->setTwips(r);
    }
    // NessunaIconaInfo is 20, which matches neither index 0 nor 1, so an opening starts with no
    // icon remembered as the last one.
    icone_.spegniTutte();
    icone_.UltimaIcona = NessunaIconaInfo;
    for (int i = 0; i < 2; ++i)
        cornice(i)->setVisible(false);
    auto *info = elementi_->trova<Etichetta>(QStringLiteral("LblInfo"));
    info->setText(QString());
    info->setText(testoInformazioni());
    // Comes after the resize above, since centring reads the current size.
    centraSulloSchermo(*this, servizi_.schermo);
}

// Runs on mouse moves over an icon, so the sound depends on what sopra returns. Both frames are
// set from the shared state each time, which hides the one left behind.
void FormInfo::sopraIcona(int indice) {
    if (icone_.sopra(indice))
        suoni_.suona(Cue::Movimento);
    for (int i = 0; i < 2; ++i)
        cornice(i)->setVisible(icone_.accesa(i));
}

void FormInfo::clickIcona(int indice) {
    // The mail icon leaves the window open after the beep; the other icon ends exec.
    servizi_.beep.beep();
    if (indice == 0)
        servizi_.posta.openMailLink(linkMail(indirizzoContatto()));
    else if (indice == 1)
        accept();
}

FrmTrilla::FrmTrilla(Servizi &servizi, StatoProgramma &programma, QWidget *genitore)
    : QDialog(genitore, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      servizi_(servizi), suoni_(programma, servizi.suono) {
    setObjectName(QStringLiteral("FrmTrilla"));
    setModal(true);
    setWindowTitle(QStringLiteral("Ninnola e Duzu"));
    setWindowIcon(Immagini::icona(Immagini::figura("icon-running"), devicePixelRatioF()));
    setFixedSize(pixelDa({0, 0, LarghezzaFoto, AltezzaFoto}).size());
    elementi_ = std::make_unique<Elementi>(layoutFoto(), this);
    foto()->setGestori({{},
                        {},
                        {},
                        [this] {
                            accept();
                        }},
                       false);
    // Space or Enter closes it as a click on the photo does.
    foto()->setFocusPolicy(Qt::TabFocus);
}

// Needs the fixed size set by the constructor in order to centre, and is called before exec so
// that the photo opens in place.
void FrmTrilla::carica() {
    suoni_.suona(Cue::Applauso);
    centraSulloSchermo(*this, servizi_.schermo);
}

} // namespace numerillo
