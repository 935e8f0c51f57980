#include "PrimoFotogramma.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <cstdio>

namespace numerillo {

namespace {

class Osservatore final : public QObject {
public:
    Osservatore(qint64 inizio, QObject *genitore) : QObject(genitore), inizio_(inizio) {}

    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint && !visto_) {
            visto_ = true;
            // Queued: it runs once the frame has been painted and flushed.
            QMetaObject::invokeMethod(
                qApp,
                [inizio = inizio_] {
                    const qint64 ora = QDateTime::currentMSecsSinceEpoch() * 1000000;
                    std::printf("first frame %.1f ms\n", double(ora - inizio) / 1e6);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    qint64 inizio_;
    bool visto_ = false;
};

} // namespace

void misuraPrimoFotogramma(QWidget &finestra) {
    bool ok = false;
    const qint64 inizio = qEnvironmentVariable("NUMERILLO_FIRST_FRAME_T0").toLongLong(&ok);
    if (ok)
        finestra.installEventFilter(new Osservatore(inizio, &finestra));
}

} // namespace numerillo
