/*
 * Runs a multiplication game: eleven product tiles are dragged onto the rows of a dealt board and
 * each drop is judged. Every deal, from an icon, a table button or a reset, ends in distribuisci,
 * which writes the rows, shuffles the products over the tiles and adds a header to the report. A
 * drag then runs from premiTessera, which picks the target row, through PosizioneWindowMouse,
 * which stores the pointer, to rilasciaTessera, which judges that stored position. When no tile is
 * free Punteggio closes the board. Counters and report run on from board to board until a reset,
 * and a drag under way is cancelled before a deal or reset touches the tiles.
 */
#include "GiocoTabelle.h"

#include "Casuale.h"
#include "Punteggio.h"
#include "StrCasuUnico.h"
#include "Testi.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace numerillo {

namespace {
// Tile tags are read as numbers by tagNumero, where an empty tag also gives 0, so a tile never
// dealt counts as free.
const QString Libera = QStringLiteral("0");
const QString Posata = QStringLiteral("1");
// The shuffle comes as one string with three characters for each number, so eleven tiles need 33.
constexpr int LunghezzaMescolata = 3 * NumTessere;
} // namespace

// The geometry is copied, but programma, caso and suoni are kept by reference and must outlive
// this object.
GiocoTabelle::GiocoTabelle(const GeometriaTabelle &geometria, StatoProgramma &programma,
                           Casuale &caso, SuonoCue &suoni, QLocale locale)
    : geometria_(geometria), programma_(programma), caso_(caso), suoni_(suoni),
      locale_(std::move(locale)) {
    adessoMs = [] {
        return QDateTime::currentMSecsSinceEpoch();
    };
    icone.UltimaIcona = 0;
    LblTab.fill(QStringLiteral("10"));
    for (int k = 0; k < NumRighe; ++k)
        LblRis[k] = {QStringLiteral("10"), QString(), geometria_.LblRis[k]};
    for (int i = 0; i < NumTessere; ++i)
        LblVal[i] = {QStringLiteral("10"), QString(), geometria_.LblVal[i]};
    ShapeBarra = geometria_.ShapeBarra;
    ShapeGradazione = geometria_.ShapeGradazione;
    marcatore = geometria_.ImgPuls[NumPulsanti];
    orologio_.start();
}

// Needs to run before play, because it fills PosCasa, which every waiting position is read from.
// Reset comes last and clears the report, so the header written by the NuovaTabellina before it is
// dropped and only that of the second deal stays.
void GiocoTabelle::avvio() {
    caso_.semeDaOrologio();
    TxtProspettoVisibile = false;
    LarghezzaFinestra = LarghezzaChiusa;
    icone.spegniTutte();
    for (Indice = 0; Indice < NumTessere; ++Indice) {
        Rett &r = LblVal[Indice].r;
        // Homes are taken from the design positions here, before any tile has been moved to the
        // stack or dragged.
        PosCasa[Indice][0] = arrotonda(r.Left);
        PosCasa[Indice][1] = arrotonda(r.Top);
        // The tiles take the size of the slots; their top-left corner stays.
        r.Height = LblRis[Indice].r.Height;
        r.Width = LblRis[Indice].r.Width;
    }
    marcatoreVisibile = false;
    ShapeBarra.Left = ShapeGradazione.Left;
    // The bar's bottom edge ends 50 twips above the scale, and both start at the same left edge.
    ShapeBarra.Top = ShapeGradazione.Top - ShapeBarra.Height - 50;
    NumTab = 1;
    NuovaTabellina();
    Reset();
}

// With the switch ticked every tile waits at the home of tile 1, otherwise at its own. Only the
// corner changes; the size is the tile's current one.
Rett GiocoTabelle::posizioneAttesa(int i) const {
    const int casa = Check1Value ? 1 : i;
    Rett r = LblVal.at(i).r;
    r.Left = static_cast<float>(PosCasa.at(casa)[0]);
    r.Top = static_cast<float>(PosCasa.at(casa)[1]);
    return r;
}

void GiocoTabelle::portaInAttesa(int i) {
    LblVal[i].r = posizioneAttesa(i);
}

// On a plain table row k is NumTab times k, so row 4 of table 3 is 3 x 4. NumTab and TavolaRipasso
// must therefore be set before distribuisci runs.
Prodotto GiocoTabelle::prodottoRiga(int k) const {
    return TavolaRipasso ? righeRipasso.at(k) : Prodotto{NumTab, k};
}

void GiocoTabelle::NuovaTabellina() {
    TavolaRipasso = false;
    distribuisci();
}

