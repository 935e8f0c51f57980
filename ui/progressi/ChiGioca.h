// "Chi gioca?": before the game, when named children exist, one big button per child.
// Mouse, touch, keyboard (Tab or the arrows to move, Enter or Space to choose) and screen
// readers (each button is a real button named after its child) all choose the same way.
#pragma once

#include "LetturaProgressi.h"

#include <QDialog>
#include <QList>
#include <optional>

class QPushButton;
class QScrollArea;

namespace numerillo {

class ChiGioca final : public QDialog {
public:
    ChiGioca(const QList<Bambino> &bambini, QWidget *genitore = nullptr);

    // The chosen child's id; nothing while none is chosen or when the window was closed.
    std::optional<QString> scelto() const { return scelto_; }
    const QList<QPushButton *> &pulsanti() const { return pulsanti_; }

protected:
    void paintEvent(QPaintEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QList<QPushButton *> pulsanti_;
    std::optional<QString> scelto_;
    QScrollArea *area_ = nullptr;
    int colonne_ = 1;
};

// Shows the window and waits: the chosen child's id, or nothing when it was closed (the
// game then plays as the default child).
std::optional<QString> chiediChiGioca(const QList<Bambino> &bambini, QWidget *genitore);

} // namespace numerillo
