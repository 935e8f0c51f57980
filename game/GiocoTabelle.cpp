/*
 * Runs the times-table exercise: deals a table or a review board, follows a tile from pick to
 * drop, judges the drop and scores the finished table. avvio() must run before the rest, because
 * it records the waiting places that the deals send tiles back to. A drag goes through
 * premiTessera, PosizioneWindowMouse or portaSopraRiga, then rilasciaTessera, which passes the
 * outcome to the recorder and the review model when they are present. The visible state lives in
 * s_, while private fields keep the target slot, the tried rows and the timings. Effects come back
 * as an Esito, merged with += when one rule calls another.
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
// Values of a tile's Tag: free to be picked, or laid on a slot. A slot's Tag is something else,
// the product that belongs on it.
const QString Libera = QStringLiteral("0");
const QString Posata = QStringLiteral("1");
// Each number in the shuffled string takes three characters, so a complete shuffle has exactly
// this length.
constexpr int LunghezzaMescolata = 3 * NumTessere;
} // namespace

GiocoTabelle::GiocoTabelle(const GeometriaTabelle &geometria, StatoProgramma &programma,
                           Casuale &caso, SuonoCue &suoni, QLocale locale)
    : geometria_(geometria), programma_(programma), caso_(caso), suoni_(suoni),
      locale_(std::move(locale)) {
    // Wall-clock time, used for the review model only. Durations come from orologio_, so the two
    // readings must not be mixed.
    adessoMs = [] {
        return QDateTime::currentMSecsSinceEpoch();
    };
    s_.icone.UltimaIcona = 0;
    s_.LblTab.fill(QStringLiteral("10"));
    for (int k = 0; k < NumRighe; ++k)
        s_.LblRis[k] = {QStringLiteral("10"), QString(), geometria_.LblRis[k]};
    for (int i = 0; i < NumTessere; ++i)
        s_.LblVal[i] = {QStringLiteral("10"), QString(), geometria_.LblVal[i]};
    s_.ShapeBarra = geometria_.ShapeBarra;
    s_.ShapeGradazione = geometria_.ShapeGradazione;
    // The entry after the last button holds the marker's own starting rectangle, so ImgPuls needs
    // NumPulsanti + 1 entries.
    s_.marcatore = geometria_.ImgPuls[NumPulsanti];
    orologio_.start();
}

void GiocoTabelle::avvio() {
    caso_.semeDaOrologio();
    s_.TxtProspettoVisibile = false;
    s_.LarghezzaFinestra = LarghezzaChiusa;
    s_.icone.spegniTutte();
    for (s_.Indice = 0; s_.Indice < NumTessere; ++s_.Indice) {
        Rett &r = s_.LblVal[s_.Indice].r;
        // The home places must be stored before the deal below, which moves tiles to PosCasa.
        s_.PosCasa[s_.Indice][0] = arrotonda(r.Left);
        s_.PosCasa[s_.Indice][1] = arrotonda(r.Top);
        // The tiles take the size of the slots; their top-left corner stays.
        r.Height = s_.LblRis[s_.Indice].r.Height;
        r.Width = s_.LblRis[s_.Indice].r.Width;
    }
    s_.marcatoreVisibile = false;
    s_.ShapeBarra.Left = s_.ShapeGradazione.Left;
    s_.ShapeBarra.Top = s_.ShapeGradazione.Top - s_.ShapeBarra.Height - 50;
    s_.NumTab = 1;
    // Reset() deals table 1 again, so two shuffles are drawn at start. It also empties the report
    // first, which leaves a single heading there.
    NuovaTabellina();
    Reset();
}

// With Check1Value on, the tiles share the home of tile 1 and lie in one stack; with it off, each
// goes to its own home. Only the corner changes, the size stays.
Rett GiocoTabelle::posizioneAttesa(int i) const {
    const int casa = s_.Check1Value ? 1 : i;
    Rett r = s_.LblVal.at(i).r;
    r.Left = static_cast<float>(s_.PosCasa.at(casa)[0]);
    r.Top = static_cast<float>(s_.PosCasa.at(casa)[1]);
    return r;
}

void GiocoTabelle::portaInAttesa(int i) {
    s_.LblVal[i].r = posizioneAttesa(i);
}

// On an ordinary table the row number is the factor: with NumTab 3, row 4 is 3 x 4. On a review
// board the row is looked up, so righeRipasso must be filled before TavolaRipasso is set.
Prodotto GiocoTabelle::prodottoRiga(int k) const {
    return s_.TavolaRipasso ? s_.righeRipasso.at(k) : Prodotto{s_.NumTab, k};
}

void GiocoTabelle::suona(Cue cue, Esito &esito) {
    suoni_.suona(cue);
    esito.cue.push_back(cue);
}

Esito GiocoTabelle::NuovaTabellina() {
    s_.TavolaRipasso = false;
    return distribuisci();
}

// Without a review model this deals the current NumTab as an ordinary table.
Esito GiocoTabelle::NuovaTavolaRipasso() {
    if (!ripasso_)
        return NuovaTabellina();
    const std::array<Prodotto, RigheRipasso> scelti = ripasso_->tavola(adessoMs());
    // Shown in table order, so that the rows read as a child expects them.
    std::array<Prodotto, NumRighe> righe{};
    std::copy(scelti.begin(), scelti.end(), righe.begin());
    std::sort(righe.begin(), righe.end(),
              [](const Prodotto &a, const Prodotto &b) { return a.indice() < b.indice(); });
    s_.righeRipasso = righe;
    s_.TavolaRipasso = true;
    return distribuisci();
}

// Common end of both kinds of deal, reading its rows through prodottoRiga. The drag is cancelled
// first, so that no tile stays held while captions and targets change. The counters are left
// alone, so the score runs on across tables until a reset.
Esito GiocoTabelle::distribuisci() {
    Esito esito = annullaTrascinamento();
    esito.distribuita = true;
    coperta_.fill(false);
    provataRiga_.fill(false);
    // The table's time starts at the first tile picked, not at the deal.
    inizioMs_.reset();
    s_.pannelloPunteggio = false;
    s_.Image5Visibile = false;
    for (s_.Indice = 0; s_.Indice < NumRighe; ++s_.Indice) {
        const int k = s_.Indice;
        const Prodotto riga = prodottoRiga(k);
        s_.LblTab[k] = QString::number(riga.tabella);
        // LblTab holds four columns of 11 labels one after the other: row 3 uses entries 3, 14, 25
        // and 36.
        s_.LblTab[k + 11] = QStringLiteral("X");
        s_.LblTab[k + 22] = QString::number(riga.fattore);
        s_.LblTab[k + 33] = QStringLiteral("=");
        s_.LblRis[k].Caption = QStringLiteral("  ");
        // Kept as text because premiTessera finds the target by comparing it with the tile's
        // Caption; both must be written by QString::number.
        s_.LblRis[k].Tag = QString::number(riga.valore());
        s_.LblVal[k].Tag = Libera;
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

    for (int p = 0; p < NumTessere; ++p) {
        // Group p of the string names the tile that gets row p's product. On table 3, if
        // characters 12 to 14 read 7, then p is 4 and tile 7 shows 12.
        const int t = mescolata.mid(3 * p, 3).trimmed().toInt();
        s_.LblVal[t].Caption = QString::number(prodottoRiga(p).valore());
    }
    // Marks where the headings with no drop under them begin; -1 means there are none. Further
    // deals without a drop keep the first mark. If the report is 200 characters long and two
    // tables are dealt unplayed, the mark stays at 200, and a review board then cuts both headings
    // away before adding its own.
    if (intestazioniVuoteDa_ < 0)
        intestazioniVuoteDa_ = s_.Prospetto.size();
    if (s_.TavolaRipasso)
        s_.Prospetto.truncate(intestazioniVuoteDa_);
    s_.Prospetto += s_.TavolaRipasso ? rigaIntestazioneRipasso() : rigaIntestazione(s_.NumTab);
    // A board of one table shows its number under "Ripasso"; one of many tables, none.
    const int32_t tabella = s_.righeRipasso[0].tabella;
    const bool unaTabella =
        std::all_of(s_.righeRipasso.begin(), s_.righeRipasso.end(),
                    [tabella](const Prodotto &p) { return p.tabella == tabella; });
    s_.LblNrTab = !s_.TavolaRipasso ? QString::number(s_.NumTab)
                  : unaTabella      ? QString::number(tabella)
                                    : QString();
    return esito;
}

void GiocoTabelle::azzeraContatori() {
    s_.LblErrori.clear();
    s_.LblEsatto.clear();
    s_.LblTentativi.clear();
    s_.Prospetto.clear();
    // The mark is an offset into the report just emptied, so it must be forgotten together with
    // it.
    intestazioniVuoteDa_ = -1;
    s_.Esatti = 0;
    s_.Tentativi = 0;
    s_.Errori = 0;
    s_.icone.dimentica();
}

void GiocoTabelle::rimettiInAttesa() {
    s_.pannelloPunteggio = false;
    s_.Image5Visibile = false;
    s_.ShapeBarra.Width = 0;
    s_.Check1Enabled = true;
    for (s_.Indice = 0; s_.Indice < NumTessere; ++s_.Indice)
        portaInAttesa(s_.Indice);
}

// The counters and the report are cleared before the deal, since clearing afterwards would erase
// the new table's heading. A tile put back mid-drag is still reported, because the second deal
// finds no drag and names no tile.
Esito GiocoTabelle::Reset() {
    Esito esito = annullaTrascinamento();
    azzeraContatori();
    s_.NumTab = 1;
    rimettiInAttesa();
    esito += NuovaTabellina();
    return esito;
}

Esito GiocoTabelle::ResetTentativi() {
    Esito esito = annullaTrascinamento();
    inizioMs_.reset();
    azzeraContatori();
    rimettiInAttesa();
    return esito;
}

// Changing the layout restarts the exercise from table 1 with the counters at zero, through
// Reset().
Esito GiocoTabelle::Check1Click(bool spuntato) {
    Esito esito = annullaTrascinamento();
    s_.Check1Value = spuntato;
    s_.Check1Cliccato = true; // its caption and tooltip now follow its value
    suona(Cue::Spalma, esito);
    for (s_.Indice = 0; s_.Indice < NumTessere; ++s_.Indice)
        portaInAttesa(s_.Indice);
    esito += Reset();
    return esito;
}

void GiocoTabelle::Grafico() {
    s_.ShapeBarra.Width = larghezzaBarra(s_.ShapeGradazione.Width, s_.Esatti, s_.Tentativi);
}

// Esatti and Tentativi count since the last reset, so the score covers earlier tables too, not
// just the one finished now. The drumroll is asked for before the applause, and that order is kept
// in the Esito.
Esito GiocoTabelle::Punteggio() {
    Esito esito;
    suona(Cue::Drumroll, esito);
    const int32_t decimi = punteggioInDecimi(s_.Esatti, s_.Tentativi);
    esito.finita = true;
    esito.decimi = decimi;
    if (meritaApplauso(decimi)) {
        suona(Cue::Applauso, esito);
        s_.Image5Visibile = true;
    }
    s_.pannelloPunteggio = true;
    s_.Check1Enabled = true;
    s_.LblPunti = cifraPunteggio(decimi, locale_);
    s_.Prospetto += bloccoEsito(s_.Tentativi, s_.Errori, s_.Esatti, s_.LblPunti);
    if (registro_) {
        // With no start time the subtraction gives a duration of 0.
        const int64_t ora = orologio_.elapsed();
        registro_->tabellaFinita({s_.NumTab, s_.Tentativi, s_.Errori, s_.Esatti, decimi,
                                  ora - inizioMs_.value_or(ora), s_.TavolaRipasso});
    }
    return esito;
}

// Starts a drag and fixes its target. A tile already laid or an index out of range is ignored,
// leaving the state untouched.
void GiocoTabelle::premiTessera(int i, Mezzo mezzo) {
    if (i < 0 || i >= NumTessere || !tesseraLibera(i))
        return;
    s_.IdxTrascina = i;
    // Stays off after the drop too, until the table is finished or a reset turns it on again.
    s_.Check1Enabled = false;
    s_.Trascinando = true;
    s_.MezzoTrascina = mezzo;
    s_.RigaTastiera = -1;
    presaMs_ = orologio_.elapsed();
    if (!inizioMs_)
        inizioMs_ = presaMs_;
    // Takes the first uncovered slot with the tile's value. An ordinary table has no equal
    // products, but a review board may hold 2 x 6 and 3 x 4: a tile showing 12 then aims at the
    // first free one, and altraRigaGiusta() accepts the other at the drop.
    for (s_.Indice = 0; s_.Indice < NumRighe; ++s_.Indice) {
        const Etichettabile &casella = s_.LblRis[s_.Indice];
        if (casella.Tag == s_.LblVal[s_.IdxTrascina].Caption && !coperta_[s_.Indice]) {
            s_.ZonaY1 = arrotonda(casella.r.Top);
            s_.ZonaY2 = arrotonda(casella.r.Top + casella.r.Height);
            s_.ZonaX1 = arrotonda(casella.r.Left);
            s_.ZonaX2 = arrotonda(casella.r.Left + casella.r.Width);
            casellaGiusta_ = s_.Indice;
            break;
        }
    }
}

// Takes pixels and stores twips. The pointer is remembered even with no drag under way; during one
// the tile is centred on it. Drops are judged by this point, not by the tile's edges.
bool GiocoTabelle::PosizioneWindowMouse(double x, double y) {
    s_.PosMouseX = arrotonda(static_cast<float>(x) * TwipsPerPixel);
    s_.PosMouseY = arrotonda(static_cast<float>(y) * TwipsPerPixel);
    if (!s_.Trascinando)
        return false;
    Rett &r = s_.LblVal[s_.IdxTrascina].r;
    r.Left = static_cast<float>(s_.PosMouseX) - r.Width / 2;
    r.Top = static_cast<float>(s_.PosMouseY) - r.Height / 2;
    return true;
}

// Moves the held tile by keyboard by placing the pointer at the slot's centre, so rilasciaTessera
// judges it just like a mouse drop. The division undoes the multiplication in
// PosizioneWindowMouse.
void GiocoTabelle::portaSopraRiga(int riga) {
    if (!s_.Trascinando || riga < 0 || riga >= NumRighe)
        return;
    s_.RigaTastiera = riga;
    const Rett &c = s_.LblRis[riga].r;
    PosizioneWindowMouse((c.Left + c.Width / 2) / TwipsPerPixel,
                         (c.Top + c.Height / 2) / TwipsPerPixel);
}

// Edges count as inside, so on an edge shared by two slots the lower row number wins.
std::optional<int32_t> GiocoTabelle::casellaSotto() const {
    for (int k = 0; k < NumRighe; ++k) {
        const Rett &c = s_.LblRis[k].r;
        if (arrotonda(c.Left) <= s_.PosMouseX && s_.PosMouseX <= arrotonda(c.Left + c.Width) &&
            arrotonda(c.Top) <= s_.PosMouseY && s_.PosMouseY <= arrotonda(c.Top + c.Height))
            return k;
    }
    return std::nullopt;
}

Esito GiocoTabelle::rilasciaTessera(int i) {
    Esito esito;
    if (i < 0 || i >= NumTessere || !tesseraLibera(i))
        return esito;
    // Only the release of the drag under way is judged: after a lost capture a stray
    // release must not be measured against the lost tile's slot.
    if (!s_.Trascinando || i != s_.IdxTrascina)
        return esito;
    s_.Trascinando = false;
    s_.RigaTastiera = -1;
    bool centrata = s_.ZonaX1 <= s_.PosMouseX && s_.PosMouseX <= s_.ZonaX2 &&
                    s_.ZonaY1 <= s_.PosMouseY && s_.PosMouseY <= s_.ZonaY2;
    if (!centrata) {
        if (const std::optional<int32_t> altra = altraRigaGiusta()) {
            const Rett &c = s_.LblRis[*altra].r;
            // Only the corner is updated, since it is where the tile is laid below; the far edges
            // are not read again before the next pick sets them.
            s_.ZonaY1 = arrotonda(c.Top);
            s_.ZonaX1 = arrotonda(c.Left);
            casellaGiusta_ = *altra;
            centrata = true;
        }
    }
    ++s_.Tentativi;
    // The current heading now has a drop under it, so a later review board must not cut it away.
    intestazioniVuoteDa_ = -1;
    Etichettabile &tessera = s_.LblVal[s_.IdxTrascina];
    esito.tessera = s_.IdxTrascina;
    esito.conta = centrata ? Esito::Conta::Esatta : Esito::Conta::Sbagliata;
    if (centrata) {
        coperta_[casellaGiusta_] = true;
        suona(Cue::Esatto, esito);
        tessera.r.Top = static_cast<float>(s_.ZonaY1);
        tessera.r.Left = static_cast<float>(s_.ZonaX1);
        tessera.Tag = Posata;
        ++s_.Esatti;
    } else {
        suona(Cue::Errore, esito);
        portaInAttesa(s_.IdxTrascina);
        ++s_.Errori;
    }
    // Must come before Punteggio(), so that the recorder hears of the last drop before the end of
    // the table. The wrong tile has already gone back, which does no harm because the slot under
    // the drop is found from the pointer.
    tieniGoccia(centrata);
    s_.LblErrori = QString::number(s_.Errori);
    s_.LblEsatto = QString::number(s_.Esatti);
    s_.LblTentativi = QString::number(s_.Tentativi);
    Grafico();
    s_.Completa = true;
    for (s_.Indice = 0; s_.Indice < NumTessere; ++s_.Indice) {
        if (tesseraLibera(s_.Indice))
            s_.Completa = false;
    }
    if (s_.Completa)
        esito += Punteggio();
    return esito;
}

// The drop judged now, told to the recorder and to the memory model; the row's first try
// spent.
void GiocoTabelle::tieniGoccia(bool centrata) {
    // The tile's own product: the row it belongs on (on a review board, any free row of
    // its value is its own). A wrong drop is charged to the first free row of its value.
    const Prodotto propria = prodottoRiga(casellaGiusta_);
    const std::optional<int32_t> sotto = casellaSotto();
    // Read before the row is marked as tried at the end, or no drop would count as a first try.
    const bool prima = primaProva(centrata || sotto.has_value());
    if (registro_) {
        const int32_t valore = s_.LblVal[s_.IdxTrascina].Caption.trimmed().toInt();
        // Slots touch at their edges: a right drop is on its own slot. A drop is kept
        // under the tile's own table; on a review board a wrong drop keeps the factor of
        // the row it fell on only when that row is of the same table.
        std::optional<int32_t> fattore;
        // On table 3, the tile 12 dropped on row 5 is kept with factor 5, on its own row with
        // factor 4, and outside the slots with no factor.
        if (centrata)
            fattore = propria.fattore;
        else if (sotto && prodottoRiga(*sotto).tabella == propria.tabella)
            fattore = prodottoRiga(*sotto).fattore;
        registro_->goccia({propria.tabella, fattore, valore, centrata, s_.MezzoTrascina,
                           orologio_.elapsed() - presaMs_, prima});
    }
    // The model learns from first tries only, charged to the row the tile belongs on, not to the
    // one it fell on.
    if (ripasso_ && prima)
        ripasso_->aggiungi({propria, adessoMs(), centrata});
    // A slip spends nothing: the row's first try is still to come.
    if (centrata || sotto)
        provataRiga_[casellaGiusta_] = true;
}

// False for a slip outside the slots, for a row already tried, and for the last free tile, which
// has just one row left to go to.
bool GiocoTabelle::primaProva(bool suUnaCasella) const {
    if (!suUnaCasella || provataRiga_[casellaGiusta_])
        return false;
    // The tile judged now aside (it may be laid already): the last when no other is free.
    for (int i = 0; i < NumTessere; ++i)
        if (i != s_.IdxTrascina && tesseraLibera(i))
            return true;
    return false;
}

// Looks for another free row of the same value under the pointer. Ordinary tables have no repeated
// value, so they skip the search.
std::optional<int32_t> GiocoTabelle::altraRigaGiusta() const {
    if (!s_.TavolaRipasso)
        return std::nullopt;
    const QString &valore = s_.LblVal[s_.IdxTrascina].Caption;
    for (int k = 0; k < NumRighe; ++k) {
        const Rett &c = s_.LblRis[k].r;
        if (s_.LblRis[k].Tag == valore && !coperta_[k] && arrotonda(c.Left) <= s_.PosMouseX &&
            s_.PosMouseX <= arrotonda(c.Left + c.Width) && arrotonda(c.Top) <= s_.PosMouseY &&
            s_.PosMouseY <= arrotonda(c.Top + c.Height))
            return k;
    }
    return std::nullopt;
}

// Ends a drag without judging it: the tile goes back and no counter changes. With no drag it does
// nothing, so callers may use it freely before changing the board.
Esito GiocoTabelle::annullaTrascinamento() {
    Esito esito;
    if (!s_.Trascinando)
        return esito;
    s_.Trascinando = false;
    s_.RigaTastiera = -1;
    portaInAttesa(s_.IdxTrascina);
    esito.tessera = s_.IdxTrascina;
    return esito;
}

Esito GiocoTabelle::sopraIcona(Icona icona) {
    Esito esito;
    if (s_.icone.sopra(indice(icona)))
        suona(Cue::Movimento, esito);
    return esito;
}

// Any icon click first closes the side panel; the report and instructions icons open it again with
// their own text.
Esito GiocoTabelle::clickIcona(Icona icona) {
    Esito esito;
    suona(Cue::Click, esito);
    s_.TxtProspettoVisibile = false;
    s_.LarghezzaFinestra = LarghezzaChiusa;

    switch (icona) {
    case Icona::Azzera:
        esito += ResetTentativi();
        break;
    case Icona::Caso: {
        // For a child with Ripasso on the icon deals a review board, and draws nothing.
        if (ripasso_) {
            s_.marcatoreVisibile = false;
            esito += NuovaTavolaRipasso();
            break;
        }
        // Single precision as the rule has it, kept below 1 so the table is never 11.
        const float r = std::min(static_cast<float>(caso_.uniforme()), std::nextafter(1.0F, 0.0F));
        // A draw of 0.37 gives 4.7 and so table 4; 0 gives table 1.
        s_.NumTab = static_cast<int32_t>(std::floor(r * 10.0F + 1.0F));
        s_.marcatoreVisibile = false;
        esito += NuovaTabellina();
        break;
    }
    case Icona::Sequenza:
        // At table 10 the click is heard but nothing is dealt.
        if (s_.NumTab < 10) {
            ++s_.NumTab;
            s_.marcatoreVisibile = false;
            esito += NuovaTabellina();
        }
        break;
    case Icona::Prospetto:
        s_.TxtProspettoContenuto = ContenutoProspetto::Prospetto;
        s_.TxtProspettoVisibile = true;
        s_.LarghezzaFinestra = LarghezzaAperta;
        // A copy taken at the click: results added to Prospetto later do not reach this text by
        // themselves.
        s_.TxtProspettoTesto = s_.Prospetto;
        break;
    case Icona::Informazioni:
        esito.effetto = Effetto::ApriInformazioni;
        break;
    case Icona::Spiegazioni:
        s_.TxtProspettoTesto.clear();
        s_.TxtProspettoContenuto = ContenutoProspetto::Istruzioni;
        s_.TxtProspettoTesto += testoIstruzioni();
        if (ripasso_)
            s_.TxtProspettoTesto += testoIstruzioniRipasso();
        s_.TxtProspettoVisibile = true;
        s_.LarghezzaFinestra = LarghezzaAperta;
        break;
    case Icona::Suoni:
        // The click cue has been asked for already, so it goes out under the setting in force
        // before the switch.
        programma_.SuoniAttivi = !programma_.SuoniAttivi;
        break;
    case Icona::Fine:
        esito.effetto = Effetto::Esci;
        break;
    }
    return esito;
}

// Button 0 deals table 1. An index out of range gives an empty Esito, without even the click cue.
Esito GiocoTabelle::clickPulsante(int indice) {
    Esito esito;
    if (indice < 0 || indice >= NumPulsanti)
        return esito;
    suona(Cue::Click, esito);
    s_.marcatoreVisibile = true;
    s_.marcatore.Top = geometria_.ImgPuls[indice].Top;
    s_.marcatore.Left = geometria_.ImgPuls[indice].Left;
    s_.NumTab = indice + 1;
    esito += NuovaTabellina();
    return esito;
}

} // namespace numerillo
