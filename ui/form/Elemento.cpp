#include "Elemento.h"

#include "Immagini.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <utility>

namespace numerillo {

Etichetta::Etichetta(const VoceLayout &voce, QWidget *genitore) : Elemento(voce, genitore) {
    const Aspetto &a = voce.a;
    setText(a.testo);
    setFont(fontDa(a.carattere));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, a.colore);
    setPalette(p);
    setWordWrap(true);
    setAlignment((a.centrato ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    if (a.bordo3d) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    }
    if (!a.suggerimento.isEmpty())
        setToolTip(a.suggerimento);
    setTwips(voce.r);
    installaAccessibilitaElementi();
}

Immagine::Immagine(const VoceLayout &voce, QWidget *genitore)
    : Elemento(voce, genitore), figura_(voce.a.figura) {
    setTwips(voce.r);
    if (!voce.a.testo.isEmpty()) {
        setToolTip(voce.a.testo);
        setAccessibleName(voce.a.testo.simplified());
    }
    installaAccessibilitaElementi();
}

void Immagine::paintEvent(QPaintEvent *) {
    const qreal rapporto = devicePixelRatioF();
    if (disegno_.deviceIndependentSize().toSize() != size() ||
        disegno_.devicePixelRatio() != rapporto)
        disegno_ = Immagini::disegno(figura_, size(), rapporto);
    QPainter p(this);
    p.drawPixmap(0, 0, disegno_);
}

namespace {

// An element as screen readers see it. The role follows the element's handlers, which the
// window sets after building it: a control that takes a click is a push button that
// assistive tools can press.
class AccessibileElemento final : public QAccessibleWidget {
public:
    AccessibileElemento(QWidget *widget, Attivabile &elemento, QAccessible::Role ruolo)
        : QAccessibleWidget(widget, ruolo), elemento_(elemento), ruolo_(ruolo) {}

    QAccessible::Role role() const override {
        // An element that takes keys of its own is a button while it has the focus:
        // screen readers then read its description too, which they skip on plain text.
        const bool tasti = elemento_.haTasti() && widget()->hasFocus();
        return premibile() || elemento_.prendibile() || tasti ? QAccessible::Button : ruolo_;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto *etichetta = qobject_cast<const QLabel *>(widget()))
                return etichetta->text().trimmed();
        }
        const QString testo = QAccessibleWidget::text(t);
        // Qt describes an element by its tooltip; one that only repeats the name would be
        // read twice.
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty() &&
            testo.simplified() == text(QAccessible::Name).simplified())
            return {};
        // A short name given on purpose stands for the tooltip: read after it, the tooltip
        // would only say the same at length.
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty() &&
            !widget()->accessibleName().isEmpty() &&
            widget()->accessibleName() != widget()->toolTip().simplified())
            return {};
        return testo;
    }

    QStringList actionNames() const override {
        QStringList azioni = QAccessibleWidget::actionNames();
        if (premibile())
            azioni.prepend(pressAction());
        if (elemento_.prendibile())
            azioni.prepend(Prendi);
        return azioni;
    }

    QString localizedActionName(const QString &azione) const override {
        return azione == Prendi ? azione : QAccessibleWidget::localizedActionName(azione);
    }

    QString localizedActionDescription(const QString &azione) const override {
        return azione == Prendi ? QStringLiteral("Prende la tessera per portarla su una casella")
                                : QAccessibleWidget::localizedActionDescription(azione);
    }

    void doAction(const QString &azione) override {
        if (azione == pressAction() && premibile())
            elemento_.attiva();
        else if (azione == Prendi)
            elemento_.prendi();
        else
            QAccessibleWidget::doAction(azione);
    }

    static inline const QString Prendi = QStringLiteral("prendi");

private:
    // A spot that takes a click but has no name is a secret of the mouse: it is not
    // offered as a button.
    bool premibile() const { return elemento_.cliccabile() && !text(QAccessible::Name).isEmpty(); }

    Attivabile &elemento_;
    QAccessible::Role ruolo_;
};

} // namespace

bool tastoAttiva(const QKeyEvent *e) {
    const bool senzaModificatori = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return senzaModificatori &&
           (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
}

void installaAccessibilitaElementi() {
    static bool installata = false;
    if (std::exchange(installata, true))
        return;
    QAccessible::installFactory([](const QString &, QObject *oggetto) -> QAccessibleInterface * {
        if (auto *immagine = dynamic_cast<Immagine *>(oggetto))
            return new AccessibileElemento(immagine, *immagine, QAccessible::Graphic);
        if (auto *etichetta = dynamic_cast<Etichetta *>(oggetto))
            return new AccessibileElemento(etichetta, *etichetta, QAccessible::StaticText);
        return nullptr;
    });
}

Forma::Forma(const VoceLayout &voce, QWidget *genitore)
    : Elemento(voce, genitore), aspetto_(voce.a) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTwips(voce.r);
}

void Forma::setColoreBordo(const QColor &c) {
    aspetto_.colore = c;
    update();
}

void Forma::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, aspetto_.arrotondata);
    const qreal spessore = aspetto_.bordo ? aspetto_.spessore : 0.0;
    // The border lies inside the element's bounds.
    const QRectF dentro =
        QRectF(rect()).adjusted(spessore / 2, spessore / 2, -spessore / 2, -spessore / 2);
    const qreal raggio = aspetto_.arrotondata ? std::min(dentro.width(), dentro.height()) / 4 : 0.0;

    QPainterPath forma;
    forma.addRoundedRect(dentro, raggio, raggio);
    switch (aspetto_.riempimento) {
    case Riempimento::Nessuno:
        break;
    case Riempimento::Pieno:
        p.fillPath(forma, aspetto_.sfondo);
        break;
    case Riempimento::LineeVerticali:
        p.fillPath(forma, QBrush(aspetto_.sfondo, Qt::VerPattern));
        break;
    }
    if (aspetto_.bordo) {
        QPen penna(aspetto_.colore, spessore);
        penna.setJoinStyle(Qt::MiterJoin);
        p.strokePath(forma, penna);
    }
}

Linea::Linea(const VoceLayout &voce, QWidget *genitore)
    : Elemento(voce, genitore), aspetto_(voce.a) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The element covers the line and its width; the line is drawn in its own pixels.
    const float x1 = voce.r.Left, y1 = voce.r.Top, x2 = voce.r.Width, y2 = voce.r.Height;
    const float margine = (voce.a.spessore / 2 + 1) * TwipsPerPixel;
    const Rett box{std::min(x1, x2) - margine, std::min(y1, y2) - margine,
                   std::abs(x2 - x1) + 2 * margine, std::abs(y2 - y1) + 2 * margine};
    setTwips(box);
    const QPointF origine = pixelDa(box).topLeft();
    linea_ = QLineF(QPointF(x1, y1) / TwipsPerPixel - origine,
                    QPointF(x2, y2) / TwipsPerPixel - origine);
}

void Linea::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(QPen(aspetto_.colore, aspetto_.spessore, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(linea_);
}

} // namespace numerillo
