// The end of a worker thread, all of it. QThread::wait() returns once the thread's work is
// over, but the system thread goes on for a moment: it runs the destructors of its
// thread-local data (Qt's, SQLite's, libpq's, OpenSSL's) and hands its memory back. A
// program that quits in that moment runs its exit handlers beside it, and the two free the
// same things: a crash at quit, seen in a few of 300 PCs quitting under load. The owner of
// a thread waits for that end too, after wait(). How a system thread is known and waited
// for is the system's own: store/sistema/FineFilo_*.cpp.
#pragma once

#include <QThread>
#include <chrono>
#include <memory>

namespace numerillo {

class FineFilo {
public:
    FineFilo();

    // Before filo.start(): the thread tells which system thread it is as it starts.
    void segui(QThread &filo);

    // After filo.wait() has returned true: until the system thread is gone, at most
    // `massimo` (a few microseconds as a rule).
    void attendi(std::chrono::milliseconds massimo = std::chrono::milliseconds(1000)) const;

    struct Filo; // the system thread, as the system knows it

private:
    std::shared_ptr<Filo> filo_;
};

} // namespace numerillo
