#include "Invio.h"

#include "LasciatoAndare.h"
#include "LogInvio.h"
#include "Postino.h"

#include <QDeadlineTimer>

namespace numerillo {

Invio::Invio(const QString &percorso, const QString &conninfo, OpzioniInvio opzioni,
             QObject *parent)
    : QObject(parent), filo_(new QThread), legame_(std::make_shared<LegameInvio>()),
      attesaUscita_(opzioni.attesaUscita) {
    // Its errors reach the GUI thread queued.
    qRegisterMetaType<ErroreInvio>();
    legame_->invio = this;
    filo_->setObjectName(QStringLiteral("numerillo-invio"));
    postino_ = new Postino(legame_, percorso, conninfo, opzioni);
    postino_->moveToThread(filo_);
    fine_.segui(*filo_);
    connect(filo_, &QThread::finished, postino_, &QObject::deleteLater);
    filo_->start(QThread::LowPriority);
    QMetaObject::invokeMethod(postino_, &Postino::avvia, Qt::QueuedConnection);
}

Invio::~Invio() {
    // From here on the sender tells no one: this object is going.
    legame_->stacca();
    filo_->requestInterruption();
    filo_->quit();
    if (filo_->wait(QDeadlineTimer(attesaUscita_))) {
        fine_.attendi();
        delete filo_;
        return;
    }
    // A server that stopped answering holds the send in flight. Its rows are still queued
    // in the store and go at the next start, so the game's exit does not wait for it: the
    // thread and its sender are let go on purpose and end with the process. They share
    // nothing with this object but the link it has just cut.
    lasciatoAndare(filo_);
    lasciatoAndare(postino_);
    qCWarning(lcInvio, "il server della scuola non risponde; le righe in coda partiranno "
                       "al prossimo avvio");
}

void Invio::sveglia() {
    // One request in flight is enough: the sender reads the whole queue when it runs.
    if (!legame_->chiesto.exchange(true))
        QMetaObject::invokeMethod(postino_, &Postino::prova, Qt::QueuedConnection);
}

} // namespace numerillo
