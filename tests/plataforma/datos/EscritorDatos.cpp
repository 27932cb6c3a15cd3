// A second program writing to a data folder while the tests hold it open: "propio" through our
// table layer (as the quotes program does), "ajeno" through plain SQLite (as any outside tool).
// "estatica" writes through a connection kept in static storage and closed only after main
// returns, when the other statics of the program are being destroyed.
// Usage: escritor_datos <carpeta> propio|ajeno|estatica <filas>
#include "plataforma/datos/Conexion.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {
// Built before main, so destroyed after every function-local static made while it is in use.
std::unique_ptr<plataforma::datos::Conexion> gConexionEstatica;
} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string carpeta = argv[1], modo = argv[2];
    const int filas = std::atoi(argv[3]);
    const char* alta = "INSERT INTO \"Prueba\" (\"Quien\") VALUES ('otro')";
    try {
        if (modo == "propio") {
            plataforma::datos::Conexion c(carpeta, {});
            for (int i = 0; i < filas; ++i) c.ejecutar(alta);
            return 0;
        }
        if (modo == "estatica") {
            gConexionEstatica =
                std::make_unique<plataforma::datos::Conexion>(carpeta, std::vector<std::string>{});
            for (int i = 0; i < filas; ++i) gConexionEstatica->ejecutar(alta);
            return 0;
        }
        sqlite3* bd = nullptr;
        if (sqlite3_open_v2((carpeta + "/DbAppl.db").c_str(), &bd, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK)
            return 3;
        sqlite3_busy_timeout(bd, 5000);
        int rc = SQLITE_OK;
        for (int i = 0; i < filas && rc == SQLITE_OK; ++i)
            rc = sqlite3_exec(bd, alta, nullptr, nullptr, nullptr);
        sqlite3_close(bd);
        return rc == SQLITE_OK ? 0 : 4;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 5;
    }
}
