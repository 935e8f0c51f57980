// The worker behind Invio: lives on Invio's thread, holds both connections there.
#pragma once

#include "Invio.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <chrono>

namespace numerillo {

class Postino : public QObject {
public:
    Postino(Invio &invio, QString percorso, QString conninfo, OpzioniInvio opzioni);
    ~Postino() override;

    void avvia();
    void prova();

private:
    struct Voce {
        qint64 ordine = 0;
        QString tabella;
        QVariantList valori; // empty when the row is gone from the local store
    };

    bool apriLocale(QString *errore);
    bool apriServer(QString *errore);
    void chiudiServer();
    QList<Voce> leggiLotto(QString *errore, bool *ok);
    bool inviaLotto(const QList<Voce> &lotto, QString *errore);
    bool dimenticaLotto(const QList<Voce> &lotto, QString *errore);
    void rimanda(const QString &errore);

    Invio &invio_;
    const QString percorso_;
    const QString conninfo_;
    const OpzioniInvio opzioni_;
    const QString nomeLocale_;
    const QString nomeServer_;
    bool localeAperto_ = false;
    bool serverAperto_ = false;
    std::chrono::milliseconds attesa_;
    QTimer prossimo_;  // the next attempt after a failure
    QTimer controllo_; // the unasked look at the queue
};

} // namespace numerillo
