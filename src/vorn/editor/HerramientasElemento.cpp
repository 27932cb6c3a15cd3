/*
 * Runs the main window's element palette tools, the text tool, the two cable tools and the
 * pointer. InstalarHerramientasElemento creates one HerramientasElemento, which the window owns.
 * It fills the object's dialog callbacks and registers a handler for every entry of the static
 * Herramientas table and for the text, cable and pointer items. Each tool checks the schema and
 * runs its refusals. It then holds an EstadoHerramienta for its whole run and loops: pick a point,
 * open an Operacion, write the row, confirm, then open the dialog. Because EstadoHerramienta sits
 * on the stack inside ui::protegido, buttons, menus and the message line are restored when that
 * lambda exits, whether it returns normally or unwinds.
 */
#include "vorn/editor/HerramientasElemento.h"

#include "compartido/Numeros.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmCable.h"
#include "vorn/editor/dialogos/TFmElemento.h"
#include "vorn/editor/dialogos/TFmEtiqueta.h"
#include "vorn/editor/dialogos/TfmAmplificador.h"
#include "vorn/editor/dialogos/TfmAmplificador2.h"
#include "vorn/modelo/Cables.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilasEsquema.h"
#include "vorn/modelo/Operacion.h"

#include <QAction>
#include <QToolButton>

#include <optional>

