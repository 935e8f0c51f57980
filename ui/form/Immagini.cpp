#include "Immagini.h"

#include "Carta.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <memory>

// The pictures live in a static library: their resource must be registered by hand.
static void registraFigure() { Q_INIT_RESOURCE(pictures); }

namespace numerillo::Immagini {

namespace {

QSvgRenderer &renderer(const QString &nome);

QSvgRenderer &renderer(const QString &nome) {
    static const bool registrate = (registraFigure(), true);
    Q_UNUSED(registrate);
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto &r = cache[nome];
    if (!r)
        r = std::make_shared<QSvgRenderer>(nome);
    return *r;
}

QString chiave(const QString &nome, QSize px, qreal rapporto) {
    return nome + QLatin1Char('@') + QString::number(px.width()) + QLatin1Char('x') +
           QString::number(px.height()) + QLatin1Char('*') + QString::number(rapporto);
}

} // namespace

QSize misura(const QString &nome) {
    if (nome == CartaAzzurra)
        return {869, 598};
    if (nome == CartaGrigia)
        return {865, 640};
    return renderer(nome).defaultSize();
}

QPixmap disegno(const QString &nome, QSize px, qreal rapporto) {
    static QHash<QString, QPixmap> fatte;
    const QString k = chiave(nome, px, rapporto);
    if (const auto trovata = fatte.constFind(k); trovata != fatte.cend())
        return *trovata;

    const QSize fisica = (QSizeF(px) * rapporto).toSize();
    QImage immagine;
    if (nome == CartaAzzurra) {
        immagine = cartaStropicciata(fisica, QColor(0xD6, 0xE8, 0xFA), true, 1969);
    } else if (nome == CartaGrigia) {
        immagine = cartaStropicciata(fisica, QColor(0xE6, 0xE6, 0xE4), false, 2003);
    } else {
        immagine = QImage(fisica, QImage::Format_ARGB32_Premultiplied);
        immagine.fill(Qt::transparent);
        QPainter p(&immagine);
        renderer(nome).render(&p);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(immagine));
    pixmap.setDevicePixelRatio(rapporto);
    fatte.insert(k, pixmap);
    return pixmap;
}

} // namespace numerillo::Immagini
