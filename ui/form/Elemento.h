// The element kit: every label, picture, shape and line of a window is a light child
// widget that keeps its twips geometry. Qt then gives stacking, transparency over the
// background, tooltips, pointer capture, hover and accessibility.
#pragma once

#include "Aspetto.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <functional>

namespace numerillo {

// Mouse handlers of an element; unset ones are skipped.
struct GestoriMouse {
    std::function<void(QMouseEvent *)> premuto;
    std::function<void(QMouseEvent *)> mosso;
    std::function<void(QMouseEvent *)> rilasciato;
    std::function<void()> cliccato; // pressed and released over the element
};

// What every element offers the accessibility layer and the keyboard, whatever widget it
// is built on.
class Attivabile {
public:
    virtual ~Attivabile() = default;
    // True when the element takes a click (a push button to screen readers).
    virtual bool cliccabile() const = 0;
    // Does what a click does.
    virtual void attiva() = 0;
    // True for a tile that can be picked up now (a button whose action is "prendi").
    virtual bool prendibile() const = 0;
    virtual void prendi() = 0;
    // True for an element that handles keys of its own (a tile, or the slot a carried
    // tile is over).
    virtual bool haTasti() const = 0;

protected:
    Attivabile() = default;
    Attivabile(const Attivabile &) = default;
    Attivabile &operator=(const Attivabile &) = default;
};

// Space, Enter and Return activate a focused element as a click does.
bool tastoAttiva(const QKeyEvent *e);

template <class Base> class Elemento : public Base, public Attivabile {
public:
    Elemento(const VoceLayout &voce, QWidget *genitore)
        : Base(genitore), nome_(voce.nome), indice_(voce.indice) {
        Base::setObjectName(voce.indice < 0
                                ? voce.nome
                                : voce.nome + QLatin1Char('_') + QString::number(voce.indice));
    }

    const QString &nome() const { return nome_; }
    int indice() const { return indice_; }
    const Rett &twips() const { return twips_; }

    void setTwips(const Rett &r) {
        twips_ = r;
        Base::setGeometry(pixelDa(r));
    }

    // Handlers turn mouse tracking on when they want moves without a button held.
    void setGestori(GestoriMouse gestori, bool tracciaMovimenti) {
        gestori_ = std::move(gestori);
        Base::setMouseTracking(tracciaMovimenti);
    }

    // Keys the element handles itself before Space and Enter activate it; the handler
    // returns true for a key it used.
    void setTasti(std::function<bool(QKeyEvent *)> tasti) { tasti_ = std::move(tasti); }

    // What a key or a screen reader's "press" does in place of a click, when it must differ
    // from the mouse's (a question before quitting); a click stays the mouse's own.
    void setAttivazione(std::function<void()> attivazione) {
        attivazione_ = std::move(attivazione);
    }

    // A tile offers to be picked up while `libera` says it is free.
    void setPresa(std::function<bool()> libera, std::function<void()> prendi) {
        libera_ = std::move(libera);
        prendi_ = std::move(prendi);
    }

    bool cliccabile() const override { return static_cast<bool>(gestori_.cliccato); }
    bool prendibile() const override { return libera_ && libera_(); }
    bool haTasti() const override { return static_cast<bool>(tasti_); }
    void prendi() override {
        if (prendibile() && prendi_)
            prendi_();
    }
    void attiva() override {
        if (attivazione_)
            attivazione_();
        else if (gestori_.cliccato)
            gestori_.cliccato();
    }

protected:
    void mousePressEvent(QMouseEvent *e) override {
        // Any button presses (a tile can be dragged with any of them); only the primary
        // button's press can become a click.
        if (e->button() == Qt::LeftButton)
            premuto_ = true;
        if (gestori_.premuto)
            gestori_.premuto(e);
        e->accept();
    }
    // The second press of a double-click raises no second click, as on the desktop the
    // game was made for; an element without a click keeps it as a press.
    void mouseDoubleClickEvent(QMouseEvent *e) override {
        if (cliccabile()) {
            e->accept();
            return;
        }
        mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (gestori_.mosso)
            gestori_.mosso(e);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (gestori_.rilasciato)
            gestori_.rilasciato(e);
        const bool sinistro = e->button() == Qt::LeftButton;
        const bool click = sinistro && premuto_ && Base::rect().contains(e->position().toPoint());
        if (sinistro)
            premuto_ = false;
        if (click && gestori_.cliccato)
            gestori_.cliccato();
        e->accept();
    }
    void keyPressEvent(QKeyEvent *e) override {
        if (tasti_ && tasti_(e)) {
            e->accept();
            return;
        }
        if (cliccabile() && tastoAttiva(e)) {
            if (!e->isAutoRepeat())
                attiva();
            e->accept();
            return;
        }
        Base::keyPressEvent(e);
    }

private:
    QString nome_;
    int indice_;
    Rett twips_;
    GestoriMouse gestori_;
    std::function<bool(QKeyEvent *)> tasti_;
    std::function<void()> attivazione_;
    std::function<bool()> libera_;
    std::function<void()> prendi_;
    bool premuto_ = false;
};

// A transparent label: caption, colour, font, alignment, optional sunken frame; wraps
// its text within its width.
class Etichetta final : public Elemento<QLabel> {
public:
    Etichetta(const VoceLayout &voce, QWidget *genitore);
};

// A picture drawn to the element's size (a picture that is not stretched has its own size
// in the layout), at its first paint after a change of size. Screen readers name it by its
// tooltip without the padding blanks.
class Immagine final : public Elemento<QWidget> {
public:
    Immagine(const VoceLayout &voce, QWidget *genitore);

    // The picture's name, as Immagini knows it.
    const QString &figura() const { return figura_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString figura_;
    QPixmap disegno_;
};

// Screen readers see elements that take a click as push buttons that can be pressed,
// other pictures as graphics and other labels as text.
void installaAccessibilitaElementi();

// A rectangle or rounded rectangle with a border and a fill.
class Forma final : public Elemento<QWidget> {
public:
    Forma(const VoceLayout &voce, QWidget *genitore);

    void setColoreBordo(const QColor &c);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Aspetto aspetto_;
};

// A straight line between two points.
class Linea final : public Elemento<QWidget> {
public:
    Linea(const VoceLayout &voce, QWidget *genitore);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Aspetto aspetto_;
    QLineF linea_; // in the widget's own pixels
};

} // namespace numerillo
