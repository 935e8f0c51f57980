/*
 * Asks who is playing with a page of big buttons and yields the chosen child's id. The constructor
 * makes the heading, the notice and the scroll area once; costruisci() replaces the page inside
 * the scroll area whenever the groups or classe_ change. With several groups and classe_ at -1 the
 * page lists the classes, otherwise one group's names. A rebuild takes the texts first, then fixes
 * columns and text width, then makes the buttons and fits the window, each step using the one
 * before. Clicking a name stores scelto_ and accepts the dialog, so an empty scelto_ after exec()
 * means no child was chosen.
 */
#include "ChiGioca.h"

#include "ElencoBambini.h"

#include "Carta.h"
#include "Immagini.h"
#include "TestoNome.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace numerillo {

namespace {

const QColor Blu(0x00, 0x00, 0xFF);
const QColor BluNotte(0x00, 0x00, 0x80);
const QColor Carta(0xFF, 0xF1, 0xD0); // warm paper, as the game's report
// Blue left around the paper on each side. The layout's margins add to it: the contents start 28 +
// 30 = 58 pixels from the left edge, 30 inside the sheet paintEvent() draws, so both move together
// when it changes.
constexpr int Margine = 28;
constexpr int Raggio = 26;
constexpr int LarghezzaMassima = 960; // of the buttons' rows

// The green of the game's table buttons, grown into a big rounded key; a thick yellow
// ring shows the keyboard's place.
const char *const StilePulsante = R"(
QPushButton {
    color: white;
    font-family: Arial;
    font-size: 30px;
    font-weight: bold;
    padding: 14px 34px;
    min-width: 200px;
    min-height: 64px;
    border: 3px solid #145512;
    border-radius: 30px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
        stop:0 #6fd654, stop:0.45 #2f9a24, stop:1 #1d7418);
}
QPushButton:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
        stop:0 #86e86a, stop:0.45 #3bb02e, stop:1 #22861c);
}
QPushButton:focus {
    border: 6px solid #FFD500;
    padding: 11px 31px;
}
QPushButton:pressed {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
        stop:0 #1d7418, stop:1 #2f9a24);
}
)";

