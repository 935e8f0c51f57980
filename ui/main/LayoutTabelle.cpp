/*
 * Describes the main window as one list of elements, from the top of the stacking order down, and
 * answers questions about it. Tables hold the positions that follow no formula, helpers make one
 * entry of each kind, and costruisci() pushes them in stacking order. The list is built once and
 * then never changes; voceTabelle finds entries in it through a hash of pointers, and
 * geometriaTabelle gathers through voceTabelle the rectangles the game needs. Moving a line in
 * costruisci() changes what covers what, and dropping an element the game reads makes the lookup
 * throw.
 */
#include "LayoutTabelle.h"

#include "Immagini.h"

#include <QHash>
#include <array>
#include <stdexcept>

namespace numerillo {

namespace {

using Immagini::figura;

const QColor Blu(0x00, 0x00, 0xFF);
const QColor BluNotte(0x00, 0x00, 0x80);
const QColor RossoScuro(0xC0, 0x00, 0x00);
const QColor Rosso(0xFF, 0x00, 0x00);
const QColor Giallo(0xFF, 0xFF, 0x00);
const QColor Grigio(0x80, 0x80, 0x80);

constexpr Carattere SansGrande{"MS Sans Serif", 18, true, false};
constexpr Carattere ArialNumeri{"Arial", 27.75F, true, false};
constexpr Carattere SansDidascalia{"MS Sans Serif", 13.5F, true, false};

// Shared by the grid and the answer slots, which keeps each slot level with its row. The steps
// vary from 480 to 540, and a cell is 435 high, so rows never touch.
constexpr std::array<float, 11> TopRiga{1260, 1770, 2265, 2775, 3270, 3750,
                                        4290, 4785, 5295, 5790, 6300};
// Columns are 570 apart and cells 465 wide; the last ends at 2565, just short of the answer slots
// at 2670.
constexpr std::array<float, 4> LeftColonna{390, 960, 1530, 2100};
// Read with TopTessera by the same index, and not in order from left to right. Tiles 0, 5, 7, 1
// and 2 make the upper row at 6030, from 3525 to 5940; tiles 10, 4, 9, 6, 8 and 3 make the lower
// one at 6480, from 3420 to 5985.
constexpr std::array<float, 11> LeftTessera{3525, 5340, 5940, 5985, 3930, 4125,
                                            4965, 4740, 5475, 4440, 3420};
constexpr std::array<float, 11> TopTessera{6030, 6030, 6030, 6480, 6480, 6030,
                                           6480, 6030, 6480, 6480, 6480};
constexpr std::array<float, 10> LeftNumero{1170, 1425, 1695, 1950, 2205,
                                           2475, 2730, 2985, 3255, 3510};

// A command icon together with what its frame needs.
struct Icona {
    const char *suggerimento;
    Rett r;
    // Left edge of the frame; its top and size are the same for all and stand in cornice().
    float cornice;
    const char *figura;
};
// The place in this table is the index of both the "Img" and the "shape" element, so reordering
// the rows would give the icons other indices.
const std::array<Icona, 8> Icone{{
    {"  Azzera e riparti di nuovo  ", {300, 8625, 720, 720}, 225, "icon-reset"},
    {"  Prova una tabellina a caso  ", {1500, 8700, 720, 720}, 1500, "icon-random"},
    {"  Prova con tutte le tabelline in sequenza   ",
     {2925, 8625, 720, 720},
     2775,
     "icon-sequence"},
    {"  Apre e chiude il prospetto dei  risultati conseguiti  ",
     {4200, 8700, 555, 720},
     4050,
     "icon-report"},
    {"   Informazioni   ", {5550, 8625, 720, 720}, 5325, "icon-info"},
    {"  Spiegazioni  ", {6825, 8700, 705, 720}, 6600, "icon-help"},
    {"  Attiv/Disattiva i toni pulsanti  ", {7950, 8700, 690, 690}, 7875, "icon-sound"},
    {"  Fine del programma  ", {9225, 8730, 720, 720}, 9150, "icon-home"},
}};

VoceLayout etichetta(const char *nome, int indice, Rett r, const QString &testo, QColor colore,
                     Carattere carattere, bool centrato = true) {
    VoceLayout v{QString::fromLatin1(nome), indice, Tipo::Etichetta, r, {}};
    v.a.testo = testo;
    v.a.colore = colore;
    v.a.carattere = carattere;
    v.a.centrato = centrato;
    return v;
}

VoceLayout immagine(const char *nome, int indice, Rett r, const QString &pic, bool stirata,
                    const QString &suggerimento = {}) {
    VoceLayout v{QString::fromLatin1(nome), indice, Tipo::Immagine, r, {}};
    v.a.figura = pic;
    v.a.stirata = stirata;
    // For an image the hint travels in the text field. The Check1 entry, whose text is its
    // caption, uses `suggerimento` instead.
    v.a.testo = suggerimento;
    return v;
}

VoceLayout forma(const char *nome, int indice, Rett r, bool arrotondata, QColor bordo,
                 float spessore, Riempimento riempimento, QColor sfondo) {
    VoceLayout v{QString::fromLatin1(nome), indice, Tipo::Forma, r, {}};
    v.a.arrotondata = arrotondata;
    v.a.colore = bordo;
    // An invalid colour means no border at all; ShapeGradazione passes QColor() for this.
    v.a.bordo = bordo.isValid();
    v.a.spessore = spessore;
    v.a.riempimento = riempimento;
    v.a.sfondo = sfondo;
    return v;
}

VoceLayout cornice(int i) {
    return forma("shape", i, {Icone[i].cornice, 8550, 1095, 1095}, false, Rosso, 5,
                 Riempimento::Nessuno, {});
}

VoceLayout icona(int i) {
    return immagine("Img", i, Icone[i].r, figura(Icone[i].figura), false,
                    QString::fromUtf8(Icone[i].suggerimento));
}

// Indices run down a column before moving to the next. Index 38 gives row 38 % 11 = 5 and column
// 38 / 11 = 3, so left 2100 and top 3750. Valid indices are 0 to 43; beyond that the column table
// would be overrun.
VoceLayout grigliaTab(int indice) {
    const int riga = indice % 11;
    const int colonna = indice / 11;
    return etichetta("LblTab", indice, {LeftColonna[colonna], TopRiga[riga], 465, 435},
                     QStringLiteral("10"), BluNotte, SansGrande);
}

// Starts at 2670, right of the four grid columns, and takes its height from the same row table.
VoceLayout casella(int riga) {
    VoceLayout v = etichetta("LblRis", riga, {2670, TopRiga[riga], 555, 435}, QStringLiteral("10"),
                             BluNotte, SansGrande);
    v.a.bordo3d = true;
    return v;
}

VoceLayout linea(const char *nome, float y) {
    // For a line the last two numbers are the far end, not a size: y appears twice, so the line is
    // level from 180 to 10350.
    VoceLayout v{QString::fromLatin1(nome), -1, Tipo::Linea, {180, y, 10350, y}, {}};
    v.a.colore = RossoScuro;
    v.a.spessore = 3;
    return v;
}

std::vector<VoceLayout> costruisci() {
    std::vector<VoceLayout> l;
    // Appends, so the order of the calls below is the stacking order.
    auto add = [&l](VoceLayout v) {
        l.push_back(std::move(v));
    };

    // 1. The native controls, the sound icon and its frame.
    {
        VoceLayout v{QStringLiteral("Check1"), -1, Tipo::Interruttore, {8325, 7110, 1995, 555}, {}};
        v.a.testo = QStringLiteral("Sovrapponi i risultati");
        v.a.sfondo = QColor(0xC0, 0xC0, 0xFF);
        v.a.colore = QColor(0x00, 0x00, 0xC0);
        v.a.carattere = {"Arial", 9.75F, false, false};
        v.a.suggerimento = QStringLiteral("  E' difficile con i risultati sovrapposti  ");
        add(v);
    }
    {
        // Ends at 10500 + 2990 = 13490, within the design width of 13620 and to the right of the
        // background, which stops at 10395.
        VoceLayout v{
            QStringLiteral("TxtProspetto"), -1, Tipo::CasellaTesto, {10500, 90, 2990, 9870}, {}};
        v.a.sfondo = QColor(0xFF, 0xFF, 0xC0);
        v.a.colore = QColor(0x80, 0x00, 0x00);
        v.a.carattere = {"Courier", 9.75F, false, false};
        v.a.centrato = false;
        add(v);
    }
    // This frame lies above its icon, but it has no fill, so the icon shows through.
    add(cornice(6));
    add(icona(6));

    // 2-3. The button numbers above the buttons, the red marker above the green ones.
    for (int i : {8, 9, 7, 6, 5, 4, 3, 2, 1, 0})
        add(etichetta("LblNum", i, {LeftNumero[i], 7740, 285, 285}, QString::number(i + 1),
                      QColor(0xFF, 0xFF, 0xFF), {"Arial", 11.25F, true, false}));
    // Shares the name of the green buttons and takes the index after theirs, 10.
    add(immagine("ImgPuls", 10, {270, 7830, 435, 450}, figura("button-red"), false));
    // Buttons are 940 apart: button 0 starts at 810, button 9 at 810 + 8460 = 9270.
    for (int i = 9; i >= 0; --i)
        add(immagine("ImgPuls", i, {810.0F + 940.0F * float(i), 7920, 435, 450},
                     figura("button-green"), false));

    // 4-5. A decoration above the tiles, then the tiles.
    add(immagine("Image1", -1, {5760, 4230, 1995, 1545}, figura("figure-wizard"), true));
    for (int i = 10; i >= 0; --i)
        add(etichetta("LblVal", i, {LeftTessera[i], TopTessera[i], 465, 435}, QStringLiteral("10"),
                      RossoScuro, SansGrande));

    // 6. Table-number box, information icon, reward picture, score box, upper rule.
    add(etichetta("Label6", -1, {4050, 2700, 1695, 495}, QStringLiteral("Tabellina del numero"),
                  QColor(0x80, 0x00, 0x00), {"MS Sans Serif", 9.75F, true, false}));
    add(etichetta("LblNrTab", -1, {3960, 3240, 1845, 615}, QStringLiteral("888"), Blu,
                  ArialNumeri));
    // A filled panel has to follow the labels that stand on it, or it would hide them. The same
    // order holds for the score box and the counters below.
    add(forma("Shape7", -1, {3870, 2520, 2055, 1425}, true, Blu, 2, Riempimento::Pieno,
              QColor(0xC0, 0xFF, 0xFF)));
    add(cornice(4));
    add(icona(4));
    // Reaches over the right end of the score box, 8280 against 8625, so it is added before that
    // box and its labels.
    add(immagine("Image5", -1, {8280, 5040, 1920, 1935}, figura("reward"), true));
    add(etichetta("LblPunti", -1, {7290, 6150, 1215, 615}, QStringLiteral("888"),
                  QColor(0xC0, 0x40, 0x00), ArialNumeri));
    add(etichetta("Label4", -1, {6660, 5850, 1695, 495}, QStringLiteral("Punteggio"), Blu,
                  SansDidascalia, false));
    add(forma("Shape6", -1, {6570, 5850, 2055, 975}, true, QColor(0x00, 0x00, 0x00), 1,
              Riempimento::Pieno, QColor(0x80, 0xFF, 0x80)));
    add(linea("Line2", 7020));

    // 7. The other command icons.
    for (int i : {7, 5, 3, 2, 0, 1})
        add(icona(i));

    // 8. Score scale and bar, frame of icon 0, author box, title banner.
    add(forma("ShapeGradazione", -1, {195, 7470, 8025, 195}, false, QColor(), 1,
              Riempimento::LineeVerticali, Blu));
    add(forma("ShapeBarra", -1, {180, 7110, 7665, 285}, false, Giallo, 2, Riempimento::Pieno,
              Rosso));
    add(cornice(0));
    add(etichetta("Label8", -1, {8640, 270, 1605, 255}, QStringLiteral("di Quarnelio"), RossoScuro,
                  {"MS Sans Serif", 9.75F, false, true}));
    add(forma("Shape5", -1, {8640, 180, 1575, 495}, true, Rosso, 2, Riempimento::Pieno,
              QColor(0xC0, 0xFF, 0xC0)));
    add(etichetta("Label7", -1, {360, 360, 9465, 495}, QStringLiteral("Numerillo"), Blu,
                  {"Arial", 21.75F, true, false}));
    add(forma("Shape4", -1, {270, 270, 9735, 735}, true, Giallo, 2, Riempimento::Pieno,
              QColor(0xFF, 0xC0, 0x80)));

    // 9. The grid and the answer slots.
    for (int i : {5, 16, 27})
        add(grigliaTab(i));
    add(casella(5));
    for (int i : {38, 0,  2,  1,  4,  3,  7,  6,  8,  9,  10, 11, 13, 12, 15, 14,
                  17, 21, 18, 20, 19, 22, 23, 24, 28, 25, 26, 30, 29, 31, 32})
        add(grigliaTab(i));
    for (int i : {0, 1, 3, 4, 2, 7, 6, 8, 10})
        add(casella(i));
    for (int i : {43, 41, 40, 39, 42, 37, 34, 36, 35, 33})
        add(grigliaTab(i));
    add(casella(9));

    // 10. Decorations above the counter boxes.
    add(immagine("Image4", -1, {6390, 1170, 1005, 1620}, figura("figure-thinker"), true));
    add(immagine("Image3", -1, {8820, 2160, 1260, 1815}, figura("figure-worker"), true));

    // 11. Counters and the lower rule.
    const QColor Magenta(0xFF, 0x00, 0xFF);
    const QColor Viola(0xC0, 0x00, 0xC0);
    // Each counter is a number, a caption and a panel, in that order; the three panels share their
    // left edge and stand 1200 apart, at 3840, 2640 and 1440.
    add(etichetta("LblEsatto", -1, {7920, 4140, 1215, 615}, QStringLiteral("888"), Rosso,
                  ArialNumeri));
    add(etichetta("Label5", -1, {7320, 3840, 1695, 495}, QStringLiteral("Esatto"), Grigio,
                  SansDidascalia, false));
    add(forma("Shape3", -1, {7200, 3840, 2055, 975}, true, Viola, 1, Riempimento::Pieno, Giallo));
    add(etichetta("LblErrori", -1, {7920, 2970, 1215, 615}, QStringLiteral("888"), Rosso,
                  ArialNumeri));
    add(etichetta("Label3", -1, {7320, 2640, 1695, 495}, QStringLiteral("Errori"), Grigio,
                  SansDidascalia, false));
    add(forma("Shape2", -1, {7200, 2640, 2055, 975}, true, Viola, 1, Riempimento::Pieno, Giallo));
    add(etichetta("LblTentativi", -1, {7920, 1710, 1215, 615}, QStringLiteral("888"), Rosso,
                  ArialNumeri));
    add(etichetta("Label1", -1, {7320, 1440, 1695, 495}, QStringLiteral("Tentativi"), Grigio,
                  SansDidascalia, false));
    add(forma("Shape1", -1, {7200, 1440, 2055, 975}, true, Magenta, 1, Riempimento::Pieno, Giallo));
    add(linea("Line1", 7740));

    // 12. The other icon frames.
    for (int i : {7, 5, 3, 2, 1})
        add(cornice(i));

    // 13. The background, fitted at start-up.
    add(immagine("ImgSfondo", -1, {90, 75, 10305, 9870}, Immagini::CartaAzzurra, true));
    return l;
}

} // namespace

const std::vector<VoceLayout> &layoutTabelle() {
    // voceTabelle keeps pointers into this list and returns references to its entries, so it has
    // to stay constant and live as long as the program.
    static const std::vector<VoceLayout> layout = costruisci();
    return layout;
}

const VoceLayout &voceTabelle(const QString &nome, int indice) {
    static const QHash<QString, const VoceLayout *> indice_per_nome = [] {
        QHash<QString, const VoceLayout *> h;
        // The key joins name and index, as in "LblTab#38", or "ShapeBarra#-1" for an element
        // without an index. If two entries shared a key, the later one, lower in the stack, would
        // win.
        for (const VoceLayout &v : layoutTabelle())
            h.insert(v.nome + QLatin1Char('#') + QString::number(v.indice), &v);
        return h;
    }();
    // A key that is not in the hash gives a null pointer, which becomes the exception below.
    const VoceLayout *v = indice_per_nome.value(nome + QLatin1Char('#') + QString::number(indice));
    if (!v)
        throw std::out_of_range("no such element in the main window");
    return *v;
}

GeometriaTabelle geometriaTabelle() {
    // The counts used here have to match the layout, because an index that is not there throws.
    // The layout holds 0 to 10 of LblRis, LblVal and ImgPuls.
    GeometriaTabelle g;
    for (int k = 0; k < NumRighe; ++k)
        g.LblRis[k] = voceTabelle(QStringLiteral("LblRis"), k).r;
    for (int i = 0; i < NumTessere; ++i)
        g.LblVal[i] = voceTabelle(QStringLiteral("LblVal"), i).r;
    // The bound is inclusive to take in the red marker, which follows the green buttons under the
    // same name.
    for (int i = 0; i <= NumPulsanti; ++i)
        g.ImgPuls[i] = voceTabelle(QStringLiteral("ImgPuls"), i).r;
    g.ShapeBarra = voceTabelle(QStringLiteral("ShapeBarra")).r;
    g.ShapeGradazione = voceTabelle(QStringLiteral("ShapeGradazione")).r;
    return g;
}

} // namespace numerillo
