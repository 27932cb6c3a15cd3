// Life cycle of the open schematic: New, Open, save point, Undo, Close, backgrounds, recovery.
#include "vorn/editor/CicloEsquema.h"

#include "compartido/ClavesRegistro.h"
#include "plataforma/archivo/Ficheros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/BotonesDialogo.h"
#include "plataforma/ui/ServiciosUI.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/Trazas.h"
#include "vorn/editor/dialogos/TFmEdEsquema.h"
#include "vorn/editor/dialogos/TFmSelEsquema.h"
#include "vorn/editor/dialogos/TfmSelecFondos.h"
#include "vorn/modelo/ArchivoExportacion.h"
#include "vorn/modelo/CatalogoEsquemas.h"
#include "vorn/modelo/CodigoEsquema.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/Conversion12.h"
#include "vorn/modelo/FilasEsquema.h"
#include "vorn/modelo/Operacion.h"
#include "vorn/modelo/Paleta.h"
#include "vorn/modelo/Salvaguarda.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace vorn {

namespace {

namespace ui = plataforma::ui;

// Shows what stopped a command. The save point's reader runs with its messages off, yet a
// restore that did not happen is always told.
void MostrarFallo(const std::exception& fallo) {
    const auto* archivo = dynamic_cast<const ErrorImportacion*>(&fallo);
    if (archivo == nullptr) {
        ui::mostrarError(fallo);
        return;
    }
    auto aviso = AvisoFalloImportacion(*archivo, LectorArchivo::Principal, false);
    if (!aviso) aviso = AvisoArchivo{std::string(kOperacionNoEjecutada), {}, false};
    ui::mostrarMensaje(QString::fromStdString(aviso->texto),
                       aviso->titulo.empty() ? ui::tituloAplicacion()
                                             : QString::fromStdString(aviso->titulo),
                       aviso->error ? ui::Icono::Error : ui::Icono::Ninguno);
}

} // namespace

CicloEsquemaVentana::CicloEsquemaVentana(TFmPrincipal& ventana, ContextoConfiguracion& ctx)
    : QObject(&ventana), mVentana(ventana), mCtx(ctx) {
    setObjectName(QStringLiteral("CicloEsquema"));
    ConvertirFichero12 = [this](TEsquema& e, const std::string& fichero) {
        return Convertir12(e, fichero);
    };
}

CicloEsquemaVentana::~CicloEsquemaVentana() = default;

