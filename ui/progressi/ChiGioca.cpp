/*
 * Builds a modal window with one big button per child, laid out in a grid that scrolls when it is
 * taller than the screen allows, and hands back the id of the child picked. The constructor works
 * out the number of columns from the count of names, the widest name and the screen, and the key
 * filter uses that same number to move the focus up and down. A click stores the id and then
 * closes the window, which lets the waiting call return with the answer. Painting draws a sheet of
 * paper on blue, and the layout margins are measured from the edge of that sheet.
 */
#include "ChiGioca.h"

#include "Carta.h"
#include "Immagini.h"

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
#include <QVBoxLayout>

namespace numerillo {

namespace {

const QColor Blu(0x00, 0x00, 0xFF);
const QColor BluNotte(0x00, 0x00, 0x80);
const QColor Carta(0xFF, 0xF1, 0xD0); // warm paper, as the game's report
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

} // namespace

ChiGioca::ChiGioca(const QList<Bambino> &bambini, QWidget *genitore) : QDialog(genitore) {
    setWindowTitle(QStringLiteral("Chi gioca?"));
    setAccessibleName(QStringLiteral("Chi gioca?"));
    setAutoFillBackground(false);

    auto *colonna = new QVBoxLayout(this);
    // The sheet painted behind starts 28 pixels in, so the side margins of 58 leave 30 pixels of
    // paper beside the contents.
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

    auto *invito = new QLabel(QStringLiteral("Scegli il tuo nome"), this);
    QFont piccolo(QStringLiteral("Arial"));
    piccolo.setPixelSize(24);
    invito->setFont(piccolo);
    invito->setPalette(p);
    parole->addWidget(invito);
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
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *nomi = new QWidget;
    nomi->setAutoFillBackground(false);
    auto *griglia = new QGridLayout(nomi);
    griglia->setContentsMargins(8, 8, 8, 8);
    griglia->setSpacing(18);
    // Up to three in a row; four make a square.
    const int quanti = int(bambini.size());
    // This is only the upper limit: five names ask for three columns, ten for four. An empty list
    // still gives one, because the number is a divisor further down.
    colonne_ = quanti <= 3 ? std::max(1, quanti) : (quanti == 4 ? 2 : (quanti <= 9 ? 3 : 4));
    // Long names take fewer to a row, so that the window fits a small screen.
    QFont grande(QStringLiteral("Arial"));
    grande.setPixelSize(30);
    grande.setBold(true);
    int largo = 0;
    for (const Bambino &b : bambini)
        largo = std::max(largo, QFontMetrics(grande).horizontalAdvance(b.nome) + 2 * 34 + 18);
    // Without a parent the primary screen counts; with no screen at all, fixed sizes stand in for
    // its width and height.
    const QScreen *schermo = genitore ? genitore->screen() : QGuiApplication::primaryScreen();
    const int spazio =
        std::min(LarghezzaMassima, schermo ? schermo->availableGeometry().width() - 160 : 640);
    // With 960 pixels to use and a widest name needing 336, 960 / 336 gives 2, so five names go
    // two to a row instead of three. A name wider than the space still gets one column.
    colonne_ = std::clamp(spazio / std::max(1, largo), 1, colonne_);
    for (const Bambino &b : bambini) {
        auto *pulsante = new QPushButton(b.nome, this);
        // The focused style trades padding for border (3 + 14 and 6 + 11 are both 17), so a button
        // keeps its size when the focus reaches it. The style must be set before the size hint is
        // read below, as it decides the font and padding.
        pulsante->setStyleSheet(QString::fromLatin1(StilePulsante));
        pulsante->setAccessibleName(b.nome);
        pulsante->setAccessibleDescription(QStringLiteral("Gioca %1").arg(b.nome));
        pulsante->setAutoDefault(true);
        pulsante->setFocusPolicy(Qt::StrongFocus);
        pulsante->setCursor(Qt::PointingHandCursor);
        pulsante->setMinimumWidth(pulsante->sizeHint().width()); // a name is never cut
        pulsante->installEventFilter(this);
        // The click comes long after this loop has ended, so the handler keeps its own copy of the
        // id rather than a reference to the list's element.
        const QString id = b.id;
        connect(pulsante, &QPushButton::clicked, this, [this, id] {
            scelto_ = id;
            accept();
        });
        // The index is taken before the button is appended, so list order and grid place agree:
        // with three columns, index 4 lands in row 1, column 1. The arrow keys rely on this.
        const int i = int(pulsanti_.size());
        griglia->addWidget(pulsante, i / colonne_, i % colonne_);
        pulsanti_.append(pulsante);
    }
    area_->setWidget(nomi);
    nomi->setAutoFillBackground(false); // setWidget turned it on
    const QSize serve = nomi->sizeHint();
    const int alto = schermo ? schermo->availableGeometry().height() - 320 : 480;
    // Room for the vertical bar is added because the horizontal one is off: without it, the bar
    // would cover the right edge of the names with no way to scroll there.
    area_->setMinimumWidth(serve.width() + area_->verticalScrollBar()->sizeHint().width());
    // On a screen with 768 usable pixels the limit is 448: names needing 300 get 300, names
    // needing 600 get 448 and scroll. The limit never drops below 140.
    area_->setMinimumHeight(std::min(serve.height(), std::max(alto, 140)));
    colonna->addWidget(area_);
    if (!pulsanti_.isEmpty())
        pulsanti_.first()->setFocus();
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
    // The pen is centred on the outline, so clipping has to end first or the outer half of the
    // border would be cut away.
    pittore.setClipping(false);
    pittore.setPen(QPen(QColor(0xC8, 0x9A, 0x48), 3));
    pittore.drawPath(bordo);
}

bool ChiGioca::eventFilter(QObject *oggetto, QEvent *evento) {
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(oggetto, evento);
    // The cast pointer is only compared with the stored ones, so an object that is not one of the
    // buttons simply gives -1.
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
    // Left and right run on across rows: with three columns, left from index 3 reaches 2. A step
    // past either end, such as down from 4 among seven names, leaves the focus where it is.
    const int dove = i + passo;
    if (dove >= 0 && dove < pulsanti_.size()) {
        pulsanti_[dove]->setFocus(Qt::TabFocusReason);
        area_->ensureWidgetVisible(pulsanti_[dove]);
    }
    // An arrow is consumed even when nothing moved, so neither the button nor the scroll area acts
    // on it as well.
    return true;
}

std::optional<QString> chiediChiGioca(const QList<Bambino> &bambini, QWidget *genitore) {
    if (bambini.isEmpty())
        return std::nullopt;
    ChiGioca finestra(bambini, genitore);
    finestra.exec();
    return finestra.scelto();
}

} // namespace numerillo
