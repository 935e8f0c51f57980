/*
 * Frames the focused control of one window, but only after a key has been pressed there. An event
 * filter on the whole application waits for that first key and sets `tastiera_`, which stays set.
 * From then on each focus change runs aggiorna(), which asks `zona_` for a rectangle and either
 * places, raises and shows this child widget there or hides it.
 */
#include "SegnoFuoco.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace numerillo {

SegnoFuoco::SegnoFuoco(QWidget *finestra, std::function<QRect(QWidget *)> zona, int spessore,
                       QColor colore)
    : QWidget(finestra), zona_(std::move(zona)), spessore_(spessore), colore_(colore) {
    setObjectName(QStringLiteral("SegnoFuoco"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this] { aggiorna(); });
    qApp->installEventFilter(this);
}

bool SegnoFuoco::eventFilter(QObject *oggetto, QEvent *e) {
    // The filter sees the events of every object in the application, so a key counts only when its
    // widget belongs to this mark's window. Returning false lets the key go on to its target.
    if (!tastiera_ && e->type() == QEvent::KeyPress && oggetto->isWidgetType() &&
        static_cast<QWidget *>(oggetto)->window() == parentWidget())
        mostraDaOra();
    return false;
}

SegnoFuoco::~SegnoFuoco() {
    // Focus moves while widgets go; by then this mark has nothing to answer with.
    disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
}

void SegnoFuoco::mostraDaOra() {
    if (tastiera_)
        return;
    tastiera_ = true;
    aggiorna();
}

void SegnoFuoco::aggiorna() {
    if (!tastiera_)
        return;
    QWidget *finestra = parentWidget();
    // The window's own focus, which keys go to even while no window manager made the
    // window active.
    QWidget *fuoco = finestra->focusWidget();
    const bool nostro = fuoco && fuoco != finestra && finestra->isAncestorOf(fuoco) &&
                        fuoco->isVisible() && fuoco->window() == finestra;
    const QRect r = nostro ? zona_(fuoco) : QRect();
    segnato_ = r.isEmpty() ? nullptr : fuoco;
    if (r.isEmpty()) {
        hide();
        return;
    }
    setGeometry(r);
    raise();
    show();
    update();
}

void SegnoFuoco::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QPen penna(colore_, spessore_);
    penna.setJoinStyle(Qt::MiterJoin);
    p.setPen(penna);
    // A pen straddles the line it draws: with a thickness of 3 the rectangle moves in by 1.5, so
    // the stroke covers pixels 0 to 3 and is not clipped.
    const qreal meta = spessore_ / 2.0;
    p.drawRect(QRectF(rect()).adjusted(meta, meta, -meta, -meta));
}

} // namespace numerillo
