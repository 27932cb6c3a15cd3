/*
 * Holds the messages, Yes/No questions, captions and shipping-mode names of the order editor, the
 * order list, the headend templates and the printouts. They are inline variables, so every
 * including file shares one definition. Avisos pair a text, a caption and an icon, while
 * Preguntas, whose type comes from TextosPresupuesto.h, pair a text and a caption. kModosEnvio
 * keeps the order that NombreModoEnvio uses.
 */
#pragma once
// The texts of the order editor, the order list and the headend templates: messages (text,
// caption, icon), questions and hints, kept in one place for the windows and their tests. They
// stand as the program shows them, odd blanks included.

#include "presupuestos/nucleo/ReglasLineas.h"
#include "presupuestos/nucleo/TextosPresupuesto.h"

#include <array>

namespace presupuestos::textos {

// --- order editor
inline const Aviso kPedidoNoEncontrado{"Pedido no encontrado", "¡¡ ATENCIÓN !!", IconoAviso::Aviso};
// It uses the Error icon, like kDebeIntroducirReferencia, while the other order-editor messages
// use Aviso or Informacion.
inline const Aviso kPedidoExistente{"Pedido existente Debe introducirse uno nuevo.", "ERROR",
                                    IconoAviso::Error};
inline const Aviso kNumeroPedidoAntesDeSeguir{"Debe introducir un nº de pedido antes de seguir.",
                                              "ATENCIÓN", IconoAviso::Informacion};
// Nearly the text of kNumeroPedidoAntesDeSeguir, but without the full stop or the ending, and with
// the Aviso icon in place of Informacion.
inline const Aviso kFaltaNumeroPedido{"Debe introducir un nº de pedido", "ATENCIÓN",
                                      IconoAviso::Aviso};
inline const Aviso kDebeIntroducirReferencia{"Debe introducir una referencia.", "¡¡¡ Error !!!",
                                             IconoAviso::Error};
inline const Aviso kPedidoNoImprimible{"El pedido no puede editarse", "ERROR EN LAS TABLAS",
                                       IconoAviso::Aviso};

inline constexpr Pregunta kAbandonarPedido{"¿ Desea Ud. abandonar la edición de pedidos ?",
                                           "CONFIRMACIÓN"};
// The two literals join into one string, with no blank between its two sentences.
inline constexpr Pregunta kSalirSinNumeroPedido{
    "Si desea guardar los cambios, debe introducir un número de pedido.¿Desea usted salir sin "
    "guardar los cambios?",
    "ATENCION"};
inline constexpr Pregunta kBorrarLineaPedido{"¿ Está seguro de querer borrar la línea?",
                                             "CONFIRMACIÓN"};
inline constexpr Pregunta kAjusteEmbalaje{
    "¿ Desea que el nº de unidades a pedir NO se ajuste al nº de unidades por embalaje ?",
    "AJUSTE A EMBALAJE"};
// A caption alone, with no text of its own beside it.
inline constexpr char kTituloEmbalaje[] = "ATENCIÓN";

// Shipping modes, ModoEnvio = position + 1.
inline constexpr std::array<const char*, 4> kModosEnvio{"Correo", "Transporte Ordinario",
                                                        "Transporte Urgente", "Otros"};

// --- order list
inline constexpr Pregunta kBorrarPedido{"¿ Está seguro de que desea borrar este pedido ?",
                                        "CONFIRMACIÓN"};

// --- headend templates
inline const Aviso kCabeceraNoEncontrada{"No encuentro la cabecera", "ERROR", IconoAviso::Aviso};
// kNombreCabecera and kCabeceraExistente share the ATENCIÓN caption, and only the text and the
// icon tell them apart.
inline const Aviso kNombreCabecera{"Debe introducirse un nombre de cabecera", "ATENCIÓN",
                                   IconoAviso::Informacion};
inline const Aviso kCabeceraExistente{"Cabecera existente. Debe introducirse otro nombre distinto",
                                      "ATENCIÓN", IconoAviso::Aviso};
inline constexpr Pregunta kBorrarReferenciaCabecera{
    "¿ Está usted seguro de que desea borrar la referencia?", "CONFIRMACIÓN"};
inline constexpr Pregunta kCancelarCabecera{
    "¿Está usted seguro de que no desea guardar los cambios?", "CONFIRMACIÓN"};
inline constexpr Pregunta kBorrarCabecera{"¿ Desea borrar la cabecera ?", "¡¿ BORRAR CABECERA ?!"};

// --- printouts
inline const Aviso kSinLineasParaImprimir{"No hay líneas de presupuesto para imprimir.", "ATENCIÓN",
                                          IconoAviso::Informacion};
// A Yes/No question on whether the printout lists product references.
inline constexpr Pregunta kConReferencias{
    "¿Desea que se reflejen las referencias de los productos ?", "IMPRESIÓN DEL PRESUPUESTO"};

} // namespace presupuestos::textos
