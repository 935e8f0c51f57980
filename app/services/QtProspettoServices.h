// Qt implementations of the services that keep a report: the desktop's own file and print
// dialogs, whose standard texts come from Qt's Italian translation.
#pragma once

#include "ProspettoServices.h"

namespace numerillo {

class QtOrologioService final : public OrologioService {
public:
    QDateTime adesso() const override;
};

class QtDialogoSalvaService final : public DialogoSalvaService {
public:
    QString chiediPercorso(QWidget *genitore, const QString &titolo,
                           const QString &proposta) override;
};

class QtDialogoStampaService final : public DialogoStampaService {
public:
    bool preparaStampante(QWidget *genitore, QPrinter &stampante) override;
};

class QtAvvisoService final : public AvvisoService {
public:
    void errore(QWidget *genitore, const QString &titolo, const QString &testo) override;
};

// The Qt services, made at first use and kept for the rest of the run.
ServiziProspetto &serviziProspettoQt();

} // namespace numerillo
