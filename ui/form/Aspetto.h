// How an element of a window looks: the data the layout tables are written in.
#pragma once

#include "Twips.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace numerillo {

enum class Tipo { Etichetta, Immagine, Forma, Linea, CasellaTesto, Interruttore };
enum class Riempimento { Nessuno, Pieno, LineeVerticali };

struct Carattere {
    const char *famiglia = "MS Sans Serif";
    float punti = 8.25F;
    bool grassetto = false;
    bool corsivo = false;
};

// Fonts are sized in whole pixels at 96 dpi (18 pt is 24 px), so that the layout reads
// the same on every screen; Qt scales the whole window on dense displays.
QFont fontDa(const Carattere &c);

struct Aspetto {
    QString testo; // caption of a label or switch, tooltip of an image
    QColor colore; // text, border or line colour
    Carattere carattere;
    bool centrato = true;
    bool bordo3d = false; // sunken frame of the answer slots

    QString figura; // picture resource of an image
    bool stirata =
        false; // stretched to the element's size; else the element has the picture's size

    bool arrotondata = false;
    float spessore = 1; // border or line width in pixels
    bool bordo = true;
    Riempimento riempimento = Riempimento::Nessuno;
    QColor sfondo; // fill of a shape; background of a text box or switch

    QString suggerimento; // tooltip of a label, switch or text box
};

struct VoceLayout {
    QString nome;
    int indice = -1; // index inside an array of elements, -1 for a single element
    Tipo tipo = Tipo::Etichetta;
    Rett r; // for a line: (X1, Y1) in Left/Top and (X2, Y2) in Width/Height
    Aspetto a;
};

// Logical pixels of a twips rectangle. Position and size are rounded apart, so that a
// tile keeps its size in pixels wherever it is carried.
QRect pixelDa(const Rett &r);

} // namespace numerillo
