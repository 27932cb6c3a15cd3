#pragma once
// Interrupting the file swap at each of its steps, as the swap itself numbers them: the
// process killed as the step starts, or the step failing.

#include "compartido/catalogo/CambioFicheros.h"
#include "plataforma/base/Error.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pruebas {

// The exit code of a child killed at a step.
inline constexpr int kMuerteEnElPaso = 77;

// How many steps of the swap `trabajo` goes through.
inline int PasosDelCambio(const std::function<void()>& trabajo) {
    int pasos = 0;
    compartido::catalogo::PonerCorteCambio([&](int p) { pasos = std::max(pasos, p + 1); });
    trabajo();
    compartido::catalogo::PonerCorteCambio({});
    return pasos;
}

// Runs `trabajo` in a child process that ends, with no clean-up, as step `paso` starts; the test
// fails unless it ended there.
inline void MorirEnElPaso(int paso, const std::function<void()>& trabajo) {
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        compartido::catalogo::PonerCorteCambio([paso](int p) {
            if (p == paso) ::_exit(kMuerteEnElPaso);
        });
        trabajo();
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    ASSERT_EQ(WEXITSTATUS(estado), kMuerteEnElPaso);
}

// Runs `trabajo` with step `paso` failing as a file error does.
inline void FallarEnElPaso(int paso, const std::function<void()>& trabajo) {
    struct Quitar {
        ~Quitar() { compartido::catalogo::PonerCorteCambio({}); }
    } quitar;
    compartido::catalogo::PonerCorteCambio([paso](int p) {
        if (p == paso) throw plataforma::ErrorFichero("Fallo de prueba.");
    });
    trabajo();
}

} // namespace pruebas
