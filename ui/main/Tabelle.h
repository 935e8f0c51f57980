// The main window: shows the game's state and turns mouse events into calls on it.
#pragma once

#include "Elementi.h"
#include "Elemento.h"
#include "GiocoTabelle.h"
#include "Immagini.h"
#include "QtServices.h"
#include "SegnoFuoco.h"
#include "Suoni.h"
#include "TastieraTabelle.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace numerillo {

// The smallest display the game plays on, as its warning names it.
inline const QString RisoluzioneMinima = QStringLiteral("1024x760");
// The main window with its side panel open, in logical pixels at scale 1: what must fit
// on the screen.
QSize pixelFinestraAperta();

class Tabelle final : public QWidget {
public:
    Tabelle(Servizi &servizi, StatoProgramma &programma, QWidget *genitore = nullptr);
    ~Tabelle() override;
    Tabelle(const Tabelle &) = delete;
    Tabelle &operator=(const Tabelle &) = delete;

    // The pictures the window paints at start-up, at their sizes in logical pixels (the
    // build makes them ready, see FigurePronte).
    static std::vector<Immagini::Richiesta> figure();
    // Starts drawing the window's art on other threads, for screens of the given pixel
    // ratio, while the window is being built.
    static void preparaFigure(qreal rapporto);

    // The start-up procedure. False when the display is too small: the program then ends.
    bool carica();

    // Shows the game's state on the elements.
    void aggiornaVista();
    // Centres the window on the primary screen at its present size.
    void centra();

    GiocoTabelle &gioco() { return gioco_; }
    const GiocoTabelle &gioco() const { return gioco_; }

    // The elements, for tests and for the information window.
    Etichetta *tessera(int i) const { return LblVal_.at(i); }
    Etichetta *casella(int k) const { return LblRis_.at(k); }
    Etichetta *griglia(int i) const { return LblTab_.at(i); }
    Etichetta *numeroPulsante(int i) const { return LblNum_.at(i); }
    Immagine *pulsante(int i) const { return ImgPuls_.at(i); }
    Immagine *icona(int i) const { return Img_.at(i); }
    Forma *cornice(int i) const { return shape_.at(i); }
    QWidget *elemento(const QString &nome) const;
    QPushButton *interruttore() const { return Check1_; }
    // The report box, made at its first use.
    QPlainTextEdit *prospetto();

    // Opens the information window modally; replaceable for tests.
    std::function<void()> apriInformazioni;
    // Asks whether to quit, before a key or a screen reader ends the game (a mouse click
    // quits at once); true to quit. Replaceable for tests.
    std::function<bool()> chiediUscita;

    // The answer slot a tile carried with the keyboard lies over, or -1.
    int rigaTastiera() const { return gioco_.stato().RigaTastiera; }
    // The focus mark (shown once the keyboard has been used).
    SegnoFuoco *segnoFuoco() const { return segno_; }

protected:
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool focusNextPrevChild(bool avanti) override;
    bool eventFilter(QObject *oggetto, QEvent *e) override;

private:
    // Sync cues show the state first: the window repaints while the drum rolls.
    class CueConVista final : public SuonoCue {
    public:
        CueConVista(Tabelle &finestra, Suoni &suoni) : finestra_(finestra), suoni_(suoni) {}
        void suona(Cue cue) override;

    private:
        Tabelle &finestra_;
        Suoni &suoni_;
    };

    void costruisci();
    void collega();
    void preparaTastiera();
    void posizioneMouse(QMouseEvent *e);
    void clickIcona(Icona icona);
    void aggiornaProspetto();
    void aggiornaNomiAccessibili();
    void annullaTrascinamento();
    QRect zonaSegno(QWidget *controllo) const;

    Servizi &servizi_;
    StatoProgramma &programma_;
    Suoni suoni_;
    CueConVista cue_;
    GiocoTabelle gioco_;

    std::array<Etichetta *, 4 * NumRighe> LblTab_{};
    std::array<Etichetta *, NumRighe> LblRis_{};
    std::array<Etichetta *, NumTessere> LblVal_{};
    std::array<Etichetta *, NumPulsanti> LblNum_{};
    std::array<Immagine *, NumPulsanti + 1> ImgPuls_{};
    std::array<Immagine *, NumIcone> Img_{};
    std::array<Forma *, NumIcone> shape_{};
    // Found once when the window is built, not by name at each update.
    std::array<Etichetta *, 4> contatori_{}; // Tentativi, Errori, Esatto, Punti
    Etichetta *Label6_ = nullptr;
    Etichetta *LblNrTab_ = nullptr;
    std::array<QWidget *, 3> pannello_{}; // Shape6, Label4, LblPunti
    QWidget *Image5_ = nullptr;
    Forma *ShapeBarra_ = nullptr;
    std::unique_ptr<Elementi> elementi_;
    QPushButton *Check1_ = nullptr;
    QPlainTextEdit *TxtProspetto_ = nullptr;
    ContenutoProspetto prospettoContenuto_ = ContenutoProspetto::Prospetto;
    SegnoFuoco *segno_ = nullptr;
    TastieraTabelle *tastiera_ = nullptr;
};

} // namespace numerillo
