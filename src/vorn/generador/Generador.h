#pragma once
// The assisted generation of a whole schematic from the description of the building in
// ParametrosGeneracion: the headend on page 1, the headend splitter stage, one riser per page,
// then the link of every cable end to the element point at exactly its position (CabElems).
//
// Headless: it writes through the document object's placing helpers, reaches the user only
// through the callbacks given and returns its closing notice. The whole generation is one operation
// over the rows and the drawings: on any error nothing of it stays and the error propagates.

#include "plataforma/base/Aviso.h"
#include "vorn/generador/ParametrosGeneracion.h"
#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/PuntosConexion.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TEsquema;
struct ContextoEsquema;

// What the generation asks and tells while it runs; each may be left empty.
struct ServiciosGeneracion {
    // The pass-box question, once per riser in riser order, given the riser (1 to 4): true for
    // normal boxes and outlets, false for low-loss ones. Without it every riser gets normal
    // ones.
    std::function<bool(int bajante)> PreguntarCajaPaso;
    // A page is begun (the status bar's "Generando Pg. " + page).
    std::function<void(int pagina)> PaginaGenerada;
};

struct InformeGeneracion {
    int Elementos = 0; // rows placed, cables included
    int Cables = 0;
    int Paginas = 0;
    std::vector<std::int32_t> NoLocalizados; // cables with an end at no element point, by ID
    // Time spent placing rows and symbols, drawing the cables, and linking and committing.
    std::chrono::nanoseconds Colocacion{}, Dibujo{}, Escritura{};
};

inline constexpr char kGeneradoCorrectamente[] = "El esquema ha sido generado correctamente";
inline constexpr char kTerminacionProceso[] = "Terminación de Proceso";
// The report of a cable end found at no element point, followed by the cable's ID.
inline constexpr char kCableNoLocalizado[] = "No localizado ";

// Generates the schematic open in esquema (its Esquemas row and page 1's Paginas row exist,
// page 1's drawing is open). Works on its own copy of the document object. Sets
// ctx.EsquemaConectado exactly when every cable end was linked. Parameters the wizard could
// not have produced (riser count beyond the splitter's ways, floors out of range, unknown tap
// class) are refused with a plataforma::Error before anything is placed. Shows no message: the
// caller shows AvisoGeneracion's.
InformeGeneracion GenerarEsquema(TEsquema esquema, ContextoEsquema& ctx, ParametrosGeneracion& p,
                                 const TTablaPuntosConexion& puntos,
                                 const ServiciosGeneracion& servicios = {});

// The closing notice, for the window to show: "El esquema ha sido generado correctamente"
// ("Terminación de Proceso") when every end was linked, else one box under the application's
// title naming each unlinked cable ("No localizado " + its ID, one line each, twenty at most).
plataforma::Aviso AvisoGeneracion(const InformeGeneracion& informe);

// Links the schematic's cable ends to the element points at exactly their positions on their
// page: for each Cable row both ends, two CabElems rows (PuntaCable 1 and 2) when both are
// found, none otherwise. Among elements at one position the lowest ID wins, and within an
// element the lowest point number. Returns the IDs of the cables not linked.
std::vector<std::int32_t> EnlazarCables(plataforma::datos::Conexion& bd,
                                        const CodigoEsquema& codigo,
                                        const TTablaPuntosConexion& puntos);

} // namespace vorn
