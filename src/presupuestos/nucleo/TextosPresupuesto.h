/*
 * Holds every fixed text of the quote editor as inline variables, so all including files share one
 * copy. Avisos of text, caption and icon serve single-button messages, and Preguntas of text and
 * caption serve Yes/No questions. Plain char arrays hold captions and hints, and in the arrays a
 * position gives a stored code or a screen row. kEstados follows the order of NombreEstado, and
 * TextosPedidos.h also uses the Pregunta type defined here.
 */
#pragma once
// The texts of the quote editor: its messages (text, caption, icon), questions, captions and
// hints, kept in one place for the window and its tests. They stand as the program shows them,
// odd blanks included.

#include "presupuestos/nucleo/ReglasLineas.h"

#include <array>

namespace presupuestos::textos {

// --- messages of a single OK button
inline const Aviso kPresupuestoNoEncontrado{"Presupuesto no encontrado", "¡ATENCIÓN!",
                                            IconoAviso::Aviso};
// kNumeroMuyGrande and kNumeroNoValido share the ERROR caption and icon, so only the text tells a
// too large number from an invalid one.
inline const Aviso kNumeroMuyGrande{"Número de presupuesto muy grande.", "ERROR",
                                    IconoAviso::Aviso};
inline const Aviso kNumeroNoValido{"Número de presupuesto no válido", "ERROR", IconoAviso::Aviso};
// One of the two messages here with the Error icon; the other is kNumeracionLineas.
inline const Aviso kNumeroExistente{"Número de presupuesto existente. Debe introducirse uno nuevo.",
                                    "¡¡ATENCIÓN!!", IconoAviso::Error};
inline const Aviso kFechaNoValida{"Fecha no válida", "ERROR", IconoAviso::Aviso};
inline const Aviso kLogotipoNoExiste{"El fichero especificado no existe", "ATENCIÓN",
                                     IconoAviso::Aviso};
inline const Aviso kNumeroAntesDeSeguir{"Debe introducir el nº de presupuesto antes de seguir",
                                        "ATENCIÓN", IconoAviso::Informacion};
inline const Aviso kAceptarManoObra{
    "Pulse el botón Aceptar o Cancelar Mano de obra antes de seguir", "ATENCIÓN",
    IconoAviso::Informacion};
inline const Aviso kAceptarOtros{"Pulse el botón Aceptar o Cancelar Otros antes de seguir",
                                 "ATENCIÓN", IconoAviso::Informacion};
inline const Aviso kFaltaNumero{"Debe introducir un nº de presupuesto", "ATENCIÓN",
                                IconoAviso::Aviso};
inline const Aviso kDescuentoGlobalNoValido{"Descuento no válido", "ERROR", IconoAviso::Aviso};
// Its text names the 100% bound, while kDescuentoGlobalNoValido says only that the discount is not
// valid.
inline const Aviso kDescuentoGlobalMayor100{"Descuento no válido por ser mayor del 100%",
                                            "ATENCIÓN", IconoAviso::Aviso};
inline const Aviso kHorasNoValidas{"Número de horas no válido", "ATENCIÓN", IconoAviso::Aviso};
// kPtasHoraNegativo, kPtasHoraGrande and kTotalDesbordado share the ERROR caption and icon and
// differ only in text.
inline const Aviso kPtasHoraNegativo{"Cantidad no válida", "ERROR", IconoAviso::Aviso};
inline const Aviso kPtasHoraGrande{"El nº introducido es demasiado grande", "ERROR",
                                   IconoAviso::Aviso};
inline const Aviso kTotalDesbordado{"Los números introducidos son demasiado grandes", "ERROR",
                                    IconoAviso::Aviso};
inline const Aviso kHorasPtasInvalidos{"Valores del campo Horas y/o Ptas Hora inválidos", "ERROR",
                                       IconoAviso::Aviso};
// The ERROR INTERNO caption and the Error icon set it apart from the input messages.
inline const Aviso kNumeracionLineas{"Error de numeración de líneas ", "ERROR INTERNO",
                                     IconoAviso::Error};
inline const Aviso kInsertarEnModoEditar{"No se puede insertar en modo editar", "",
                                         IconoAviso::Aviso};
inline const Aviso kTamanoLetra{"Tamaño de letra no válido", "ATENCIÓN", IconoAviso::Aviso};

// --- questions (Yes/No): text and caption
struct Pregunta {
    // The question shown in the box. It is a string literal, so the constant can be constexpr.
    const char* texto;
    // The caption of the box.
    const char* titulo;
};
inline constexpr Pregunta kBorrarReferencia{
    "¿ Está usted seguro de que desea borrar la referencia ?", "CONFIRMACIÓN"};
// Adjacent literals join into one string, and the run of blanks before the second question is part
// of the text.
inline constexpr Pregunta kGuardarSinNumero{
    "Si desea guardar los cambios efectuados deberá introducir un número de presupuesto.       "
    "¿ Desea usted guardarlos ?",
    "¡¡ ATENCIÓN !!"};
inline constexpr Pregunta kSalirEdicion{"¿ Desea Ud. salir de la edición de presupuestos ?",
                                        "CONFIRMACIÓN"};
inline constexpr Pregunta kBorrarManoObra{"¿Está seguro de que desea borrar la línea?",
                                          "CONFIRMACIÓN"};
inline constexpr Pregunta kBorrarOtros{"¿ Está seguro de que desea borrar la línea ? ",
                                       "CONFIRMACIÓN"};
inline constexpr Pregunta kBorrarPresupuesto{
    "¿ Está usted seguro de que desea borrar el presupuesto ?", "CONFIRMACIÓN"};
inline constexpr Pregunta kBorrarPedidoAsociado{
    "Este presupuesto tiene asociado un pedido  ¿ Desea usted borrarlo también ?",
    "¡¡ ATENCIÓN !!"};
inline constexpr Pregunta kBorrarCliente{"¿ Está seguro de que desea borrar este cliente ?",
                                         "CONFIRMACIÓN"};
inline constexpr Pregunta kTerminarAplicacion{"¿Desea Ud. terminar la ejecución de la aplicación?",
                                              "Salir de Presupuestos y Pedidos"};

// --- states of a quote, Estado = position + 1
inline constexpr std::array<const char*, 7> kEstados{
    "Sin Definir", "En elaboración", "Entregado", "Confirmado",
    "Rechazado",   "En ejecución",   "Finalizado"};

// --- labour-line modes
inline constexpr char kAnadirMO[] = "Añadir MO";
// kAnadirMO and kEditarMO are the mode captions of a labour line, for adding and for editing.
inline constexpr char kEditarMO[] = "Editar MO";

// --- the summary grid
inline constexpr std::array<const char*, 11> kFilasResumen{
    "     SUBTOTALES",  "  Captación",
    "  Cabecera ",      "  Distribución",
    "  Mano Obra",      "  Otros  ",
    "  Subtotal",       "", // row 7: the global discount
    "  Base imponible", "", // row 9: the tax
    "  TOTAL      "};
// The headers of the summary grid's money columns, pesetas and euros, with their leading blanks.
inline constexpr char kColumnaPesetas[] = "     Ptas. ";
inline constexpr char kColumnaEuros[] = "     Euros";
// The label of summary row 7 while the global discount is 0%.
inline constexpr char kDtoGlobalCero[] = "   Dto. Global ( 0% )";

// --- captions and hints of the window
inline constexpr char kTitulo[] = "Presupuestos";
// The captions of the nine pages, the last one being Resumen.
inline constexpr std::array<const char*, 9> kPaginas{
    "Datos Generales", "Texto Cabecera", "Elem. Captac.", "Elem. Cabec.", "Elem.Distrib.",
    "M.Obra/Otros",    "Observaciones",  "Pie de Página", "Resumen"};
// The & marks the mnemonic letter, which is P in both button captions.
inline constexpr char kCrearPedido[] = "Crear &Pedido";
inline constexpr char kEditarPedido[] = "Editar &Pedido";
inline constexpr char kHintCrearPedidoNuevo[] = "Crear un pedido para el presupuesto actual";
inline constexpr char kHintCrearPedido[] = "Crear un pedido asociado al presupuesto actual";
inline constexpr char kHintEditarPedido[] = "Editar el pedido asociado al presupuesto actual";
inline constexpr char kHintCliente[] =
    "Permite la selección de un cliente de la tabla de clientes. Si el cliente no figura en la "
    "tabla se le puede dar de alta.";
// Its text states the closing rule: changes are saved only when a quote number has been entered.
inline constexpr char kHintCerrar[] =
    "Cierra la pantalla. Si se ha introducido un nº de presupuesto se guardan los cambios";
inline constexpr char kHintImprimir[] = "Envía a la impresora el presupuesto actual";
inline constexpr char kHintVista[] = "Vista preliminar del presupuesto";
// Split at | into two parts, in the same form as each kNavegador hint.
inline constexpr char kHintLogotipo[] = "Seleccionar fichero|Diálogo para selección de logotipo";
inline constexpr char kHintElementos[] = "Permite seleccionar un acabado e incorporarlo a la tabla";
inline constexpr char kHintCabeceras[] =
    "Permite la selección de una cabecera existente o crear una nueva para incorporarla al "
    "presupuesto";

// --- the navigator of a lines grid: glyph and hint of each button
struct BotonNavegador {
    // The glyph drawn on the button.
    const char* glifo;
    // The hint text, a short part and a longer one split at |.
    const char* hint;
};
// The ten buttons in order: first, previous, next and last, then add, delete, edit, accept, cancel
// and refresh. The double braces open the std::array and its inner C array.
inline constexpr std::array<BotonNavegador, 10> kNavegador{{
    {"|◀", "Inicio|Lleva el cursor al principio de la tabla"},
    {"◀", "Anterior|Lleva el cursor al registro anterior"},
    {"▶", "Siguiente|Lleva el cursor al registro siguinte"},
    {"▶|", "Final|Lleva el cursor al final de la tabla"},
    {"+", "Añadir|Añade una nueva línea a la tabla"},
    {"−", "Eliminar|Elimina la línea de la tabla donde está posicionado el cursor"},
    {"▲", "Editar|Pone la tabla en modo de edición"},
    {"✔", "Aceptar|Graba los datos introducidos o modificados en la tabla"},
    {"✖", "Cancelar|Ignora los cambios realizados"},
    {"↻", "Actualizar|Actualiza la tabla"},
}};

} // namespace presupuestos::textos
