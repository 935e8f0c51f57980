/*
 * Builds the texts a screen reader speaks from the game's state, without touching widgets or the
 * state. nomiAccessibili gathers them in one result: rows first, then tiles, then the slots
 * completed with the tiles lying on them, and last the window and the counters. The link between a
 * tile and its slot is worked out from their positions on each call, so the two names agree.
 */
#include "NomiAccessibili.h"

#include "LayoutTabelle.h"

#include <QStringList>

namespace numerillo {

namespace {

// A counter reads as the caption the layout shows above it, then its value.
QString contatore(const char *didascalia, const QString &valore) {
    // Cleared by a reset, a count reads as nought rather than as nothing.
    const QString cifra = valore.trimmed().isEmpty() ? QStringLiteral("0") : valore.trimmed();
    // The caption comes from the layout, and voceTabelle throws if the name is not there.
    return voceTabelle(QString::fromLatin1(didascalia)).a.testo.trimmed() + QStringLiteral(": ") +
           cifra;
}

// The slot a laid tile lies on, or -1.
int casellaSotto(const GiocoTabelle &g, int i) {
    const StatoTabelle &s = g.stato();
    const Rett &t = s.LblVal[i].r;
    for (int k = 0; k < NumRighe; ++k) {
        const Rett &c = s.LblRis[k].r;
        // The slot's corner passes through arrotonda while the tile's is compared as it is, so the
        // match is exact: a tile even slightly off that corner belongs to no slot.
        if (t.Left == static_cast<float>(arrotonda(c.Left)) &&
            t.Top == static_cast<float>(arrotonda(c.Top)))
            return k;
    }
    return -1;
}

} // namespace

QString nomeIcona(Icona icona, bool suoniAttivi) {
    static const std::array<const char *, NumIcone> nomi = {"Azzera",
                                                            "Tabellina a caso",
                                                            "Tabelline in sequenza",
                                                            "Prospetto",
                                                            "Informazioni",
                                                            "Spiegazioni",
                                                            "Suoni",
                                                            "Esci"};
    // Answered before the table because this name depends on the switch. The table is read by
    // indice, so its order must follow that numbering; an index outside it gives an empty name.
    if (icona == Icona::Suoni)
        return suoniAttivi ? QStringLiteral("Suoni accesi") : QStringLiteral("Suoni spenti");
    const int i = indice(icona);
    return i >= 0 && i < NumIcone ? QString::fromUtf8(nomi[static_cast<std::size_t>(i)])
                                  : QString();
}

QString rigaCasella(const GiocoTabelle &g, int k) {
    const StatoTabelle &s = g.stato();
    QStringList riga;
    // LblTab holds one whole column after another: with N rows, slot 2 reads entries 2, N+2, 2N+2
    // and 3N+2.
    for (int colonna = 0; colonna < 4; ++colonna)
        riga << s.LblTab[colonna * NumRighe + k].trimmed();
    return riga.join(QLatin1Char(' '));
}

QString rigaParlata(const GiocoTabelle &g, int k) {
    const StatoTabelle &s = g.stato();
    // "X" and "=" read aloud are "ics" and "uguale": a child says "7 per 3".
    return s.LblTab[k].trimmed() + QStringLiteral(" per ") + s.LblTab[2 * NumRighe + k].trimmed();
}

NomiTabelle nomiAccessibili(const GiocoTabelle &g) {
    const StatoTabelle &s = g.stato();
    NomiTabelle n;
    std::array<QString, NumRighe> righe;
    for (int k = 0; k < NumRighe; ++k)
        righe[k] = n.caselle[k] = rigaParlata(g, k);
    for (int i = 0; i < NumTessere; ++i) {
        const QString valore = s.LblVal[i].Caption.trimmed();
        // Tested before tesseraLibera, so a carried tile reads as its bare value and gets no hint
        // about picking it up.
        const bool portata = s.Trascinando && s.IdxTrascina == i;
        if (portata) {
            n.tessere[i] = valore;
        } else if (g.tesseraLibera(i)) {
            n.tessere[i] = valore;
            n.aiuti[i] = QStringLiteral("Spazio per prenderla");
        } else {
            // Where no slot matches, the tile falls back to its value alone.
            const int k = casellaSotto(g, i);
            n.tessere[i] = k < 0 ? valore : valore + QStringLiteral(", posata su ") + righe[k];
        }
    }
    // Tile 21 on "7 per 3" makes the slot read "7 per 3 uguale 21". This runs before the carried
    // tile is put in front, so the text after "sopra" includes any result already laid there.
    for (int i = 0; i < NumTessere; ++i) {
        if (g.tesseraLibera(i))
            continue;
        const int k = casellaSotto(g, i);
        if (k >= 0)
            n.caselle[k] += QStringLiteral(" uguale ") + s.LblVal[i].Caption.trimmed();
    }
    // The carried tile is told by the slot it is over, which has the focus meanwhile.
    if (s.Trascinando && s.RigaTastiera >= 0)
        n.caselle[s.RigaTastiera] = s.LblVal[s.IdxTrascina].Caption.trimmed() +
                                    QStringLiteral(", sopra ") + n.caselle[s.RigaTastiera];
    n.aiutoPortata = QStringLiteral("Frecce su e giù per spostarla, Spazio per posarla, "
                                    "Esc per rimetterla a posto");
    // The table number is read from the first row's first column; a review board names no table
    // here.
    n.finestra = s.TavolaRipasso
                     ? QStringLiteral("Numerillo, ripasso: porta ogni risultato sulla sua "
                                      "moltiplicazione")
                     : QStringLiteral("Numerillo, tabellina del %1: porta ogni risultato sulla "
                                      "sua moltiplicazione")
                           .arg(s.LblTab[0].trimmed());
    // Outside a review the number follows the layout's caption. In a review a blank number gives
    // "Ripasso", and 7 gives "Ripasso, tabellina del 7".
    n.NrTab = !s.TavolaRipasso ? voceTabelle(QStringLiteral("Label6")).a.testo.trimmed() +
                                     QLatin1Char(' ') + s.LblNrTab.trimmed()
              : s.LblNrTab.trimmed().isEmpty()
                  ? QStringLiteral("Ripasso")
                  : QStringLiteral("Ripasso, tabellina del ") + s.LblNrTab.trimmed();
    // Each counter is paired by hand with the label holding its caption, and the label numbers do
    // not follow the order here: Label5 goes with Esatto, Label4 with Punti.
    n.Tentativi = contatore("Label1", s.LblTentativi);
    n.Errori = contatore("Label3", s.LblErrori);
    n.Esatto = contatore("Label5", s.LblEsatto);
    n.Punti = contatore("Label4", s.LblPunti);
    return n;
}

} // namespace numerillo
