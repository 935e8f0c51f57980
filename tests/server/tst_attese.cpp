// Quitting the game and closing the teacher's window against a server that does not
// answer: a listener that accepts and stays silent, a server frozen in the middle of a
// send. The PC's sender is waited for a few seconds at most, the teacher's window not at
// all; what was queued still reaches the server once it answers again.
#include "ArchivioProva.h"
#include "Connessione.h"
#include "Invio.h"
#include "InvioProva.h"
#include "LavoroClasse.h"
#include "ServerProva.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace numerillo;
using namespace numerillo::prova;

namespace {

// Should a wait not be bounded, the test would hang in a destructor: the server thaws
// after a while, so that the test ends and says how long it took.
class Guardia {
public:
    explicit Guardia(ServerProva &server)
        : filo_(QThread::create([this, &server] {
              for (int i = 0; i < 200 && !finito_; ++i)
                  QThread::msleep(100);
              if (!finito_)
                  server.riprendi();
          })) {
        filo_->start();
    }
    ~Guardia() {
        finito_ = true;
        filo_->wait();
    }

private:
    std::atomic_bool finito_{false};
    std::unique_ptr<QThread> filo_;
};

// A port on 127.0.0.1 that takes connections (the system completes them) and never says
// a word.
class Muto {
public:
    Muto() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in indirizzo{};
        indirizzo.sin_family = AF_INET;
        indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t lunghezza = sizeof indirizzo;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr *>(&indirizzo), lunghezza) == 0 &&
            ::listen(fd_, 16) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr *>(&indirizzo), &lunghezza) == 0)
            porta_ = ntohs(indirizzo.sin_port);
    }
    ~Muto() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Muto(const Muto &) = delete;
    Muto &operator=(const Muto &) = delete;
    int porta() const { return porta_; }

private:
    int fd_;
    int porta_ = 0;
};

template <typename T> qint64 msPerDistruggere(std::unique_ptr<T> &oggetto) {
    QElapsedTimer orologio;
    orologio.start();
    oggetto.reset();
    return orologio.elapsed();
}

} // namespace

class TestAttese : public QObject {
    Q_OBJECT

    ServerProva server;
    QTemporaryDir cartella;
    Muto muto;
    int archivi = 0;

    QString conninfoMuto(const QString &utente) const {
        return conninfoServer(QStringLiteral("host=127.0.0.1 port=%1 dbname=numerillo user=%2")
                                  .arg(muto.porta())
                                  .arg(utente));
    }

private slots:
    void initTestCase() {
        QVERIFY(cartella.isValid());
        QVERIFY2(server.avvia(), qPrintable(server.errore()));
        QVERIFY(server.creaLogin(QStringLiteral("pc_prova"), QStringLiteral("giusta"),
                                 QStringLiteral("numerillo_pc")));
        QVERIFY(server.creaLogin(QStringLiteral("maestra"), QStringLiteral("giusta"),
                                 QStringLiteral("numerillo_insegnante")));
        QVERIFY(muto.porta() > 0);
    }

    void cleanup() {
        server.riprendi();
        QVERIFY(server.riparti());
    }

    void uscitaNonAspetta_data() {
        QTest::addColumn<bool>("congelato");
        QTest::newRow("listener that never answers") << false;
        QTest::newRow("server frozen in a batch") << true;
    }

