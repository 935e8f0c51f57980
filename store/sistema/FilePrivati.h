// What the store asks of the operating system about its folder and file: made for the
// user alone, found writable or not, the largest file the process may write. The answers
// are the system's own (FilePrivati_posix.cpp, FilePrivati_windows.cpp); what they mean
// for a child's progress is Archivio.cpp's.
#pragma once

#include <QString>
#include <QtGlobal>

namespace numerillo::sistema {

// The store's file as found, or just made, before SQLite opens it.
enum class FileTrovato {
    Pronto,      // readable and writable, its folder too (the journal goes beside it)
    Cartella,    // a folder stands where the file should
    Illeggibile, // cannot be read
    SolaLettura, // can be read only, or its folder cannot be written
    Errore,      // could not be made: `errore` says why
};

struct EsitoFile {
    FileTrovato trovato = FileTrovato::Pronto;
    int errore = 0; // an errno value when trovato is Errore
};

// One folder whose parent exists, made for the user alone; 0 when made or already there,
// else an errno value.
int creaUnaCartella(const QString &cartella);

// The file, created empty and readable by the user alone when missing; checked for
// reading and writing when present, and made the user's alone if others could read it.
EsitoFile preparaFilePrivato(const QString &percorso);

// Whether this process may make files in the folder.
bool cartellaScrivibile(const QString &cartella);

// The largest file this process may write, or -1 when the system sets no limit.
qint64 limiteDimensioneFile();

} // namespace numerillo::sistema
