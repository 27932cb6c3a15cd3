// Life cycle of the open schematic: New, Open, save point, Undo, Close, backgrounds, recovery.
#include "vorn/editor/CicloEsquema.h"

#include "platform/cad/Dibujo.h"
#include "platform/cadvista/VistaCad.h"
#include "platform/datos/Conexion.h"
#include "platform/datos/Consulta.h"
#include "platform/registro/Registro.h"
#include "platform/ui/ServiciosUI.h"
#include "shared/ClavesRegistro.h"
#include "shared/Redondeo.h"
#include "vorn/editor/AyudantesEsquema.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogs/TFmEdEsquema.h"
#include "vorn/editor/dialogs/TFmSelEsquema.h"
#include "vorn/editor/dialogs/TfmSelecFondos.h"
#include "vorn/model/CodigoEsquema.h"
#include "vorn/model/Paleta.h"
#include "vorn/model/Salvaguarda.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>

namespace vorn {

namespace {

namespace ui = plataforma::ui;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;

std::string Recortado(const std::string& texto) {
    const auto inicio = texto.find_first_not_of(' ');
    if (inicio == std::string::npos) return {};
    return texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
}

} // namespace

CicloEsquemaVentana::CicloEsquemaVentana(TFmPrincipal& ventana, ContextoConfiguracion& ctx)
    : QObject(&ventana), mVentana(ventana), mCtx(ctx) {
    setObjectName(QStringLiteral("CicloEsquema"));
}

CicloEsquemaVentana::~CicloEsquemaVentana() = default;

plataforma::datos::Conexion& CicloEsquemaVentana::Bd() {
    if (!mBd || mPrefijoBd != mCtx.PrefijoDatos) {
        mBd.reset();
        mBd = std::make_unique<plataforma::datos::Conexion>(mCtx.PrefijoDatos);
        mPrefijoBd = mCtx.PrefijoDatos;
    }
    return *mBd;
}

void CicloEsquemaVentana::EscribirFinCorrecto(const std::string& codigo) {
    namespace reg = plataforma::registro;
    reg::Registro r(reg::Raiz::Usuarios, mCtx.FicheroRegistro);
    r.abrirClave(compartido::claves::Principal, true);
    r.escribirTexto(compartido::valores::FinCorrecto, codigo);
}

void CicloEsquemaVentana::VentanaPorDefecto() {
    ui::protegido([&] {
        LimitesPorDefecto(mCtx);
        NivelTomaMin = mCtx.LimitesMin;
        NivelTomaMax = mCtx.LimitesMax;
    });
}

void CicloEsquemaVentana::Marcar(const char* accion, bool marcado) {
    QAction* a = mVentana.Accion(QString::fromLatin1(accion));
    if (a != nullptr && a->isChecked() != marcado) {
        a->setChecked(marcado); // the window reads its marks from the toggle
    }
}

void CicloEsquemaVentana::PestanasPaginas() {
    TEsquema& e = *mVentana.Esquema();
    QTabBar* pestanas = mVentana.tsCAD();
    // Building the tabs must not open pages.
    const QSignalBlocker bloqueo(pestanas);
    while (pestanas->count() > 0) {
        pestanas->removeTab(pestanas->count() - 1);
    }
    for (int i = 1; i <= e.NumPaginas; ++i) {
        pestanas->addTab(QStringLiteral("Pág ") + QString::number(i));
    }
    pestanas->setCurrentIndex(0);
}

void CicloEsquemaVentana::MontarVista(const std::string& codigo, bool nuevo) {
    TEsquema& e = *mVentana.Esquema();
    auto& bd = Bd();
    const QString titulo = QString::fromUtf8(nuevo ? "VORN 2.0 - " : "VORN 2.0  - ") +
                           QString::fromStdString(TituloEsquema(bd, codigo));
    mVentana.setWindowTitle(titulo);
    ui::ponerTituloAplicacion(titulo);

    e.PonerTipoYModo(static_cast<std::uint16_t>(TipoEsquema(bd, codigo)));
    e.PonerNumPaginas(PaginasEsquema(bd, codigo));
    const bool apaisado = ApaisadoEsquema(bd, codigo);
    apaisado ? e.PonerApaisado() : e.PonerVertical();

    for (const char* panel : {"PnElementos", "PnHerramientas"}) {
        if (auto* w = mVentana.findChild<QWidget*>(QString::fromLatin1(panel))) w->show();
    }
    if (auto* fondo = mVentana.findChild<QWidget*>(QStringLiteral("ImFondo"))) fondo->hide();
    mVentana.tsCAD()->show();
    mVentana.OCXDbCAD()->show();
    e.Dibujo->BeginSession();
    PrepararColores(*e.Dibujo);

    e.PonerCodigo(codigo);
    mVentana.PonerPanel(2,
                        QString::number(compartido::RedondearEntero(mVentana.OCXDbCAD()->Zoom())) +
                            QStringLiteral(" %"));
    if (nuevo) {
        e.PrepararPagina(1);
    }
    e.PaginaActual = 1;
    e.AbrirPagina(1, FondoEsquema(bd, codigo, false), FondoEsquema(bd, codigo, true), apaisado);
    PestanasPaginas();
    if (!nuevo) {
        mVentana.MostrarTipoPagina();
        mVentana.MostrarNumeroPagina();
        mVentana.HabilitarMenus(false);
    }
}

void CicloEsquemaVentana::DibujarRejillasYCajetines() {
    TEsquema& e = *mVentana.Esquema();
    for (int i = 1; i <= e.NumPaginas; ++i) {
        e.Dibujo->OpenDrawing(e.FicheroPagina(i));
        if (e.Apaisado) {
            e.DibujarRejillaApaisada();
            e.DibujarCajetinApaisado();
        } else {
            e.DibujarRejillaVertical();
            e.DibujarCajetinVertical();
        }
    }
}

void CicloEsquemaVentana::FilaPrimeraPagina(const std::string& codigo, const std::string& tipo) {
    auto& bd = Bd();
    Consulta busca(bd,
                   "SELECT rowid FROM \"Paginas\" WHERE trim(\"Esquema\") = ? AND \"Numero\" = 1 "
                   "ORDER BY rowid LIMIT 1");
    busca.param(1, Valor(codigo));
    if (busca.siguiente()) {
        const auto fila = busca.valor(0).comoEntero();
        Consulta q(
            bd,
            "UPDATE \"Paginas\" SET \"NDer\" = 75, \"Modo\" = 'P', \"Tipo\" = ? WHERE rowid = ?");
        q.param(1, Valor(tipo)).param(2, Valor(static_cast<long long>(fila)));
        q.ejecutar();
    } else {
        Consulta q(
            bd, "INSERT INTO \"Paginas\" (\"Esquema\", \"Numero\", \"NDer\", \"Modo\", \"Tipo\") "
                "VALUES (?, 1, 75, 'P', ?)");
        q.param(1, Valor(codigo)).param(2, Valor(tipo));
        q.ejecutar();
    }
}

bool CicloEsquemaVentana::EscribirPuntoGuardado(const std::string& codigo) {
    TEsquema& e = *mVentana.Esquema();
    return ui::protegido([&] {
        e.Dibujo->Guardar(); // the archive takes the page drawings from their files
        EscribirSalvaguarda(Bd(), CodigoEsquema(codigo));
    });
}

// ---- New --------------------------------------------------------------------------------

void CicloEsquemaVentana::imNuevoClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || !e->Codigo.empty()) return;
    mVentana.EsquemaConectado = false;
    mVentana.PonerMensaje(QStringLiteral("Creando esquema...."));

    std::string codigo;
    std::string fichero;
    bool asistente = false;
    bool convertir = false;
    ui::protegido([&] {
        TFmEdEsquema dialogo(Bd(), mCtx, &mVentana);
        dialogo.Nuevo();
        codigo = Recortado(dialogo.Definir("nuevo"));
        asistente = dialogo.UsaAsistente();
        convertir = dialogo.FicheroConvertir(fichero);
    });
    VentanaPorDefecto();
    if (codigo.empty() || !CodigoEsquema::EsValido(codigo)) {
        mVentana.PonerMensaje({});
        return;
    }

    const bool hecho = ui::protegido([&] {
        // A new schematic has no save point: one left by an earlier failure must not be taken
        // for it by a later recovery.
        BorrarSalvaguarda(Bd());
        mPuntoGuardado = false;
        mVentana.PonerDeshacer(false);
        EscribirFinCorrecto(codigo);
        MontarVista(codigo, true);

        if (convertir) {
            FilaPrimeraPagina(codigo, "M");
            if (ConvertirFichero12) ConvertirFichero12(mVentana, fichero);
        } else if (asistente) {
            FilaPrimeraPagina(codigo, TipoAsistente ? TipoAsistente() : std::string("M"));
            if (GenerarEsquema) GenerarEsquema(mVentana);
        } else if (EditarPrimeraPagina) {
            while (!EditarPrimeraPagina(mVentana)) {
                ui::mostrarMensaje(QStringLiteral("Deberá definir la primera página"),
                                   ui::tituloAplicacion());
            }
        } else {
            FilaPrimeraPagina(codigo, "M");
        }

        e->ContarPaginas();
        e->IrAPagina(1);
        PestanasPaginas();
        mVentana.MostrarTipoPagina();
        mVentana.MostrarNumeroPagina();
        mVentana.HabilitarMenus(false);
        DibujarRejillasYCajetines();
        e->IrAPagina(1);
    });
    mVentana.PonerMensaje({});
    if (hecho || !e->Codigo.empty()) {
        mVentana.PonerGuardar(true);
    }
}

