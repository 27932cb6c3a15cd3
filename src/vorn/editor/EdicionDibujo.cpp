/*
 * Handles clicks on the drawing and the block commands Cut, Copy, Paste and Delete for the main
 * window's schematic. A click goes to OCXDbCADGrClick. It counts the entities under the point,
 * lets ElegirEntidad pick one, then either starts a move or opens a property dialog whose answer
 * may lead back into Accion for a move or a turn. The moves, turns, dialogs and the
 * fine-adjustment pad are reached through std::function members that InstalarEdicionDibujo fills
 * with lambdas over the window. While a member is unset, its action is skipped. Long operations
 * report to the window's progress bar through Progreso.
 */
#include "vorn/editor/EdicionDibujo.h"

#include "compartido/Numeros.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmAjusteFino.h"
#include "vorn/editor/dialogos/TFmCable.h"
#include "vorn/editor/dialogos/TFmElemento.h"
#include "vorn/editor/dialogos/TFmEtiqueta.h"
#include "vorn/editor/dialogos/TFmSelItem.h"
#include "vorn/editor/dialogos/TFmSelRotacion.h"
#include "vorn/editor/dialogos/TfmAmplificador.h"
#include "vorn/editor/dialogos/TfmAmplificador2.h"
#include "vorn/modelo/Bloques.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/Movimientos.h"

#include <QProgressBar>

