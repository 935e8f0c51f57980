/*
 * Joins the school server's class lists with this PC's own children for the "Chi gioca?" window,
 * and starts the outbox that sends the kept rows. The window opens on the stored copy of the lists
 * and is refreshed if newer ones arrive while it is up. The outbox is created once, when the
 * recorder reports its store ready, and from then on is just woken.
 */
#include "ScuolaPc.h"

#include "ElencoBambini.h"
#include "LogInvio.h"
#include "ParoleInvio.h"

#include "Registratore.h"

#include <QSet>

namespace numerillo {

// The classes go in before the local children because senzaDoppioni() keeps the first mention: a
// child listed in both appears under his class. The local group has a title only beside classes;
// alone it needs none.
QList<GruppoChiGioca> gruppiChiGioca(const ElenchiPc &elenchi, const QList<Bambino> &locali) {
    QList<GruppoChiGioca> gruppi;
    for (const ClasseElenco &classe : elenchi) {
        GruppoChiGioca g{classe.nome, {}};
        for (const BambinoElenco &b : classe.bambini)
            g.bambini.append(Bambino{b.id, b.nome, false, b.ripasso});
        gruppi.append(g);
    }
    if (!locali.isEmpty())
        gruppi.append(GruppoChiGioca{
            gruppi.isEmpty() ? QString() : QStringLiteral("Su questo computer"), locali});
    return senzaDoppioni(gruppi);
}

ScuolaPc::ScuolaPc(const QString &conninfo, QString archivio, const QString &copiaElenchi,
                   OpzioniInvio opzioni, QObject *genitore)
    : QObject(genitore), conninfo_(conninfo), archivio_(std::move(archivio)), opzioni_(opzioni),
      elenchi_(conninfo, copiaElenchi) {}

ScuolaPc::~ScuolaPc() = default;

std::optional<SceltaBambino> ScuolaPc::chiediChiGioca(const QList<Bambino> &locali,
                                                      QWidget *genitore) {
    // Kept equal to the lists on show: the handler below replaces it with each answer, and the
    // search after exec() reads it to find the chosen child.
    ElenchiPc elenchi = elenchi_.copia();
    ChiGioca finestra(gruppiChiGioca(elenchi, locali), genitore);
    if (elenchi.isEmpty())
        finestra.setAvviso(QStringLiteral("Cerco gli elenchi della classe…"));
    // The lambda refers to locals of this call, hence the disconnect right after exec(). The
    // connection is made before aggiorna(), so its answer cannot be missed.
    const QMetaObject::Connection arrivati = connect(
        &elenchi_, &ElenchiClassi::pronti, &finestra, [&](const ElenchiPc &nuovi, bool dalServer) {
            elenchi = nuovi;
            finestra.setGruppi(gruppiChiGioca(nuovi, locali));
            finestra.setAvviso(dalServer || !nuovi.isEmpty()
                                   ? QString()
                                   : QStringLiteral("Il server della scuola non risponde: "
                                                    "puoi giocare lo stesso."));
        });
    elenchi_.aggiorna();
    finestra.exec();
    disconnect(arrivati);
    const std::optional<QString> id = finestra.scelto();
    if (!id)
        return std::nullopt;
    // Classes are searched before local children, in the order the groups were joined, so a child
    // in both comes back with daClasse true.
    for (const ClasseElenco &classe : elenchi)
        for (const BambinoElenco &b : classe.bambini)
            if (b.id == *id)
                return SceltaBambino{b.id, b.nome, true, b.ripasso};
    // One of this PC's own children, if the store still keeps him (see chiediChiGioca).
    for (const Bambino &b : locali)
        if (b.id == *id && bambinoNellArchivio(archivio_, b.id) != false)
            return SceltaBambino{b.id, b.nome, false, b.ripasso};
    return std::nullopt;
}

void ScuolaPc::segui(Registratore &registratore) {
    const auto avvia = [this, &registratore] {
        // Runs at each signal but makes the outbox once, and not before the store is ready. Its
        // handlers are connected before the first sveglia().
        if (!invio_ && registratore.stato().pronto()) {
            invio_ = std::make_unique<Invio>(archivio_, conninfo_, opzioni_);
            // Never shown to the child; a technician trying the setting from a terminal
            // reads why the rows wait, once for each reason.
            connect(invio_.get(), &Invio::rimandato, this, [this](const ErroreInvio &perche) {
                const QString errore = testoPer(perche);
                if (errore == ultimoErrore_)
                    return;
                ultimoErrore_ = errore;
                qCWarning(lcInvio, "il server della scuola non riceve ancora: %s",
                          qPrintable(errore.simplified()));
            });
            // After a successful sending the last reason is forgotten, so the same trouble coming
            // back is logged again.
            connect(invio_.get(), &Invio::inviate, this, [this] { ultimoErrore_.clear(); });
        }
        if (invio_)
            invio_->sveglia();
    };
    // Both come from the writer's thread: queued to this one.
    connect(&registratore, &Registratore::statoCambiato, this, avvia, Qt::QueuedConnection);
    connect(&registratore, &Registratore::scritta, this, avvia, Qt::QueuedConnection);
    // The store may be ready already, with no signal still to come, so one attempt is made at
    // once.
    avvia();
}

} // namespace numerillo
