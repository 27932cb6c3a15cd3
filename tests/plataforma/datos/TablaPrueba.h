#pragma once
// The fixture of the table cursor tests: four element rows inserted out of key order, and a
// reader of one column over every row in the cursor's order.

#include "Entorno.h"

#include "plataforma/datos/Tabla.h"

#include <string>
#include <vector>

using namespace pruebas;

inline std::vector<std::string> recorrer(Tabla& t, const std::string& campo) {
    std::vector<std::string> r;
    t.primero();
    while (!t.eof()) {
        r.push_back(t.campo(campo).comoTexto());
        t.siguiente();
    }
    return r;
}

using V = std::vector<std::string>;

class TablaPrueba : public EntornoDatos {
protected:
    void SetUp() override {
        EntornoDatos::SetUp();
        // Inserted out of key order on purpose.
        elemento("EJ2", 1, "R1", 2);
        elemento("EJ1", 3, "D3", 1);
        elemento("EJ1", 1, "A1", 2);
        elemento("EJ1", 2, "T2", 1);
    }
};
