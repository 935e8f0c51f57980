/*
 * Shows a class as a grid, one row per child and one column per table, with a single current cell
 * that also stands for the chosen child. mostra() throws away the previous labels and cells and
 * builds new ones, so pointers got from cella() or nome() last only until the next call. The grid
 * installs itself as event filter on its cells: focus, clicks and keys arrive in eventFilter(),
 * and rendiCorrente() moves the Tab stop and the mark on the name. Row and table are turned into a
 * position in celle_, which is filled row by row, ten cells each.
 */
#include "GrigliaClasse.h"

#include "DisegnoProgressi.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace numerillo {

// No tries is tested first, which also keeps the division below from dividing by zero. Too few
// tries give the plain counts instead of a percentage. Otherwise the share is rounded to the
// nearest whole: 8 right out of 12 is 66.67 and reads "67% giuste su 12".
QString nomeCellaClasse(const QString &bambino, int tabella, const CellaGriglia &c) {
    const QString dove = QStringLiteral("%1, tabellina del %2: ").arg(bambino).arg(tabella);
    if (c.prove == 0)
        return dove + QStringLiteral("nessuna prova");
    if (c.prove < ProveMinime)
        return dove + testoCella(c) + QStringLiteral(", troppo poche");
    return dove + QStringLiteral("%1% giuste su %2")
                      .arg(std::lround(100.0 * c.giuste / c.prove))
                      .arg(c.prove);
}

CellaClasse::CellaClasse(int riga, int tabella, const QString &bambino, const CellaGriglia &c,
                         QWidget *genitore)
    : QWidget(genitore), riga_(riga), tabella_(tabella), cella_(c) {
    // Out of the Tab chain at first; rendiCorrente() raises one cell to StrongFocus.
    setFocusPolicy(Qt::ClickFocus);
    // As tall as the products' cells, however few the children: the figure keeps its size.
    setMinimumWidth(46);
    setFixedHeight(42);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(nomeCellaClasse(bambino, tabella, c));
    setToolTip(accessibleName());
}

void CellaClasse::paintEvent(QPaintEvent *) {
    QPainter pittore(this);
    disegnaCella(pittore, rect(), cella_, hasFocus());
}

void CellaClasse::focusInEvent(QFocusEvent *evento) {
    QWidget::focusInEvent(evento);
    // The cell is drawn according to hasFocus(), so gaining or losing the focus needs a repaint.
    update();
}

void CellaClasse::focusOutEvent(QFocusEvent *evento) {
    QWidget::focusOutEvent(evento);
    update();
}