plataforma::datos::Conexion& CicloEsquemaVentana::Bd() {
    // The document's own connection while there is one: what the life cycle writes and what
    // the page dialog, the generator and the conversion write then land in one transaction.
    if (TEsquema* e = mVentana.Esquema()) return e->Tablas();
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

bool CicloEsquemaVentana::Comando(const std::function<void()>& pasos) {
    try {
        pasos();
        return true;
    } catch (const ui::ModalInesperado&) {
        throw; // a test's script is wrong: never swallow it
    } catch (const std::exception& fallo) {
        MostrarFallo(fallo);
        return false;
    }
}

void CicloEsquemaVentana::VentanaPorDefecto() {
    LimitesPorDefecto(mCtx);
    mVentana.Contexto().NivelTomaMin = mCtx.LimitesMin;
    mVentana.Contexto().NivelTomaMax = mCtx.LimitesMax;
}

void CicloEsquemaVentana::Marcar(const char* accion, bool marcado) {
    QAction* a = mVentana.Accion(QString::fromLatin1(accion));
    if (a != nullptr && a->isChecked() != marcado) {
        a->setChecked(marcado); // the window reads its marks from the toggle
    }
}

void CicloEsquemaVentana::PestanasPaginas() {
    AreaDibujo& area = mVentana.AreaDibujo();
    area.PonerPestanas(mVentana.Esquema()->NumPaginas, 1);
    area.PnCADResize(); // a bar that had no tab yet had no height
}

void CicloEsquemaVentana::MontarVista(const CodigoEsquema& codigo, bool nuevo) {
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

    mVentana.Paletas().Mostrar();
    mVentana.AreaDibujo().MostrarDibujo();
    e.Dibujo->BeginSession();
    PrepararColores(*e.Dibujo);

    e.PonerCodigo(codigo.Texto());
    mVentana.BarraEstado().MostrarZoom(mVentana.OCXDbCAD()->Zoom());
    if (nuevo) {
        e.PrepararPagina(1);
    }
    e.PaginaActual = 1;
    e.AbrirPagina(1, FondoEsquema(bd, codigo, false), FondoEsquema(bd, codigo, true), apaisado);
    // Page 1's own type and mode when its row says them, as a page change would give: the
    // schematic's IF flag alone cannot tell an ICT or SCATV page.
    e.LeerTipoYModo();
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

void CicloEsquemaVentana::EscribirPuntoGuardado(const CodigoEsquema& codigo) {
    // A large schematic's archive takes a moment: the hour-glass says so.
    ui::CursorEspera espera;
    mVentana.Esquema()->Dibujo->Guardar(); // the archive takes the page drawings from their files
    EscribirSalvaguarda(Bd(), codigo);
}

// ---- New --------------------------------------------------------------------------------

void CicloEsquemaVentana::imNuevoClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || !e->Codigo.empty()) return;
    Desconectar(mVentana.Contexto().EsquemaConectado);
    mVentana.BarraEstado().PonerMensaje(QStringLiteral("Creando esquema...."));
    Comando([&] { Nuevo(*e); });
    mVentana.BarraEstado().PonerMensaje({});
}

void CicloEsquemaVentana::Nuevo(TEsquema& e) {
    std::string texto;
    std::string fichero;
    bool asistente = false;
    bool convertir = false;
    // The crash marker names the new code before its row is stored: whatever waits for the user
    // afterwards (the wizard, its questions, the first page, a closing message), a process
    // killed there leaves a marked schematic without a save point, which the next start deletes.
    bool marcado = false;
    {
        TFmEdEsquema dialogo(Bd(), mCtx, &mVentana);
        dialogo.AntesDeGuardarNuevo = [&](const std::string& c) {
            EscribirFinCorrecto(c);
            marcado = true;
        };
        dialogo.Nuevo();
        dialogo.HabilitarAsistente(GenerarEsquema && EjecutarAsistente);
        if (EjecutarAsistente)
            dialogo.EjecutarAsistente = [this](const std::string& c) {
                return EjecutarAsistente(Bd(), c);
            };
        dialogo.HabilitarConversion(static_cast<bool>(ConvertirFichero12));
        texto = dialogo.Definir(ModoDefinicion::Nuevo);
        asistente = dialogo.UsaAsistente();
        convertir = dialogo.FicheroConvertir(fichero);
    }
    VentanaPorDefecto();
    const auto codigo = CodigoEsquema::Validar(texto);
    if (!codigo) {
        // Cancelled after the row was stored (the wizard's cancel deletes it): no marker stays.
        if (marcado) EscribirFinCorrecto("");
        return;
    }
    // The generation's questions wait for the user before anything is held.
    if (asistente && GenerarEsquema && PreguntasGeneracion) PreguntasGeneracion();

    // The outcome of a conversion or a generation, told once the operation has committed.
    Aviso aviso;
    try {
        // Its first page, what the wizard or the conversion draws and the drawing files land
        // whole or not at all; the schematic's own row, written by the dialog, goes with
        // DeshacerNuevo. The first page's dialog waits for the user, and no write lock is held
        // meanwhile: there the operation starts once the page is defined.
        const bool dialogoPagina = !convertir && !asistente && EditarPrimeraPagina;
        std::optional<Operacion> operacion;
        if (!dialogoPagina) operacion.emplace(Bd(), e.Dibujo);
        // A new schematic has no save point: one left by an earlier failure must not be taken
        // for it by a later recovery.
        BorrarSalvaguarda(Bd());
        mPuntoGuardado = false;
        mVentana.BarraComandos().PonerDeshacer(false);
        EscribirFinCorrecto(codigo->Texto());
        MontarVista(*codigo, true);
        mVentana.BarraComandos().PonerGuardar(true);

        if (convertir) {
            EscribirPrimeraPagina(Bd(), *codigo, "M");
            if (ConvertirFichero12) aviso = ConvertirFichero12(e, fichero);
        } else if (asistente) {
            EscribirPrimeraPagina(Bd(), *codigo,
                                  TipoAsistente ? TipoAsistente() : std::string("M"));
            if (GenerarEsquema) aviso = GenerarEsquema(e, mVentana.Contexto());
        } else if (dialogoPagina) {
            while (!EditarPrimeraPagina(mVentana)) {
                ui::mostrarMensaje(QStringLiteral("Deberá definir la primera página"),
                                   ui::tituloAplicacion());
            }
            operacion.emplace(Bd(), e.Dibujo);
        } else {
            EscribirPrimeraPagina(Bd(), *codigo, "M");
        }

        e.ContarPaginas();
        e.IrAPagina(1);
        PestanasPaginas();
        mVentana.MostrarTipoPagina();
        mVentana.MostrarNumeroPagina();
        mVentana.HabilitarMenus(false);
        DibujarRejillasYCajetines();
        e.IrAPagina(1);
        operacion->Confirmar();
    } catch (...) {
        // Nothing of the user's is in it yet: the half-made schematic goes, and so does its
        // marker. What cannot be undone here is left to the next start-up's recovery, which
        // deletes a marked schematic that has no save point.
        DeshacerNuevo(*codigo);
        throw;
    }
    if (aviso) aviso();
}

