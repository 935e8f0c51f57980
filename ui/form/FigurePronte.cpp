#include "FigurePronte.h"

#include <QResource>
#include <QtEndian>
#include <array>
#include <cstring>

namespace numerillo::FigurePronte {

namespace {

constexpr quint32 Firma = 0x4E524D4E; // "NMRN"
constexpr qsizetype Testata = 4 * sizeof(quint32);

bool formatoAmmesso(QImage::Format f) {
    return f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGB32;
}

} // namespace

QString nomeFile(const QString &nome, QSize fisica) {
    QString base = nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
    if (base.endsWith(QLatin1String(".svg")))
        base.chop(4);
    base.replace(QLatin1Char(':'), QLatin1Char('-'));
    return base + QLatin1Char('-') + QString::number(fisica.width()) + QLatin1Char('x') +
           QString::number(fisica.height()) + QStringLiteral(".argb");
}

QByteArray codifica(const QImage &immagine) {
    Q_ASSERT(formatoAmmesso(immagine.format()));
    const int w = immagine.width();
    const int h = immagine.height();
    const qsizetype riga = qsizetype(w) * 4;
    QByteArray dati(Testata + riga * h, Qt::Uninitialized);
    const std::array<quint32, 4> testata{Firma, quint32(w), quint32(h), quint32(immagine.format())};
    for (size_t i = 0; i < testata.size(); ++i)
        qToLittleEndian(testata[i], dati.data() + i * sizeof(quint32));
    for (int y = 0; y < h; ++y)
        std::memcpy(dati.data() + Testata + y * riga, immagine.constScanLine(y), size_t(riga));
    return dati;
}

bool pronta(const QString &nome, QSize fisica) {
    return QResource(Cartella + nomeFile(nome, fisica)).isValid();
}

QImage leggi(const QString &nome, QSize fisica) {
    const QResource risorsa(Cartella + nomeFile(nome, fisica));
    if (!risorsa.isValid())
        return {};
    // Kept uncompressed by the build: a view on the program's own data, which lives as
    // long as the program. A compressed one is unpacked into memory of its own.
    const bool inPosto = risorsa.compressionAlgorithm() == QResource::NoCompression;
    const QByteArray dati =
        inPosto ? QByteArray::fromRawData(reinterpret_cast<const char *>(risorsa.data()),
                                          qsizetype(risorsa.size()))
                : risorsa.uncompressedData();
    if (dati.size() < Testata)
        return {};
    const auto campo = [&dati](int i) {
        return qFromLittleEndian<quint32>(dati.constData() + i * sizeof(quint32));
    };
    const auto formato = QImage::Format(campo(3));
    const qsizetype riga = qsizetype(fisica.width()) * 4;
    if (campo(0) != Firma || campo(1) != quint32(fisica.width()) ||
        campo(2) != quint32(fisica.height()) || !formatoAmmesso(formato) ||
        dati.size() != Testata + riga * fisica.height())
        return {};
    const auto *pixel = reinterpret_cast<const uchar *>(dati.constData() + Testata);
    // Painted straight from the program's data: no copy to make, no fresh memory to touch.
    // Pixels are read as whole words, so they must lie on a word boundary; else they are
    // copied.
    if (inPosto && reinterpret_cast<quintptr>(pixel) % alignof(quint32) == 0)
        return QImage(pixel, fisica.width(), fisica.height(), riga, formato);
    QImage immagine(fisica, formato);
    for (int y = 0; y < fisica.height(); ++y)
        std::memcpy(immagine.scanLine(y), pixel + y * riga, size_t(riga));
    return immagine;
}

} // namespace numerillo::FigurePronte
