// The pictures of the windows: SVG art compiled into the program, rendered once at the
// size an element needs and cached; the paper backgrounds are made in code.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <vector>

namespace numerillo::Immagini {

// Picture names: a resource path such as ":/pictures/icon-home.svg", or one of these.
inline const QString CartaAzzurra = QStringLiteral("carta:azzurra");
inline const QString CartaGrigia = QStringLiteral("carta:grigia");

struct Richiesta {
    QString nome;
    QSize px;
};

// Starts drawing these pictures on a thread of their own, while the window is being
// built; disegno() then takes them from there.
void prepara(std::vector<Richiesta> richieste, qreal rapporto);

// The picture drawn at `px` logical pixels for a screen of the given pixel ratio.
QPixmap disegno(const QString &nome, QSize px, qreal rapporto);

} // namespace numerillo::Immagini