namespace vorn {

namespace ui = plataforma::ui;
using K = TClaseElemento;
using D = HerramientasElemento::Dialogo;

namespace {

// Title of the insertion refusals, shared by PuntoOcupado and the K::CB and K::PI refusals; the
// K::A3 refusal uses its own title.
constexpr char kImposible[] = "Inserción imposible";

// Holds the tool's button and menu item for the length of the tool, with the document commands
// off, and puts everything back when it ends, however it ends.
class EstadoHerramienta {
public:
    // Turns the document commands off and checks the named button and menu item, each only if the
    // window finds it and it is checkable; either pointer may be null.
    EstadoHerramienta(TFmPrincipal& ventana, const QString& boton, const QString& item)
        : mVentana(ventana), mBoton(ventana.Boton(boton)), mItem(ventana.Accion(item)) {
        mVentana.HabilitarComandos(false);
        if (mBoton != nullptr && mBoton->isCheckable()) mBoton->setChecked(true);
        if (mItem != nullptr && mItem->isCheckable()) mItem->setChecked(true);
    }
    // Runs once when the tool's scope ends. It clears the message line and turns commands back on.
    // It unchecks the button, checkable or not, and the checkable item. It then checks SbPuntero
    // so the pointer shows as the active tool.
    ~EstadoHerramienta() {
        mVentana.BarraEstado().PonerMensaje({});
        mVentana.HabilitarComandos(true);
        if (mBoton != nullptr) mBoton->setChecked(false);
        if (mItem != nullptr && mItem->isCheckable()) mItem->setChecked(false);
        if (QToolButton* puntero = mVentana.Boton(QStringLiteral("SbPuntero")))
            puntero->setChecked(true);
    }
    // Copying is deleted so the restore in the destructor runs only once per tool.
    EstadoHerramienta(const EstadoHerramienta&) = delete;
    EstadoHerramienta& operator=(const EstadoHerramienta&) = delete;

private:
    TFmPrincipal& mVentana;
    QToolButton* mBoton;
    QAction* mItem;
};

// True for the five kinds K::C, K::CF, K::B, K::BF and K::T, for which Ejecutar shows
// AvisoExterior before anything else.
bool EsCajaOToma(K k) {
    return k == K::C || k == K::CF || k == K::B || k == K::BF || k == K::T;
}

} // namespace

// Built on the first call and kept for the program's life, so handlers may hold references into
// it. Two items can share one button: "SbPaut" and "imPaut" both drive SbPaut, and the two
// SbTerminador entries do likewise. Each entry gets its own handler.
const std::vector<HerramientasElemento::Herramienta>& HerramientasElemento::Herramientas() {
    static const std::vector<Herramienta> h = {
        {"imAntena", "SbAntena", K::A, "Posicione la Antena.", D::Elemento},
        {"imCabecera", "SbCabecera", K::CB, "Posicione la cabecera.", D::Ninguno},
        {"imAmplificador", "SbAmplificador", K::AM, "Posicione el Amplificador.", D::Amplificador},
        {"imAmplificador2", "SbAmplificador2", K::A2, "Posicione el Amplificador.",
         D::Amplificador2},
        {"imAmplificador3", "SbAmplificador3", K::A3, "Posicione el Amplificador.",
         D::Amplificador},
        {"imCombinador", "SbCombinador", K::CO, "Posicione el Combinador.", D::Elemento},
        {"imEcualizador", "SbEcualizador", K::EQ, "Posicione el Ecualizador.", D::Elemento},
        {"imAcoplador", "SbAcoplador", K::D1, "Posicione el Acoplador.", D::Elemento},
        {"imDeriv2", "SbDeriv2", K::D2, "Posicione el Derivador.", D::Ninguno},
        {"imDeriv2f", "SbDeriv2f", K::DF, "Posicione el Derivador.", D::Ninguno},
        {"imDeriv4", "SbDeriv4", K::D4, "Posicione el Derivador.", D::Ninguno},
        {"imRepart2", "SbRepart2", K::R2, "Posicione el Repartidor.", D::Elemento},
        {"imRepart3", "SbRepart3", K::R3, "Posicione el Repartidor.", D::Elemento},
        {"imRepart4", "SbRepart4", K::R4, "Posicione el Repartidor.", D::Elemento},
        {"imConmutador", "SbConmutador", K::CM, "Posicione el Conmutador.", D::Elemento},
        {"imConmutador4", "SbConmutador4", K::C4, "Posicione el Conmutador.", D::Elemento},
        {"SbPaut", "SbPaut", K::PA, "Posicione el Paut.", D::Elemento},
        {"imPaut", "SbPaut", K::PA, "Posicione el Paut.", D::Elemento},
        {"imCajaPaso", "SbCajaPaso", K::C, "Posicione la Caja de Paso.", D::Elemento},
        {"imCajaPasoF", "SbCajaPasoF", K::CF, "Posicione la Caja de Paso.", D::Elemento},
        {"imCajaPasoBP", "SbCajaPasoBP", K::B, "Posicione la Caja de Paso.", D::Elemento},
        {"imCajaPasoBPF", "SbCajaPasoBPF", K::BF, "Posicione la Caja de Paso.", D::Elemento},
        {"imToma", "SbToma", K::T, "Posicione la Toma.", D::Elemento},
        {"imAPag", "SbAPag", K::PO, "Posicione el conector.", D::Ninguno},
        {"imDePag", "SbDePag", K::PI, "Posicione el conector.", D::Ninguno},
        {"SbTerminador", "SbTerminador", K::TE, "Posicione el Terminador.", D::Elemento},
        {"imTerminador", "SbTerminador", K::TE, "Posicione el Terminador.", D::Elemento},
    };
    return h;
}

// Parented to the window, so Qt deletes the tools together with it.
HerramientasElemento::HerramientasElemento(TFmPrincipal& ventana)
    : QObject(&ventana), mVentana(ventana) {}

// Only a warning: it shows the message when PaginaExterior is true for the current page, and the
// tool still goes on.
void HerramientasElemento::AvisoExterior() {
    TEsquema& e = *mVentana.Esquema();
    if (PaginaExterior(e.Tablas(), CodigoEsquema(e.Codigo), e.PaginaActual)) {
        ui::mostrarMensaje(QStringLiteral("No existen tomas para uso en exterior"),
                           QStringLiteral("Atención"), ui::Icono::Aviso);
    }
}

void HerramientasElemento::PuntoOcupado(const std::string& etiqueta) {
    ui::mostrarMensaje(QStringLiteral("El elemento ") + QString::fromStdString(etiqueta) +
                           QStringLiteral(" ya ocupa ese punto. Elija otro punto."),
                       QString::fromUtf8(kImposible), ui::Icono::Aviso);
}

// Shows the message of the first rule broken and returns true; false lets the tool run. Only
// K::CB, K::PI and K::A3 have rules.
bool HerramientasElemento::Rechazada(const Herramienta& h) {
    TEsquema& e = *mVentana.Esquema();
    auto& bd = e.Tablas();
    const auto rechazo = [](const char* texto, const char* titulo) {
        ui::mostrarMensaje(QString::fromUtf8(texto), QString::fromUtf8(titulo), ui::Icono::Aviso);
        return true;
    };
    // K::CB is refused when PaginaCabecera gives any value but 0, or when HayEntradaPagina is true
    // for the current page.
    if (h.clase == K::CB) {
        if (PaginaCabecera(bd, CodigoEsquema(e.Codigo)) != 0)
            return rechazo("No se puede insertar otra cabecera", kImposible);
        if (HayEntradaPagina(bd, CodigoEsquema(e.Codigo), e.PaginaActual))
            return rechazo("No se puede insertar la cabecera con una entrada de página",
                           kImposible);
    }
    // K::PI is refused on the page number that PaginaCabecera returns.
    if (h.clase == K::PI && PaginaCabecera(bd, CodigoEsquema(e.Codigo)) == e.PaginaActual)
        return rechazo("No se puede insertar una entrada de página en la misma hoja que la "
                       "cabecera.",
                       kImposible);
    // K::A3 is refused on a page whose type is kTipoMATV.
    if (h.clase == K::A3 && e.TipoPagina == kTipoMATV)
        return rechazo("No se puede introducir este elemento en una página no FI", "¡Error!");
    return false;
}

// Returns silently when there is no schema or Codigo is empty. The order inside is Desconectar,
// the exterior warning, the refusals, and only then the tool state. A refused tool therefore never
// touches the buttons or the message line.
void HerramientasElemento::Ejecutar(const Herramienta& h) {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || e->Codigo.empty()) return;
    ui::protegido([&] {
        const CodigoEsquema codigo(e->Codigo);
        auto& bd = e->Tablas();
        // fija marks K::A and K::CB. These skip Desconectar, get fixed labels and an empty
        // reference.
        const bool fija = h.clase == K::A || h.clase == K::CB;
        if (!fija) Desconectar(mVentana.Contexto().EsquemaConectado);
        if (EsCajaOToma(h.clase)) AvisoExterior();
        if (Rechazada(h)) return;

        EstadoHerramienta estado(mVentana, QString::fromLatin1(h.boton),
                                 QString::fromLatin1(h.item));
        mVentana.BarraEstado().PonerMensaje(QString::fromUtf8(h.aviso) + QStringLiteral(" ") +
                                            QString::fromUtf8(kAnular));
        // K::CB and K::PI place one symbol per run. Every other kind keeps asking for points until
        // placement returns an empty handle.
        const bool unaVez = h.clase == K::CB || h.clase == K::PI;
        for (;;) {
            // "Antena" and "Cabecera" are fixed labels. Other kinds take the next name from
            // NombreNuevoElemento, with K::A2 and K::A3 asking under K::AM so all three share one
            // name series.
            const std::string etiqueta =
                h.clase == K::A ? std::string("Antena")
                : h.clase == K::CB
                    ? std::string("Cabecera")
                    : NombreNuevoElemento(bd, codigo,
                                          h.clase == K::A2 || h.clase == K::A3 ? K::AM : h.clase);
            // Kinds that are not fixed are placed with the reference "?".
            const std::string ref = fija ? std::string() : std::string("?");
            // The symbol and its row land together; a failure leaves drawing and rows as
            // they were. Opened once the point is picked: nothing is held while the user
            // chooses it.
            std::optional<Operacion> operacion;
            // ColocarElemento calls the lambda, which opens the operation over the tables and the
            // drawing.
            const PuntoColocado p = ColocarElemento(*e, h.clase, ref, etiqueta,
                                                    [&] { operacion.emplace(bd, e->Dibujo); });
            // An occupied point shows PuntoOcupado and asks again. No row is written, and the next
            // pass computes a fresh label.
            if (p.ocupadoPor) {
                PuntoOcupado(*p.ocupadoPor);
                continue;
            }
            // An empty handle ends the loop with nothing written for this pass.
            if (p.handle.empty()) break;
            // The handle string is converted here so the dialog later receives this symbol's
            // number.
            const std::int32_t handle = compartido::HexAEntero(p.handle);
            // The row holds page, point, kind, label and handle; its last flag is true exactly for
            // the kinds whose dialog is D::Ninguno.
            InsertarElemento(bd, codigo,
                             {e->PaginaActual,
                              p.x,
                              p.y,
                              h.clase,
                              etiqueta,
                              {},
                              p.handle,
                              h.dialogo == D::Ninguno});
            // Confirmed and reset before any dialog opens, so the dialog runs outside the
            // placement's operation.
            operacion->Confirmar();
            operacion.reset();
            // A dialog opens only when its callback is set; the bool passed selects the two-output
            // dialog for D::Amplificador2.
            if (h.dialogo == D::Elemento && EditarNuevoElemento) {
                EditarNuevoElemento(handle);
            } else if ((h.dialogo == D::Amplificador || h.dialogo == D::Amplificador2) &&
                       EditarNuevoAmplificador) {
                EditarNuevoAmplificador(handle, h.dialogo == D::Amplificador2);
            }
            // One-shot kinds leave after their first confirmed placement.
            if (unaVez) break;
        }
    });
}

