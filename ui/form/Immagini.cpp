#include "Immagini.h"

#include "Carta.h"
#include "FigurePronte.h"

#include <QHash>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QThread>
#include <future>
#include <memory>

// The pictures live in a static library: their resource must be registered by hand.
static void registraFigure() {
    static const bool fatto = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    Q_UNUSED(fatto);
}

namespace numerillo::Immagini {

namespace {

QString chiave(const QString &nome, QSize px, qreal rapporto) {
    return nome + QLatin1Char('@') + QString::number(px.width()) + QLatin1Char('x') +
           QString::number(px.height()) + QLatin1Char('*') + QString::number(rapporto);
}

} // namespace

QImage disegnaFisica(const QString &nome, QSize fisica) {
    registraFigure();
    if (nome == CartaAzzurra)
        return cartaStropicciata(fisica, QColor(0xD6, 0xE8, 0xFA), true, 1969);
    if (nome == CartaGrigia)
        return cartaStropicciata(fisica, QColor(0xE6, 0xE6, 0xE4), false, 2003);
    QImage immagine(fisica, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QSvgRenderer renderer(nome);
    QPainter p(&immagine);
    renderer.render(&p);
    return immagine;
}

namespace {

QSize fisica(QSize px, qreal rapporto) {
    return (QSizeF(px) * rapporto).toSize();
}

// A picture the build made ready, else one drawn now.
QImage disegna(const QString &nome, QSize fisica) {
    QImage pronta = FigurePronte::leggi(nome, fisica);
    return pronta.isNull() ? disegnaFisica(nome, fisica) : pronta;
}

// Pictures ready to paint, by key; used on the GUI thread only.
QHash<QString, QPixmap> &fatte() {
    static QHash<QString, QPixmap> cache;
    return cache;
}

// Pictures drawn ahead on other threads, by key.
std::vector<std::future<QHash<QString, QImage>>> &anticipo() {
    static std::vector<std::future<QHash<QString, QImage>>> lavori;
    return lavori;
}

} // namespace

QString figura(const char *nome) {
    return QStringLiteral(":/pictures/") + QString::fromLatin1(nome) + QStringLiteral(".svg");
}

void prepara(std::vector<Richiesta> richieste, qreal rapporto) {
    registraFigure();
    // Pictures drawn or asked for already are not drawn again.
    // Nor are the pictures the build made ready: taking them costs less than a thread.
    static QSet<QString> chieste;
    std::erase_if(richieste, [rapporto](const Richiesta &r) {
        const QString k = chiave(r.nome, r.px, rapporto);
        if (fatte().contains(k) || chieste.contains(k) ||
            FigurePronte::pronta(r.nome, fisica(r.px, rapporto)))
            return true;
        chieste.insert(k);
        return false;
    });
    // On a single core the threads would only take turns with the window being built:
    // what is left is drawn when first painted.
    if (richieste.empty() || QThread::idealThreadCount() < 2)
        return;
    // Two threads, each taking every other picture.
    for (size_t primo : {size_t{0}, size_t{1}}) {
        std::vector<Richiesta> parte;
        for (size_t i = primo; i < richieste.size(); i += 2)
            parte.push_back(richieste[i]);
        anticipo().push_back(std::async(std::launch::async, [parte = std::move(parte), rapporto] {
            QHash<QString, QImage> disegnate;
            for (const Richiesta &r : parte)
                disegnate.insert(chiave(r.nome, r.px, rapporto),
                                 disegnaFisica(r.nome, fisica(r.px, rapporto)));
            return disegnate;
        }));
    }
}

QPixmap disegno(const QString &nome, QSize px, qreal rapporto) {
    static QHash<QString, QImage> anticipate;
    for (auto &lavoro : anticipo())
        anticipate.insert(lavoro.get());
    anticipo().clear();

    const QString k = chiave(nome, px, rapporto);
    if (const auto trovata = fatte().constFind(k); trovata != fatte().cend())
        return *trovata;
    registraFigure();
    QImage immagine = anticipate.take(k);
    if (immagine.isNull())
        immagine = disegna(nome, fisica(px, rapporto));
    QPixmap pixmap = QPixmap::fromImage(std::move(immagine));
    pixmap.setDevicePixelRatio(rapporto);
    fatte().insert(k, pixmap);
    return pixmap;
}

QIcon icona(const QString &nome, qreal rapporto) {
    QIcon risultato;
    for (const int lato : LatiIcona)
        risultato.addPixmap(disegno(nome, {lato, lato}, rapporto));
    return risultato;
}

} // namespace numerillo::Immagini
