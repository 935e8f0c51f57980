// Builds a window's elements from its layout table, bottom of the stack first, and finds
// them again by name and index.
#pragma once

#include "Aspetto.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <vector>

namespace numerillo {

class Elementi {
public:
    // `nativo` builds the native controls (text box, switch) the kit does not draw, or
    // returns null for one the window makes later itself.
    Elementi(const std::vector<VoceLayout> &layout, QWidget *finestra,
             const std::function<QWidget *(const VoceLayout &)> &nativo = {});

    QWidget *trova(const QString &nome, int indice = -1) const;

    template <class T> T *trova(const QString &nome, int indice = -1) const {
        return static_cast<T *>(trova(nome, indice));
    }

private:
    QHash<QString, QWidget *> perNome_;
};

} // namespace numerillo
