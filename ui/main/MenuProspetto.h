// The report box's context menu and shortcuts: besides the box's own entries, save the
// report as a text file and print it, while the box shows the report.
#pragma once

#include "ProspettoServices.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QPlainTextEdit;
class QPoint;

namespace numerillo {

class MenuProspetto final : public QObject {
public:
    // The report as the game holds it, or nothing while the box shows something else.
    using Fonte = std::function<std::optional<QString>()>;

    // Attaches to the box, which owns it. Without services, the desktop's dialogs are used.
    MenuProspetto(QPlainTextEdit &casella, ServiziProspetto *servizi, Fonte prospetto);

    // Asks for a file and writes the report to it; a failure is told to the user.
    void salva();
    // Asks for a printer and prints the report on it.
    void stampa();

    QAction *azioneSalva() const { return salva_; }
    QAction *azioneStampa() const { return stampa_; }

private:
    void mostraMenu(const QPoint &punto);
    void aggiornaAzioni();

    QPlainTextEdit &casella_;
    ServiziProspetto &servizi_;
    Fonte prospetto_;
    QAction *salva_;
    QAction *stampa_;
};

} // namespace numerillo
