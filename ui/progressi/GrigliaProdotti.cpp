/*
 * Builds the grid of tables 1 to 10 by factors 0 to 10 once, then puts new figures into the same
 * cells each time mostra() is called. Since the cells are kept, the focus and the Tab stop survive
 * a change of figures. The grid filters its cells' events: the arrows move the focus, and the
 * FocusIn that follows makes the new cell current.
 */
#include "GrigliaProdotti.h"

#include "DisegnoProgressi.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace numerillo {

CellaProdotto::CellaProdotto(int tabella, int fattore, QWidget *genitore)
    : QWidget(genitore), tabella_(tabella), fattore_(fattore) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(50, 38);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Empty figures give the cell a name and a tooltip before the first real ones arrive.
    mostra({});
}

// The accessible name and the tooltip contain the figures, so they are remade here together with
// the repaint.
void CellaProdotto::mostra(const CellaGriglia &c) {
    cella_ = c;
    setAccessibleName(nomeCella(tabella_, fattore_, c));
    setToolTip(accessibleName());
    update();
}

void CellaProdotto::paintEvent(QPaintEvent *) {
    QPainter pittore(this);
    disegnaCella(pittore, rect(), cella_, hasFocus());
}

void CellaProdotto::focusInEvent(QFocusEvent *evento) {
    QWidget::focusInEvent(evento);
    // Repainted because the drawing depends on hasFocus().
    update();
}

void CellaProdotto::focusOutEvent(QFocusEvent *evento) {
    QWidget::focusOutEvent(evento);
    update();
}

LegendaGriglia::LegendaGriglia(QWidget *genitore) : QWidget(genitore) {
    setMinimumHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LegendaGriglia::paintEvent(QPaintEvent *) {
    QPainter pittore(this);
    disegnaLegenda(pittore, QRectF(rect()).adjusted(0, 2, 0, -2));
}

GrigliaProdotti::GrigliaProdotti(QWidget *genitore) : QWidget(genitore) {
    setAccessibleName(QStringLiteral("Prodotti giusti al primo tentativo"));
    auto *griglia = new QGridLayout(this);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setSpacing(0);
    QFont intestazione(QStringLiteral("Arial"));
    intestazione.setPixelSize(16);
    intestazione.setBold(true);
    const auto etichetta = [&](const QString &testo, int riga, int colonna) {
        auto *l = new QLabel(testo, this);
        l->setFont(intestazione);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: #000080;"));
        griglia->addWidget(l, riga, colonna);
    };
    // Row 0 and column 0 hold the headings, so factor f stands in column f + 1 and table t in row
    // t.
    for (int f = 0; f <= 10; ++f)
        etichetta(QStringLiteral("X %1").arg(f), 0, f + 1);
    for (int t = 1; t <= 10; ++t) {
        etichetta(QString::number(t), t, 0);
        for (int f = 0; f <= 10; ++f) {
            auto *c = new CellaProdotto(t, f, this);
            c->installEventFilter(this);
            // Replaces the StrongFocus set by the cell's constructor, which would put all 110
            // cells in the Tab chain.
            c->setFocusPolicy(Qt::ClickFocus);
            griglia->addWidget(c, t, f + 1);
            // Appended table by table, 11 factors each: cella() relies on this order.
            celle_.append(c);
        }
    }
    rendiCorrente(celle_.first());
}

// One cell at a time is in the Tab chain, the one last visited: Tab crosses the grid in one
// step and the arrows move inside it.
void GrigliaProdotti::rendiCorrente(CellaProdotto *c) {
    if (corrente_ == c)
        return;
    if (corrente_)
        corrente_->setFocusPolicy(Qt::ClickFocus);
    corrente_ = c;
    corrente_->setFocusPolicy(Qt::StrongFocus);
}

void GrigliaProdotti::mostra(const Griglia &g) {
    for (CellaProdotto *c : celle_)
        c->mostra(g.a(c->tabella(), c->fattore()));
}

CellaProdotto *GrigliaProdotti::cella(int tabella, int fattore) const {
    // 7 X 8 is at (7 - 1) * 11 + 8 = 74. A position outside the list gives null, but the factor
    // isn't checked: 1 X 11 would give 11, the place of 2 X 0, so callers keep it between 0 and
    // 10.
    return celle_.value((tabella - 1) * 11 + fattore);
}

bool GrigliaProdotti::eventFilter(QObject *oggetto, QEvent *evento) {
    auto *c = dynamic_cast<CellaProdotto *>(oggetto);
    if (c && evento->type() == QEvent::FocusIn)
        rendiCorrente(c);
    // FocusIn also leaves here, passed on and not consumed.
    if (evento->type() != QEvent::KeyPress || !c)
        return QWidget::eventFilter(oggetto, evento);
    int t = c->tabella(), f = c->fattore();
    switch (static_cast<QKeyEvent *>(evento)->key()) {
    case Qt::Key_Left:
        // The moves stop at the edges: Left on factor 0 stays there and doesn't wrap to another
        // table.
        f = std::max(0, f - 1);
        break;
    case Qt::Key_Right:
        f = std::min(10, f + 1);
        break;
    case Qt::Key_Up:
        t = std::max(1, t - 1);
        break;
    case Qt::Key_Down:
        t = std::min(10, t + 1);
        break;
    case Qt::Key_Home:
        f = 0;
        break;
    case Qt::Key_End:
        f = 10;
        break;
    default:
        // Keys not used here are left to the cell.
        return false;
    }
    cella(t, f)->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace numerillo