namespace vorn {

namespace ui = plataforma::ui;

namespace {

// The document commands are off and the prompt is on the message line while a move or a turn
// runs; both are put back however it ends.
class AccionEnCurso {
public:
    // Commands go off before the prompt is shown, and the destructor undoes both, so leaving the
    // scope by any path restores the window.
    AccionEnCurso(TFmPrincipal& ventana, const char* aviso) : mVentana(ventana) {
        mVentana.HabilitarComandos(false);
        mVentana.BarraEstado().PonerMensaje(QString::fromUtf8(aviso));
    }
    ~AccionEnCurso() {
        mVentana.BarraEstado().PonerMensaje({});
        mVentana.HabilitarComandos(true);
    }
    // Copying is forbidden so that only one destructor clears the prompt and turns the commands
    // back on.
    AccionEnCurso(const AccionEnCurso&) = delete;
    AccionEnCurso& operator=(const AccionEnCurso&) = delete;

private:
    TFmPrincipal& mVentana;
};

} // namespace

// The window is the QObject parent, so it owns and deletes this object.
EdicionDibujo::EdicionDibujo(TFmPrincipal& ventana) : QObject(&ventana), mVentana(ventana) {
    setObjectName(QStringLiteral("EdicionDibujo"));
}

void EdicionDibujo::Progreso(int maximo, int posicion) {
    QProgressBar* barra = mVentana.BarraEstado().Progreso();
    // Without a progress bar in the status bar, the report is dropped.
    if (barra == nullptr) return;
    // A maximum of 0 or less becomes 1, so Progreso(0, 0) draws an empty bar instead of the busy
    // indicator that QProgressBar shows for a 0-to-0 range.
    barra->setMaximum(std::max(maximo, 1));
    barra->setValue(posicion);
}

int EdicionDibujo::ElegirEntidad(double x, double y) {
    TEsquema& e = *mVentana.Esquema();
    // A negative id means there is no selection window, and the user is asked straight away.
    const std::int32_t ventana = IdBloqueDe(e);
    if (ventana >= 0) {
        const int n = ContarEntidades(e, x, y);
        int posicion = 0;
        for (int i = 1; i <= n; ++i)
            if (EntidadEnPunto(e, x, y, i) == ventana) posicion = i;
        if (posicion > 0) return posicion;
    }
    TFmSelItem lista(&mVentana);
    return lista.Elegir(e, x, y);
}

void EdicionDibujo::Accion(char accion, std::int32_t handle) {
    TEsquema& e = *mVentana.Esquema();
    if (accion == 'M') {
        const bool bloque = handle == IdBloqueDe(e);
        // The check comes before AccionEnCurso, so an unavailable move leaves the commands and the
        // message line untouched.
        if (bloque ? !MoverBloque : !MoverElemento) return;
        // The guard lives until the end of this branch, so the prompt stays up for the whole move.
        AccionEnCurso enCurso(mVentana, kPosicioneElemento);
        if (bloque)
            MoverBloque();
        else
            MoverElemento(handle);
    } else if (accion == 'R') {
        if (!GirarElemento) return;
        AccionEnCurso enCurso(mVentana, kPosicioneElemento);
        TFmSelRotacion rotacion(&mVentana);
        const int angulo =
            rotacion.ElegirAngulo(compartido::TextoAEntero(LeerCampoEntidad(e, handle, "RAD")));
        if (angulo >= 0) GirarElemento(handle, angulo);
    }
}

void EdicionDibujo::OCXDbCADGrClick(int boton, double x, double y) {
    TEsquema* esquema = mVentana.Esquema();
    // Clicks are ignored when there is no schematic or its Codigo is empty.
    if (esquema == nullptr || esquema->Codigo.empty()) return;
    TEsquema& e = *esquema;
    ui::protegido([&] {
        const int n = ContarEntidades(e, x, y);
        // With 0 or 1 entities nothing is asked. For n = 0, d starts at 1 and the clamp brings it
        // to 0, which leads to the empty-space branch. For n = 4, an answer of 7 is clamped to 4.
        int d = n <= 1 ? 1 : ElegirEntidad(x, y);
        d = std::clamp(d, 0, n);
        if (d > 0) {
            const std::int32_t entidad = EntidadEnPunto(e, x, y, d);
            char accion = ' ';
            // The move button always moves, whatever kind of entity was hit.
            if (boton == kBotonMover) {
                accion = 'M';
            } else {
                const char tipo = TipoEntidad(e, entidad);
                // The selection window opens the fine-adjustment pad instead of a dialog, and
                // accion stays ' '.
                if (tipo == 'B') {
                    if (AjusteFinoBloque) AjusteFinoBloque();
                } else if (tipo != ' ' && EditarEntidad) {
                    accion = EditarEntidad(tipo, entidad);
                }
            }
            // A dialog that found no row answers with the zero character: nothing to do.
            if (accion == 'M' || accion == 'R') Accion(accion, entidad);
        } else if (n == 0) {
            // On empty space, a new selection window is drawn if there is none. Otherwise the
            // existing one is removed and the colours are redrawn.
            if (IdBloqueDe(e) < 0) {
                SeleccionarBloque(e, x, y);
            } else {
                e.QuitarSeleccion();
                e.AplicarColores();
            }
            mVentana.HabilitarMenus(false);
        }
    });
    // Colours are reapplied after every accepted click, whichever branch ran.
    ui::protegido([&] { e.AplicarColores(); });
}

void EdicionDibujo::VolverAZoomNormal(TEsquema& e) {
    // A block is copied at 100 % at most; the status panel shows the zoom the view returns to.
    if (Zoom(e) <= 100) return;
    ZoomNormal(e);
    // The regeneration redraws the view at the zoom just set.
    mVentana.AreaDibujo().OCXDbCADRegen();
}

void EdicionDibujo::SbCortarClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr) return;
    ui::protegido([&] {
        Desconectar(mVentana.Contexto().EsquemaConectado);
        VolverAZoomNormal(*e);
        // Cut shares one progress callback between the copy and the delete that follows it.
        const auto progreso = [this](int m, int p) { Progreso(m, p); };
        CopiarBloque(*e, progreso);
        BorrarBloque(*e, progreso);
    });
    mVentana.HabilitarMenus(false);
}

void EdicionDibujo::SbCopiarClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr) return;
    ui::protegido([&] {
        VolverAZoomNormal(*e);
        CopiarBloque(*e, [this](int m, int p) { Progreso(m, p); });
    });
    mVentana.HabilitarMenus(false);
}

void EdicionDibujo::SbPegarClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr) return;
    ui::protegido([&] {
        Desconectar(mVentana.Contexto().EsquemaConectado);
        mVentana.BarraEstado().PonerMensaje(QString::fromUtf8(kPosicioneBloque));
        // Clears the prompt when the lambda is left, on any path.
        struct Limpiar {
            TFmPrincipal& v;
            ~Limpiar() { v.BarraEstado().PonerMensaje({}); }
        } limpiar{mVentana};
        ui::CursorEspera espera;
        const ResultadoPegado r = PegarBloque(*e, [this](int m, int p) { Progreso(m, p); });
        // Only a repeated head-end is reported. Every other result of the paste passes silently.
        if (r == ResultadoPegado::CabeceraRepetida)
            ui::mostrarMensaje(QString::fromUtf8(kCabeceraPegada),
                               QString::fromUtf8(kTituloCabeceraPegada), ui::Icono::Error);
    });
    mVentana.HabilitarMenus(false);
}

