// A child of the class seen as the PC's progress window shows him, from the school's
// server: the same figures (FigureProgressi), under his name and class, printable as the
// PC's sheet. The class window reads the figures and hands them in.
#pragma once

#include "FigureProgressi.h"
#include "ServiziProgressi.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace numerillo {

class BambinoClasse final : public QWidget {
public:
    BambinoClasse(ServiziProgressi &servizi, QWidget *genitore = nullptr);

    // Shows who is being read, and nothing of him yet.
    void leggendo(const QString &bambino, const QString &classe);
    void mostra(const DatiProgressi &dati);
    // The server does not show the child to this login.
    void nascosto();
    void stampa();

    const QString &nome() const { return nome_; }
    bool letto() const { return letto_; }

    QLabel *testata() const { return testata_; }
    QLabel *stato() const { return stato_; }
    FigureProgressi *figure() const { return figure_; }
    QPushButton *pulsanteStampa() const { return stampa_; }

private:
    ServiziProgressi &servizi_;
    QString nome_;
    bool letto_ = false;
    QLabel *testata_;
    QLabel *stato_;
    QPushButton *stampa_;
    FigureProgressi *figure_;
};

} // namespace numerillo
