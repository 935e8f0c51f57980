// The teacher's window through PgBouncer in transaction pooling, as a district puts it in
// front of its server: several windows of the same login share two server connections, and
// each statement outside a transaction may run on either. Qt's driver prepares statements
// by name, so a statement prepared on one connection and run on the other is not there
// ("prepared statement qpsqlpstmt_2 does not exist"), and one left on a connection clashes
// with the next client's of the same name. Every request of every window must go through.
#include "ClasseProva.h"
#include "LavoroClasse.h"
#include "ParoleArchivio.h"
#include "ParoleClasse.h"
#include "ParoleEsporta.h"
#include "PoolerProva.h"
#include "ServerProva.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace numerillo;
using namespace numerillo::prova;

class TestClassePooler : public QObject {
    Q_OBJECT

    ServerProva server;
    QTemporaryDir cartella;

private slots:
    void initTestCase() {
        if (!PoolerProva::presente())
            QSKIP("pgbouncer is not installed");
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QString uscita;
        QVERIFY2(caricaClassi(server, cartella.path(), &uscita), qPrintable(uscita));
    }

    void finestreAttraversoIlPooler() {
        PoolerProva pooler(server, {{QStringLiteral("maestra_a"), QStringLiteral("a-segreta")}}, 2);
        QVERIFY2(pooler.avvia(), qPrintable(pooler.errore()));
        std::vector<std::unique_ptr<LavoroClasse>> finestre;
        for (int i = 0; i < 3; ++i)
            finestre.push_back(
                std::make_unique<LavoroClasse>(pooler.conninfo(QStringLiteral("maestra_a"))));
        int attese = 0;
        QStringList errori;
        const auto segna = [&](const QString &cosa, const QString &errore) {
            --attese;
            if (!errore.isEmpty())
                errori << cosa + QStringLiteral(": ") + errore;
        };
        for (auto &f : finestre) {
            ++attese;
            f->apri([&](bool aperto, const QList<ClasseServer> &classi, const QString &errore) {
                segna(QStringLiteral("apri"),
                      aperto && classi.size() == 1 ? QString() : errore + QStringLiteral("!"));
            });
        }
        // Rounds of every request a window makes, all windows at once.
        for (int giro = 0; giro < 4; ++giro) {
            for (size_t i = 0; i < finestre.size(); ++i) {
                LavoroClasse &f = *finestre[i];
                attese += 4;
                f.leggi(ClasseA, 5, [&](const DatiClasse &d) {
                    segna(QStringLiteral("leggi"), d.errore.isEmpty() && d.righe.size() == 3
                                                       ? QString()
                                                       : d.errore + QStringLiteral("!"));
                });
                f.leggiBambino(Anna, 5, [&](const DatiProgressi &d, bool visibile) {
                    segna(QStringLiteral("bambino"),
                          visibile ? testoPer(d.errore) : QStringLiteral("not visible"));
                });
                f.rinominaBambino(ClasseA, Anna, QStringLiteral("Anna %1").arg(giro * 10 + int(i)),
                                  [&](const EsitoClasse &e) {
                                      segna(QStringLiteral("rinomina"),
                                            e.riuscito() ? QString() : testoPer(e) + e.dettagli);
                                  });
                f.esporta(
                    ClasseA, cartella.filePath(QStringLiteral("export-%1-%2").arg(giro).arg(i)), {},
                    [&](const EsitoEsporta &e) {
                        segna(QStringLiteral("esporta"),
                              e.riuscito ? QString() : testoPer(e.errore) + QStringLiteral("!"));
                    });
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(attese, 0, 60000);
        QVERIFY2(errori.isEmpty(), qPrintable(errori.join(u'\n')));
        finestre.clear();
    }
};

QTEST_MAIN(TestClassePooler)
#include "tst_classepooler.moc"