// Without a memory model it deals the plain table NumTab instead.
void GiocoTabelle::NuovaTavolaRipasso() {
    if (!ripasso_) {
        NuovaTabellina();
        return;
    }
    const std::array<Prodotto, RigheRipasso> scelti = ripasso_->tavola(adessoMs());
    // Shown in table order, so that the rows read as a child expects them.
    std::array<Prodotto, NumRighe> righe{};
    std::copy(scelti.begin(), scelti.end(), righe.begin());
    std::sort(righe.begin(), righe.end(),
              [](const Prodotto &a, const Prodotto &b) { return a.indice() < b.indice(); });
    righeRipasso = righe;
    TavolaRipasso = true;
    distribuisci();
}

// Expects the kind of board to be chosen already. Tries, covered rows and the start time begin
// afresh, while the counters carry on.
void GiocoTabelle::distribuisci() {
    annullaTrascinamento();
    coperta_.fill(false);
    provataRiga_.fill(false);
    inizioMs_.reset();
    pannelloPunteggio = false;
    Image5Visibile = false;
    for (Indice = 0; Indice < NumRighe; ++Indice) {
        const int k = Indice;
        const Prodotto riga = prodottoRiga(k);
        // LblTab holds four columns of eleven cells, one after the other. Row 3 of table 7 fills
        // cells 3, 14, 25 and 36 with 7, X, 3 and =, and its slot gets the tag 21.
        LblTab[k] = QString::number(riga.tabella);
        LblTab[k + 11] = QStringLiteral("X");
        LblTab[k + 22] = QString::number(riga.fattore);
        LblTab[k + 33] = QStringLiteral("=");
        LblRis[k].Caption = QStringLiteral("  ");
        LblRis[k].Tag = QString::number(riga.valore());
        LblVal[k].Tag = Libera;
        portaInAttesa(k);
    }

    // A shuffle cut short by the draw cap would leave tiles without a value: draw again.
    QString mescolata;
    do {
        int32_t minimo = 0;
        int32_t massimo = 10;
        int32_t quantita = 11;
        mescolata = StrCasuUnico(minimo, massimo, quantita, caso_);
    } while (mescolata.size() != LunghezzaMescolata);

    // The number at position p names the tile that receives the product of row p. In table 3, a 7
    // at position 4 gives tile 7 the caption 12.
    for (int p = 0; p < NumTessere; ++p) {
        const int t = mescolata.mid(3 * p, 3).trimmed().toInt();
        LblVal[t].Caption = QString::number(prodottoRiga(p).valore());
    }
    // The mark stays at the first header added since the last judged drop. Dealing tables 2 and 3
    // untouched and then a review board cuts both headers; plain tables dealt in a row just add
    // theirs.
    if (intestazioniVuoteDa_ < 0)
        intestazioniVuoteDa_ = Prospetto.size();
    if (TavolaRipasso)
        Prospetto.truncate(intestazioniVuoteDa_);
    Prospetto += TavolaRipasso ? rigaIntestazioneRipasso() : rigaIntestazione(NumTab);
    // A board of one table shows its number under "Ripasso"; one of many tables, none.
    const int32_t tabella = righeRipasso[0].tabella;
    const bool unaTabella =
        std::all_of(righeRipasso.begin(), righeRipasso.end(),
                    [tabella](const Prodotto &p) { return p.tabella == tabella; });
    Label6Caption =
        TavolaRipasso ? QStringLiteral("Ripasso") : QStringLiteral("Tabellina del numero");
    LblNrTab = !TavolaRipasso ? QString::number(NumTab)
               : unaTabella   ? QString::number(tabella)
                              : QString();
}

// The header mark is an offset into Prospetto, so it must be dropped together with the text it
// points into.
void GiocoTabelle::azzeraContatori() {
    LblErrori.clear();
    LblEsatto.clear();
    LblTentativi.clear();
    Prospetto.clear();
    intestazioniVuoteDa_ = -1;
    Esatti = 0;
    Tentativi = 0;
    Errori = 0;
    icone.dimentica();
}

// Goes back to table 1 and deals it, unlike ResetTentativi, which deals nothing and leaves NumTab
// alone.
void GiocoTabelle::Reset() {
    annullaTrascinamento();
    azzeraContatori();
    NumTab = 1;
    pannelloPunteggio = false;
    Image5Visibile = false;
    ShapeBarra.Width = 0;
    Check1Enabled = true;
    for (Indice = 0; Indice < NumTessere; ++Indice)
        portaInAttesa(Indice);
    NuovaTabellina();
}

