// The element kit: every label, picture, shape and line of a window is a light child
// widget that keeps its twips geometry. Qt then gives stacking, transparency over the
// background, tooltips, pointer capture, hover and accessibility.
#pragma once

#include "Aspetto.h"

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

template <class Base> class Elemento : public Base {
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

protected:
    void mousePressEvent(QMouseEvent *e) override {
        premuto_ = true;
        if (gestori_.premuto)
            gestori_.premuto(e);
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (gestori_.mosso)
            gestori_.mosso(e);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (gestori_.rilasciato)
            gestori_.rilasciato(e);
        const bool click = premuto_ && Base::rect().contains(e->position().toPoint());
        if (e->buttons() == Qt::NoButton)
            premuto_ = false;
        if (click && gestori_.cliccato)
            gestori_.cliccato();
        e->accept();
    }

private:
    QString nome_;
    int indice_;
    Rett twips_;
    GestoriMouse gestori_;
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

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString figura_;
    QPixmap disegno_;
};

// Screen readers see pictures as graphics.
void installaAccessibilitaImmagini();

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
