// The end of a worker thread, all of it. QThread::wait() returns once the thread's work is
// over, but the system thread goes on for a moment: it runs the destructors of its
// thread-local data (Qt's, SQLite's, libpq's, OpenSSL's) and hands its memory back. A
// program that quits in that moment runs its exit handlers beside it, and the two free the
// same things: a crash at quit, seen in a few of 300 PCs quitting under load. The owner of
// a thread waits for that end too, after wait().
#pragma once

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace numerillo {

class FineFilo {
public:
    // Before filo.start(): the thread tells which system thread it is as it starts.
    void segui(QThread &filo) {
        QObject::connect(&filo, &QThread::started, [id = id_] { id->store(::gettid()); });
    }

    // After filo.wait() has returned true: until the system thread is gone, at most
    // `massimo` (a few microseconds as a rule).
    void attendi(std::chrono::milliseconds massimo = std::chrono::milliseconds(1000)) const {
        const pid_t id = id_->exchange(0);
        if (id <= 0)
            return;
        const QDeadlineTimer fine(massimo);
        // Signal 0 checks that the thread is there and sends nothing.
        while (::syscall(SYS_tgkill, ::getpid(), id, 0) == 0 && !fine.hasExpired())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

private:
    std::shared_ptr<std::atomic<pid_t>> id_ = std::make_shared<std::atomic<pid_t>>(0);
};

} // namespace numerillo
