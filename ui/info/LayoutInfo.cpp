/*
 * Builds the element lists of the information window and of the photo window as plain data. Small
 * helpers fill in what elements of a kind share, and two builders push the entries from the top of
 * the stacking order down, so the order of the calls decides what covers what. Each list is built
 * when its accessor is first called, and later calls get the same list.
 */
#include "LayoutInfo.h"

#include "Immagini.h"

namespace numerillo {

namespace {

VoceLayout voce(const char *nome, int indice, Tipo tipo, Rett r) {
    return {QString::fromLatin1(nome), indice, tipo, r, {}};
}

VoceLayout riquadro(const char *nome, Rett r, QColor bordo, QColor sfondo) {
    VoceLayout v = voce(nome, -1, Tipo::Forma, r);
    v.a.arrotondata = true;
    v.a.colore = bordo;
    v.a.spessore = 2;
    v.a.riempimento = Riempimento::Pieno;
    v.a.sfondo = sfondo;
    return v;
}

// Sized to surround the icon of the same index: frame 1 spans 8760 to 9855 across and 7560 to 8655
// down, around an icon at 8850 to 9570 and 7740 to 8460.
VoceLayout cornice(int i, float left) {
    VoceLayout v = voce("shape", i, Tipo::Forma, {left, 7560, 1095, 1095});
    v.a.colore = QColor(0xFF, 0x00, 0x00);
    v.a.spessore = 5;
    return v;
}

VoceLayout icona(int i, Rett r, const char *figura, const char *suggerimento) {
    VoceLayout v = voce("Img", i, Tipo::Immagine, r);
    v.a.figura = Immagini::figura(figura);
    v.a.testo = QString::fromLatin1(suggerimento);
    return v;
}

std::vector<VoceLayout> costruisciInfo() {
    std::vector<VoceLayout> l;
    // Lies wholly inside Image2, so it has to come before it to stay on top.
    l.push_back(voce("Label2", -1, Tipo::Etichetta, {4680, 1350, 735, 555}));
    l.push_back(riquadro("Shape3", {7425, 6525, 1815, 645}, QColor(0x00, 0xC0, 0xC0),
                         QColor(0x80, 0xFF, 0x80)));
    {
        VoceLayout v = voce("LblInfo", -1, Tipo::Etichetta, {1710, 5580, 6765, 1170});
        v.a.colore = QColor(0xE0, 0xE0, 0xE0);
        v.a.carattere = {"MS Sans Serif", 12, true, false};
        l.push_back(v);
    }
    // The filled panel follows its text; pushed earlier, it would cover LblInfo.
    l.push_back(riquadro("Shape2", {1440, 5400, 7395, 1545}, QColor(0x80, 0xFF, 0x80),
                         QColor(0x00, 0xC0, 0x00)));
    l.push_back(cornice(1, 8760));
    l.push_back(icona(1, {8850, 7740, 720, 720}, "icon-home", "  Ritorna al gioco   "));
    l.push_back(icona(0, {1260, 7740, 720, 720}, "icon-mail", "  Inviami una e-mail   "));
    l.push_back(cornice(0, 1080));
    {
        VoceLayout v = voce("LblTit", -1, Tipo::Etichetta, {3030, 3240, 4335, 1185});
        v.a.testo = QStringLiteral("Numerillo");
        v.a.colore = QColor(0xFF, 0xFF, 0x00);
        v.a.carattere = {"Arial", 26.25F, true, false};
        l.push_back(v);
    }
    {
        VoceLayout v = voce("Image2", -1, Tipo::Immagine, {3060, 450, 4275, 3015});
        v.a.figura = Immagini::figura("info-title");
        l.push_back(v);
    }
    l.push_back(riquadro("Shape1", {2700, 2970, 4965, 1815}, QColor(0xFF, 0xFF, 0x00),
                         QColor(0xFF, 0x80, 0x00)));
    {
        // Pushed last, so that it lies beneath everything else.
        VoceLayout v = voce("ImgSfondo", -1, Tipo::Immagine, {0, 0, 12975, 9600});
        v.a.figura = Immagini::CartaGrigia;
        v.a.stirata = true;
        l.push_back(v);
    }
    return l;
}

std::vector<VoceLayout> costruisciFoto() {
    // Leaves a margin at the far edges of the client area: 45 + 3195 = 3240 of 3270, and 30 + 2970
    // = 3000 of 3015.
    VoceLayout v = voce("Image1", -1, Tipo::Immagine, {45, 30, 3195, 2970});
    v.a.figura = Immagini::figura("photo-family");
    v.a.stirata = true;
    v.a.testo = QStringLiteral("  Ninnola e Duzu  ");
    return {v};
}

} // namespace

const std::vector<VoceLayout> &layoutInfo() {
    static const std::vector<VoceLayout> layout = costruisciInfo();
    return layout;
}

const std::vector<VoceLayout> &layoutFoto() {
    static const std::vector<VoceLayout> layout = costruisciFoto();
    return layout;
}

} // namespace numerillo
