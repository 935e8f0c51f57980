/*
 * Settles who plays before the game window opens and applies that choice. The choice comes from
 * the class lists when a school server is set, otherwise from the locally named children. It then
 * drives both the recorder and window title, and whether a review memory is loaded. An empty
 * choice passes through as the default child.
 */
#include "ChiGiocaAllAvvio.h"

#include "Connessione.h"
#include "ElencoBambini.h"
#include "MemoriaProdotti.h"
#include "Registratore.h"
#include "RipassoBambini.h"

namespace numerillo {

QList<Bambino> bambiniNominati() {
    return leggiElenco(percorsoElenco(percorsoArchivio()));
}

std::unique_ptr<ScuolaPc> scuolaDelPc() {
    const QString impostazione = impostazioneServer();
    if (impostazione.isEmpty())
        return nullptr;
    return std::make_unique<ScuolaPc>(conninfoServer(impostazione), percorsoArchivio(),
                                      percorsoElenchi());
}

std::optional<SceltaBambino> chiGioca(const QList<Bambino> &bambini, ScuolaPc *scuola) {
    if (scuola)
        return scuola->chiediChiGioca(bambini, nullptr);
    const std::optional<QString> id = numerillo::chiediChiGioca(bambini, nullptr);
    if (!id)
        return std::nullopt;
    // The dialog gives back only an id, so name and ripasso are looked up here; an id matching no
    // child leaves the result empty.
    std::optional<SceltaBambino> scelto;
    for (const Bambino &b : bambini)
        if (b.id == *id)
            scelto = SceltaBambino{b.id, b.nome, false, b.ripasso};
    return scelto;
}

void giocaCome(const SceltaBambino &scelto, Registratore &registratore, QWidget &finestra) {
    registratore.setBambino(scelto.id, scelto.daClasse ? scelto.nome : QString());
    // Read before the name is appended, so bambinoTolto can restore the bare title; a second call
    // would capture the first child's name too.
    const QString titolo = finestra.windowTitle();
    finestra.setWindowTitle(titolo + QStringLiteral(" - ") + scelto.nome);
    QObject::connect(&registratore, &Registratore::bambinoTolto, &finestra,
                     [&finestra, titolo] { finestra.setWindowTitle(titolo); });
}

std::unique_ptr<MemoriaProdotti> memoriaRipasso(const std::optional<SceltaBambino> &scelto) {
    if (!scelto || !scelto->ripasso)
        return nullptr;
    return caricaMemoria(percorsoArchivio(), scelto->id);
}

} // namespace numerillo