// Does nothing without a schema, with an empty Codigo, or when no EditarNuevaEtiqueta callback is
// set. The label dialog runs first, and only if it is accepted is the text placed, once, with no
// loop.
void HerramientasElemento::SbTextClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || e->Codigo.empty() || !EditarNuevaEtiqueta) return;
    ui::protegido([&] {
        EstadoHerramienta estado(mVentana, QStringLiteral("SbText"), QStringLiteral("imTexto"));
        QString texto;
        // The dialog starts from size 2 and may change it.
        int tamano = 2;
        if (EditarNuevaEtiqueta(texto, tamano)) {
            mVentana.BarraEstado().PonerMensaje(QStringLiteral("Posicione el Texto. ") +
                                                QString::fromUtf8(kAnular));
            std::optional<Operacion> operacion;
            const std::string handle = ColocarTexto(*e, tamano, texto.toStdString(), [&] {
                operacion.emplace(e->Tablas(), e->Dibujo);
            });
            // An empty handle means nothing was placed, and the unconfirmed operation is dropped
            // when the lambda ends.
            if (!handle.empty()) operacion->Confirmar();
        }
    });
}

// Draws cables one after another until DibujarCable returns an empty handle; ortogonal picks the
// button, the item and the drawing mode.
void HerramientasElemento::Cable(bool ortogonal) {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || e->Codigo.empty()) return;
    ui::protegido([&] {
        const CodigoEsquema codigo(e->Codigo);
        auto& bd = e->Tablas();
        // Read once per run: every cable of this run gets config.CableExt on an exterior page and
        // config.CableInt otherwise.
        const bool exterior = PaginaExterior(bd, codigo, e->PaginaActual);
        EstadoHerramienta estado(
            mVentana, ortogonal ? QStringLiteral("SbCableR") : QStringLiteral("SbCable"),
            ortogonal ? QStringLiteral("imCableR") : QStringLiteral("imCable"));
        mVentana.BarraEstado().PonerMensaje(QStringLiteral("Posicione el Cable. ") +
                                            QString::fromUtf8(kAnular));
        for (;;) {
            // Taken anew for each cable after the previous one's rows are confirmed; with a
            // largest id of 7 the next cable gets 8.
            const std::int32_t id = MaximoID(bd, codigo) + 1;
            // The links of the ends, the cable's own rows and its drawing land together or
            // not at all; the operation starts once the points are chosen.
            std::optional<Operacion> operacion;
            const CableDibujado c =
                DibujarCable(*e, bd, codigo, mVentana.TablaPuntosConexion(), id, ortogonal,
                             [&] { operacion.emplace(bd, e->Dibujo); });
            // With no handle the tool ends. A non-empty mensaje is first shown as an error; an
            // empty one means a plain end.
            if (c.handle.empty()) {
                if (!c.mensaje.empty())
                    ui::mostrarMensaje(QString::fromStdString(c.mensaje),
                                       QString::fromUtf8(kTituloCable), ui::Icono::Error);
                break;
            }
            const std::int32_t handle = compartido::HexAEntero(c.handle);
            // The configuration is read again for each cable.
            const TConfig config = LeerConfiguracion(e->Contexto());
            InsertarCable(*e, bd, codigo, id, exterior ? config.CableExt : config.CableInt, 0,
                          c.handle, c.x1, c.y1, c.x2, c.y2);
            operacion->Confirmar();
            if (EditarNuevoCable) EditarNuevoCable(handle);
        }
    });
}