CicloEsquemaVentana::Aviso CicloEsquemaVentana::Convertir12(TEsquema& e,
                                                            const std::string& fichero) {
    using Fallo = ResultadoConversion12::Fallo;
    auto& vista = *mVentana.OCXDbCAD();
    const auto ponerZoom = [&] { mVentana.BarraEstado().MostrarZoom(vista.Zoom()); };
    vista.ZoomCommand(-1);
    vista.ZoomCommand(-1);
    ponerZoom();
    const TConfig config = LeerConfiguracion(e.Contexto());
    const ResultadoConversion12 r =
        vorn::ConvertirFichero12(e, mVentana.TablaPuntosConexion(), config.CableInt, fichero);
    e.Regenerar();
    vista.ZoomCommand(100);
    ponerZoom();
    const auto avisar = [](QString texto, QString titulo, ui::Icono icono) -> Aviso {
        return [=] { ui::mostrarMensaje(texto, titulo, icono); };
    };
    if (r.fallo == Fallo::NoSeAbre) {
        return avisar(QStringLiteral("El fichero no existe o no se puede abrir"),
                      QStringLiteral("ERROR"), ui::Icono::Error);
    }
    if (r.fallo == Fallo::Incorrecto) {
        return avisar(QStringLiteral("Fichero de datos incorrecto"), QStringLiteral("ERROR"),
                      ui::Icono::Error);
    }
    QString texto = QStringLiteral("El esquema ha sido generado correctamente");
    // What was left out is told, not passed off as converted.
    if (r.omitidos == 1)
        texto += QStringLiteral("\nNo se ha convertido 1 elemento o cable del fichero.");
    else if (r.omitidos > 1)
        texto += QStringLiteral("\nNo se han convertido %1 elementos o cables del fichero.")
                     .arg(r.omitidos);
    if (r.truncado)
        texto += QStringLiteral("\nEl fichero termina a mitad de un registro: se ha "
                                "convertido hasta el último completo.");
    if (r.sustituciones.empty())
        return avisar(texto, QStringLiteral("Terminación de Proceso"), ui::Icono::Informacion);
    // The changes are the only record of the original labels: however many, they are shown in
    // a window that fits the screen, scrolls and lets them be copied.
    const QString cambios = QString::fromStdString(TextoSustituciones12(r)).trimmed();
    return [this, texto, cambios] { MostrarCambiosConversion(&mVentana, texto, cambios); };
}

