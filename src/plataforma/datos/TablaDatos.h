#pragma once
// The state behind a Tabla, shared by its two source files and private to them: Tabla.cpp
// (opening, loading, moving, narrowing and the observers) and TablaEdicion.cpp (the fields of
// the current row and editing).

#include "plataforma/datos/Consulta.h"
#include "plataforma/datos/Tabla.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plataforma::datos {

namespace detalle {

struct Fila {
    std::int64_t id = 0;
    std::vector<Valor> valores; // table columns, then calculated fields
};

bool esNumero(const Valor& v);

// SQLite's order of values: NULL, numbers, texts (bytewise).
int comparar(const Valor& a, const Valor& b);

} // namespace detalle

struct Tabla::Datos {
    std::shared_ptr<const InfoTabla> info;
    std::vector<std::string> calculados;
    std::vector<detalle::Fila> filas; // the visible rows in order
    std::vector<Valor> buffer;        // edit or insert buffer
    std::int64_t idEditado = 0;
    int posInsercion = -1;
    int posAntesDeInsertar = -1;

    const detalle::Fila* filaEvaluada = nullptr; // row under a predicate or calculated-field event
    detalle::Fila* filaCalculo = nullptr;

    bool recargaPendiente = false; // a stored row awaits the reload that places it
    detalle::Fila filaGrabada;

    std::string filtroSql;
    std::vector<Parametro> filtroParametros;
    std::function<bool(const Tabla&)> predicado;
    std::vector<Valor> rangoDesde, rangoHasta;
    bool hayRango = false;

    Tabla* maestro = nullptr;
    int oyenteMaestro = -1;
    std::vector<std::string> camposMaestro, camposDetalle;
    std::vector<Valor> valoresMaestro;
    std::vector<Tabla*> detalles;

    std::uint64_t versionVista = 0;
    std::uint64_t epocaVista = 0;

    std::map<int, std::function<void(Aviso)>> oyentes;
    int siguienteOyente = 1;
    int avisosDesactivados = 0;
    std::shared_ptr<const int> vida = std::make_shared<const int>(0);
};

} // namespace plataforma::datos
