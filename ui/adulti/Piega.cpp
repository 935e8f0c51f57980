/*
 * Two small event filters keep a layout fitting its width. `Piega` watches the view: on each
 * resize it works out the width the unfolded row needs and, if the answer differs from the present
 * state, switches the row between side by side and stacked. `LargaQuantoIlContenuto` watches the
 * widget inside a scroll area and keeps the area's minimum width in step with it. Each filter is a
 * child of what it serves, and so is deleted with it.
 */
#include "Piega.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace numerillo {

namespace {

// A layout and every layout inside it forget the sizes they keep. Between a layout's
// invalidation and its next activation, the layouts nested in it still answer with the
// sizes of before (a button's text made bold, a style applied since).
void dimenticaMisure(QLayout *layout) {
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *dentro = layout->itemAt(i)->layout())
            dimenticaMisure(dentro);
    layout->invalidate();
}

class Piega final : public QObject {
public:
    Piega(QBoxLayout *riga, QLayout *inizio, QLayout *fine, QSpacerItem *spazio, QWidget *vista,
          MisuraPiega misura, QLayout *contenuto, int margini)
        : QObject(vista), riga_(riga), inizio_(inizio), fine_(fine), spazio_(spazio),
          misura_(misura), contenuto_(contenuto), margini_(margini) {
        vista->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override {
        if (evento->type() == QEvent::Resize)
            aggiorna(static_cast<QWidget *>(oggetto)->width());
        return false;
    }

private:
    bool piegata() const { return riga_->direction() == QBoxLayout::TopToBottom; }

    // The width needed with the row unfolded.
    int serve() {
        // A folded row is narrower, so measuring it as it stands would unfold it at once, only to
        // fold it again at the next resize. It is unfolded for the measure and then put back.
        const bool era = piegata();
        if (era)
            imposta(false);
        // `contenuto_` may be null only when the row itself is measured.
        dimenticaMisure(misura_ == MisuraPiega::Riga ? riga_ : contenuto_);
        const int larghezza = misura_ == MisuraPiega::Riga ? riga_->minimumSize().width() + margini_
                                                           : contenuto_->minimumSize().width();
        if (era)
            imposta(true);
        return larghezza;
    }

    void imposta(bool piega) {
        riga_->setDirection(piega ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        // With the row stacked, an expanding spacer would go on claiming room between the two
        // parts.
        if (spazio_)
            spazio_->changeSize(0, 0, piega ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                                QSizePolicy::Minimum);
        // Folded, each part keeps its own width, the start at the left, the end at the right.
        riga_->setAlignment(inizio_, piega ? Qt::AlignLeft : Qt::Alignment());
        riga_->setAlignment(fine_, piega ? Qt::AlignRight : Qt::Alignment());
        // Changing a spacer's size does not tell its layout, which would keep the old arrangement
        // without this.
        riga_->invalidate();
        if (contenuto_)
            contenuto_->invalidate();
    }

    void aggiorna(int larghezza) {
        // With an empty end there is nothing to put below, and the row stays unfolded. Otherwise,
        // if 520 is needed, a view 519 wide folds and one of 520 does not.
        const bool piega = fine_->count() > 0 && larghezza < serve();
        if (piega != piegata())
            imposta(piega);
    }

    QBoxLayout *riga_;
    QLayout *inizio_;
    QLayout *fine_;
    QSpacerItem *spazio_;
    MisuraPiega misura_;
    QLayout *contenuto_;
    int margini_;
};

class LargaQuantoIlContenuto final : public QObject {
public:
    explicit LargaQuantoIlContenuto(QScrollArea *area) : QObject(area), area_(area) {
        // The area must already have its widget when this is made.
        area->widget()->installEventFilter(this);
        aggiorna();
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override {
        if (evento->type() == QEvent::LayoutRequest || evento->type() == QEvent::Show)
            aggiorna();
        return false;
    }

private:
    void aggiorna() {
        // Room for the vertical bar is counted even while it is hidden: content of 400, a bar of
        // 16 and a frame of 1 give 418.
        area_->setMinimumWidth(area_->widget()->minimumSizeHint().width() +
                               area_->verticalScrollBar()->sizeHint().width() +
                               2 * area_->frameWidth());
    }

    QScrollArea *area_;
};

} // namespace

void scorreSoloInVerticale(QScrollArea *area) {
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new LargaQuantoIlContenuto(area);
}

void piegaSeStretta(QBoxLayout *riga, QLayout *inizio, QLayout *fine, QSpacerItem *spazio,
                    QWidget *vista, MisuraPiega misura, QLayout *contenuto, int margini) {
    new Piega(riga, inizio, fine, spazio, vista, misura, contenuto, margini);
}

} // namespace numerillo