// ---- Open -------------------------------------------------------------------------------

void CicloEsquemaVentana::imAbrirClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || !e->Codigo.empty()) return;
    std::string codigo;
    bool conectado = false;
    ui::protegido([&] {
        TFmSelEsquema dialogo(Bd(), mCtx, &mVentana);
        codigo = Recortado(dialogo.Elegir());
        conectado = dialogo.EsquemaConectado();
    });
    VentanaPorDefecto();
    if (codigo.empty() || !CodigoEsquema::EsValido(codigo)) return;

    // The save point comes first and holds the page drawings as stored, without grid and title
    // block. The crash marker follows it, so that a recovery always finds the archive of an
    // opened schematic; without a save point the schematic is not opened at all.
    if (!EscribirPuntoGuardado(codigo)) return;
    mPuntoGuardado = true;
    mVentana.EsquemaConectado = conectado;
    ui::protegido([&] {
        EscribirFinCorrecto(codigo);
        MontarVista(codigo, false);
    });
    if (e->Codigo.empty()) return;
    mVentana.PonerDeshacer(true);
    ui::protegido([&] {
        DibujarRejillasYCajetines();
        e->IrAPagina(1);
        e->AplicarColores();
    });
    mVentana.PonerGuardar(true);
    Marcar("Mostrargrid1", false);
    Marcar("MostrarCajetin", false);
}