void EdicionDibujo::imBorrarClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr) return;
    ui::protegido([&] {
        // A false result from the delete is shown as the no-block message.
        if (!BorrarBloque(*e, [this](int m, int p) { Progreso(m, p); }))
            ui::mostrarMensaje(QString::fromUtf8(kSinBloque), QString::fromUtf8(kTituloSinBloque),
                               ui::Icono::Informacion);
    });
    mVentana.HabilitarMenus(false);
}

namespace {

// The shared error for a move, turn or block move whose target was not found.
void NoLocalizado() {
    ui::mostrarMensaje(QString::fromUtf8(kNoLocalizado), QString::fromUtf8(kTituloNoLocalizado),
                       ui::Icono::Error);
}

} // namespace

EdicionDibujo& InstalarEdicionDibujo(TFmPrincipal& ventana) {
    // Parented to the window, so the lambdas' captured window reference outlives every call made
    // through them.
    auto* edicion = new EdicionDibujo(ventana);
    edicion->MoverElemento = [&ventana](std::int32_t handle) {
        TEsquema& e = *ventana.Esquema();
        if (vorn::MoverElemento(e, e.Tablas(), CodigoEsquema(e.Codigo),
                                ventana.TablaPuntosConexion(), handle, false, 0,
                                0) == ResultadoMovimiento::NoLocalizado)
            NoLocalizado();
    };
    edicion->GirarElemento = [&ventana](std::int32_t handle, int angulo) {
        TEsquema& e = *ventana.Esquema();
        if (vorn::GirarElemento(e, e.Tablas(), CodigoEsquema(e.Codigo),
                                ventana.TablaPuntosConexion(), handle,
                                angulo) == ResultadoMovimiento::NoLocalizado)
            NoLocalizado();
    };
    edicion->MoverBloque = [&ventana, edicion] {
        TEsquema& e = *ventana.Esquema();
        if (vorn::MoverBloque(e, ventana.TablaPuntosConexion(), [edicion](int m, int p) {
                edicion->Progreso(m, p);
            }) == ResultadoMovimientoBloque::NoLocalizado)
            NoLocalizado();
    };
    edicion->AjusteFinoBloque = [&ventana] {
        TFmAjusteFino ajuste(&ventana);
        ajuste.Preparar(*ventana.Esquema(), ventana.TablaPuntosConexion(), true);
        ui::servicios().ejecutar(ajuste);
    };
    // 'A' and 'R' share one dialog. Any other kind returns ' ', which leads to no move or turn.
    edicion->EditarEntidad = [&ventana](char tipo, std::int32_t handle) -> char {
        TEsquema& e = *ventana.Esquema();
        switch (tipo) {
        case 'A':
        case 'R': {
            TfmAmplificador d(&ventana);
            return d.Editar(handle, e);
        }
        case 'M': {
            TfmAmplificador2 d(&ventana);
            return d.Editar(handle, e);
        }
        case 'C': {
            TFmCable d(&ventana);
            return d.Editar(handle, e);
        }
        case 'E': {
            TFmElemento d(&ventana);
            return d.Editar(handle, e);
        }
        case 'T': {
            TFmEtiqueta d(&ventana);
            return d.Editar(handle, e);
        }
        default:
            return ' ';
        }
    };
    // With edicion as the context object, Qt drops the connection when edicion is destroyed.
    QObject::connect(
        ventana.OCXDbCAD(), &plataforma::cadvista::VistaCad::OnGrClick, edicion,
        [edicion](int boton, double x, double y) { edicion->OCXDbCADGrClick(boton, x, y); });
    // Handlers are registered under the menu items' names, and buttons reach them through OrdenDe.
    ventana.PonerManejador(QStringLiteral("imCortar"), [edicion] { edicion->SbCortarClick(); });
    ventana.PonerManejador(QStringLiteral("imCopiar"), [edicion] { edicion->SbCopiarClick(); });
    ventana.PonerManejador(QStringLiteral("imPegar"), [edicion] { edicion->SbPegarClick(); });
    ventana.PonerManejador(QStringLiteral("imBorrar"), [edicion] { edicion->imBorrarClick(); });
    // Paste is offered only while a schematic is open and its tables allow a paste.
    ventana.CicloEsquema().PuedePegar = [&ventana] {
        TEsquema* e = ventana.Esquema();
        return e != nullptr && PuedePegar(e->Tablas());
    };
    return *edicion;
}

} // namespace vorn