void GiocoTabelle::ResetTentativi() {
    annullaTrascinamento();
    inizioMs_.reset();
    azzeraContatori();
    pannelloPunteggio = false;
    Image5Visibile = false;
    ShapeBarra.Width = 0;
    Check1Enabled = true;
    for (Indice = 0; Indice < NumTessere; ++Indice)
        portaInAttesa(Indice);
}

// Changing the switch abandons the board: the closing Reset clears the counters and deals table 1.
// The caption names what the next click would do, so it offers to show all results while they are
// stacked.
void GiocoTabelle::Check1Click(bool spuntato) {
    annullaTrascinamento();
    Check1Value = spuntato;
    suoni_.suona(Cue::Spalma);
    if (Check1Value) {
        Check1Caption = QStringLiteral("Vedi tutti i risultati");
        Check1ToolTip = QStringLiteral("  E' più facile con i risultati tutti visibili  ");
    } else {
        Check1Caption = QStringLiteral("Sovrapponi i risultati");
        Check1ToolTip = QStringLiteral("  E' più difficile con i risultati sovrapposti  ");
    }
    for (Indice = 0; Indice < NumTessere; ++Indice)
        portaInAttesa(Indice);
    Reset();
}

void GiocoTabelle::Grafico() {
    ShapeBarra.Width = larghezzaBarra(ShapeGradazione.Width, Esatti, Tentativi);
}

// The score covers all drops since the last reset, not this board alone. LblPunti has to be set
// before the report block, which quotes it.
void GiocoTabelle::Punteggio() {
    suoni_.suona(Cue::Drumroll);
    const int32_t decimi = punteggioInDecimi(Esatti, Tentativi);
    if (meritaApplauso(decimi)) {
        suoni_.suona(Cue::Applauso);
        Image5Visibile = true;
    }
    pannelloPunteggio = true;
    Check1Enabled = true;
    LblPunti = cifraPunteggio(decimi, locale_);
    Prospetto += bloccoEsito(Tentativi, Errori, Esatti, LblPunti);
    if (registro_) {
        // The time runs from the first pick-up of this deal to now, and comes out as 0 if no
        // pick-up was recorded. On a review board NumTab is still the last plain table chosen, so
        // TavolaRipasso tells the two apart.
        const int64_t ora = orologio_.elapsed();
        registro_->tabellaFinita({NumTab, Tentativi, Errori, Esatti, decimi,
                                  ora - inizioMs_.value_or(ora), TavolaRipasso});
    }
}

// Tiles already laid and indexes out of range are ignored. The overlap switch is locked from here
// until the board is finished or a reset is made, since changing it would deal again.
void GiocoTabelle::premiTessera(int i, Mezzo mezzo) {
    if (i < 0 || i >= NumTessere || !tesseraLibera(i))
        return;
    IdxTrascina = i;
    Check1Enabled = false;
    Trascinando = true;
    MezzoTrascina = mezzo;
    RigaTastiera = -1;
    presaMs_ = orologio_.elapsed();
    if (!inizioMs_)
        inizioMs_ = presaMs_;
    // Finds the first uncovered row whose product equals the tile's caption: in table 7 the tile
    // 21 gets row 3. On a review board several rows can share a value, and altraRigaGiusta looks
    // at the others on release.
    for (Indice = 0; Indice < NumRighe; ++Indice) {
        const Etichettabile &casella = LblRis[Indice];
        if (casella.Tag == LblVal[IdxTrascina].Caption && !coperta_[Indice]) {
            ZonaY1 = arrotonda(casella.r.Top);
            ZonaY2 = arrotonda(casella.r.Top + casella.r.Height);
            ZonaX1 = arrotonda(casella.r.Left);
            ZonaX2 = arrotonda(casella.r.Left + casella.r.Width);
            casellaGiusta_ = Indice;
            break;
        }
    }
}

// The pointer is stored in twips even when no tile is carried. rilasciaTessera takes no
// coordinates, so the last call made here decides where the drop lands. The carried tile is
// centred on the pointer.
bool GiocoTabelle::PosizioneWindowMouse(double x, double y) {
    PosMouseX = arrotonda(static_cast<float>(x) * TwipsPerPixel);
    PosMouseY = arrotonda(static_cast<float>(y) * TwipsPerPixel);
    if (!Trascinando)
        return false;
    Rett &r = LblVal[IdxTrascina].r;
    r.Left = static_cast<float>(PosMouseX) - r.Width / 2;
    r.Top = static_cast<float>(PosMouseY) - r.Height / 2;
    return true;
}

