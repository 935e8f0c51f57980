#include "Cornice.h"

#include "AdattaSchermo.h"
#include "StileProgressi.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace numerillo {

namespace {

// The window's whole content in a scroll area: on a screen smaller than the window's
// figures need, it scrolls, and every control stays in reach of the mouse, a finger (the
// scroll bars) and Tab (the area follows the focus).
QVBoxLayout *colonnaScorrevole(QWidget *finestra) {
    auto *fuori = new QVBoxLayout(finestra);
    fuori->setContentsMargins(0, 0, 0, 0);
    auto *scorri = new QScrollArea(finestra);
    scorri->setObjectName(QLatin1String(AreaFinestra));
    scorri->setFrameShape(QFrame::NoFrame);
    scorri->setFocusPolicy(Qt::NoFocus);
    scorri->setWidgetResizable(true);
    auto *dentro = new QWidget;
    scorri->setWidget(dentro);
    fuori->addWidget(scorri);
    // However the focus comes (Tab, a mnemonic, a click on a label), what has it is shown.
    QObject::connect(qApp, &QApplication::focusChanged, scorri, [scorri](QWidget *, QWidget *ora) {
        if (ora && scorri->widget()->isAncestorOf(ora))
            scorri->ensureWidgetVisible(ora);
    });
    return new QVBoxLayout(dentro);
}

// The row of buttons folds: its end goes under its start when the window's view is too
// narrow for both side by side, so that no button needs a sideways scroll.
class RigaPieghevole final : public QObject {
public:
    RigaPieghevole(QBoxLayout *riga, QLayout *inizio, QLayout *fine, QSpacerItem *spazio,
                   QVBoxLayout *colonna, QWidget *vista)
        : QObject(vista), riga_(riga), inizio_(inizio), fine_(fine), spazio_(spazio),
          colonna_(colonna) {
        vista->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override {
        if (evento->type() == QEvent::Resize)
            aggiorna(static_cast<QWidget *>(oggetto)->width());
        return false;
    }

private:
    void aggiorna(int larghezza) {
        const QMargins m = colonna_->contentsMargins();
        const int serve = inizio_->minimumSize().width() + riga_->spacing() +
                          fine_->minimumSize().width() + m.left() + m.right();
        const bool piega = fine_->count() > 0 && larghezza < serve;
        if (piega == (riga_->direction() == QBoxLayout::TopToBottom))
            return;
        riga_->setDirection(piega ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        spazio_->changeSize(0, 0, piega ? QSizePolicy::Minimum : QSizePolicy::Expanding,
                            QSizePolicy::Minimum);
        // Folded, each part keeps its own width, the start at the left, the end at the right.
        riga_->setAlignment(inizio_, piega ? Qt::AlignLeft : Qt::Alignment());
        riga_->setAlignment(fine_, piega ? Qt::AlignRight : Qt::Alignment());
        riga_->invalidate();
    }

    QBoxLayout *riga_;
    QLayout *inizio_;
    QLayout *fine_;
    QSpacerItem *spazio_;
    QVBoxLayout *colonna_;
};

} // namespace

Cornice::Cornice(QWidget *finestra, const QString &nome, const QSize &misura, Testata testata)
    : finestra_(finestra), colonna_(colonnaScorrevole(finestra)),
      riga_(new QBoxLayout(QBoxLayout::LeftToRight)), inizio_(new QHBoxLayout),
      fine_(new QHBoxLayout), corrente_(inizio_), testata_(new QLabel(finestra)) {
    finestra->setObjectName(nome);
    finestra->setAttribute(Qt::WA_StyledBackground);
    finestra->setStyleSheet(stileProgressi(nome));
    finestra->resize(misura);
    adattaAlloSchermo(finestra);
    colonna_->setContentsMargins(18, 14, 18, 14);
    colonna_->setSpacing(10);
    testata_->setProperty("ruolo", QStringLiteral("testata"));
    if (testata == Testata::Sopra)
        colonna_->addWidget(testata_);
    else
        inizio_->addWidget(testata_, 1);
    riga_->addLayout(inizio_);
}

QComboBox *Cornice::scelta(const QString &etichetta, const QString &nomeAccessibile) {
    auto *l = new QLabel(etichetta, finestra_);
    auto *c = new QComboBox(finestra_);
    c->setAccessibleName(nomeAccessibile);
    l->setBuddy(c);
    corrente_->addWidget(l);
    corrente_->addWidget(c);
    return c;
}

QPushButton *Cornice::pulsante(const QString &testo) {
    auto *p = new QPushButton(testo, finestra_);
    corrente_->addWidget(p);
    return p;
}

void Cornice::aCapo() {
    auto *spazio = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    riga_->addSpacerItem(spazio);
    riga_->addLayout(fine_);
    corrente_ = fine_;
    new RigaPieghevole(
        riga_, inizio_, fine_, spazio, colonna_,
        finestra_->findChild<QScrollArea *>(QLatin1String(AreaFinestra))->viewport());
}

QLabel *Cornice::stato() {
    colonna_->addLayout(riga_);
    auto *s = new QLabel(finestra_);
    s->setProperty("ruolo", QStringLiteral("stato"));
    s->setWordWrap(true);
    s->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    colonna_->addWidget(s);
    return s;
}

} // namespace numerillo
