// The state of the main window's game under the names the game's own description gives
// it: the counters, the drag, the tiles' homes, the report, and what the elements hold
// (captions, tags, places, what is shown). Only GiocoTabelle writes it; the window and
// the tests read it through GiocoTabelle::stato().
#pragma once

#include "EvidenziaIcone.h"
#include "Icona.h"
#include "MemoriaProdotti.h"
#include "Registro.h"
#include "Twips.h"

#include <QString>
#include <array>
#include <cstdint>

namespace numerillo {

inline constexpr int NumTessere = 11;
inline constexpr int NumRighe = 11;
inline constexpr int NumPulsanti = 10;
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

// What the side panel TxtProspetto shows.
enum class ContenutoProspetto { Prospetto, Istruzioni };

struct StatoTabelle {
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
    bool Check1Cliccato = false;   // clicked since start-up: its tooltip is no longer the design's
    bool marcatoreVisibile = true; // ImgPuls(10)
    Rett marcatore;
    bool TxtProspettoVisibile = true;
    ContenutoProspetto TxtProspettoContenuto = ContenutoProspetto::Prospetto;
    QString TxtProspettoTesto;
    float LarghezzaFinestra = LarghezzaAperta;
};

} // namespace numerillo
