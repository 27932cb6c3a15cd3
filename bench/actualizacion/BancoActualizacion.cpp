// A downloaded catalogue package applied to a data folder, as the configuration dialog's
// update does once the download ends: unpacking, vetting every table, carrying each product's
// "Dto.Venta" and each family's DtoVenta into the new tables, and swapping them in. 5,000
// products (target < 1 s, release) and 10,000 to show how the cost grows; each product has
// seven attenuation rows, one family per thirty products and one amplifier per ten.
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/archivo/ArchivoZip.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/ActualizacionCatalogo.h"

#include "../comun/InformeCrecimiento.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

using plataforma::datos::Conexion;
using plataforma::datos::Consulta;

namespace {

std::string Ref(int i) {
    char r[8];
    std::snprintf(r, sizeof r, "%04d", i % 10000);
    return r;
}

// Fills the catalogue tables of a folder with n products; nuevo changes names and prices.
void Catalogo(Conexion& bd, int n, bool nuevo) {
    compartido::tablas::CrearTablasCatalogo(bd);
    plataforma::datos::Transaccion t(bd);
    Consulta acabado(bd, "INSERT INTO Acabados (Ref, Activo, Familia, Denominacion, Tarifa, "
                         "Canales, Embalaje, Clase, FI, MATV, \"Dto.Venta\") VALUES "
                         "(?, 1, ?, ?, ?, 0, 1, 'D', 0, 1, ?)");
    Consulta atenuacion(bd,
                        "INSERT INTO Atenuac (Ref, Tipo, Banda, Atenuacion) VALUES (?, ?, ?, ?)");
    for (int i = 0; i < n; ++i) {
        acabado.reiniciar();
        acabado.param(1, Ref(i)).param(2, 1000 + i / 30);
        acabado.param(3, (nuevo ? "Nuevo " : "Producto ") + std::to_string(i));
        acabado.param(4, 1000.0 + i + (nuevo ? 50 : 0));
        if (nuevo)
            acabado.param(5, plataforma::datos::Valor());
        else
            acabado.param(5, static_cast<double>(i % 20));
        acabado.ejecutar();
        for (int b = 1; b <= 7; ++b) {
            atenuacion.reiniciar();
            atenuacion.param(1, Ref(i)).param(2, 2).param(3, b).param(4, 3.5 + b * 0.25);
            atenuacion.ejecutar();
        }
    }
    Consulta familia(bd, "INSERT INTO Familias (Ref, Denominacion, DtoCompra, DtoVenta) "
                         "VALUES (?, ?, 0, ?)");
    for (int f = 0; f <= n / 30; ++f) {
        familia.reiniciar();
        familia.param(1, 1000 + f).param(2, "Familia " + std::to_string(f));
        familia.param(3, nuevo ? 0 : f % 15).ejecutar();
    }
    Consulta amplificador(bd, "INSERT INTO Amplificadores (Ref, Vout, GRet, Aten) "
                              "VALUES (?, 117, 20, 10)");
    for (int i = 0; i < n; i += 10) {
        amplificador.reiniciar();
        amplificador.param(1, Ref(i)).ejecutar();
    }
    Consulta punto(bd, "INSERT INTO PuntosConexion (Num, Clase, Tipo, DespX, DespY) "
                       "VALUES (?, 'R2', 1, ?, ?)");
    for (int p = 0; p < 69; ++p) {
        punto.reiniciar();
        punto.param(1, p % 7).param(2, p).param(3, -p).ejecutar();
    }
    t.confirmar();
}

// The installed data folder and the package of the maker's new tables beside it.
struct Instalacion {
    QTemporaryDir dir;
    std::filesystem::path datos, paquete;
    std::unique_ptr<Conexion> bd;

    explicit Instalacion(int n) {
        const std::filesystem::path raiz = dir.path().toStdString();
        datos = raiz / "Db";
        const std::filesystem::path fuente = raiz / "fuente";
        std::filesystem::create_directories(datos);
        std::filesystem::create_directories(fuente);
        {
            Conexion nuevas(fuente);
            Catalogo(nuevas, n, true);
        }
        paquete = raiz / "actualizacion.zip";
        auto zip = plataforma::archivo::ArchivoZip::crear(paquete);
        for (const char* tabla :
             {"Acabados", "Familias", "Amplificadores", "Atenuac", "PuntosConexion"})
            zip.anadirFichero(std::string(tabla) + ".DB", fuente / (std::string(tabla) + ".DB"));
        zip.cerrar();
        bd = std::make_unique<Conexion>(datos);
        Catalogo(*bd, n, false);
    }
};

void BM_AplicarActualizacion(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    Instalacion inst(n);
    for (auto _ : estado) {
        const auto tablas = vorn::AplicarActualizacionCatalogo(inst.paquete, *inst.bd);
        estado.PauseTiming();
        // The discounts must have travelled: product 7 keeps 7 %, its family 1000 keeps 0.
        if (tablas.size() != 5 ||
            Consulta(*inst.bd, "SELECT \"Dto.Venta\" FROM Acabados WHERE Ref = '0007'")
                    .escalar()
                    .comoReal() != 7.0 ||
            Consulta(*inst.bd, "SELECT COUNT(*) FROM Atenuac").escalar().comoEntero() != 7 * n)
            throw std::runtime_error("actualización incompleta");
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_AplicarActualizacion)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return banco::EjecutarConInforme(argc, argv);
}
