// Keyboard play in the main window: Tab's order, picking a tile up, carrying it from
// slot to slot, dropping it through the same rule a mouse release calls, and where the
// focus goes next. It also keeps keys away from a tile held by the mouse or a finger:
// then only Escape counts, and puts the tile back.
//
// Every step moves the keyboard focus, because a focus change is what screen readers
// reliably speak (Orca on Qt 6 says nothing when a focused control's name changes): a
// carried tile hands the focus to the slot it is over, whose name tells what is carried
// there; a drop or Escape hands it to the control that comes next, whose name starts
// with what happened.
#pragma once

#include "Elemento.h"
#include "GiocoTabelle.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <functional>
#include <vector>

namespace numerillo {

// The controls of the main window that keys reach.
struct ControlliTastiera {
    QWidget *finestra = nullptr;
    std::array<Etichetta *, NumTessere> tessere{};
    std::array<Etichetta *, NumRighe> caselle{};
    QPushButton *interruttore = nullptr;
    std::array<Etichetta *, NumPulsanti> pulsanti{};
    std::array<Immagine *, NumIcone> icone{};
    std::array<QWidget *, 4> contatori{};        // Tentativi, Errori, Esatto, Punti
    std::function<QPlainTextEdit *()> prospetto; // the report box, or null before it is made
};

class TastieraTabelle final : public QObject {
public:
    // How long after opening the report box from the keyboard the focus moves into it.
    static constexpr int AttesaProspettoMs = 400;

    // `aggiorna` shows the game's state after a key changed it.
    TastieraTabelle(GiocoTabelle &gioco, ControlliTastiera controlli,
                    std::function<void()> aggiorna);
    ~TastieraTabelle() override;
    TastieraTabelle(const TastieraTabelle &) = delete;
    TastieraTabelle &operator=(const TastieraTabelle &) = delete;

    // Tab and Shift+Tab: the free tiles in reading order, the switch, the table buttons,
    // the counters, the icons, the open report. False when nothing can take the focus.
    bool spostaFuoco(bool avanti);
    // Picks up tile i as Space on it does (a screen reader's "prendi").
    void prendi(int i);
    // What the last key did (a drop, Escape, a new table), told by the control the focus
    // went to, and that control; empty once the focus moved on.
    const QString &esito() const { return esito_; }
    QWidget *annunciato() const { return annunciato_; }
    // The control the focus is leaving or has just left: renamed only once the focus has
    // left it, so that a screen reader never reads it again on the way.
    QWidget *lasciato() const { return lasciato_; }
    // True from picking a tile up until it is first moved: the slot tells the keys then.
    bool appenaPresa() const { return appenaPresa_; }
    // True once a tile has been picked up with the keys: the tiles then stop telling how.
    bool aiutoDato() const { return aiutoDato_; }
    // The focus goes to the first free tile; `esito` is told first (after a new table).
    void fuocoSuTessere(const QString &esito = {});
    // The drag under way ends with the tile back; nothing is counted.
    void annulla();

protected:
    bool eventFilter(QObject *oggetto, QEvent *e) override;

private:
    bool tastoTessera(int i, QKeyEvent *e);
    // Space or Enter on a table button or an icon: what a click does, then the focus goes
    // where the result is and says it.
    void attivaDaTastiera(QWidget *w, bool pulsante);
    // The report box, just opened, takes the focus and says `esito`, shortly after.
    void fuocoSulProspetto(const QString &esito);
    // P: the counters, said by the first of them, which takes the focus.
    void diContatori();
    // Back to the play: the first free tile, or the next table's button after the last.
    void tornaAlGioco();
    int libere() const;
    // The next slot no tile lies on from `da`, going `verso` (1 down, -1 up), round.
    int rigaLibera(int da, int verso) const;
    void portaSopraRiga(int riga);
    void posa(int i);
    void rimetti();
    QWidget *dopoPosa(int i) const;
    void fuocoCon(QWidget *w, const QString &esito);
    bool portaConTastiera() const {
        return gioco_.stato().Trascinando && gioco_.stato().MezzoTrascina == Mezzo::Tastiera;
    }
    bool dellaFinestra(QObject *oggetto) const;
    bool trascinaIlPuntatore() const {
        return gioco_.stato().Trascinando && gioco_.stato().MezzoTrascina != Mezzo::Tastiera;
    }
    std::vector<QWidget *> ordine() const;

    GiocoTabelle &gioco_;
    ControlliTastiera c_;
    std::function<void()> aggiorna_;
    std::array<int, NumTessere> ordineTessere_{}; // the tiles by their homes, top to bottom
    QString esito_;
    QPointer<QWidget> annunciato_;
    QPointer<QWidget> lasciato_;
    bool spostando_ = false; // the focus is being moved on purpose
    bool appenaPresa_ = false;
    bool aiutoDato_ = false;
};

} // namespace numerillo