// The focus ring grows from 3 to 6 pixels and the padding gives the 3 back (24 + 3 = 21 + 6), so
// the button keeps its size when the focus arrives. StilePulsante holds the same balance, 34 + 3 =
// 31 + 6; change both numbers of a pair together.
const char *const StileIndietro = R"(
QPushButton {
    color: #000080;
    font-family: Arial;
    font-size: 22px;
    font-weight: bold;
    padding: 8px 24px;
    min-height: 44px;
    border: 3px solid #C89A48;
    border-radius: 24px;
    background: #FFF8E4;
}
QPushButton:hover { background: #FFFFFF; }
QPushButton:focus { border: 6px solid #FFD500; padding: 5px 21px; }
QPushButton:pressed { background: #F0DDB0; }
)";

} // namespace

// A plain list becomes one untitled group, so the names come up at once with no class to choose;
// an empty list gives a page with just "Gioca".
ChiGioca::ChiGioca(const QList<Bambino> &bambini, QWidget *genitore)
    : ChiGioca(QList<GruppoChiGioca>{{QString(), bambini}}, genitore) {}

// costruisci() comes last because it writes into invito_ and fills area_, which must exist by
// then.
ChiGioca::ChiGioca(const QList<GruppoChiGioca> &gruppi, QWidget *genitore)
    : QDialog(genitore), gruppi_(gruppi) {
    setWindowTitle(QStringLiteral("Chi gioca?"));
    setAccessibleName(QStringLiteral("Chi gioca?"));
    setAutoFillBackground(false);

    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(Margine + 30, Margine + 22, Margine + 30, Margine + 30);
    colonna->setSpacing(22);

    // The game's thinker beside the question.
    auto *testata = new QHBoxLayout;
    testata->setSpacing(18);
    auto *figura = new QLabel(this);
    figura->setPixmap(
        Immagini::disegno(Immagini::figura("figure-thinker"), QSize(74, 119), devicePixelRatioF()));
    figura->setAccessibleName(QString()); // decoration
    testata->addStretch();
    testata->addWidget(figura);

    auto *parole = new QVBoxLayout;
    parole->setSpacing(4);
    auto *titolo = new QLabel(QStringLiteral("Chi gioca?"), this);
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPixelSize(50);
    carattere.setBold(true);
    titolo->setFont(carattere);
    QPalette p = titolo->palette();
    p.setColor(QPalette::WindowText, BluNotte);
    titolo->setPalette(p);
    parole->addStretch();
    parole->addWidget(titolo);

    invito_ = new QLabel(this);
    QFont piccolo(QStringLiteral("Arial"));
    piccolo.setPixelSize(24);
    invito_->setFont(piccolo);
    invito_->setPalette(p);
    parole->addWidget(invito_);
    avviso_ = new QLabel(this);
    avviso_->setTextFormat(Qt::PlainText);
    QFont avviso(QStringLiteral("Arial"));
    avviso.setPixelSize(17);
    avviso_->setFont(avviso);
    avviso_->setPalette(p);
    avviso_->setWordWrap(true);
    avviso_->hide();
    parole->addWidget(avviso_);
    parole->addStretch();
    testata->addLayout(parole);
    testata->addStretch();
    colonna->addLayout(testata);

    // The names scroll when they are more than the screen holds; the paper shows through.
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(true);
    area_->setAutoFillBackground(false);
    area_->viewport()->setAutoFillBackground(false);
    // Nothing can be scrolled sideways, so the width has to be right beforehand: scegliColonne()
    // limits the columns and adattaAllaPagina() widens the area to the page.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    colonna->addWidget(area_);
    // A single group opens on its names. With several, classe_ stays -1 and the classes are shown
    // first.
    if (gruppi_.size() == 1)
        classe_ = 0;
    costruisci();
}

// Equal lists return early, so an answer that changes nothing leaves the page, its focus and its
// scrolling alone.
void ChiGioca::setGruppi(const QList<GruppoChiGioca> &gruppi) {
    if (gruppi == gruppi_)
        return;
    // The class on show is remembered by title, not by index, and before gruppi_ is replaced:
    // looking at "2B" in {1A, 2B}, then receiving {1A, 1B, 2B}, moves classe_ from 1 to 2. When
    // the title is gone or empty, several groups lead back to the choice of the class.
    const QString vista =
        classe_ >= 0 && classe_ < gruppi_.size() ? gruppi_[classe_].titolo : QString();
    gruppi_ = gruppi;
    classe_ = gruppi_.size() == 1 ? 0 : -1;
    for (int i = 0; i < gruppi_.size() && gruppi_.size() > 1; ++i)
        if (!vista.isEmpty() && gruppi_[i].titolo == vista)
            classe_ = i;
    costruisci();
}

void ChiGioca::setAvviso(const QString &testo) {
    avviso_->setText(testo);
    avviso_->setVisible(!testo.isEmpty());
}

// Needs larghezzaTesto_ already set for this page by scegliColonne(). The font measured here must
// match the one in StilePulsante, or the text would be cut at the wrong width.
QPushButton *ChiGioca::nuovoPulsante(const QString &testo, const QString &descrizione,
                                     QWidget *dove) {
    auto *pulsante = new QPushButton(dove);
    pulsante->setStyleSheet(QString::fromLatin1(StilePulsante));
    // The name as typed; one wider than the row is cut, and a screen reader still reads it
    // whole.
    QFont grande(QStringLiteral("Arial"));
    grande.setPixelSize(30);
    grande.setBold(true);
    pulsante->setText(testoNome(testo, QFontMetrics(grande), larghezzaTesto_));
    pulsante->setAccessibleName(testo);
    pulsante->setAccessibleDescription(descrizione);
    // Lets Enter press the focused button in the dialog, as Space already does.
    pulsante->setAutoDefault(true);
    pulsante->setFocusPolicy(Qt::StrongFocus);
    pulsante->setCursor(Qt::PointingHandCursor);
    pulsante->setMinimumWidth(pulsante->sizeHint().width()); // a name is never cut
    return pulsante;
}

void ChiGioca::costruisci() {
    // Read before the old page is deleted: afterwards nobody could tell whether the focus was on
    // it.
    const bool aveva = area_->widget() && area_->widget()->isAncestorOf(focusWidget());
    // These pointers belong to the page about to be destroyed, so they are dropped before the new
    // one fills them again.
    pulsanti_.clear();
    indietro_ = nullptr;
    senzaNome_ = nullptr;

    auto *nomi = new QWidget;
    auto *griglia = new QGridLayout(nomi);
    griglia->setContentsMargins(8, 8, 8, 8);
    griglia->setSpacing(18);

    const Pagina pagina = paginaDaMostrare();
    invito_->setText(pagina.sceltaClasse      ? QStringLiteral("Scegli la tua classe")
                     : pagina.testi.isEmpty() ? QStringLiteral("Non ci sono ancora nomi")
                                              : QStringLiteral("Scegli il tuo nome"));
    const QScreen *schermo = parentWidget() ? parentWidget()->screen() : screen();
    // Must precede the two calls below, which place buttons by colonne_ and cut their text to
    // larghezzaTesto_.
    scegliColonne(pagina.testi, schermo);
    aggiungiNomi(pagina, nomi, griglia);
    aggiungiAltri(pagina, nomi, griglia);

    // The scroll area takes ownership of the new page and deletes the old one with its buttons.
    // That is why the clicks that lead here are connected as queued: the button is not destroyed
    // inside its own signal.
    area_->setWidget(nomi);
    nomi->setAutoFillBackground(false); // setWidget turned it on
    adattaAllaPagina(nomi->sizeHint(), schermo);
    // The focus moves to the first button if it was on the old page, if the window is not up yet
    // or if nothing has it; otherwise it stays where the user put it. "Gioca" stands in when there
    // are no names.
    QPushButton *primo = !pulsanti_.isEmpty() ? pulsanti_.first() : senzaNome_;
    if (primo && (aveva || !isVisible() || !focusWidget()))
        primo->setFocus();
}

// testi and id run in parallel on a page of names; on a page of classes id stays empty, so it may
// be indexed only when sceltaClasse is false.
ChiGioca::Pagina ChiGioca::paginaDaMostrare() const {
    // The class's names, or the classes while one is to be chosen.
    Pagina pagina;
    pagina.sceltaClasse = classe_ < 0 && gruppi_.size() > 1;
    if (pagina.sceltaClasse) {
        for (const GruppoChiGioca &g : gruppi_)
            pagina.testi << g.titolo;
    } else if (!gruppi_.isEmpty()) {
        for (const Bambino &b : gruppi_[std::max(classe_, 0)].bambini) {
            pagina.testi << b.nome;
            pagina.id << b.id;
        }
    }
    return pagina;
}

// Sets colonne_ and larghezzaTesto_ for the page, from the number of texts, the widest of them and
// the room on the screen.
void ChiGioca::scegliColonne(const QStringList &testi, const QScreen *schermo) {
    // Up to three in a row; four make a square.
    const int quanti = int(testi.size());
    // Five to nine texts go three to a row, ten or more go four. The result is at least 1 even for
    // an empty page, which the clamp below needs as its upper bound and aggiungiAltri() as its
    // divisor.
    colonne_ = quanti <= 3 ? std::max(1, quanti) : (quanti == 4 ? 2 : (quanti <= 9 ? 3 : 4));
    // Long names take fewer to a row, so that the window fits a small screen.
    QFont grande(QStringLiteral("Arial"));
    grande.setPixelSize(30);
    grande.setBold(true);
    int largo = 0;
    // Each text counts with the button's side padding, 2 * 34, and the grid's spacing of 18.
    for (const QString &t : testi)
        largo = std::max(largo, QFontMetrics(grande).horizontalAdvance(t) + 2 * 34 + 18);
    const int spazio =
        std::min(LarghezzaMassima, schermo ? schermo->availableGeometry().width() - 160 : 640);
    // With 960 pixels of room and a widest name of 300, a column takes 386 and 960 / 386 gives 2,
    // so six names go two to a row instead of three. A name wider than the room gives 0, raised to
    // 1.
    colonne_ = std::clamp(spazio / std::max(1, largo), 1, colonne_);
    // A name wider than the whole row is cut to it (less the button's padding and border).
    larghezzaTesto_ = std::max(120, spazio - 2 * 34 - 18 - 16);
}

// Buttons enter the grid and pulsanti_ in the order of the texts, row by row: with three columns,
// index 4 lands in row 1, column 1. eventFilter() relies on this to turn an index into a position.
void ChiGioca::aggiungiNomi(const Pagina &pagina, QWidget *nomi, QGridLayout *griglia) {
    for (int i = 0; i < int(pagina.testi.size()); ++i) {
        const QString &testo = pagina.testi[i];
        QPushButton *pulsante =
            nuovoPulsante(testo,
                          pagina.sceltaClasse ? QStringLiteral("Classe %1").arg(testo)
                                              : QStringLiteral("Gioca %1").arg(testo),
                          nomi);
        pulsante->installEventFilter(this);
        if (pagina.sceltaClasse) {
            // Rebuilt once the click is over: the button clicked goes with the page.
            connect(
                pulsante, &QPushButton::clicked, this,
                [this, i] {
                    classe_ = i;
                    costruisci();
                },
                Qt::QueuedConnection);
        } else {
            // The id is copied into the lambda because the Pagina it comes from is gone once
            // costruisci() returns. It is stored before accept(), which ends exec().
            connect(pulsante, &QPushButton::clicked, this, [this, scelto = pagina.id[i]] {
                scelto_ = scelto;
                accept();
            });
        }
        griglia->addWidget(pulsante, i / colonne_, i % colonne_);
        pulsanti_.append(pulsante);
    }
}

// These buttons stay out of pulsanti_, so the arrow keys never land on them; Tab does.
void ChiGioca::aggiungiAltri(const Pagina &pagina, QWidget *nomi, QGridLayout *griglia) {
    const int quanti = int(pagina.testi.size());
    // First free row, rounding up: seven names in three columns fill rows 0 to 2 and give 9 / 3 =
    // 3.
    int riga = (quanti + colonne_ - 1) / colonne_;
    // Back to the classes, under the names; with no name at all, play anyway.
    if (!pagina.sceltaClasse && gruppi_.size() > 1) {
        indietro_ = nuovoPulsante(QStringLiteral("‹ Le classi"),
                                  QStringLiteral("Torna alla scelta della classe"), nomi);
        // Not a name: paper-coloured, smaller.
        indietro_->setStyleSheet(QString::fromLatin1(StileIndietro));
        // Measured again, since the first minimum came from the larger green style.
        indietro_->setMinimumWidth(indietro_->sizeHint().width());
        connect(
            indietro_, &QPushButton::clicked, this,
            [this] {
                classe_ = -1;
                costruisci();
            },
            Qt::QueuedConnection);
        griglia->addWidget(indietro_, riga++, 0, 1, std::max(1, colonne_), Qt::AlignLeft);
    }
    // Accepts with scelto_ still empty, so the caller gets no child. An empty class among several
    // shows this button and "Le classi", each on its own row.
    if (quanti == 0) {
        senzaNome_ =
            nuovoPulsante(QStringLiteral("Gioca"), QStringLiteral("Gioca senza nome"), nomi);
        connect(senzaNome_, &QPushButton::clicked, this, [this] { accept(); });
        griglia->addWidget(senzaNome_, riga++, 0, Qt::AlignCenter);
    }
}

void ChiGioca::adattaAllaPagina(const QSize &serve, const QScreen *schermo) {
    const int alto = schermo ? schermo->availableGeometry().height() - 320 : 480;
    // Room for the vertical scroll bar is added at once, so that its appearing takes no width from
    // the names.
    area_->setMinimumWidth(serve.width() + area_->verticalScrollBar()->sizeHint().width());
    // As tall as the page needs, up to the screen's height less 320: on 768 available pixels a
    // page of 600 gets 448 and scrolls. The limit never drops below 140.
    area_->setMinimumHeight(std::min(serve.height(), std::max(alto, 140)));
    if (!isVisible())
        return;
    // Grown or shrunk with the page: centred again on its screen, wholly on it.
    adjustSize();
    if (schermo) {
        const QRect libero = schermo->availableGeometry();
        QRect dove(QPoint(), frameGeometry().size());
        dove.moveCenter(libero.center());
        // If the window is larger than the free area, centring would push its corner off the
        // screen; the maximum keeps the top left corner visible.
        move(std::max(libero.left(), dove.left()), std::max(libero.top(), dove.top()));
    }
}

void ChiGioca::paintEvent(QPaintEvent *) {
    QPainter pittore(this);
    pittore.fillRect(rect(), Blu);
    const QRectF foglio = QRectF(rect()).adjusted(Margine, Margine, -Margine, -Margine);
    if (foglio.width() <= 0 || foglio.height() <= 0)
        return;
    pittore.setRenderHint(QPainter::Antialiasing);
    QPainterPath bordo;
    bordo.addRoundedRect(foglio, Raggio, Raggio);
    // A soft shadow under the sheet, then the crinkled paper inside its rounded edge.
    pittore.fillPath(bordo.translated(4, 6), QColor(0, 0, 60, 110));
    pittore.setClipPath(bordo);
    pittore.drawImage(foglio.topLeft(), cartaStropicciata(foglio.size().toSize(), Carta, false, 7));
    // The clip is lifted before the outline, or the outer half of the 3 pixel pen would be cut
    // away.
    pittore.setClipping(false);
    pittore.setPen(QPen(QColor(0xC8, 0x9A, 0x48), 3));
    pittore.drawPath(bordo);
}

// Moves the focus among the names with the arrows, before the button itself sees the key. Other
// keys pass through, so Enter and Space still press.
bool ChiGioca::eventFilter(QObject *oggetto, QEvent *evento) {
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(oggetto, evento);
    const int i = int(pulsanti_.indexOf(static_cast<QPushButton *>(oggetto)));
    if (i < 0)
        return false;
    int passo = 0;
    switch (static_cast<QKeyEvent *>(evento)->key()) {
    case Qt::Key_Left:
        passo = -1;
        break;
    case Qt::Key_Right:
        passo = 1;
        break;
    case Qt::Key_Up:
        passo = -colonne_;
        break;
    case Qt::Key_Down:
        passo = colonne_;
        break;
    default:
        return false;
    }
    // With three columns and seven buttons, Down from 2 goes to 5, while Down from 5 would reach 8
    // and does nothing. Right from the end of a row goes on to the next row.
    const int dove = i + passo;
    if (dove >= 0 && dove < pulsanti_.size()) {
        pulsanti_[dove]->setFocus(Qt::TabFocusReason);
        area_->ensureWidgetVisible(pulsanti_[dove]);
    }
    // An arrow is consumed even at the edge, so the button's own arrow handling cannot move the
    // focus elsewhere.
    return true;
}

// The set of ids seen spans the groups, and a group left without children is dropped: {1, 2}, {2},
// {2, 3} becomes {1, 2}, {3}. Fewer groups may remain, and with one the choice of the class is
// skipped.
QList<GruppoChiGioca> senzaDoppioni(const QList<GruppoChiGioca> &gruppi) {
    QList<GruppoChiGioca> tutti;
    QSet<QString> visti;
    for (const GruppoChiGioca &g : gruppi) {
        GruppoChiGioca nuovo{g.titolo, {}};
        for (const Bambino &b : g.bambini)
            if (!visti.contains(b.id)) {
                visti.insert(b.id);
                nuovo.bambini.append(b);
            }
        if (!nuovo.bambini.isEmpty())
            tutti.append(nuovo);
    }
    return tutti;
}

std::optional<QString> chiediChiGioca(const QList<Bambino> &bambini, QWidget *genitore,
                                      const QString &archivio) {
    // With no named children there is nothing to ask, so no window opens.
    if (bambini.isEmpty())
        return std::nullopt;
    ChiGioca finestra(bambini, genitore);
    finestra.exec();
    const std::optional<QString> scelto = finestra.scelto();
    // bambini.json may be behind the store (a child removed, a store begun anew): a child
    // the store no longer keeps plays as "Senza nome", without his name in the title.
    if (scelto && bambinoNellArchivio(archivio, *scelto) == false)
        return std::nullopt;
    return scelto;
}

} // namespace numerillo
