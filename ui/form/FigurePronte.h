// Pictures made ready by the build: each picture of the windows, rasterised from its art
// at the pixel sizes the layout asks for and compiled in, so that start-up only copies
// pixels. Kept raw (premultiplied, as drawn) so that they paint exactly as the art drawn
// at run time would.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace numerillo::FigurePronte {

// The resource folder of the ready pictures, and the file name of a picture drawn at
// `fisica` device pixels: ":/pictures/icon-home.svg" at 48x48 gives
// "icon-home-48x48.argb".
inline const QString Cartella = QStringLiteral(":/figure-pronte/");
QString nomeFile(const QString &nome, QSize fisica);

// A drawn picture as the build stores it: a small header (size and pixel format) and
// the rows of pixels.
QByteArray codifica(const QImage &immagine);

// True when the build made the picture of that name ready at `fisica` pixels.
bool pronta(const QString &nome, QSize fisica);

// The picture of that name made ready at `fisica` pixels, or a null image when the build
// made none (another pixel ratio, or a build without them).
QImage leggi(const QString &nome, QSize fisica);

} // namespace numerillo::FigurePronte
