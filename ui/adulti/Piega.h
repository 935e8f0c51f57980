// A row of two parts that folds, its end under its start, where the view it is seen in is
// too narrow for it: the grown-ups' windows reflow instead of scrolling sideways.
#pragma once

class QBoxLayout;
class QLayout;
class QScrollArea;
class QSpacerItem;
class QWidget;

namespace numerillo {

enum class MisuraPiega {
    Riga,      // folds while the view is narrower than the row itself, with `margini`
    Contenuto, // folds while the view is narrower than `contenuto` with the row unfolded
};

// `riga` holds `inizio`, then `spazio` (may be null; it stretches only while unfolded),
// then `fine`. Watches `vista`'s width.
void piegaSeStretta(QBoxLayout *riga, QLayout *inizio, QLayout *fine, QSpacerItem *spazio,
                    QWidget *vista, MisuraPiega misura, QLayout *contenuto, int margini = 0);

// A scroll area inside such a window scrolls only up and down and is always as wide as
// what it shows, so that a folded row beside it never squeezes it into a sideways scroll.
void scorreSoloInVerticale(QScrollArea *area);

} // namespace numerillo
