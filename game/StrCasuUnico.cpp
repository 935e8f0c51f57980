#include "StrCasuUnico.h"

#include "Casuale.h"

#include <cmath>
#include <cstdlib>

namespace numerillo {

QString campoNumero(int64_t numero, int larghezza) {
    return QString::number(numero).rightJustified(larghezza, QLatin1Char(' '));
}

QString StrCasuUnico(int32_t &Minimo, int32_t &Massimo, int32_t &Quantita, Casuale &caso) {
    if (Quantita == 0)
        Quantita = Massimo - Minimo + 1;

    QString risultato;
    int estrazioni = 0;
    caso.semeDaOrologio();

    // One position for the sign, then the digits of Quantita.
    const int larghezza = static_cast<int>(QString::number(std::llabs(Quantita)).size()) + 1;
    const int64_t lunghezza = int64_t{larghezza} * (int64_t{Massimo} - Minimo + 1);

    // Bounds are 64-bit here so that narrowing past the ends of the 32-bit range is safe.
    int64_t minimo = Minimo;
    int64_t massimo = Massimo;
    do {
        ++estrazioni;
        const double r = caso.uniforme();
        const auto n =
            static_cast<int64_t>(std::floor(double(massimo - minimo + 1) * r + double(minimo)));
        const QString campo = campoNumero(n, larghezza);
        // A plain text search over the whole result, as the field alignment allows.
        if (!risultato.contains(campo)) {
            risultato += campo;
            while (risultato.contains(campoNumero(minimo, larghezza)))
                ++minimo;
            while (risultato.contains(campoNumero(massimo, larghezza)))
                --massimo;
        }
    } while (risultato.size() != lunghezza && estrazioni <= LimiteEstrazioni);

    Minimo = static_cast<int32_t>(minimo);
    Massimo = static_cast<int32_t>(massimo);
    return risultato;
}

} // namespace numerillo