void MostrarCambiosConversion(QWidget* padre, const QString& resumen, const QString& cambios) {
    QDialog ventana(padre);
    ventana.setObjectName(QStringLiteral("CambiosConversion"));
    ventana.setWindowTitle(QStringLiteral("Terminación de Proceso"));
    auto* capa = new QVBoxLayout(&ventana);
    auto* etiqueta = new QLabel(resumen, &ventana);
    etiqueta->setObjectName(QStringLiteral("lbResumen"));
    etiqueta->setWordWrap(true);
    capa->addWidget(etiqueta);
    auto* lista = new QPlainTextEdit(cambios, &ventana);
    lista->setObjectName(QStringLiteral("edCambios"));
    lista->setReadOnly(true);
    lista->setLineWrapMode(QPlainTextEdit::NoWrap);
    lista->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    capa->addWidget(lista, 1);
    auto* botones = new QDialogButtonBox(&ventana);
    QPushButton* copiar =
        botones->addButton(QStringLiteral("&Copiar"), QDialogButtonBox::ActionRole);
    copiar->setObjectName(QStringLiteral("BuCopiar"));
    QPushButton* aceptar =
        botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("BuAceptar"));
    plataforma::ui::PonerBotonIntro(ventana, aceptar);
    capa->addWidget(botones);
    QObject::connect(copiar, &QPushButton::clicked, &ventana,
                     [resumen, cambios] { ui::servicios().copiarTexto(resumen + "\n" + cambios); });
    QObject::connect(botones, &QDialogButtonBox::accepted, &ventana, &QDialog::accept);
    // Within the screen whatever the list holds: the list scrolls instead of growing.
    const QScreen* pantalla = padre != nullptr && padre->screen() != nullptr
                                  ? padre->screen()
                                  : QGuiApplication::primaryScreen();
    const QRect libre = pantalla != nullptr ? pantalla->availableGeometry() : QRect(0, 0, 800, 600);
    ventana.setMaximumSize(libre.size());
    ventana.resize(std::min(720, libre.width() * 9 / 10), std::min(480, libre.height() * 8 / 10));
    ui::servicios().ejecutar(ventana);
}

void CicloEsquemaVentana::DeshacerNuevo(const CodigoEsquema& codigo) {
    // Each step is tried on its own; the failure that started this is the one shown.
    try {
        if (!mVentana.Esquema()->Codigo.empty()) mVentana.CerrarVista();
    } catch (...) {
        plataforma::RegistrarExcepcion(lcEditor, "cerrar la vista del esquema nuevo " +
                                                     codigo.Texto() + " tras un fallo");
    }
    mVentana.BarraComandos().PonerGuardar(false);
    try {
        BorrarEsquema(Bd(), codigo);
        EscribirFinCorrecto("");
    } catch (...) {
        plataforma::RegistrarExcepcion(lcEditor, "borrar el esquema nuevo " + codigo.Texto() +
                                                     " tras un fallo");
    }
}

// ---- Open -------------------------------------------------------------------------------

void CicloEsquemaVentana::imAbrirClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || !e->Codigo.empty()) return;
    Comando([&] { Abrir(*e); });
}

