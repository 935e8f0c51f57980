// The focus mark of a window: the red frame the icons light up with, drawn around the
// control that has the keyboard focus, so that a child playing with the keyboard always
// sees where it is.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace numerillo {

class SegnoFuoco final : public QWidget {
public:
    // `zona` gives, for a focused control of the window, the rectangle to frame in the
    // window's coordinates (the frame is drawn inside it), or an empty one for no mark.
    SegnoFuoco(QWidget *finestra, std::function<QRect(QWidget *)> zona, int spessore,
               QColor colore);
    ~SegnoFuoco() override;
    SegnoFuoco(const SegnoFuoco &) = delete;
    SegnoFuoco &operator=(const SegnoFuoco &) = delete;

    // Places the mark on the control that has the focus now; call it when that control
    // moved.
    void aggiorna();
    // As on the desktop, the mark shows once the keyboard has been used in the window
    // (it watches the window's keys itself); a player who only uses the mouse never sees
    // it.
    void mostraDaOra();
    // The control the mark frames, or null.
    QWidget *segnato() const { return segnato_; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *oggetto, QEvent *e) override;

private:
    std::function<QRect(QWidget *)> zona_;
    int spessore_;
    QColor colore_;
    bool tastiera_ = false;
    QPointer<QWidget> segnato_;
};

} // namespace numerillo
