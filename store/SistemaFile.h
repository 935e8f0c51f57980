// The few file operations the store needs beyond Qt's: which file a path names now, a name
// taken without replacing what is there, and a lock shared by every copy of the program.
// One small function per operation; sistema/SistemaFile_posix.cpp and
// sistema/SistemaFile_windows.cpp hold each system's, SistemaFile.cpp what they share.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace numerillo {

// Which file a path names: two paths, or one path at two moments, name the same file
// exactly when these are equal. A file renamed keeps it; a file put in its place has
// another.
struct IdentitaFile {
    quint64 dispositivo = 0;
    quint64 nodo = 0;
    friend bool operator==(const IdentitaFile &, const IdentitaFile &) = default;
};

// The file at `percorso` now; nothing when there is none (or it cannot be looked at).
std::optional<IdentitaFile> identitaFile(const QString &percorso);

// Moves `da` to `a` only if nothing is at `a`, in one step: two programs placing a file
// under the same name at once never replace each other's. 0, or the system's error
// (EEXIST when the name is taken; EBUSY on Windows for a file open elsewhere without
// leave to rename it).
int spostaSenzaSostituire(const QString &da, const QString &a);

// Moves `da` to `a` in one step, replacing what is at `a` (a person chose to replace it).
// 0, or the system's error.
int spostaSostituendo(const QString &da, const QString &a);

// A lock on a small file of its own, held shared by many or exclusive by one, across
// processes and across connections of one process. Released on destruction.
class BloccoFile {
public:
    // Opens (creating it for the user alone) the lock file at `percorso`.
    explicit BloccoFile(const QString &percorso);
    ~BloccoFile();
    BloccoFile(const BloccoFile &) = delete;
    BloccoFile &operator=(const BloccoFile &) = delete;

    // False when the lock file could not be opened (a folder no one may write, where
    // nothing can be renamed either).
    bool aperto() const { return file_ != Chiuso; }
    // Each waits at most `attesaMs`; false when the lock was not had by then.
    bool condiviso(int attesaMs);
    bool esclusivo(int attesaMs);
    void sblocca();

private:
    enum class Tentativo { Preso, Occupato, Errore };
    Tentativo prova(bool esclusivo); // one attempt, without waiting: the system's own
    bool prendi(bool esclusivo, int attesaMs);
    static constexpr qintptr Chiuso = -1;
    qintptr file_ = Chiuso; // a descriptor, or a handle on Windows
};

} // namespace numerillo
