/*
 * Hands `codice` straight back, so the process ends through main's return.
 */
#include "FineProcesso.h"

namespace numerillo {

int fineProcesso(int codice) {
    return codice;
}

} // namespace numerillo