void CicloEsquemaVentana::Abrir(TEsquema& e) {
    std::string texto;
    bool conectado = false;
    {
        TFmSelEsquema dialogo(Bd(), mCtx, &mVentana);
        texto = dialogo.Elegir();
        conectado = dialogo.EsquemaConectado();
    }
    VentanaPorDefecto();
    const auto codigo = CodigoEsquema::Validar(texto);
    if (!codigo) return;

    // The save point comes first and holds the page drawings as stored, without grid and title
    // block. The crash marker follows it, so that a recovery always finds the archive of an
    // opened schematic; without a save point the schematic is not opened at all.
    EscribirPuntoGuardado(*codigo);
    try {
        EscribirFinCorrecto(codigo->Texto());
    } catch (...) {
        try {
            BorrarSalvaguarda(Bd()); // not opened: its save point is of no use
        } catch (...) {
            plataforma::RegistrarExcepcion(lcEditor, "borrar el punto de guardado de " +
                                                         codigo->Texto() + ", que no se abrió");
        }
        throw;
    }
    try {
        mPuntoGuardado = true;
        mVentana.Contexto().EsquemaConectado = conectado;
        mVentana.BarraComandos().PonerDeshacer(true);
        MontarVista(*codigo, false);
        mVentana.BarraComandos().PonerGuardar(true);
        // Unchecked before page 1 opens again, so that it opens with both hidden.
        Marcar("Mostrargrid1", false);
        Marcar("MostrarCajetin", false);
        DibujarRejillasYCajetines();
        e.IrAPagina(1);
        e.AplicarColores();
    } catch (...) {
        AbrirFallido(*codigo);
        throw;
    }
}

void CicloEsquemaVentana::AbrirFallido(const CodigoEsquema& codigo) {
    // Nothing of the schematic is stored from a view that never opened whole.
    mVentana.Esquema()->Codigo.clear();
    Desconectar(mVentana.Contexto().EsquemaConectado);
    try {
        mVentana.CerrarVista();
    } catch (...) {
        plataforma::RegistrarExcepcion(lcEditor, "cerrar la vista de " + codigo.Texto() +
                                                     ", que no se pudo abrir");
    }
    mVentana.BarraComandos().PonerGuardar(false);
    Terminar();
    // The save point goes only once the marker is empty: a marker left without its save point
    // would have the next start delete the schematic.
    try {
        EscribirFinCorrecto("");
        BorrarSalvaguarda(Bd());
    } catch (...) {
        plataforma::RegistrarExcepcion(lcEditor, "quitar la marca y el punto de guardado de " +
                                                     codigo.Texto() + ", que no se pudo abrir");
    }
}

// ---- Save -------------------------------------------------------------------------------

bool CicloEsquemaVentana::Guardar() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || e->Codigo.empty()) return false;
    if (ui::mostrarMensaje(QString::fromUtf8(kPreguntaGuardar), QString::fromUtf8(kTituloGuardar),
                           ui::Icono::Pregunta, ui::BtSi | ui::BtNo | ui::BtCancelar) != ui::BtSi) {
        return false;
    }
    return Comando([&] {
        const CodigoEsquema codigo(e->Codigo);
        GuardarPaginas(Bd(), codigo, e->NumPaginas, mVentana.Contexto().EsquemaConectado);
        // The drawings now hold the grid and the title block, and so does the save point.
        EscribirPuntoGuardado(codigo);
        mPuntoGuardado = true;
        mVentana.BarraComandos().PonerDeshacer(true);
    });
}

// ---- Close ------------------------------------------------------------------------------

bool CicloEsquemaVentana::Cerrar() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || e->Codigo.empty()) return true;
    const ui::Boton respuesta =
        ui::mostrarMensaje(QString::fromUtf8(kPreguntaGuardar), QString::fromUtf8(kTituloGuardar),
                           ui::Icono::Pregunta, ui::BtSi | ui::BtNo | ui::BtCancelar);
    if (respuesta != ui::BtSi && respuesta != ui::BtNo) return false;
    return Comando([&] { respuesta == ui::BtSi ? CerrarConservando(*e) : CerrarDescartando(*e); });
}

