/*
 * Implements the page commands over the open schematic's document and tables. Each handler first
 * stops when no schematic code is open. It then makes its change inside ui::protegido, whose
 * boolean result tells whether the change went through. Finally it refreshes the page tabs, page
 * number and page type that the main window shows. The insert command stores the page count after
 * every run. The life cycle's first-page edit for a new schematic reuses the page dialog for page
 * 1.
 */
#include "vorn/editor/ComandosPagina.h"

#include "compartido/Numeros.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmPagina.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilasEsquema.h"
#include "vorn/modelo/Movimientos.h"
#include "vorn/modelo/Paginas.h"

#include <QProgressBar>
#include <QTabBar>

#include <algorithm>

namespace vorn {

namespace ui = plataforma::ui;

namespace {

constexpr char kPaginaErronea[] = "Número de Página erronea";

// Returns null unless a document exists and carries a schematic code, so every handler below can
// stop on one check.
TEsquema* EsquemaAbierto(TFmPrincipal& ventana) {
    TEsquema* e = ventana.Esquema();
    return e != nullptr && !e->Codigo.empty() ? e : nullptr;
}

// The page's type and mode into the document object, from its row.
void LeerTipoYModo(TEsquema& e) {
    // When the page has no stored row, the document's type and mode are left unchanged.
    const auto fila = LeerFilaPagina(e.Tablas(), CodigoEsquema(e.Codigo), e.PaginaActual);
    if (!fila) return;
    const std::uint16_t modo = fila->Modo == "A" ? 1 : fila->Modo == "P" ? 2 : 0;
    const std::uint16_t tipo = fila->Tipo == "M"   ? 1
                               : fila->Tipo == "F" ? 2
                               : fila->Tipo == "S" ? 3
                               : fila->Tipo == "I" ? 4
                                                   : 0;
    // The mode goes in the high byte and the type in the low byte. For example, mode "P" (2) with
    // type "F" (2) gives 2 | (2 << 8) = 514, and unknown letters count as 0.
    e.PonerTipoYModo(static_cast<std::uint16_t>(tipo | (modo << 8)));
}

void GuardarNumPaginas(TFmPrincipal& ventana, TEsquema& e) {
    // The page count is stored under protegido, so a storage failure is reported without ending
    // the command.
    ui::protegido([&] {
        GuardarPaginas(e.Tablas(), CodigoEsquema(e.Codigo), e.NumPaginas,
                       ventana.Contexto().EsquemaConectado);
    });
}

} // namespace

void mReajustaragridClick(TFmPrincipal& ventana) {
    TEsquema* e = EsquemaAbierto(ventana);
    if (e == nullptr) return;
    QProgressBar* barra = ventana.BarraEstado().Progreso();
    {
        // The hour-glass is scoped to the adjustment, so it ends before the bar is reset.
        ui::CursorEspera espera;
        ui::protegido([&] {
            AjustarARejilla(*e, e->Tablas(), CodigoEsquema(e->Codigo),
                            ventana.TablaPuntosConexion(), [barra](int hecho, int total) {
                                // The total is held at 1 or more, so a page with nothing to adjust
                                // still has a valid maximum.
                                barra->setMaximum(std::max(total, 1));
                                barra->setValue(hecho);
                            });
        });
    }
    // The bar returns to empty whether or not the adjustment succeeded.
    barra->setValue(0);
}

void imActivarPgClick(TFmPrincipal& ventana) {
    TEsquema* e = EsquemaAbierto(ventana);
    if (e == nullptr) return;
    QString inicial = QString::number(e->PaginaActual);
    int pagina = 0;
    // The box keeps asking until the text is a page number in range or the user cancels.
    while (true) {
        const auto texto = ui::servicios().pedirTexto(
            QStringLiteral("Cambiar página"),
            QStringLiteral("Introduzca el nuevo número de Página [ 1, ") +
                QString::number(e->NumPaginas) + QStringLiteral(" ]:"),
            inicial);
        // Cancel leaves the page as it is.
        if (!texto) return;
        bool numero = false;
        pagina = texto->trimmed().toInt(&numero);
        // Non-numeric text shows the error and reopens the box with the same proposal as before,
        // because inicial is not updated on this path.
        if (!numero) {
            ui::mostrarMensaje(QStringLiteral("Sólo se admiten dígitos"),
                               QString::fromUtf8(kPaginaErronea), ui::Icono::Aviso);
            continue;
        }
        if (pagina < 1 || pagina > e->NumPaginas) {
            ui::mostrarMensaje(QStringLiteral("Esa página no existe"),
                               QString::fromUtf8(kPaginaErronea), ui::Icono::Aviso);
            // An out-of-range number becomes the next proposal. With 3 pages, typing 7 shows the
            // error and reopens the box with 7 in it.
            inicial = texto->trimmed();
            continue;
        }
        break;
    }
    ui::protegido([&] { e->IrAPagina(pagina); });
    ventana.MostrarNumeroPagina();
    ventana.MostrarTipoPagina();
}

void tsCADChange(TFmPrincipal& ventana) {
    TEsquema* e = EsquemaAbierto(ventana);
    // Tabs count from 0 and pages from 1, so tab 0 is page 1.
    const int indice = ventana.tsCAD()->currentIndex();
    if (e == nullptr || indice < 0) return;
    // Selecting the tab of the page already shown does not reload that page.
    if (indice + 1 != e->PaginaActual) ui::protegido([&] { e->IrAPagina(indice + 1); });
    ventana.BarraEstado().MostrarPagina(e->PaginaActual, e->NumPaginas);
    ventana.MostrarTipoPagina();
    // A page that could not be opened leaves the tab of the page shown.
    if (ventana.tsCAD()->currentIndex() != e->PaginaActual - 1) {
        ventana.AreaDibujo().MarcarPestana(e->PaginaActual);
    }
}

void imNuevaPagClick(TFmPrincipal& ventana) {
    TEsquema* e = EsquemaAbierto(ventana);
    if (e == nullptr) return;
    // At PaginaMaxima pages only the notice is shown, and the page count is still stored at the
    // end.
    if (e->NumPaginas >= compartido::PaginaMaxima) {
        ui::mostrarMensaje(QStringLiteral("No se pueden crear más de ") +
                               QString::number(compartido::PaginaMaxima) +
                               QStringLiteral(" páginas."),
                           QStringLiteral("Atención"), ui::Icono::Informacion);
    } else {
        TFmPagina dialogo(&ventana);
        // The dialog proposes page number NumPaginas + 1; when it is not accepted, nothing is
        // added.
        if (dialogo.Mostrar(*e, e->NumPaginas + 1)) {
            // Tabs and labels are refreshed only when the page was added without failure.
            if (ui::protegido([&] {
                    AnadirPagina(*e, e->Tablas(), CodigoEsquema(e->Codigo), dialogo.Cambio());
                })) {
                ventana.AreaDibujo().PonerPestanas(e->NumPaginas, e->PaginaActual);
                ventana.MostrarNumeroPagina();
                ventana.MostrarTipoPagina();
            }
        }
    }
    GuardarNumPaginas(ventana, *e);
}

void imEdPaginaClick(TFmPrincipal& ventana) {
    TEsquema* e = EsquemaAbierto(ventana);
    if (e == nullptr) return;
    // The document's type and mode are reread only when the dialog reports a change; the type
    // label is refreshed either way.
    if (TFmPagina::Editar(*e, e->PaginaActual, &ventana)) ui::protegido([&] { LeerTipoYModo(*e); });
    ventana.MostrarTipoPagina();
}

void imBorrarPgClick(TFmPrincipal& ventana) {
    TEsquema* e = EsquemaAbierto(ventana);
    if (e == nullptr) return;
    // The disconnect runs first, even when the deletion is then refused or declined.
    Desconectar(ventana.Contexto().EsquemaConectado);
    // A schematic must keep at least one page, so a single-page schematic can only be deleted as a
    // whole.
    if (e->NumPaginas < 2) {
        ui::mostrarMensaje(QStringLiteral("No se puede borrar la última página de un esquema.\n"
                                          "Deberá borrar TODO el esquema."),
                           QStringLiteral("Atención"), ui::Icono::Informacion);
    } else if (ui::mostrarMensaje(QStringLiteral("¿ Seguro que desea Ud. eliminar esta página ?"),
                                  QStringLiteral("ATENCIÓN"), ui::Icono::Pregunta,
                                  ui::BtSi | ui::BtNo) == ui::BtSi) {
        ResultadoBorradoPagina r = ResultadoBorradoPagina::Borrada;
        const bool hecho = ui::protegido([&] {
            // The hour-glass lives inside the protected call and ends with it, also when the call
            // fails.
            ui::CursorEspera espera;
            r = BorrarPagina(*e, e->Tablas(), CodigoEsquema(e->Codigo), e->PaginaActual);
        });
        // SinEsquema means the schematic could not be located; in that case the tabs and page
        // number are left as they were.
        if (hecho && r == ResultadoBorradoPagina::SinEsquema) {
            ui::mostrarMensaje(QString::fromUtf8(CicloEsquemaVentana::kNoLocalizado),
                               ui::tituloAplicacion(), ui::Icono::Ninguno);
        } else if (hecho) {
            ventana.AreaDibujo().PonerPestanas(e->NumPaginas, e->PaginaActual);
            ventana.MostrarNumeroPagina();
        }
    }
    ventana.MostrarTipoPagina();
}

void InstalarComandosPagina(TFmPrincipal& ventana, CicloEsquemaVentana& ciclo) {
    // This wraps a plain handler function as the main window's callback for the named item, with
    // each closure holding the window by reference.
    const auto poner = [&ventana](const char* nombre, void (*manejador)(TFmPrincipal&)) {
        ventana.PonerManejador(QString::fromLatin1(nombre),
                               [&ventana, manejador] { manejador(ventana); });
    };
    poner("mReajustaragrid", mReajustaragridClick);
    poner("imActivarPg", imActivarPgClick);
    poner("imNuevaPag", imNuevaPagClick);
    poner("imEdPagina", imEdPaginaClick);
    poner("imBorrarPg", imBorrarPgClick);
    poner("tsCAD", tsCADChange);
    // Page 1 of a new schematic goes through the same page dialog. The result is false when there
    // is no document or the dialog reports no change.
    ciclo.EditarPrimeraPagina = [](TFmPrincipal& v) {
        TEsquema* e = v.Esquema();
        return e != nullptr && TFmPagina::Editar(*e, 1, &v);
    };
}

} // namespace vorn
