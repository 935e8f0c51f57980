#include "Invio.h"

#include "Postino.h"

namespace numerillo {

Invio::Invio(const QString &percorso, const QString &conninfo, OpzioniInvio opzioni,
             QObject *parent)
    : QObject(parent) {
    filo_.setObjectName(QStringLiteral("numerillo-invio"));
    postino_ = new Postino(*this, percorso, conninfo, opzioni);
    postino_->moveToThread(&filo_);
    connect(&filo_, &QThread::finished, postino_, &QObject::deleteLater);
    filo_.start(QThread::LowPriority);
    QMetaObject::invokeMethod(postino_, &Postino::avvia, Qt::QueuedConnection);
}

Invio::~Invio() {
    filo_.quit();
    filo_.wait();
}

void Invio::sveglia() {
    // One request in flight is enough: the sender reads the whole queue when it runs.
    if (!chiesto_.exchange(true))
        QMetaObject::invokeMethod(postino_, &Postino::prova, Qt::QueuedConnection);
}

} // namespace numerillo
