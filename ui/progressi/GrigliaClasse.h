// A class's children by tables 1-10 on screen: one focusable cell per child and table with
// its share of right first drops, in the colours of the products' grid, named for screen
// readers ("Anna, tabellina del 7: 67% giuste su 12"), moved through with the arrows.
#pragma once

#include "LetturaClasse.h"

#include <QList>
#include <QWidget>
#include <functional>

class QGridLayout;

namespace numerillo {

class CellaClasse final : public QWidget {
public:
    CellaClasse(int riga, int tabella, const QString &bambino, const CellaGriglia &c,
                QWidget *genitore);
    const CellaGriglia &cella() const { return cella_; }
    int riga() const { return riga_; }
    int tabella() const { return tabella_; }

protected:
    void paintEvent(QPaintEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    int riga_;
    int tabella_;
    CellaGriglia cella_;
};

// "Anna, tabellina del 7: 67% giuste su 12", "..., 2 prove, troppo poche", "..., nessuna prova".
QString nomeCellaClasse(const QString &bambino, int tabella, const CellaGriglia &c);

// The child whose cell was visited last is the one chosen: a double-click on a cell, or
// Enter on it, asks for that child's own view.
class GrigliaClasse final : public QWidget {
public:
    explicit GrigliaClasse(QWidget *genitore = nullptr);
    void mostra(const QList<RigaClasse> &righe);
    // Null outside the grid; `riga` counts children from 0.
    CellaClasse *cella(int riga, int tabella) const;
    int righe() const { return int(celle_.size() / 10); }
    // The name at the start of `riga`.
    QWidget *nome(int riga) const { return nomi_.value(riga); }

    // The chosen child's row; -1 when the class has none.
    int rigaScelta() const { return corrente_ ? corrente_->riga() : -1; }
    // Makes `riga`'s cell of the same table the chosen one (without taking the focus).
    void scegliRiga(int riga);
    // Called with the row whose view is asked for.
    void quandoAperta(std::function<void(int riga)> fatto) { aperta_ = std::move(fatto); }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void rendiCorrente(CellaClasse *c);

    QGridLayout *layout_;
    QList<QWidget *> pezzi_; // everything in the layout, remade with each class
    QList<CellaClasse *> celle_;
    QList<QWidget *> nomi_; // each row's name, the chosen one marked
    CellaClasse *corrente_ = nullptr;
    std::function<void(int)> aperta_;
};

} // namespace numerillo
