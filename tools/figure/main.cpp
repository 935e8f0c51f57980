// Renders the main window's pictures ahead, at the sizes its layout asks for and at the
// given pixel ratios, into raw files and the resource list (.qrc) that compiles them into
// the game (see ui/form/FigurePronte.h).
// Usage: numerillo_figure <output folder> <pixel ratio>...
#include "FigurePronte.h"
#include "Immagini.h"
#include "Tabelle.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>
#include <cstdio>

namespace {

bool scrivi(const QString &percorso, const QByteArray &dati) {
    // Written whole or not at all: a broken build step must not leave half a picture.
    QSaveFile file(percorso);
    return file.open(QIODevice::WriteOnly) && file.write(dati) == dati.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[]) {
    // Pictures need no screen: the build machine may have none.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    const QStringList argomenti = QCoreApplication::arguments();
    if (argomenti.size() < 3) {
        std::fputs("usage: numerillo_figure <output folder> <pixel ratio>...\n", stderr);
        return 2;
    }
    const QDir cartella(argomenti.at(1));
    if (!cartella.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "numerillo_figure: cannot make %s\n", qPrintable(cartella.path()));
        return 1;
    }
    QSet<QString> fatte;
    QByteArray elenco = "<RCC>\n    <qresource prefix=\"/figure-pronte\">\n";
    for (qsizetype a = 2; a < argomenti.size(); ++a) {
        bool ok = false;
        const qreal rapporto = argomenti.at(a).toDouble(&ok);
        if (!ok || rapporto <= 0) {
            std::fprintf(stderr, "numerillo_figure: bad pixel ratio %s\n",
                         qPrintable(argomenti.at(a)));
            return 2;
        }
        for (const auto &r : numerillo::Tabelle::figure()) {
            const QSize fisica = (QSizeF(r.px) * rapporto).toSize();
            const QString nome = numerillo::FigurePronte::nomeFile(r.nome, fisica);
            if (fatte.contains(nome))
                continue;
            fatte.insert(nome);
            const QImage immagine = numerillo::Immagini::disegnaFisica(r.nome, fisica);
            if (!scrivi(cartella.filePath(nome), numerillo::FigurePronte::codifica(immagine))) {
                std::fprintf(stderr, "numerillo_figure: cannot write %s\n",
                             qPrintable(cartella.filePath(nome)));
                return 1;
            }
            elenco += "        <file>" + nome.toUtf8() + "</file>\n";
        }
    }
    elenco += "    </qresource>\n</RCC>\n";
    if (!scrivi(cartella.filePath(QStringLiteral("figure-pronte.qrc")), elenco)) {
        std::fputs("numerillo_figure: cannot write the resource list\n", stderr);
        return 1;
    }
    return 0;
}
