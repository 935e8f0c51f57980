/*
 * Draws a class as a table with one row per child and one column per times table, and keeps track
 * of the child chosen. mostra rebuilds names and cells for each class read; clicks, double-clicks
 * and scegliRiga all end in rendiCorrente, and correnteCambiata moves the mark on the name and
 * reports a new row. Children count from 0 while their layout rows start at 1, under the headings.
 */
#include "GrigliaClasse.h"

#include "DisegnoProgressi.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

namespace numerillo {

namespace {

// The look of a name not chosen; correnteCambiata adds the mark to it and comes back to it, so
// both states share one base.
const QString StileNome = QStringLiteral("color: #000080; padding-right: 6px;");

} // namespace

QString nomeCellaClasse(const QString &bambino, int tabella, const CellaGriglia &c) {
    const QString dove = QStringLiteral("%1, tabellina del %2: ").arg(bambino).arg(tabella);
    // Handled first, so the percentage below never divides by zero.
    if (c.prove == 0)
        return dove + QStringLiteral("nessuna prova");
    if (c.prove < ProveMinime)
        return dove + testoCella(c) + QStringLiteral(", troppo poche");
    // 100.0 makes the division a floating one before rounding: 8 right out of 12 is 66.67 and
    // reads 67%, not 66%.
    return dove + QStringLiteral("%1% giuste su %2")
                      .arg(std::lround(100.0 * c.giuste / c.prove))
                      .arg(c.prove);
}

GrigliaClasse::GrigliaClasse(QWidget *genitore)
    : GrigliaCelle(QStringLiteral("Bambini per tabellina, giuste al primo tentativo"), 0, 1, 10,
                   genitore) {}

void GrigliaClasse::mostra(const QList<RigaClasse> &righe) {
    svuota();
    qDeleteAll(intestazioni_);
    intestazioni_.clear();
    // These point to labels also held in intestazioni_, just deleted above. Emptied, the list
    // makes nome() give null instead of a dead pointer.
    nomi_.clear();
    QList<QWidget *> nuovi;
    const auto etichetta = [&](const QString &testo, int riga, int colonna, Qt::Alignment a) {
        QLabel *l = intestazione(testo, riga, colonna, a, 15, StileNome);
        intestazioni_.append(l);
        nuovi.append(l);
        return l;
    };
    etichetta(QStringLiteral("Tabellina del"), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    for (int t = 1; t <= 10; ++t)
        etichetta(QStringLiteral("%1").arg(t), 0, t, Qt::AlignCenter);
    for (int r = 0; r < righe.size(); ++r) {
        const RigaClasse &riga = righe.at(r);
        nomi_.append(etichetta(riga.bambino.nome, r + 1, 0, Qt::AlignRight | Qt::AlignVCenter));
        for (int t = 1; t <= 10; ++t) {
            CellaFigura *c = nuovaCella(r + 1, t);
            // As tall as the products' cells, however few the children: the figure keeps
            // its size.
            c->setMinimumWidth(46);
            c->setFixedHeight(42);
            c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The array starts at 0 and the tables at 1: the table of 7 is at index 6.
            const CellaGriglia &cella = riga.tabelle[size_t(t - 1)];
            c->mostra(cella, nomeCellaClasse(riga.bambino.nome, t, cella));
            nuovi.append(c);
        }
    }
    // The rows from the top, the room left below them.
    QGridLayout *layout = layoutCelle();
    // A QGridLayout never loses rows. After a class of 20 the stretch sits on row 21; for a class
    // of 5 it must go to row 6, and the old one would still take part of the free height.
    for (int r = 0; r < layout->rowCount(); ++r)
        layout->setRowStretch(r, 0);
    layout->setRowStretch(int(righe.size()) + 1, 1);
    // Widgets added to a parent already on screen stay hidden until shown.
    for (QWidget *w : std::as_const(nuovi))
        w->show();
    // An empty class has no such cell, and nothing is chosen.
    if (CellaFigura *prima = cella(0, 1))
        rendiCorrente(prima);
}

void GrigliaClasse::correnteCambiata(CellaFigura *prima, CellaFigura *ora) {
    // The old mark goes before the new one is set. When only the table changes both cells share
    // the same name label, and the reverse order would leave the chosen child unmarked.
    if (prima)
        if (QWidget *n = nome(prima->riga())) {
            n->setStyleSheet(StileNome);
            n->setAccessibleDescription({});
        }
    // The chosen child stays marked while the buttons have the focus, for the eye and for
    // screen readers.
    if (QWidget *n = nome(ora->riga())) {
        n->setStyleSheet(StileNome + QStringLiteral(" background: #FFE7A3; border-radius: 4px;"));
        n->setAccessibleDescription(QStringLiteral("scelto"));
    }
    // Moving between tables of the same child isn't a new choice and isn't reported.
    if (scelta_ && (!prima || prima->riga() != ora->riga()))
        scelta_(ora->riga());
}

bool GrigliaClasse::apri(CellaFigura *c) {
    // Made current first, so the child opened is also the one chosen when the callback runs.
    rendiCorrente(c);
    if (aperta_)
        aperta_(c->riga());
    return true;
}

int GrigliaClasse::rigaIn(const QPoint &punto) const {
    // A name or a gap between cells passes its clicks on to the grid.
    const QGridLayout *layout = layoutCelle();
    // Only the height is compared, so the whole width of a row counts. The headings and the space
    // below the last child give -1.
    for (int r = 0; r < righe(); ++r) {
        const QRect nome = layout->cellRect(r + 1, 0);
        if (punto.y() >= nome.top() && punto.y() <= nome.bottom())
            return r;
    }
    return -1;
}

void GrigliaClasse::mousePressEvent(QMouseEvent *evento) {
    const int r = rigaIn(evento->position().toPoint());
    if (r < 0 || evento->button() != Qt::LeftButton)
        return GrigliaCelle::mousePressEvent(evento);
    // Keeps the table in use: from Anna's 7, a click on another name goes to that child's 7. With
    // no current cell it goes to table 1.
    if (CellaFigura *c = cella(r, corrente() ? corrente()->colonna() : 1)) {
        rendiCorrente(c);
        c->setFocus(Qt::MouseFocusReason);
    }
}

void GrigliaClasse::mouseDoubleClickEvent(QMouseEvent *evento) {
    const int r = rigaIn(evento->position().toPoint());
    if (r < 0 || evento->button() != Qt::LeftButton)
        return GrigliaCelle::mouseDoubleClickEvent(evento);
    if (CellaFigura *c = cella(r, corrente() ? corrente()->colonna() : 1))
        apri(c);
}

void GrigliaClasse::scegliRiga(int riga) {
    // A row that doesn't exist has no cell, and the choice stays as it was.
    if (CellaFigura *c = cella(riga, corrente() ? corrente()->colonna() : 1))
        rendiCorrente(c);
}

} // namespace numerillo
