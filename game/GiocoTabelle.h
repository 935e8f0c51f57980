// The state and the rules of the main window: dealing a table, the resets, dragging and
// judging the tiles, the score, the bar, the report, the command icons and the table
// buttons. It knows geometry in twips and nothing of widgets: the window shows this
// state and turns mouse events into calls on it.
#pragma once

#include "Cue.h"
#include "EvidenziaIcone.h"
#include "MemoriaProdotti.h"
#include "Registro.h"
#include "StatoProgramma.h"
#include "Twips.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace numerillo {

class Casuale;

inline constexpr int NumTessere = 11;
inline constexpr int NumRighe = 11;
inline constexpr int NumPulsanti = 10;
inline constexpr int NumIcone = 8;
inline constexpr int32_t NessunaIcona = 100;

inline constexpr float LarghezzaChiusa = 10500; // side panel closed
inline constexpr float LarghezzaAperta = 13620; // side panel open
inline constexpr float AltezzaFinestra = 10080;

// A label that the rules write to: caption, tag and place.
struct Etichettabile {
    QString Caption;
    QString Tag;
    Rett r;
};

// The design geometry the rules read.
struct GeometriaTabelle {
    std::array<Rett, NumRighe> LblRis;
    std::array<Rett, NumTessere> LblVal;
    std::array<Rett, NumPulsanti + 1> ImgPuls; // 0..9 green buttons, 10 the red marker
    Rett ShapeBarra;
    Rett ShapeGradazione;
};

// What an icon click asks of the window besides the state it changed.
enum class Effetto { Nessuno, ApriInformazioni, Esci };

class GiocoTabelle {
public:
    GiocoTabelle(const GeometriaTabelle &geometria, StatoProgramma &programma, Casuale &caso,
                 SuonoCue &suoni, QLocale locale = QLocale::system());

    // The start-up steps that belong to the rules: seeding, the window narrowed and the
    // panel closed, tile homes and sizes, the marker hidden, the bar placed, table 1 dealt.
    void avvio();

    void NuovaTabellina();
    // A review board in place of a table: the 11 products the child's memory model puts
    // first, dealt and played as a table is. Only for a child with Ripasso on.
    void NuovaTavolaRipasso();
    void Reset();
    void ResetTentativi();
    // The overlap switch after the player changed it to `spuntato`.
    void Check1Click(bool spuntato);

    void Grafico();
    void Punteggio();

    // Dragging. A drag under way lives here, whoever carries the tile: every rule that
    // deals or resets ends it first, with the tile back and nothing counted.
    void premiTessera(int i, Mezzo mezzo = Mezzo::Mouse);
    // Carrying with the keyboard: the tile held over slot `riga` as a pointer at the
    // slot's centre would hold it.
    void portaSopraRiga(int riga);
    // The pointer moved to (x, y) logical pixels in the window. True when a tile moved.
    bool PosizioneWindowMouse(double x, double y);
    void rilasciaTessera(int i);
    // The pointer capture was lost mid-drag: the tile goes back to where it waits,
    // nothing is counted.
    void annullaTrascinamento();

    // Command icons and table buttons.
    void sopraIcona(int32_t indice);
    Effetto clickIcona(int indice);
    void clickPulsante(int indice);

    // Where a waiting tile lies: its home, or the stack when the switch is ticked.
    Rett posizioneAttesa(int i) const;
    static int32_t tagNumero(const QString &tag) { return tag.trimmed().toInt(); }
    bool tesseraLibera(int i) const { return tagNumero(LblVal.at(i).Tag) == 0; }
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

    // Game state.
    int32_t NumTab = 0;
    int32_t Indice = 0;
    int32_t IdxTrascina = 0;
    bool Trascinando = false;
    Mezzo MezzoTrascina = Mezzo::Mouse;
    int32_t RigaTastiera = -1; // the slot a tile carried by keyboard is over, or -1
    bool Completa = false;
    bool TavolaRipasso = false;                    // a review board is dealt
    std::array<Prodotto, NumRighe> righeRipasso{}; // its rows
    std::array<std::array<int32_t, 2>, NumTessere> PosCasa{};
    int32_t ZonaX1 = 0;
    int32_t ZonaX2 = 0;
    int32_t ZonaY1 = 0;
    int32_t ZonaY2 = 0;
    QString Prospetto;
    int32_t PosMouseX = 0;
    int32_t PosMouseY = 0;
    int32_t Esatti = 0;
    int32_t Tentativi = 0;
    int32_t Errori = 0;
    EvidenziaIcone icone{NumIcone, NessunaIcona}; // holds UltimaIcona and the lit frame

    // State held by the elements.
    std::array<QString, 4 * NumRighe> LblTab;
    std::array<Etichettabile, NumRighe> LblRis;
    std::array<Etichettabile, NumTessere> LblVal;
    QString Label6Caption = QStringLiteral("Tabellina del numero"); // over LblNrTab
    QString LblNrTab = QStringLiteral("888");
    QString LblTentativi = QStringLiteral("888");
    QString LblErrori = QStringLiteral("888");
    QString LblEsatto = QStringLiteral("888");
    QString LblPunti = QStringLiteral("888");
    bool pannelloPunteggio = true; // Shape6, Label4 and LblPunti
    bool Image5Visibile = true;
    Rett ShapeBarra;
    Rett ShapeGradazione;
    bool Check1Value = false;
    bool Check1Enabled = true;
    QString Check1Caption = QStringLiteral("Sovrapponi i risultati");
    QString Check1ToolTip = QStringLiteral("  E' difficile con i risultati sovrapposti  ");
    bool marcatoreVisibile = true; // ImgPuls(10)
    Rett marcatore;
    bool TxtProspettoVisibile = true;
    bool TxtProspettoCourier = true; // Courier left-aligned; otherwise MS Sans Serif centred
    QString TxtProspettoTesto;
    float LarghezzaFinestra = LarghezzaAperta;

    const GeometriaTabelle &geometria() const { return geometria_; }
    StatoProgramma &programma() { return programma_; }

private:
    void azzeraContatori();
    void distribuisci();
    // Whether the drop judged now is its row's first try: not a tile let go away from
    // every slot (a slip of the hand, not a forgotten product), not the last tile with a
    // single free slot (it could go nowhere else), not a row tried before since dealing.
    bool primaProva(bool suUnaCasella) const;
    // The free row the tile under way belongs on under the pointer: on a review board a
    // tile is right on any free row of its value (tiles of one value look the same).
    std::optional<int32_t> altraRigaGiusta() const;
    void portaInAttesa(int i);
    // The slot under the pointer, if any.
    std::optional<int32_t> casellaSotto() const;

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
