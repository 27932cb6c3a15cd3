// The ID index against a node-based map: the same answers after any mix of additions, erasures
// (which shift later slots of a probe run back) and clearings, with references to entries
// staying valid while other entries come and go.
#include "plataforma/cad/IndiceIds.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

using plataforma::cad::IndiceIds;
using plataforma::cad::Posicion;

TEST(IndiceIds, DaLoMismoQueUnMapaTrasAltasBajasYVaciados) {
    IndiceIds indice;
    std::map<std::string, std::vector<Posicion>> modelo;
    std::mt19937 azar(21);
    // Few distinct IDs, so probe runs grow long and erasures meet them.
    auto id = [&] { return std::to_string(azar() % 700); };
    auto comprobar = [&] {
        ASSERT_EQ(modelo.size(), indice.size());
        for (const auto& [clave, lista] : modelo) {
            const IndiceIds::Entrada* e = std::as_const(indice).find(clave);
            ASSERT_NE(nullptr, e) << clave;
            EXPECT_EQ(clave, e->first);
            EXPECT_EQ(lista, e->second) << clave;
        }
        for (int k = 700; k < 760; ++k) EXPECT_FALSE(indice.contains(std::to_string(k)));
    };
    indice["0"].push_back(0);
    const IndiceIds::Entrada* fija = indice.find("0");
    modelo["0"].push_back(0);
    for (int ronda = 0; ronda < 3; ++ronda) {
        for (int paso = 0; paso < 20000; ++paso) {
            const std::string clave = id();
            if (clave == "0") continue;
            if (azar() % 3 == 0) {
                indice.erase(indice.find(clave));
                modelo.erase(clave);
            } else {
                indice[clave].push_back(paso);
                modelo[clave].push_back(paso);
            }
        }
        ASSERT_EQ(fija, indice.find("0")); // the entry did not move
        comprobar();
        if (ronda == 1) {
            indice.clear();
            modelo.clear();
            comprobar();
            indice["0"].push_back(0);
            fija = indice.find("0");
            modelo["0"].push_back(0);
        }
    }
}
