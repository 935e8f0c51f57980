// The time of carrying a store set aside over into a new one: FILE (a store, left as it
// is) is copied beside an empty folder's new store under a set-aside name, and the game's
// opening carries it over, as it does after setting a damaged store aside.
//   numerillo_riporto_bench FILE
#include "Archivio.h"
#include "ArchivioAperto.h"
#include "ParoleArchivio.h"
#include "Riporto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace numerillo;

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("numerillo_riporto_bench FILE\n", stderr);
        return 2;
    }
    const QString origine = QString::fromLocal8Bit(argv[1]);
    // Beside the file: a store of years of play may be too large for /tmp.
    QTemporaryDir dir(origine + QStringLiteral(".riporto-XXXXXX"));
    const QString vivo = dir.filePath(QStringLiteral("progressi.sqlite"));
    const QString messo = vivo + QStringLiteral(".danneggiato-20261217-103000");
    if (!dir.isValid() || !QFile::copy(origine, messo)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    QElapsedTimer tempo;
    tempo.start();
    const StatoArchivio s = apriArchivio(vivo, QStringLiteral("riporto"));
    const qint64 ms = tempo.elapsed();
    const std::optional<Riporto> r = riportato(QStringLiteral("riporto"), messo);
    chiudiArchivio(QStringLiteral("riporto"));
    if (!s.pronto() || !r) {
        std::fprintf(stderr, "not carried over: %s\n", qPrintable(testoPer(s)));
        return 1;
    }
    std::printf("%lld drops carried over (%lld unreadable) in %.1f s: %.0f drops per second\n",
                r->gocce, r->perse, ms / 1000.0, r->gocce * 1000.0 / std::max<qint64>(ms, 1));
    return 0;
}
