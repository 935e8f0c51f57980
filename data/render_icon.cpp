// Renders the game's SVG icon as the PNG sizes of the hicolor theme, at build time:
//   numerillo_render_icon ICON.svg OUTPUT_FOLDER NAME SIZE...
// writes OUTPUT_FOLDER/<SIZE>x<SIZE>/apps/NAME.png for each size.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char *argv[]) {
    // Paths only, drawn into images: no display, no fonts, so no GUI application either.
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    if (argomenti.size() < 5) {
        std::fputs("usage: numerillo_render_icon ICON.svg OUTPUT_FOLDER NAME SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer disegno(argomenti[1]);
    if (!disegno.isValid()) {
        std::fprintf(stderr, "numerillo_render_icon: cannot read %s\n", qPrintable(argomenti[1]));
        return 1;
    }
    for (qsizetype i = 4; i < argomenti.size(); ++i) {
        bool ok = false;
        const int lato = argomenti[i].toInt(&ok);
        if (!ok || lato <= 0) {
            std::fprintf(stderr, "numerillo_render_icon: bad size %s\n", qPrintable(argomenti[i]));
            return 2;
        }
        QImage immagine(lato, lato, QImage::Format_ARGB32_Premultiplied);
        immagine.fill(Qt::transparent);
        {
            QPainter pittore(&immagine);
            pittore.setRenderHint(QPainter::Antialiasing);
            pittore.setRenderHint(QPainter::SmoothPixmapTransform);
            disegno.render(&pittore, QRectF(0, 0, lato, lato));
        }
        const QString cartella = argomenti[2] + QStringLiteral("/%1x%1/apps").arg(lato);
        const QString file = cartella + QLatin1Char('/') + argomenti[3] + QStringLiteral(".png");
        if (!QDir().mkpath(cartella) || !immagine.save(file, "PNG")) {
            std::fprintf(stderr, "numerillo_render_icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
