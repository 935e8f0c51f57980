#include "Cornice.h"

#include "AdattaSchermo.h"
#include "Piega.h"
#include "StileProgressi.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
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
    // The heading and the status line name children, classes and files as people typed
    // them: shown as text, never read as markup.
    testata_->setTextFormat(Qt::PlainText);
    testata_->setProperty("ruolo", QStringLiteral("testata"));
    if (testata == Testata::Sopra)
        colonna_->addWidget(testata_);
    else
        inizio_->addWidget(testata_, 1);
    riga_->addLayout(inizio_);
}

Cornice::~Cornice() {
    // The parts of the button row a window did not ask for belong to no layout yet.
    if (!fine_->parent())
        delete fine_;
    if (!riga_->parent())
        delete riga_;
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
    const QMargins m = colonna_->contentsMargins();
    piegaSeStretta(riga_, inizio_, fine_, spazio,
                   finestra_->findChild<QScrollArea *>(QLatin1String(AreaFinestra))->viewport(),
                   MisuraPiega::Riga, colonna_, m.left() + m.right());
}

QLabel *Cornice::stato() {
    colonna_->addLayout(riga_);
    auto *s = new QLabel(finestra_);
    s->setTextFormat(Qt::PlainText);
    s->setProperty("ruolo", QStringLiteral("stato"));
    s->setWordWrap(true);
    s->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    colonna_->addWidget(s);
    return s;
}

} // namespace numerillo
