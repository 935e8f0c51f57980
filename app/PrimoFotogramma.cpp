#include "PrimoFotogramma.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <ctime>

namespace numerillo {

namespace {

class Osservatore final : public QObject {
public:
    Osservatore(std::function<void()> azione, QObject *finestra)
        : QObject(finestra), azione_(std::move(azione)) {}

    bool eventFilter(QObject *oggetto, QEvent *e) override {
        if (e->type() == QEvent::Paint) {
            oggetto->removeEventFilter(this);
            // Queued: it runs once the frame has been painted and flushed.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    azione_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> azione_;
};

} // namespace

void dopoPrimoFotogramma(QWidget &finestra, std::function<void()> azione) {
    finestra.installEventFilter(new Osservatore(std::move(azione), &finestra));
}

void misuraPrimoFotogramma(QWidget &finestra) {
    bool ok = false;
    const qint64 inizio = qEnvironmentVariable("NUMERILLO_FIRST_FRAME_T0").toLongLong(&ok);
    if (!ok)
        return;
    const QString foto = qEnvironmentVariable("NUMERILLO_FIRST_FRAME_PNG");
    dopoPrimoFotogramma(finestra, [inizio, foto, &finestra] {
        const qint64 ora = QDateTime::currentMSecsSinceEpoch() * 1000000;
        std::printf("first frame %.1f ms\n", double(ora - inizio) / 1e6);
        // The processor time spent so far: steadier than the wall clock on a busy machine.
        std::printf("first frame cpu %.1f ms\n", double(std::clock()) * 1000.0 / CLOCKS_PER_SEC);
        std::fflush(stdout);
        // What the display shows, not a fresh paint: the frame as the player saw it.
        if (QScreen *schermo = finestra.screen(); !foto.isEmpty() && schermo) {
            const QRect r = finestra.frameGeometry();
            schermo->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(foto);
        }
        QCoreApplication::quit();
    });
}

} // namespace numerillo
