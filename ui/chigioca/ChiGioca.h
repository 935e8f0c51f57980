// "Chi gioca?": before the game, when named children exist, one big button per child.
// Mouse, touch, keyboard (Tab or the arrows to move, Enter or Space to choose) and screen
// readers (each button is a real button named after its child) all choose the same way.
// On a school PC the names come in classes: with more than one, the class is chosen
// first, then the name.
#pragma once

#include "Archivio.h"

#include "LetturaProgressi.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;
class QScreen;
class QScrollArea;

namespace numerillo {

// The children of one class; a PC's own children have no title.
struct GruppoChiGioca {
    QString titolo;
    QList<Bambino> bambini;
    friend bool operator==(const GruppoChiGioca &, const GruppoChiGioca &) = default;
};

class ChiGioca final : public QDialog {
public:
    ChiGioca(const QList<Bambino> &bambini, QWidget *genitore = nullptr);
    ChiGioca(const QList<GruppoChiGioca> &gruppi, QWidget *genitore = nullptr);

    // New lists while the window is open (the school's server answered): the class being
    // looked at stays, if it is still there.
    void setGruppi(const QList<GruppoChiGioca> &gruppi);
    // A line under the question (the server is being asked, or is away); empty hides it.
    void setAvviso(const QString &testo);

    // The chosen child's id; nothing while none is chosen or when the window was closed.
    std::optional<QString> scelto() const { return scelto_; }
    // The buttons on show: the names, or the classes while one is to be chosen.
    const QList<QPushButton *> &pulsanti() const { return pulsanti_; }
    // "Le classi" beside a class's names, when there are several; "Gioca" when there is
    // no name at all. Null when not on show.
    QPushButton *indietro() const { return indietro_; }
    QPushButton *senzaNome() const { return senzaNome_; }
    QLabel *avviso() const { return avviso_; }

protected:
    void paintEvent(QPaintEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // What a page shows: the classes while one is to be chosen, else one class's names
    // with their ids.
    struct Pagina {
        bool sceltaClasse = false;
        QStringList testi;
        QList<QString> id;
    };

    // The page built anew: its question, its buttons in rows that fit the screen, the
    // window fitted round them and the focus on the first.
    void costruisci();
    Pagina paginaDaMostrare() const;
    void scegliColonne(const QStringList &testi, const QScreen *schermo);
    void aggiungiNomi(const Pagina &pagina, QWidget *nomi, QGridLayout *griglia);
    // "Le classi" under a class's names, "Gioca" where there is no name.
    void aggiungiAltri(const Pagina &pagina, QWidget *nomi, QGridLayout *griglia);
    void adattaAllaPagina(const QSize &serve, const QScreen *schermo);
    QPushButton *nuovoPulsante(const QString &testo, const QString &descrizione, QWidget *dove);

    QList<GruppoChiGioca> gruppi_;
    int classe_ = -1; // the class whose names are on show; -1 while choosing the class
    QList<QPushButton *> pulsanti_;
    QPushButton *indietro_ = nullptr;
    QPushButton *senzaNome_ = nullptr;
    std::optional<QString> scelto_;
    QLabel *invito_ = nullptr;
    QLabel *avviso_ = nullptr;
    QScrollArea *area_ = nullptr;
    int colonne_ = 1;
    int larghezzaTesto_ = 640; // the widest a button's text may be, in pixels
};

// Shows the window and waits: the chosen child's id, or nothing when it was closed or the
// store at `archivio` no longer keeps the child chosen (the game then plays as the default
// child).
std::optional<QString> chiediChiGioca(const QList<Bambino> &bambini, QWidget *genitore,
                                      const QString &archivio = percorsoArchivio());

// Every child once, by id: the first group that names a child keeps it.
QList<GruppoChiGioca> senzaDoppioni(const QList<GruppoChiGioca> &gruppi);

} // namespace numerillo