// ---- Save -------------------------------------------------------------------------------

bool CicloEsquemaVentana::Guardar() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || e->Codigo.empty()) return false;
    if (ui::mostrarMensaje(QString::fromUtf8(kPreguntaGuardar), QString::fromUtf8(kTituloGuardar),
                           ui::Icono::Pregunta, ui::BtSi | ui::BtNo | ui::BtCancelar) != ui::BtSi) {
        return false;
    }
    const std::string codigo = e->Codigo;
    if (!ui::protegido(
            [&] { GuardarPaginas(Bd(), codigo, e->NumPaginas, mVentana.EsquemaConectado); })) {
        return false;
    }
    // The drawings now hold the grid and the title block, and so does the save point.
    if (!EscribirPuntoGuardado(codigo)) return false;
    mPuntoGuardado = true;
    mVentana.PonerDeshacer(true);
    return true;
}

// ---- Close ------------------------------------------------------------------------------

bool CicloEsquemaVentana::Cerrar() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || e->Codigo.empty()) return true;
    const ui::Boton respuesta =
        ui::mostrarMensaje(QString::fromUtf8(kPreguntaGuardar), QString::fromUtf8(kTituloGuardar),
                           ui::Icono::Pregunta, ui::BtSi | ui::BtNo | ui::BtCancelar);
    const std::string codigo = e->Codigo;
    if (respuesta == ui::BtSi) {
        // The rows stay as edited; grid and title block are not kept in the stored drawings.
        const bool limpio = ui::protegido([&] {
            for (int i = 1; i <= e->NumPaginas; ++i) {
                e->Dibujo->OpenDrawing(e->FicheroPagina(i));
                e->BorrarRejilla();
                e->BorrarCajetin();
            }
            e->Dibujo->OpenDrawing(e->FicheroPagina(e->PaginaActual));
        });
        if (!limpio) return false; // the schematic stays open
        mVentana.CerrarVista();
        // The marker goes before the archive: a start-up must never find the marker of a kept
        // schematic without its archive, or it would delete it.
        ui::protegido([&] { EscribirFinCorrecto(""); });
        ui::protegido([&] { BorrarSalvaguarda(Bd()); });
    } else if (respuesta == ui::BtNo) {
        mVentana.CerrarVista();
        bool hay = false;
        ui::protegido([&] { hay = ExisteSalvaguarda(Bd()); });
        bool restaurado = false;
        if (hay || !mPuntoGuardado) {
            // Back to the save point; without one the schematic, never saved, is deleted. A save
            // point that cannot be read whole changes nothing and is kept.
            restaurado =
                ui::protegido([&] { RestaurarSalvaguarda(Bd(), CodigoEsquema(codigo), false); });
        }
        // A schematic whose save point has gone since keeps its rows: it is never deleted
        // without its save point read back first.
        ui::protegido([&] { EscribirFinCorrecto(""); });
        if (restaurado) ui::protegido([&] { BorrarSalvaguarda(Bd()); });
    } else {
        return false;
    }
    mPuntoGuardado = false;
    Marcar("Mostrargrid1", false);
    Marcar("Alinear", false);
    mVentana.PonerDeshacer(false);
    return true;
}

