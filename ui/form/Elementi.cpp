/*
 * Creates the widgets of a layout table, from the last row to the first so that earlier rows lie
 * on top, and indexes them by name and number for later lookup.
 */
#include "Elementi.h"

#include "Elemento.h"

#include <stdexcept>

namespace numerillo {

namespace {
// The separator keeps "A1" with 2 apart from "A" with 12: "A1#2" and "A#12".
QString chiave(const QString &nome, int indice) {
    return nome + QLatin1Char('#') + QString::number(indice);
}
} // namespace

Elementi::Elementi(const std::vector<VoceLayout> &layout, QWidget *finestra,
                   const std::function<QWidget *(const VoceLayout &)> &nativo) {
    // Later children lie above earlier ones.
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        const VoceLayout &v = *it;
        QWidget *w = nullptr;
        switch (v.tipo) {
        case Tipo::Etichetta:
            w = new Etichetta(v, finestra);
            break;
        case Tipo::Immagine:
            w = new Immagine(v, finestra);
            break;
        case Tipo::Forma:
            w = new Forma(v, finestra);
            break;
        case Tipo::Linea:
            w = new Linea(v, finestra);
            break;
        case Tipo::CasellaTesto:
        case Tipo::Interruttore:
            // The window may make a native control later, in its place in the stack.
            if (nativo)
                w = nativo(v);
            // A control left for later is not indexed, so trova throws for it.
            if (!w)
                continue;
            break;
        }
        // If a name and index occur twice, the earlier table row is inserted last and replaces the
        // other.
        perNome_.insert(chiave(v.nome, v.indice), w);
    }
}

QWidget *Elementi::trova(const QString &nome, int indice) const {
    QWidget *w = perNome_.value(chiave(nome, indice));
    if (!w)
        throw std::out_of_range("no such element");
    return w;
}

} // namespace numerillo