void CicloEsquemaVentana::CerrarConservando(TEsquema& e) {
    const CodigoEsquema codigo(e.Codigo);
    // The rows stay as edited; grid and title block are not kept in the stored drawings.
    for (int i = 1; i <= e.NumPaginas; ++i) {
        e.Dibujo->OpenDrawing(e.FicheroPagina(i));
        e.BorrarRejilla();
        e.BorrarCajetin();
    }
    e.Dibujo->OpenDrawing(e.FicheroPagina(e.PaginaActual));
    GuardarPaginas(Bd(), codigo, e.NumPaginas, mVentana.Contexto().EsquemaConectado);
    // Everything is stored: the marker goes before anything else, so that no start-up puts the
    // save point back over the edits kept. While it cannot be emptied the schematic stays open.
    EscribirFinCorrecto("");
    mVentana.CerrarVista();
    Terminar();
    BorrarSalvaguarda(Bd());
}

void CicloEsquemaVentana::CerrarDescartando(TEsquema& e) {
    const CodigoEsquema codigo(e.Codigo);
    const bool hay = ExisteSalvaguarda(Bd());
    if (!hay && mPuntoGuardado) {
        // An opened schematic whose save point has gone since keeps its rows: it is never
        // deleted without its save point read back first.
        EscribirFinCorrecto("");
        mVentana.CerrarVista();
        Terminar();
        return;
    }
    // Back to the save point; without one the schematic, never saved, is deleted.
    VolverAlPuntoGuardado(codigo, hay);
    EscribirFinCorrecto("");
    Terminar();
    if (hay) BorrarSalvaguarda(Bd());
}

void CicloEsquemaVentana::VolverAlPuntoGuardado(const CodigoEsquema& codigo, bool hay) {
    // A save point that cannot be read whole changes nothing: the schematic stays open.
    if (hay) {
        ui::CursorEspera espera;
        ComprobarSalvaguarda(Bd(), codigo);
    }
    if (!ExisteEsquema(Bd(), codigo)) {
        ui::mostrarMensaje(QString::fromUtf8(kNoLocalizado), ui::tituloAplicacion());
    }
    mVentana.CerrarVista();
    try {
        ui::CursorEspera espera;
        RestaurarSalvaguarda(Bd(), codigo, false);
    } catch (...) {
        // Nothing changed: the schematic is opened again as it was.
        try {
            MontarVista(codigo, false);
            mVentana.BarraComandos().PonerGuardar(true);
        } catch (...) {
            plataforma::RegistrarExcepcion(lcEditor, "abrir de nuevo el esquema " + codigo.Texto() +
                                                         " tras un fallo");
        }
        throw;
    }
}

void CicloEsquemaVentana::Terminar() {
    mPuntoGuardado = false;
    Marcar("Mostrargrid1", false);
    Marcar("Alinear", false);
    mVentana.BarraComandos().PonerDeshacer(false);
}

void CicloEsquemaVentana::imCerrarClick() {
    Cerrar();
    if (mVentana.Esquema() != nullptr && mVentana.Esquema()->Codigo.empty()) {
        mVentana.BarraComandos().PonerGuardar(false);
    }
}

// ---- Undo -------------------------------------------------------------------------------

void CicloEsquemaVentana::imDeshacerClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || e->Codigo.empty()) return;
    Comando([&] {
        const CodigoEsquema codigo(e->Codigo);
        // Without a save point there is nothing to go back to: the schematic is left alone.
        if (!ExisteSalvaguarda(Bd())) {
            mVentana.BarraComandos().PonerDeshacer(false);
            return;
        }
        VolverAlPuntoGuardado(codigo, true);
        // The save point was stored as not connected, whatever the flag said before.
        Desconectar(mVentana.Contexto().EsquemaConectado);
        VentanaPorDefecto();
        // "FinCorrecto" still holds the code; the save point stays as it is.
        MontarVista(codigo, false);
    });
}

// ---- Backgrounds ------------------------------------------------------------------------

