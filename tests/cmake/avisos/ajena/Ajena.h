#pragma once
// A package's header with a warning of its own, which our build must not fail on.
inline int Ajena(int a, int b) {
    int r = 0;
    if (a > 0)
        if (b > 0)
            r = 1;
        else
            r = -1;
    return r;
}
