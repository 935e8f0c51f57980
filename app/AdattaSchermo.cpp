#include "AdattaSchermo.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace numerillo {

namespace {

class Adattatore final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override {
        // Show comes before the window is mapped: the size and place set here are the
        // first ones the screen sees.
        if (evento->type() == QEvent::Show && oggetto->isWidgetType()) {
            auto *finestra = static_cast<QWidget *>(oggetto);
            if (finestra->isWindow())
                adatta(finestra);
        }
        return false;
    }

private:
    static void adatta(QWidget *finestra) {
        const QScreen *schermo = finestra->screen();
        if (!schermo)
            return;
        const QMargins cornice =
            finestra->windowHandle() ? finestra->windowHandle()->frameMargins() : QMargins();
        // A window the program placed itself (a dialog over its parent) keeps its place
        // as far as it can; any other is centred.
        const bool centra = !finestra->testAttribute(Qt::WA_Moved);
        const QRect libero = schermo->availableGeometry();
        QRect voluta = finestra->geometry();
        QRect r = rettangoloNelloSchermo(voluta, cornice, libero, centra);
        const auto *area = finestra->findChild<QScrollArea *>(QLatin1String(AreaFinestra),
                                                              Qt::FindDirectChildrenOnly);
        if (area && area->widget()) {
            // What the content needs beyond the area's room, and a scroll bar's breadth
            // beside it on the axis that will still scroll.
            const QSize serve = area->widget()->minimumSizeHint();
            voluta.setSize(voluta.size() + QSize(std::max(0, serve.width() - area->width()),
                                                 std::max(0, serve.height() - area->height())));
            const int barra = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            r = rettangoloNelloSchermo(voluta, cornice, libero, centra);
            if (r.height() < voluta.height())
                voluta.setWidth(voluta.width() + barra);
            if (r.width() < voluta.width())
                voluta.setHeight(voluta.height() + barra);
            r = rettangoloNelloSchermo(voluta, cornice, libero, centra);
        }
        if (r.size() != finestra->size())
            finestra->resize(r.size().expandedTo(finestra->minimumSize()));
        // A window's position is its frame's.
        if (r.topLeft() != finestra->geometry().topLeft())
            finestra->move(r.topLeft() - QPoint(cornice.left(), cornice.top()));
    }
};

} // namespace

QRect rettangoloNelloSchermo(QRect finestra, QMargins cornice, QRect libero, bool centra) {
    const int larghezzaCornice = cornice.left() + cornice.right();
    const int altezzaCornice = cornice.top() + cornice.bottom();
    const QSize misura(std::max(1, std::min(finestra.width(), libero.width() - larghezzaCornice)),
                       std::max(1, std::min(finestra.height(), libero.height() - altezzaCornice)));
    const QSize fuori = misura + QSize(larghezzaCornice, altezzaCornice);
    QPoint angolo; // of the frame
    if (centra) {
        angolo = libero.topLeft() + QPoint((libero.width() - fuori.width()) / 2,
                                           (libero.height() - fuori.height()) / 2);
    } else {
        angolo = finestra.topLeft() - QPoint(cornice.left(), cornice.top());
        angolo.setX(std::max(libero.left(),
                             std::min(angolo.x(), libero.left() + libero.width() - fuori.width())));
        angolo.setY(std::max(
            libero.top(), std::min(angolo.y(), libero.top() + libero.height() - fuori.height())));
    }
    return {angolo + QPoint(cornice.left(), cornice.top()), misura};
}

void adattaAlloSchermo(QWidget *finestra) {
    finestra->installEventFilter(new Adattatore(finestra));
}

} // namespace numerillo