void CicloEsquemaVentana::imCambiarfondosClick() {
    TEsquema* e = mVentana.Esquema();
    if (e == nullptr || e->Codigo.empty()) return;
    std::string fondo;
    std::string fondo1;
    {
        TfmSelecFondos dialogo(&mVentana);
        if (ui::servicios().ejecutar(dialogo) != QDialog::Accepted) return;
        fondo = dialogo.Fondo().toStdString();
        fondo1 = dialogo.Fondo1().toStdString();
    }
    // For this session only: neither the schematic's row nor the configuration changes.
    Comando([&] {
        e->Dibujo->EndSession();
        e->Dibujo->BeginSession();
        PrepararColores(*e->Dibujo);
        e->AbrirPagina(e->PaginaActual, fondo, fondo1, e->Apaisado);
    });
}

// ---- Crash recovery ---------------------------------------------------------------------

bool CicloEsquemaVentana::RecuperarEsquema(const std::string& finCorrecto,
                                           const std::string& dataPrefix) {
    const auto codigo = CodigoEsquema::Validar(finCorrecto);
    if (!codigo) {
        return true; // a marker that names no schematic names no file either: nothing to restore
    }
    std::string prefijo = dataPrefix.empty() ? mCtx.PrefijoDatos : dataPrefix;
    if (!prefijo.empty() && prefijo.back() != '/') prefijo += '/';
    return Comando([&] {
        plataforma::datos::Conexion bd(prefijo);
        const bool hay = ExisteSalvaguarda(bd);
        if (hay) {
            ui::mostrarMensaje(QString::fromUtf8(kCierreIncorrecto), ui::tituloAplicacion());
            try {
                ui::CursorEspera espera;
                ComprobarSalvaguarda(bd, *codigo);
            } catch (const ErrorImportacion&) {
                ConservarSinSalvaguarda(bd, *codigo);
                return;
            }
        }
        if (!ExisteEsquema(bd, *codigo)) {
            ui::mostrarMensaje(QString::fromUtf8(kNoLocalizado), ui::tituloAplicacion());
        }
        // With the save point the schematic is put back; without one (created and never saved)
        // it is deleted. A failure changes nothing, and the marker stays for the next start.
        {
            ui::CursorEspera espera;
            RestaurarSalvaguarda(bd, *codigo, false);
        }
        // The marker goes before the archive, so that a failure in between cannot leave the
        // marker without the archive and have the restored schematic deleted next time.
        EscribirFinCorrecto("");
        if (hay) BorrarSalvaguarda(bd);
    });
}

void CicloEsquemaVentana::ConservarSinSalvaguarda(plataforma::datos::Conexion& bd,
                                                  const CodigoEsquema& codigo) {
    // The archive is set aside before the marker goes, and put back when it cannot go: a marker
    // without its archive would have the schematic deleted at the next start.
    const std::filesystem::path apartado = ApartarSalvaguarda(bd);
    try {
        EscribirFinCorrecto("");
    } catch (...) {
        try {
            plataforma::archivo::moverFichero(apartado, FicheroSalvaguarda(bd));
        } catch (...) {
            plataforma::RegistrarExcepcion(lcEditor, "devolver el punto de guardado apartado " +
                                                         apartado.string());
        }
        throw;
    }
    ui::mostrarMensaje(QString::fromStdString(MensajeSalvaguardaIlegible(codigo, apartado)),
                       ui::tituloAplicacion(), ui::Icono::Aviso);
    // Kept as it stands: grid and title block were in its drawings while it was open.
    ui::protegido([&] {
        plataforma::cad::Dibujo dibujo;
        TEsquema esquema(dibujo, bd, mCtx);
        esquema.PonerCodigo(codigo.Texto());
        for (int i = 1; i <= PaginasEsquema(bd, codigo); ++i) {
            dibujo.OpenDrawing(esquema.FicheroPagina(i));
            esquema.BorrarRejilla();
            esquema.BorrarCajetin();
        }
        dibujo.Guardar();
    });
}

std::string MensajeSalvaguardaIlegible(const CodigoEsquema& codigo,
                                       const std::filesystem::path& apartado) {
    return "No se ha podido leer la copia de seguridad del esquema " + codigo.Texto() +
           ". El esquema se conserva tal como quedó, y la copia se ha guardado aparte como " +
           apartado.filename().string() + ".";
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
