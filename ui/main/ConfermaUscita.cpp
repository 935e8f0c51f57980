#include "ConfermaUscita.h"

#include "Frasi.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace numerillo {

bool confermaUscita(QWidget *genitore) {
    QMessageBox domanda(QMessageBox::Question, QStringLiteral("Numerillo"), DomandaUscita,
                        QMessageBox::NoButton, genitore);
    domanda.setObjectName(QStringLiteral("ConfermaUscita"));
    QPushButton *si = domanda.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
    QPushButton *no = domanda.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    domanda.setDefaultButton(no);
    domanda.setEscapeButton(no);
    no->setFocus();
    domanda.exec();
    const bool esce = domanda.clickedButton() == si;
    // Back to the game: without a window manager nothing else gives it the keys again.
    if (!esce && genitore)
        genitore->window()->activateWindow();
    return esce;
}

} // namespace numerillo
