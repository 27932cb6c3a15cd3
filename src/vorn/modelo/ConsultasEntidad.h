#pragma once
// Reading and writing the drawing entities of the open page by handle, finding the entities
// under a point, telling what kind of thing an entity is, and the view operations the editor
// asks of the document object.
//
// A handle is a positive integer here; in the drawing it is its hexadecimal text. A handle
// that is not in the drawing gives an empty text, a blank kind, -1 or 0, silently.

#include <cstdint>
#include <string>

namespace vorn {

class TEsquema;

// The named field of the entity, trimmed; empty when the entity is not found. The record
// position is left on the entity.
std::string LeerCampoEntidad(TEsquema& esquema, std::int32_t id, const std::string& campo);
void EscribirCampoEntidad(TEsquema& esquema, std::int32_t id, const std::string& campo,
                          const std::string& valor);
// The value (trimmed) of the insert's last attribute with that tag; empty when none.
// EscribirAtributo writes every attribute of the insert with that tag. Both keep the record
// position.
std::string LeerAtributo(TEsquema& esquema, std::int32_t id, const std::string& etiqueta);
void EscribirAtributo(TEsquema& esquema, std::int32_t id, const std::string& etiqueta,
                      const std::string& valor);
// The block name (class code) of an insert, "CC" for a cable, "TX" for a free text, empty
// otherwise.
std::string ClaseEntidad(TEsquema& esquema, std::int32_t id);
// 'T' text, 'C' cable, 'A' amplifier set AM, 'M' A2, 'R' A3, 'E' any other element, 'B' the
// selection window, ' ' none.
char TipoEntidad(TEsquema& esquema, std::int32_t id);

// The pick aperture at a zoom in percent: Round(zoom * 0.1), halves to even.
int AperturaSeleccion(double zoom);
// Handle of the n-th distinct text, cable, element or polygon at the point (each entity counted
// once, however many of its records lie there), -1 when there are fewer than n.
std::int32_t EntidadEnPunto(TEsquema& esquema, double x, double y, int n);
int ContarEntidades(TEsquema& esquema, double x, double y);

// Removes an entity (all its records) from the drawing and redraws.
void BorrarEntidad(TEsquema& esquema, std::int32_t id);

// View: zoom in, out, to 100 %, to a window the user drags; the zoom in percent; the overview.
void Acercar(TEsquema& esquema);
void Alejar(TEsquema& esquema);
void ZoomNormal(TEsquema& esquema);
void ZoomVentana(TEsquema& esquema);
double Zoom(const TEsquema& esquema);
void VistaGeneral(TEsquema& esquema);

} // namespace vorn