// Ends any placement in progress, turns the menus off and unchecks the fourteen listed cable and
// element items.
void HerramientasElemento::SbPunteroClick() {
    if (TEsquema* e = mVentana.Esquema()) e->FinColocacion();
    mVentana.HabilitarMenus(false);
    for (const char* item : {"imCable", "imCableR", "imDeriv2", "imDeriv2f", "imDeriv4",
                             "imRepart2", "imRepart3", "imRepart4", "imConmutador", "imCajaPaso",
                             "imCajaPasoF", "imCajaPasoBP", "imCajaPasoBPF", "imToma"}) {
        if (QAction* a = mVentana.Accion(QString::fromLatin1(item))) a->setChecked(false);
    }
}

// Creates the tools with the window as parent, sets every callback and registers every handler,
// then returns the object the window owns.
HerramientasElemento& InstalarHerramientasElemento(TFmPrincipal& ventana) {
    auto* herramientas = new HerramientasElemento(ventana);
    // Each dialog lives on the stack for one call and edits the element with that handle in the
    // window's current schema.
    herramientas->EditarNuevoElemento = [&ventana](std::int32_t handle) {
        TFmElemento dialogo(&ventana);
        dialogo.EditarNuevo(handle, *ventana.Esquema());
    };
    herramientas->EditarNuevoAmplificador = [&ventana](std::int32_t handle, bool dosSalidas) {
        if (dosSalidas) {
            TfmAmplificador2 dialogo(&ventana);
            dialogo.EditarNuevo(handle, *ventana.Esquema());
        } else {
            TfmAmplificador dialogo(&ventana);
            dialogo.EditarNuevo(handle, *ventana.Esquema());
        }
    };
    herramientas->EditarNuevaEtiqueta = [&ventana](QString& texto, int& tamano) {
        TFmEtiqueta dialogo(&ventana);
        if (dialogo.EditarNuevo(*ventana.Esquema()) != QDialog::Accepted) return false;
        texto = dialogo.Texto();
        tamano = dialogo.Tamano();
        return true;
    };
    // h is captured by reference into the static table, which outlives every handler.
    for (const auto& h : HerramientasElemento::Herramientas()) {
        ventana.PonerManejador(QString::fromLatin1(h.item),
                               [herramientas, &h] { herramientas->Ejecutar(h); });
    }
    ventana.PonerManejador(QStringLiteral("imTexto"),
                           [herramientas] { herramientas->SbTextClick(); });
    herramientas->EditarNuevoCable = [&ventana](std::int32_t handle) {
        TFmCable dialogo(&ventana);
        dialogo.EditarNuevo(handle, *ventana.Esquema());
    };
    ventana.PonerManejador(QStringLiteral("imCable"),
                           [herramientas] { herramientas->imCableClick(); });
    ventana.PonerManejador(QStringLiteral("imCableR"),
                           [herramientas] { herramientas->SbCableRClick(); });
    ventana.PonerManejador(QStringLiteral("SbPuntero"),
                           [herramientas] { herramientas->SbPunteroClick(); });
    return *herramientas;
}

} // namespace vorn