GrigliaClasse::GrigliaClasse(QWidget *genitore)
    : QWidget(genitore), layout_(new QGridLayout(this)) {
    setAccessibleName(QStringLiteral("Bambini per tabellina, giuste al primo tentativo"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

void GrigliaClasse::mostra(const QList<RigaClasse> &righe) {
    // The widgets are deleted at once, so a function given to quandoAperta() must not call
    // mostra() while the cell's event is still being handled. corrente_ is cleared with them, or
    // rendiCorrente() would touch a deleted cell.
    qDeleteAll(pezzi_);
    pezzi_.clear();
    celle_.clear();
    nomi_.clear();
    corrente_ = nullptr;
    QFont intestazione(QStringLiteral("Arial"));
    intestazione.setPixelSize(15);
    intestazione.setBold(true);
    const auto etichetta = [&](const QString &testo, int riga, int colonna, Qt::Alignment a) {
        auto *l = new QLabel(testo, this);
        l->setFont(intestazione);
        l->setAlignment(a);
        l->setStyleSheet(QStringLiteral("color: #000080; padding-right: 6px;"));
        layout_->addWidget(l, riga, colonna);
        pezzi_.append(l);
    };
    etichetta(QStringLiteral("Tabellina del"), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    for (int t = 1; t <= 10; ++t)
        etichetta(QStringLiteral("%1").arg(t), 0, t, Qt::AlignCenter);
    for (int r = 0; r < righe.size(); ++r) {
        const RigaClasse &riga = righe.at(r);
        etichetta(riga.bambino.nome, r + 1, 0, Qt::AlignRight | Qt::AlignVCenter);
        // The label etichetta() has just appended, so nomi_ has one entry per row in the same
        // order.
        nomi_.append(pezzi_.last());
        for (int t = 1; t <= 10; ++t) {
            auto *c = new CellaClasse(r, t, riga.bambino.nome, riga.tabelle[size_t(t - 1)], this);
            c->installEventFilter(this);
            layout_->addWidget(c, r + 1, t);
            pezzi_.append(c);
            celle_.append(c);
        }
    }
    // The rows from the top, the room left below them.
    for (int r = 0; r < layout_->rowCount(); ++r)
        layout_->setRowStretch(r, 0);
    // A grid layout keeps its row count when it gets fewer rows, hence the reset above. Going from
    // 20 children to 12 moves the stretching row from 21 to 13.
    layout_->setRowStretch(int(righe.size()) + 1, 1);
    // Widgets added to a parent already on screen are not visible until shown.
    for (QWidget *w : std::as_const(pezzi_))
        w->show();
    if (!celle_.isEmpty())
        rendiCorrente(celle_.first());
}

CellaClasse *GrigliaClasse::cella(int riga, int tabella) const {
    // The table must be checked too: row 0, table 11 would give position 10, which is row 1, table
    // 1. A valid example is row 2, table 7, at 2 * 10 + 7 - 1 = 26.
    if (riga < 0 || riga >= righe() || tabella < 1 || tabella > 10)
        return nullptr;
    return celle_.value(riga * 10 + tabella - 1);
}

// One cell at a time is in the Tab chain, the one last visited: Tab crosses the grid in one
// step and the arrows move inside it.
void GrigliaClasse::rendiCorrente(CellaClasse *c) {
    if (corrente_ == c)
        return;
    if (corrente_) {
        corrente_->setFocusPolicy(Qt::ClickFocus);
        if (QWidget *n = nome(corrente_->riga()))
            n->setStyleSheet(QStringLiteral("color: #000080; padding-right: 6px;"));
    }
    corrente_ = c;
    corrente_->setFocusPolicy(Qt::StrongFocus);
    // The chosen child stays marked while the buttons have the focus.
    if (QWidget *n = nome(c->riga()))
        n->setStyleSheet(QStringLiteral("color: #000080; padding-right: 6px; "
                                        "background: #FFE7A3; border-radius: 4px;"));
}

// Keeps the current table, or takes table 1 when no cell is current. A row outside the grid
// changes nothing.
void GrigliaClasse::scegliRiga(int riga) {
    if (CellaClasse *c = cella(riga, corrente_ ? corrente_->tabella() : 1))
        rendiCorrente(c);
}

bool GrigliaClasse::eventFilter(QObject *oggetto, QEvent *evento) {
    auto *c = dynamic_cast<CellaClasse *>(oggetto);
    // A click chooses the child even before the window has the focus to give.
    if (c && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::MouseButtonPress))
        rendiCorrente(c);
    if (c && evento->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        rendiCorrente(c);
        if (aperta_)
            aperta_(c->riga());
        return true;
    }
    if (evento->type() != QEvent::KeyPress || !c)
        return QWidget::eventFilter(oggetto, evento);
    int r = c->riga(), t = c->tabella();
    switch (static_cast<QKeyEvent *>(evento)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key is consumed even when no function has been given.
        if (aperta_)
            aperta_(r);
        return true;
    case Qt::Key_Left:
        t = std::max(1, t - 1);
        break;
    case Qt::Key_Right:
        t = std::min(10, t + 1);
        break;
    case Qt::Key_Up:
        r = std::max(0, r - 1);
        break;
    case Qt::Key_Down:
        r = std::min(righe() - 1, r + 1);
        break;
    case Qt::Key_Home:
        t = 1;
        break;
    case Qt::Key_End:
        t = 10;
        break;
    default:
        // Other keys, Tab among them, go on to the cell.
        return false;
    }
    // Both values were kept inside the grid, so the cell exists. The FocusIn this causes comes
    // back through the filter and makes it current.
    cella(r, t)->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace numerillo
