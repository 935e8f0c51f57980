/*
 * Cells are made row by row into one flat list, and a cell's row and column are worked out from
 * its place in that list. The grid filters the events of its cells: focus or a mouse press makes a
 * cell the current one, a double-click or Enter goes to `apri`, and the arrows, Home and End move
 * the focus, which comes back through the same filter to update the current cell. Derived grids
 * add the headings and cells and may override `correnteCambiata` and `apri`.
 */
#include "GrigliaCelle.h"

#include "DisegnoProgressi.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace numerillo {

CellaFigura::CellaFigura(int riga, int colonna, QWidget *genitore)
    : QWidget(genitore), riga_(riga), colonna_(colonna) {
    // Out of the Tab chain from the start: Tab reaches a cell only after `rendiCorrente` has
    // chosen it.
    setFocusPolicy(Qt::ClickFocus);
}

void CellaFigura::mostra(const CellaGriglia &c, const QString &nome) {
    cella_ = c;
    setAccessibleName(nome);
    setToolTip(nome);
    update();
}

void CellaFigura::setSegnata(bool segnata) {
    if (segnata_ == segnata)
        return;
    segnata_ = segnata;
    update();
}

void CellaFigura::paintEvent(QPaintEvent *) {
    QPainter pittore(this);
    // The focus is drawn as part of the cell, which is why gaining or losing it asks for a repaint
    // below.
    disegnaCella(pittore, rect(), cella_, hasFocus());
    if (segnata_) {
        // A dark triangle in the top-right corner: seen on every colour of the scale.
        const QRectF r = rect();
        const qreal lato = std::min(r.width(), r.height()) * 0.35;
        const QPointF punti[] = {r.topRight(), r.topRight() - QPointF(lato, 0),
                                 r.topRight() + QPointF(0, lato)};
        pittore.setPen(Qt::NoPen);
        pittore.setBrush(QColor(0x00, 0x00, 0x80));
        pittore.drawPolygon(punti, 3);
    }
}

void CellaFigura::focusInEvent(QFocusEvent *evento) {
    QWidget::focusInEvent(evento);
    update();
}

void CellaFigura::focusOutEvent(QFocusEvent *evento) {
    QWidget::focusOutEvent(evento);
    update();
}

GrigliaCelle::GrigliaCelle(const QString &nome, int primaRiga, int primaColonna, int ultimaColonna,
                           QWidget *genitore)
    : QWidget(genitore), layout_(new QGridLayout(this)), primaRiga_(primaRiga),
      primaColonna_(primaColonna), ultimaColonna_(ultimaColonna) {
    setAccessibleName(nome);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

QLabel *GrigliaCelle::intestazione(const QString &testo, int rigaLayout, int colonnaLayout,
                                   Qt::Alignment allineamento, int pixel, const QString &stile) {
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPixelSize(pixel);
    carattere.setBold(true);
    auto *l = new QLabel(testo, this);
    l->setTextFormat(Qt::PlainText); // a child's name as typed, never markup
    l->setFont(carattere);
    l->setAlignment(allineamento);
    l->setStyleSheet(stile);
    layout_->addWidget(l, rigaLayout, colonnaLayout);
    return l;
}

CellaFigura *GrigliaCelle::nuovaCella(int rigaLayout, int colonnaLayout) {
    // The count before adding gives the place: with rows from 1 and columns 0 to 10, n = 12 falls
    // at row 1 + 12 / 11 = 2, column 12 % 11 = 1. Cells must therefore be added in reading order,
    // without gaps.
    const int n = int(celle_.size());
    auto *c = new CellaFigura(primaRiga_ + n / colonne(), primaColonna_ + n % colonne(), this);
    c->installEventFilter(this);
    layout_->addWidget(c, rigaLayout, colonnaLayout);
    celle_.append(c);
    return c;
}

void GrigliaCelle::svuota() {
    qDeleteAll(celle_);
    celle_.clear();
    // It pointed at one of the cells just deleted; left as it was, the next `rendiCorrente` would
    // set the focus policy of a dead widget.
    corrente_ = nullptr;
}

CellaFigura *GrigliaCelle::cella(int riga, int colonna) const {
    // `righe()` counts full rows only, so the cells of a row still being filled are not found yet.
    if (riga < primaRiga_ || riga >= primaRiga_ + righe() || colonna < primaColonna_ ||
        colonna > ultimaColonna_)
        return nullptr;
    return celle_.value((riga - primaRiga_) * colonne() + colonna - primaColonna_);
}

void GrigliaCelle::rendiCorrente(CellaFigura *c) {
    if (corrente_ == c)
        return;
    CellaFigura *prima = corrente_;
    // The old cell leaves the Tab chain before the new one enters, so the two are never in it
    // together.
    if (prima)
        prima->setFocusPolicy(Qt::ClickFocus);
    corrente_ = c;
    corrente_->setFocusPolicy(Qt::StrongFocus);
    correnteCambiata(prima, c);
}

void GrigliaCelle::correnteCambiata(CellaFigura *, CellaFigura *) {}

bool GrigliaCelle::apri(CellaFigura *) {
    return false;
}

bool GrigliaCelle::eventFilter(QObject *oggetto, QEvent *evento) {
    auto *c = dynamic_cast<CellaFigura *>(oggetto);
    // A click chooses the cell even before the window has the focus to give.
    if (c && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::MouseButtonPress))
        rendiCorrente(c);
    if (c && evento->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton && apri(c))
        return true;
    if (evento->type() != QEvent::KeyPress || !c)
        return QWidget::eventFilter(oggetto, evento);
    int r = c->riga(), k = c->colonna();
    switch (static_cast<QKeyEvent *>(evento)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // When nothing opens, the key is not swallowed and goes on to the cell itself.
        return apri(c);
    case Qt::Key_Left:
        k = std::max(primaColonna_, k - 1);
        break;
    case Qt::Key_Right:
        k = std::min(ultimaColonna_, k + 1);
        break;
    case Qt::Key_Up:
        r = std::max(primaRiga_, r - 1);
        break;
    case Qt::Key_Down:
        r = std::min(primaRiga_ + righe() - 1, r + 1);
        break;
    case Qt::Key_Home:
        k = primaColonna_;
        break;
    case Qt::Key_End:
        k = ultimaColonna_;
        break;
    default:
        return false;
    }
    // Row and column were clamped to the grid above, so at an edge the focus stays on the same
    // cell.
    cella(r, k)->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace numerillo
