// Our own code, free of warnings, over a package header that has one.
#include "Ajena.h"

int Usar(int a) {
    return Ajena(a, a);
}
