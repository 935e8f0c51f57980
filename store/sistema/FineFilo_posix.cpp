// Linux: a thread is known by its id, and signal 0 asks whether it is still there.
#include "FineFilo.h"

#include <QDeadlineTimer>
#include <atomic>
#include <thread>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace numerillo {

struct FineFilo::Filo {
    std::atomic<pid_t> id{0};
};

FineFilo::FineFilo() : filo_(std::make_shared<Filo>()) {}

void FineFilo::segui(QThread &filo) {
    QObject::connect(&filo, &QThread::started, [f = filo_] { f->id.store(::gettid()); });
}

void FineFilo::attendi(std::chrono::milliseconds massimo) const {
    const pid_t id = filo_->id.exchange(0);
    if (id <= 0)
        return;
    const QDeadlineTimer fine(massimo);
    // Signal 0 checks that the thread is there and sends nothing.
    while (::syscall(SYS_tgkill, ::getpid(), id, 0) == 0 && !fine.hasExpired())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

} // namespace numerillo
