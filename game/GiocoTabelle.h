// The rules of the main window: dealing a table, the resets, dragging and judging the
// tiles, the score, the bar, the report, the command icons and the table buttons. Each
// rule returns what it did (Esito); the state it keeps (StatoTabelle) is read through
// stato(). It knows geometry in twips and nothing of widgets: the window shows the state
// and turns mouse events into calls on the rules.
#pragma once

#include "Cue.h"
#include "Esito.h"
#include "Icona.h"
#include "MemoriaProdotti.h"
#include "Registro.h"
#include "StatoProgramma.h"
#include "StatoTabelle.h"
#include "Twips.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace numerillo {

class Casuale;

// The design geometry the rules read.
struct GeometriaTabelle {
    std::array<Rett, NumRighe> LblRis;
    std::array<Rett, NumTessere> LblVal;
    std::array<Rett, NumPulsanti + 1> ImgPuls; // 0..9 green buttons, 10 the red marker
    Rett ShapeBarra;
    Rett ShapeGradazione;
};

class GiocoTabelle {
public:
    GiocoTabelle(const GeometriaTabelle &geometria, StatoProgramma &programma, Casuale &caso,
                 SuonoCue &suoni, QLocale locale = QLocale::system());

    // The start-up steps that belong to the rules: seeding, the window narrowed and the
    // panel closed, tile homes and sizes, the marker hidden, the bar placed, table 1 dealt.
    void avvio();

    // The state, read only.
    const StatoTabelle &stato() const { return s_; }

    Esito NuovaTabellina();
    // A review board in place of a table: the 11 products the child's memory model puts
    // first, dealt and played as a table is. Only for a child with Ripasso on.
    Esito NuovaTavolaRipasso();
    Esito Reset();
    Esito ResetTentativi();
    // The overlap switch after the player changed it to `spuntato`.
    Esito Check1Click(bool spuntato);

    // Dragging. A drag under way lives here, whoever carries the tile: every rule that
    // deals or resets ends it first, with the tile back and nothing counted.
    void premiTessera(int i, Mezzo mezzo = Mezzo::Mouse);
    // Carrying with the keyboard: the tile held over slot `riga` as a pointer at the
    // slot's centre would hold it.
    void portaSopraRiga(int riga);
    // The pointer moved to (x, y) logical pixels in the window. True when a tile moved.
    bool PosizioneWindowMouse(double x, double y);
    // The drop judged: right or wrong, counted, and the table's score when it ends it.
    Esito rilasciaTessera(int i);
    // The pointer capture was lost mid-drag: the tile goes back to where it waits,
    // nothing is counted.
    Esito annullaTrascinamento();

    // Command icons and table buttons.
    Esito sopraIcona(Icona icona);
    Esito clickIcona(Icona icona);
    Esito clickPulsante(int indice);

    // Where a waiting tile lies: its home, or the stack when the switch is ticked.
    Rett posizioneAttesa(int i) const;
    static int32_t tagNumero(const QString &tag) { return tag.trimmed().toInt(); }
    bool tesseraLibera(int i) const { return tagNumero(s_.LblVal.at(i).Tag) == 0; }
    // True for a slot a tile has been laid on since dealing.
    bool casellaCoperta(int k) const { return coperta_.at(static_cast<std::size_t>(k)); }

    // Told of every judged drop and finished table; may be null.
    void setRegistro(Registro *registro) { registro_ = registro; }
    // The child's memory model when Ripasso is on for him, else null (the default): the
    // random-table icon then deals review boards, and every first try teaches the model.
    void setRipasso(MemoriaProdotti *memoria) { ripasso_ = memoria; }
    bool ripassoAttivo() const { return ripasso_ != nullptr; }
    // The wall clock the model reads, in ms since 1970; replaceable for tests.
    std::function<int64_t()> adessoMs;

    // The table and factor of row k of what is dealt.
    Prodotto prodottoRiga(int k) const;

    const GeometriaTabelle &geometria() const { return geometria_; }
    const StatoProgramma &programma() const { return programma_; }

private:
    void suona(Cue cue, Esito &esito);
    void Grafico();
    Esito Punteggio();
    void azzeraContatori();
    // What both resets do after the counters: the score panel and the reward hidden, the
    // bar empty, the overlap switch usable again, every tile back where it waits.
    void rimettiInAttesa();
    Esito distribuisci();
    // Whether the drop judged now is its row's first try: not a tile let go away from
    // every slot (a slip of the hand, not a forgotten product), not the last tile with a
    // single free slot (it could go nowhere else), not a row tried before since dealing.
    bool primaProva(bool suUnaCasella) const;
    void tieniGoccia(bool centrata);
    // The free row the tile under way belongs on under the pointer: on a review board a
    // tile is right on any free row of its value (tiles of one value look the same).
    std::optional<int32_t> altraRigaGiusta() const;
    void portaInAttesa(int i);
    // The slot under the pointer, if any.
    std::optional<int32_t> casellaSotto() const;

    StatoTabelle s_;
    GeometriaTabelle geometria_;
    StatoProgramma &programma_;
    Casuale &caso_;
    SuonoCue &suoni_;
    QLocale locale_;
    Registro *registro_ = nullptr;
    MemoriaProdotti *ripasso_ = nullptr;
    std::array<bool, NumRighe> coperta_{}; // rows a tile lies on since dealing
    QElapsedTimer orologio_;
    int32_t casellaGiusta_ = 0;       // the slot of the tile under way
    int64_t presaMs_ = 0;             // when the tile under way was picked up
    std::optional<int64_t> inizioMs_; // the first pick-up since dealing
    // Rows whose first try is spent since dealing. The first try is the row's (the
    // product's), not the tile's: tiles of one value look the same, so a tile missed on
    // one row and then laid on another of its value is that other row's first try.
    std::array<bool, NumRighe> provataRiga_{};
    // Where the headers of exercises dealt since the last judged drop begin in the report,
    // or -1: a review board dealt over them replaces them, so that the report begins
    // with what was played.
    qsizetype intestazioniVuoteDa_ = -1;
};

} // namespace numerillo
