// The frame every grown-up's window is built in (the PC's progress, the class, a child of
// the class): warm paper, the blue heading, a row of buttons, the framed status line for
// what is wrong or under way, then the window's own figures in its column.
#pragma once

#include <QString>

class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSize;
class QVBoxLayout;
class QWidget;

namespace numerillo {

class Cornice {
public:
    enum class Testata { Sopra, NellaRiga }; // above the button row, or at its start

    // Styles `finestra` by its object name `nome` and lays the heading and the row's start.
    Cornice(QWidget *finestra, const QString &nome, const QSize &misura,
            Testata testata = Testata::Sopra);
    ~Cornice();
    Cornice(const Cornice &) = delete;
    Cornice &operator=(const Cornice &) = delete;

    QLabel *testata() const { return testata_; }
    // A chooser labelled with a mnemonic ("&Classe:") in the row.
    QComboBox *scelta(const QString &etichetta, const QString &nomeAccessibile);
    QPushButton *pulsante(const QString &testo);
    // What follows in the row goes to its right end (under its start, at the right, where
    // the window is too narrow for the whole row).
    void aCapo();
    // Ends the row and lays the status line under it. Made last, so that the Tab chain
    // crosses the row's buttons first.
    QLabel *stato();
    // Where the window lays its own figures, under the status line.
    QVBoxLayout *colonna() const { return colonna_; }

private:
    QWidget *finestra_;
    QVBoxLayout *colonna_;
    QBoxLayout *riga_;
    QHBoxLayout *inizio_;
    QHBoxLayout *fine_;
    QHBoxLayout *corrente_; // where the next control goes
    QLabel *testata_;
};

} // namespace numerillo
