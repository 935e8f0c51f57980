// The pictures of the windows: SVG art compiled into the program, rendered once at the
// size an element needs and cached; the paper backgrounds are made in code. The build
// renders the sizes the layout asks for ahead (FigurePronte); the art serves the rest.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

namespace numerillo::Immagini {

// Picture names: a resource path such as ":/pictures/icon-home.svg", or one of these.
inline const QString CartaAzzurra = QStringLiteral("carta:azzurra");
inline const QString CartaGrigia = QStringLiteral("carta:grigia");

// The resource path of the SVG picture of that name: "icon-home" gives
// ":/pictures/icon-home.svg".
QString figura(const char *nome);

// The sizes in pixels a window icon is drawn at.
inline constexpr std::array LatiIcona{16, 32, 64};

struct Richiesta {
    QString nome;
    QSize px;
};

// Starts drawing these pictures on two threads of their own, while the window is being
// built; disegno() then takes them from there. Pictures the build made ready, and every
// picture on a single core, are left to disegno().
void prepara(std::vector<Richiesta> richieste, qreal rapporto);

// The picture drawn at `px` logical pixels for a screen of the given pixel ratio.
QPixmap disegno(const QString &nome, QSize px, qreal rapporto);

// The picture of that name drawn now at `fisica` device pixels, from its art or, for the
// paper, its code.
QImage disegnaFisica(const QString &nome, QSize fisica);

// A window icon: the picture at every size of LatiIcona.
QIcon icona(const QString &nome, qreal rapporto);

} // namespace numerillo::Immagini