    void uscitaNonAspetta() {
        QFETCH(bool, congelato);
        ++archivi;
        const QString percorso = cartella.filePath(QStringLiteral("pc%1.sqlite").arg(archivi));
        const QString connessione = QStringLiteral("pc%1").arg(archivi);
        QVERIFY(archivioV2(percorso, connessione));
        QSqlDatabase db = QSqlDatabase::database(connessione);
        const QString bambino = registraBambino(db, QStringLiteral("Anna"));
        const QString sessione = registraSessione(db, bambino);
        db.transaction();
        for (int i = 0; i < 3000; ++i)
            registraGoccia(db, sessione, bambino, 1 + i % 10, i % 11, true);
        db.commit();
        const QString conninfo = congelato
                                     ? conninfoServer(server.conninfo(QStringLiteral("pc_prova")))
                                     : conninfoMuto(QStringLiteral("pc_prova"));
        auto invio = std::make_unique<Invio>(percorso, conninfo, svelte());
        if (congelato) {
            QSignalSpy inviate(invio.get(), &Invio::inviate);
            QTRY_VERIFY_WITH_TIMEOUT(inviate.count() >= 1, 30000);
            QVERIFY(server.sospendi(true));
        }
        QTest::qWait(500); // the sender waits for the server now
        QVERIFY(inCoda(db) > 0);
        qint64 ms = 0;
        {
            const Guardia guardia(server);
            ms = msPerDistruggere(invio);
        }
        qInfo("the game's exit waited %lld ms for its sender", ms);
        QVERIFY2(ms < 4000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        // The rows are safe in the store: the next start sends them.
        QVERIFY(server.riprendi());
        Invio dopo(percorso, conninfoServer(server.conninfo(QStringLiteral("pc_prova"))), svelte());
        QTRY_COMPARE_WITH_TIMEOUT(inCoda(db), 0, 60000);
        QCOMPARE(server.psql(QStringLiteral("SELECT count(*) FROM numerillo.gocce WHERE "
                                            "sessione = '%1'")
                                 .arg(sessione)),
                 QStringLiteral("3000"));
    }

    void finestraClasseNonAspetta_data() {
        QTest::addColumn<bool>("congelato");
        QTest::newRow("listener that never answers, while connecting") << false;
        QTest::newRow("server frozen during an export") << true;
    }

    void finestraClasseNonAspetta() {
        QFETCH(bool, congelato);
        const QString conninfo = congelato
                                     ? conninfoServer(server.conninfo(QStringLiteral("maestra")))
                                     : conninfoMuto(QStringLiteral("maestra"));
        auto lavoro = std::make_unique<LavoroClasse>(conninfo);
        bool risposto = false;
        if (congelato) {
            bool aperto = false;
            lavoro->apri([&](bool ok, const QList<ClasseServer> &, const QString &errore) {
                QVERIFY2(ok, qPrintable(errore));
                aperto = true;
            });
            QTRY_VERIFY_WITH_TIMEOUT(aperto, 30000);
            QVERIFY(server.sospendi(true));
            lavoro->esporta(QStringLiteral("00000000-0000-0000-0000-000000000000"), cartella.path(),
                            {}, [&](const EsitoEsporta &) { risposto = true; });
        } else {
            lavoro->apri(
                [&](bool, const QList<ClasseServer> &, const QString &) { risposto = true; });
        }
        QTest::qWait(500); // the request waits for the server now
        QVERIFY(!risposto);
        qint64 ms = 0;
        {
            const Guardia guardia(server);
            ms = msPerDistruggere(lavoro);
        }
        qInfo("closing the teacher's window waited %lld ms", ms);
        QVERIFY2(ms < 2000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        // No answer reaches a window that is gone, also once the server answers.
        QVERIFY(server.riprendi());
        QTest::qWait(1000);
        QVERIFY(!risposto);
    }

    void giocoFinisceSenzaServer() {
        // The whole game on a school PC whose server takes the connection and never
        // answers: it ends at once after its last drop, with its sender still waiting,
        // and ends well (a thread left running must not abort it).
        const QString percorso = cartella.filePath(QStringLiteral("gioco/progressi.sqlite"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/numerillo_giocatore"),
                {percorso, QStringLiteral("5"), QStringLiteral("--passo"), QStringLiteral("10"),
                 QStringLiteral("--server"), conninfoMuto(QStringLiteral("pc_prova"))});
        QVERIFY(p.waitForStarted());
        QElapsedTimer orologio;
        QByteArray uscita;
        while (!uscita.contains("in-coda") && p.state() == QProcess::Running) {
            p.waitForReadyRead(100);
            uscita += p.readAllStandardOutput();
        }
        orologio.start();
        QVERIFY(p.waitForFinished(30000));
        const qint64 ms = orologio.elapsed();
        qInfo("the game ended %lld ms after its last drop was kept", ms);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(ms < 5000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }
};

QTEST_GUILESS_MAIN(TestAttese)
#include "tst_attese.moc"