void CicloEsquemaVentana::imCerrarClick() {
    if (Cerrar()) {
        mVentana.PonerGuardar(false);
    }
}

// ---- Undo -------------------------------------------------------------------------------

void CicloEsquemaVentana::imDeshacerClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || e->Codigo.empty()) return;
    const std::string codigo = e->Codigo;
    // Without a save point there is nothing to go back to: the schematic is left alone.
    bool hay = false;
    ui::protegido([&] { hay = ExisteSalvaguarda(Bd()); });
    if (!hay) {
        mVentana.PonerDeshacer(false);
        return;
    }
    mVentana.CerrarVista();
    ui::protegido([&] { RestaurarSalvaguarda(Bd(), CodigoEsquema(codigo), false); });
    VentanaPorDefecto();
    // "FinCorrecto" still holds the code; the save point stays as it is.
    ui::protegido([&] { MontarVista(codigo, false); });
}

// ---- Backgrounds ------------------------------------------------------------------------

void CicloEsquemaVentana::imCambiarfondosClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || e->Codigo.empty()) return;
    std::string fondo;
    std::string fondo1;
    {
        TfmSelecFondos dialogo(&mVentana);
        ui::servicios().ejecutar(dialogo);
        fondo = dialogo.edFondo->text().toStdString();
        fondo1 = dialogo.edFondo1->text().toStdString();
    }
    // For this session only: neither the schematic's row nor the configuration changes.
    ui::protegido([&] {
        e->Dibujo->EndSession();
        e->Dibujo->BeginSession();
        PrepararColores(*e->Dibujo);
        e->AbrirPagina(e->PaginaActual, fondo, fondo1, e->Apaisado);
    });
}

// ---- Crash recovery ---------------------------------------------------------------------

bool CicloEsquemaVentana::RecuperarEsquema(const std::string& finCorrecto,
                                           const std::string& dataPrefix) {
    const auto codigo = CodigoEsquema::Validar(Recortado(finCorrecto));
    if (!codigo) {
        return true; // a marker that names no schematic names no file either: nothing to restore
    }
    std::string prefijo = dataPrefix.empty() ? mCtx.PrefijoDatos : dataPrefix;
    if (!prefijo.empty() && prefijo.back() != '/') prefijo += '/';
    try {
        plataforma::datos::Conexion bd(prefijo);
        if (ExisteSalvaguarda(bd)) {
            ui::mostrarMensaje(QString::fromUtf8(kCierreIncorrecto), ui::tituloAplicacion());
        }
        // With the save point the schematic is put back and the archive deleted; without one
        // (created and never saved) it is deleted. An unreadable archive changes nothing.
        RestaurarSalvaguarda(bd, *codigo, false);
        // The marker goes before the archive, so that a failure in between cannot leave the
        // marker without the archive and have the restored schematic deleted next time.
        EscribirFinCorrecto("");
        BorrarSalvaguarda(bd);
        return true;
    } catch (const std::exception& error) {
        ui::mostrarError(error);
        return false;
    }
}

// ---- Installation -----------------------------------------------------------------------

CicloEsquemaVentana& InstalarCicloEsquema(TFmPrincipal& ventana, ContextoConfiguracion& ctx) {
    auto* ciclo = new CicloEsquemaVentana(ventana, ctx);
    ventana.PonerManejador(QStringLiteral("imNuevo"), [ciclo] { ciclo->imNuevoClick(); });
    ventana.PonerManejador(QStringLiteral("imAbrir"), [ciclo] { ciclo->imAbrirClick(); });
    ventana.PonerManejador(QStringLiteral("imGuardar"), [ciclo] { ciclo->imGuardarClick(); });
    ventana.PonerManejador(QStringLiteral("imCerrar"), [ciclo] { ciclo->imCerrarClick(); });
    ventana.PonerManejador(QStringLiteral("imDeshacer"), [ciclo] { ciclo->imDeshacerClick(); });
    ventana.PonerManejador(QStringLiteral("imCambiarfondos"),
                           [ciclo] { ciclo->imCambiarfondosClick(); });
    ventana.PonerCerrar([ciclo] { return ciclo->Cerrar(); });
    ventana.CicloEsquema().RecuperarEsquema = [ciclo](const std::string& fin,
                                                      const std::string& prefijo) {
        return ciclo->RecuperarEsquema(fin, prefijo);
    };
    return *ciclo;
}

} // namespace vorn
