// The information window: lies exactly over the main window, tells about the program,
// opens a new e-mail to the author, and hides a spot that opens the photo window.
#pragma once

#include "Elementi.h"
#include "Elemento.h"
#include "EvidenziaIcone.h"
#include "QtServices.h"
#include "SegnoFuoco.h"
#include "Suoni.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace numerillo {

inline constexpr int32_t NessunaIconaInfo = 20;

class FormInfo final : public QDialog {
public:
    FormInfo(Servizi &servizi, StatoProgramma &programma, QWidget *genitore = nullptr);
    ~FormInfo() override;
    FormInfo(const FormInfo &) = delete;
    FormInfo &operator=(const FormInfo &) = delete;

    // The load procedure: the main window's size in twips.
    void carica(float larghezza, float altezza);

    // The about text: three pieces, each ending with a blank.
    static QString testoInformazioni();

    Immagine *icona(int i) const { return elementi_->trova<Immagine>(QStringLiteral("Img"), i); }
    Forma *cornice(int i) const { return elementi_->trova<Forma>(QStringLiteral("shape"), i); }
    QWidget *elemento(const QString &nome) const { return elementi_->trova(nome); }
    const EvidenziaIcone &evidenza() const { return icone_; }

    // Opens the photo window modally; replaceable for tests.
    std::function<void()> apriFoto;

    SegnoFuoco *segnoFuoco() const { return segno_; }

private:
    void sopraIcona(int indice);
    void clickIcona(int indice);

    Servizi &servizi_;
    StatoProgramma &programma_;
    Suoni suoni_;
    std::unique_ptr<Elementi> elementi_;
    EvidenziaIcone icone_{2, NessunaIconaInfo};
    SegnoFuoco *segno_ = nullptr;
};

// The photo window: a family picture greeted with applause, closed by a click on it.
class FrmTrilla final : public QDialog {
public:
    FrmTrilla(Servizi &servizi, StatoProgramma &programma, QWidget *genitore = nullptr);

    // The load procedure: the applause, whatever the hover switch says.
    void carica();

    Immagine *foto() const { return elementi_->trova<Immagine>(QStringLiteral("Image1")); }

private:
    Servizi &servizi_;
    Suoni suoni_;
    std::unique_ptr<Elementi> elementi_;
};

// Opens the information window modally over `genitore`, at the given size in twips,
// with its hidden spot opening the photo window; returns when it is closed.
void mostraInformazioni(QWidget &genitore, float larghezza, float altezza, Servizi &servizi,
                        StatoProgramma &programma);

// Centres a window on the primary screen, as the main window is centred.
void centraSulloSchermo(QWidget &finestra, const ScreenService &schermo);

} // namespace numerillo
