// The platform the game asks Qt for: X11 through XWayland on a Wayland desktop, so that its
// windows are placed as on X11; the user's own choice and a missing X server leave Qt alone.
#include "SceltaPiattaforma.h"

#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace numerillo;

namespace {

// A listening Unix socket in the abstract namespace, closed when it goes.
class SocketInAscolto {
public:
    explicit SocketInAscolto(const QByteArray &nome) : s_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path + 1, nome.constData(), size_t(nome.size()));
        const auto lunghezza = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(nome.size()));
        ok_ = s_ >= 0 && ::bind(s_, reinterpret_cast<const sockaddr *>(&a), lunghezza) == 0 &&
              ::listen(s_, 16) == 0;
    }
    ~SocketInAscolto() {
        if (s_ >= 0)
            ::close(s_);
    }
    SocketInAscolto(const SocketInAscolto &) = delete;
    SocketInAscolto &operator=(const SocketInAscolto &) = delete;
    bool ok() const { return ok_; }

private:
    int s_;
    bool ok_ = false;
};

} // namespace

class TestSceltaPiattaforma : public QObject {
    Q_OBJECT

private slots:
    void scelta_data();
    void scelta();
    // -platform on the command line is the user's choice too.
    void argomentoPiattaforma();
    // A local display answers only when its socket is listened on; a remote one is left
    // to Qt, which falls back to Wayland if it does not answer.
    void serverX_data();
    void serverX();
    void serverXInAscolto();
};

void TestSceltaPiattaforma::scelta_data() {
    QTest::addColumn<QByteArray>("qtQpaPlatform");
    QTest::addColumn<bool>("argomento");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("tipoSessione");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("pluginXcb");
    QTest::addColumn<bool>("serverX");
    QTest::addColumn<QByteArray>("attesa");

    const QByteArray x11 = "xcb;wayland";
    QTest::newRow("GNOME on Wayland")
        << QByteArray() << false << QByteArray("wayland-0") << QByteArray("wayland")
        << QByteArray(":0") << true << true << x11;
    QTest::newRow("session type alone")
        << QByteArray() << false << QByteArray() << QByteArray("wayland") << QByteArray(":1")
        << true << true << x11;
    QTest::newRow("Wayland display alone")
        << QByteArray() << false << QByteArray("wl-test") << QByteArray() << QByteArray(":0")
        << true << true << x11;
    QTest::newRow("user asks for Wayland")
        << QByteArray("wayland") << false << QByteArray("wayland-0") << QByteArray("wayland")
        << QByteArray(":0") << true << true << QByteArray();
    QTest::newRow("user asks for offscreen")
        << QByteArray("offscreen") << false << QByteArray("wayland-0") << QByteArray("wayland")
        << QByteArray(":0") << true << true << QByteArray();
    QTest::newRow("-platform given")
        << QByteArray() << true << QByteArray("wayland-0") << QByteArray("wayland")
        << QByteArray(":0") << true << true << QByteArray();
    QTest::newRow("no XWayland") << QByteArray() << false << QByteArray("wayland-0")
                                 << QByteArray("wayland") << QByteArray() << true << false
                                 << QByteArray();
    QTest::newRow("no xcb plugin")
        << QByteArray() << false << QByteArray("wayland-0") << QByteArray("wayland")
        << QByteArray(":0") << false << true << QByteArray();
    QTest::newRow("X server not answering")
        << QByteArray() << false << QByteArray("wayland-0") << QByteArray("wayland")
        << QByteArray(":0") << true << false << QByteArray();
    QTest::newRow("X11 session") << QByteArray() << false << QByteArray() << QByteArray("x11")
                                 << QByteArray(":0") << true << true << QByteArray();
    QTest::newRow("text console") << QByteArray() << false << QByteArray() << QByteArray("tty")
                                  << QByteArray() << true << false << QByteArray();
}

void TestSceltaPiattaforma::scelta() {
    AmbienteGrafico a;
    QFETCH(QByteArray, qtQpaPlatform);
    QFETCH(bool, argomento);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, tipoSessione);
    QFETCH(QByteArray, display);
    QFETCH(bool, pluginXcb);
    QFETCH(bool, serverX);
    QFETCH(QByteArray, attesa);
    a.qtQpaPlatform = qtQpaPlatform;
    a.argomentoPiattaforma = argomento;
    a.waylandDisplay = waylandDisplay;
    a.tipoSessione = tipoSessione;
    a.display = display;
    a.pluginXcb = pluginXcb;
    a.serverX = serverX;
    QCOMPARE(piattaformaScelta(a), attesa);
}

void TestSceltaPiattaforma::argomentoPiattaforma() {
    const char *conArgomento[] = {"numerillo", "-platform", "wayland"};
    const char *senza[] = {"numerillo"};
    QVERIFY(ambienteGraficoAttuale(3, conArgomento).argomentoPiattaforma);
    QVERIFY(!ambienteGraficoAttuale(1, senza).argomentoPiattaforma);
    // The tests run with QT_QPA_PLATFORM set: it is read, and left as it is.
    QCOMPARE(ambienteGraficoAttuale(1, senza).qtQpaPlatform, qgetenv("QT_QPA_PLATFORM"));
    scegliPiattaforma(1, senza);
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
}

void TestSceltaPiattaforma::serverX_data() {
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("raggiungibile");
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("no colon") << QByteArray("0") << false;
    QTest::newRow("not a number") << QByteArray(":x") << false;
    QTest::newRow("remote host") << QByteArray("localhost:10.0") << true;
}

void TestSceltaPiattaforma::serverX() {
    QFETCH(QByteArray, display);
    QFETCH(bool, raggiungibile);
    QCOMPARE(serverXRaggiungibile(display), raggiungibile);
}

void TestSceltaPiattaforma::serverXInAscolto() {
    // A display number nobody uses, listened on in the abstract namespace as XWayland
    // does, so that the test touches no file.
    int numero = 4000;
    while (numero < 4100 && serverXRaggiungibile(":" + QByteArray::number(numero)))
        ++numero;
    const QByteArray display = ":" + QByteArray::number(numero);
    QVERIFY(!serverXRaggiungibile(display));
    QVERIFY(!serverXRaggiungibile("unix" + display));

    const SocketInAscolto server("/tmp/.X11-unix/X" + QByteArray::number(numero));
    QVERIFY(server.ok());
    QVERIFY(serverXRaggiungibile(display));
    QVERIFY(serverXRaggiungibile(display + ".0"));
    QVERIFY(serverXRaggiungibile("unix" + display));
}

QTEST_GUILESS_MAIN(TestSceltaPiattaforma)
#include "tst_sceltapiattaforma.moc"
