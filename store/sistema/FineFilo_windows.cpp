// Windows: the thread's own handle, duplicated as it starts, is signalled when the thread
// has ended, its thread-local destructors (TLS callbacks) included.
#include "FineFilo.h"

#include <mutex>
#include <utility>

#include <windows.h>

namespace numerillo {

struct FineFilo::Filo {
    std::mutex mutex;
    HANDLE handle = nullptr;
    ~Filo() {
        if (handle)
            CloseHandle(handle);
    }
    HANDLE prendi() {
        const std::lock_guard lock(mutex);
        return std::exchange(handle, nullptr);
    }
};

FineFilo::FineFilo() : filo_(std::make_shared<Filo>()) {}

void FineFilo::segui(QThread &filo) {
    QObject::connect(&filo, &QThread::started, [f = filo_] {
        HANDLE proprio = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &proprio,
                             SYNCHRONIZE, FALSE, 0))
            return;
        const std::lock_guard lock(f->mutex);
        if (f->handle)
            CloseHandle(f->handle);
        f->handle = proprio;
    });
}

void FineFilo::attendi(std::chrono::milliseconds massimo) const {
    const HANDLE handle = filo_->prendi();
    if (!handle)
        return;
    WaitForSingleObject(handle, static_cast<DWORD>(massimo.count()));
    CloseHandle(handle);
}

} // namespace numerillo