void GiocoTabelle::portaSopraRiga(int riga) {
    if (!Trascinando || riga < 0 || riga >= NumRighe)
        return;
    RigaTastiera = riga;
    const Rett &c = LblRis[riga].r;
    // Dividing by TwipsPerPixel undoes the conversion made in the call, so a tile carried by
    // keyboard follows the same path as one under the mouse and is judged alike.
    PosizioneWindowMouse((c.Left + c.Width / 2) / TwipsPerPixel,
                         (c.Top + c.Height / 2) / TwipsPerPixel);
}

// Edges count as inside, so a pointer on the border shared by two slots gives the one with the
// lower index.
std::optional<int32_t> GiocoTabelle::casellaSotto() const {
    for (int k = 0; k < NumRighe; ++k) {
        const Rett &c = LblRis[k].r;
        if (arrotonda(c.Left) <= PosMouseX && PosMouseX <= arrotonda(c.Left + c.Width) &&
            arrotonda(c.Top) <= PosMouseY && PosMouseY <= arrotonda(c.Top + c.Height))
            return k;
    }
    return std::nullopt;
}

void GiocoTabelle::rilasciaTessera(int i) {
    if (i < 0 || i >= NumTessere || !tesseraLibera(i))
        return;
    // Only the release of the drag under way is judged: after a lost capture a stray
    // release must not be measured against the lost tile's slot.
    if (!Trascinando || i != IdxTrascina)
        return;
    Trascinando = false;
    RigaTastiera = -1;
    bool centrata =
        ZonaX1 <= PosMouseX && PosMouseX <= ZonaX2 && ZonaY1 <= PosMouseY && PosMouseY <= ZonaY2;
    if (!centrata) {
        if (const std::optional<int32_t> altra = altraRigaGiusta()) {
            const Rett &c = LblRis[*altra].r;
            // Only the corner is replaced, as the hit test is over and the corner is all that
            // placing the tile needs. casellaGiusta_ must follow, so that the right row is covered
            // and credited.
            ZonaY1 = arrotonda(c.Top);
            ZonaX1 = arrotonda(c.Left);
            casellaGiusta_ = *altra;
            centrata = true;
        }
    }
    // Each judged drop adds one attempt and then one right or one wrong, so Tentativi grows by the
    // same amount as Esatti and Errori together. A drop outside every slot counts as wrong here.
    ++Tentativi;
    // The current header now has play under it, so a later review board must not cut it away.
    intestazioniVuoteDa_ = -1;
    Etichettabile &tessera = LblVal[IdxTrascina];
    if (centrata) {
        coperta_[casellaGiusta_] = true;
        suoni_.suona(Cue::Esatto);
        tessera.r.Top = static_cast<float>(ZonaY1);
        tessera.r.Left = static_cast<float>(ZonaX1);
        tessera.Tag = Posata;
        ++Esatti;
    } else {
        suoni_.suona(Cue::Errore);
        portaInAttesa(IdxTrascina);
        ++Errori;
    }
    // The tile's own product: the row it belongs on (on a review board, any free row of
    // its value is its own). A wrong drop is charged to the first free row of its value.
    const Prodotto propria = prodottoRiga(casellaGiusta_);
    const std::optional<int32_t> sotto = casellaSotto();
    // Has to be asked before provataRiga_ is set below, or no drop would ever be a first try.
    const bool prima = primaProva(centrata || sotto.has_value());
    if (registro_) {
        const int32_t valore = tessera.Caption.trimmed().toInt();
        // Slots touch at their edges: a right drop is on its own slot. A drop is kept
        // under the tile's own table; on a review board a wrong drop keeps the factor of
        // the row it fell on only when that row is of the same table.
        std::optional<int32_t> fattore;
        // In table 3, the tile 12 dropped on row 5 is logged with factor 5, value 12 and wrong,
        // while the memory model is told that 3 x 4 was missed.
        if (centrata)
            fattore = propria.fattore;
        else if (sotto && prodottoRiga(*sotto).tabella == propria.tabella)
            fattore = prodottoRiga(*sotto).fattore;
        registro_->goccia({propria.tabella, fattore, valore, centrata, MezzoTrascina,
                           orologio_.elapsed() - presaMs_, prima});
    }
    if (ripasso_ && prima)
        ripasso_->aggiungi({propria, adessoMs(), centrata});
    // A slip spends nothing: the row's first try is still to come.
    if (centrata || sotto)
        provataRiga_[casellaGiusta_] = true;
    LblErrori = QString::number(Errori);
    LblEsatto = QString::number(Esatti);
    LblTentativi = QString::number(Tentativi);
    Grafico();
    Completa = true;
    for (Indice = 0; Indice < NumTessere; ++Indice) {
        if (tesseraLibera(Indice))
            Completa = false;
    }
    if (Completa)
        Punteggio();
}

// Relies on casellaGiusta_ being final, so it is called after altraRigaGiusta has had its say.
bool GiocoTabelle::primaProva(bool suUnaCasella) const {
    if (!suUnaCasella || provataRiga_[casellaGiusta_])
        return false;
    // The tile judged now aside (it may be laid already): the last when no other is free.
    for (int i = 0; i < NumTessere; ++i)
        if (i != IdxTrascina && tesseraLibera(i))
            return true;
    return false;
}

// In a plain table every product occurs once, so there is no other row to look for. On a review
// board 12 may stand for both 2 x 6 and 3 x 4, and either free row accepts the tile.
std::optional<int32_t> GiocoTabelle::altraRigaGiusta() const {
    if (!TavolaRipasso)
        return std::nullopt;
    const QString &valore = LblVal[IdxTrascina].Caption;
    for (int k = 0; k < NumRighe; ++k) {
        const Rett &c = LblRis[k].r;
        if (LblRis[k].Tag == valore && !coperta_[k] && arrotonda(c.Left) <= PosMouseX &&
            PosMouseX <= arrotonda(c.Left + c.Width) && arrotonda(c.Top) <= PosMouseY &&
            PosMouseY <= arrotonda(c.Top + c.Height))
            return k;
    }
    return std::nullopt;
}

// Does nothing when no drag is under way, so callers need not check first. The start time and the
// locked overlap switch stay as premiTessera left them.
void GiocoTabelle::annullaTrascinamento() {
    if (!Trascinando)
        return;
    Trascinando = false;
    RigaTastiera = -1;
    portaInAttesa(IdxTrascina);
}

void GiocoTabelle::sopraIcona(int32_t indice) {
    if (icone.sopra(indice))
        suoni_.suona(Cue::Movimento);
}

Effetto GiocoTabelle::clickIcona(int indice) {
    suoni_.suona(Cue::Click);
    // Any click closes the side panel first; the report and instructions icons open it again
    // below.
    TxtProspettoVisibile = false;
    LarghezzaFinestra = LarghezzaChiusa;

    switch (indice) {
    case 0:
        ResetTentativi();
        break;
    case 1: {
        // For a child with Ripasso on the icon deals a review board, and draws nothing.
        if (ripasso_) {
            marcatoreVisibile = false;
            NuovaTavolaRipasso();
            break;
        }
        // Single precision as the rule has it, kept below 1 so the table is never 11.
        const float r = std::min(static_cast<float>(caso_.uniforme()), std::nextafter(1.0F, 0.0F));
        // Gives 1 to 10: 0.37 becomes 4.7 and so table 4.
        NumTab = static_cast<int32_t>(std::floor(r * 10.0F + 1.0F));
        marcatoreVisibile = false;
        NuovaTabellina();
        break;
    }
    case 2:
        // At table 10 the click leaves the board as it is. After a review board the count goes on
        // from the last plain table.
        if (NumTab < 10) {
            ++NumTab;
            marcatoreVisibile = false;
            NuovaTabellina();
        }
        break;
    case 3:
        TxtProspettoCourier = true;
        TxtProspettoVisibile = true;
        LarghezzaFinestra = LarghezzaAperta;
        // The panel gets the report as it is at the click; later drops show only when the icon is
        // clicked again.
        TxtProspettoTesto = Prospetto;
        break;
    case 4:
        return Effetto::ApriInformazioni;
    case 5:
        TxtProspettoTesto.clear();
        TxtProspettoCourier = false;
        TxtProspettoTesto += testoIstruzioni();
        if (ripasso_)
            TxtProspettoTesto += testoIstruzioniRipasso();
        TxtProspettoVisibile = true;
        LarghezzaFinestra = LarghezzaAperta;
        break;
    case 6:
        programma_.SuoniAttivi = !programma_.SuoniAttivi;
        break;
    case 7:
        return Effetto::Esci;
    default:
        break;
    }
    return Effetto::Nessuno;
}

void GiocoTabelle::clickPulsante(int indice) {
    if (indice < 0 || indice >= NumPulsanti)
        return;
    suoni_.suona(Cue::Click);
    marcatoreVisibile = true;
    // The marker takes the button's corner but keeps its own size. Button 0 stands for table 1.
    marcatore.Top = geometria_.ImgPuls[indice].Top;
    marcatore.Left = geometria_.ImgPuls[indice].Left;
    NumTab = indice + 1;
    NuovaTabellina();
}

} // namespace numerillo
