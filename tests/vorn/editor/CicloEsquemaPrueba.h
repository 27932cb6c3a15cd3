#pragma once
// The schematic life cycle's tests: a temporary installation (or, in the child process of the
// kill test, its parent's), main windows with the life cycle installed, and readers of what the
// cycle leaves in the tables, the drawings, the registry and the data folder.

#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/ClavesRegistro.h"
#include "comun/Hijo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/modelo/CatalogoEsquemas.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vorn::pruebas_ciclo {

namespace fs = std::filesystem;

inline constexpr char kVariableHijo[] = "VORN_CICLO_HIJO_DATOS";
inline constexpr char kVariableRegistroHijo[] = "VORN_CICLO_HIJO_REGISTRO";

class CicloEsquemaPrueba : public ::testing::Test {
protected:
    ::pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;

    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        // A child process started by the kill test works on its parent's installation.
        const QByteArray hijo = qgetenv(kVariableHijo);
        if (!hijo.isEmpty()) {
            mEntorno.ctx.PrefijoDatos = hijo.toStdString();
            mEntorno.ctx.FicheroRegistro = qgetenv(kVariableRegistroHijo).toStdString();
            qputenv("VORN_REGISTRO", qgetenv(kVariableRegistroHijo));
        }
    }
    std::string Datos() const { return mEntorno.ctx.PrefijoDatos; }

    // A main window as Iniciar leaves it, with the life cycle installed.
    std::unique_ptr<TFmPrincipal> Ventana() {
        auto w = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        InstalarCicloEsquema(*w, mEntorno.ctx);
        w->CrearDocumento();
        w->HabilitarMenus(true);
        return w;
    }

    void Nuevo(TFmPrincipal& w, const char* codigo) {
        ::pruebas::NuevoEsquema(w, mGuion, codigo, "Edificio Sol");
    }

    // A schematic with these elements, saved and closed, then opened.
    void Abrir(TFmPrincipal& w, const char* codigo, const std::vector<int>& elementos) {
        Nuevo(w, codigo);
        for (int id : elementos) Elemento(codigo, id);
        mGuion->responder(plataforma::ui::BtSi);
        w.Ejecutar(QStringLiteral("imCerrar"));
        Abrir(w);
        ASSERT_EQ(w.Esquema()->Codigo, codigo);
    }

    // New "EJ1" with element 1, then "&Guardar" answered Yes: the save point holds element 1.
    void NuevoGuardado(TFmPrincipal& w) {
        Nuevo(w, "EJ1");
        ASSERT_EQ(w.Esquema()->Codigo, "EJ1");
        Elemento("EJ1", 1);
        mGuion->responder(plataforma::ui::BtSi);
        w.Ejecutar(QStringLiteral("imGuardar"));
    }
    // NuevoGuardado, element 3, then "&Cerrar" answered No.
    void NuevoGuardadoYCerradoSinConservar(TFmPrincipal& w) {
        NuevoGuardado(w);
        Elemento("EJ1", 3);
        mGuion->responder(plataforma::ui::BtNo);
        w.Ejecutar(QStringLiteral("imCerrar"));
    }

    void Abrir(TFmPrincipal& w) {
        mGuion->manejarUnaVez(QStringLiteral("FmSelEsquema"), [](QDialog& d) {
            ::pruebas::Hijo<QTableView>(d, "Rejilla")->selectRow(0);
            ::pruebas::Hijo<QPushButton>(d, "BuAceptar")->click();
            return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
        });
        w.Ejecutar(QStringLiteral("imAbrir"));
    }

    // An edit of the schematic: one element row.
    void Elemento(const char* codigo, int id) {
        plataforma::datos::Conexion bd(Datos());
        plataforma::datos::Consulta q(bd, "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", "
                                          "\"Clase\", \"Pagina\") VALUES (?, ?, 'R2', 1)");
        q.param(1, plataforma::datos::Valor(std::string(codigo)))
            .param(2, plataforma::datos::Valor(id));
        q.ejecutar();
    }
    std::vector<int> Elementos(const char* codigo) {
        plataforma::datos::Conexion bd(Datos());
        plataforma::datos::Consulta q(
            bd, "SELECT \"ID\" FROM \"Elementos\" WHERE trim(\"Esquema\") = ? ORDER BY \"ID\"");
        q.param(1, plataforma::datos::Valor(std::string(codigo)));
        std::vector<int> ids;
        while (q.siguiente()) ids.push_back(int(q.valor(0).comoEntero()));
        return ids;
    }
    int Filas(const char* tabla, const char* codigo) {
        plataforma::datos::Conexion bd(Datos());
        const std::string columna = std::string(tabla) == "Esquemas" ? "Cod" : "Esquema";
        plataforma::datos::Consulta q(bd, "SELECT COUNT(*) FROM \"" + std::string(tabla) +
                                              "\" WHERE trim(\"" + columna + "\") = ?");
        q.param(1, plataforma::datos::Valor(std::string(codigo)));
        return int(q.escalar().comoEntero());
    }
    std::string FinCorrecto() {
        namespace reg = plataforma::registro;
        reg::Registro r(reg::Raiz::Usuarios, mEntorno.ctx.FicheroRegistro);
        r.abrirClave(compartido::claves::Principal, true);
        return r.leerTexto(compartido::valores::FinCorrecto);
    }
    bool Salvaguarda() const { return fs::exists(Datos() + "$$BACKUP.ZIP"); }
    bool Dibujo(const char* codigo) const { return fs::exists(Datos() + codigo + "00.DBF"); }
    // Live records of the grid and the title block in page 1's drawing file.
    int RegistrosRejilla(const char* codigo, const char* pagina = "00") const {
        plataforma::cad::Dibujo d;
        d.OpenDrawing(Datos() + codigo + pagina);
        int n = 0;
        for (const auto& r : d.Registros()) {
            const std::string& capa = d.Capas().at(std::size_t(r.capa)).nombre;
            if (!r.borrado && (capa == "GRID" || capa == "CAJA")) ++n;
        }
        return n;
    }
    // Writes to the registry fail while its lock file cannot be opened; reads still work.
    void BloquearRegistro() {
        const std::string cerrojo = mEntorno.ctx.FicheroRegistro.string() + ".lock";
        fs::remove(cerrojo);
        fs::create_directories(cerrojo + "/bloqueo");
    }
    void DesbloquearRegistro() { fs::remove_all(mEntorno.ctx.FicheroRegistro.string() + ".lock"); }
    // A folder where the save point goes: no archive can be written there.
    void ImpedirPuntoGuardado() { fs::create_directories(Datos() + "$$BACKUP.ZIP/bloqueo"); }
    // Every row the tables are asked to take into Elementos is refused.
    void RechazarElementos(bool rechazar) {
        plataforma::datos::Conexion bd(Datos());
        bd.ejecutar(rechazar ? "CREATE TRIGGER rechazo BEFORE INSERT ON \"Elementos\" BEGIN "
                               "SELECT RAISE(ABORT, 'rechazado'); END"
                             : "DROP TRIGGER rechazo");
    }
    void BorrarEsquemaDePrueba(const char* codigo) {
        plataforma::datos::Conexion bd(Datos());
        BorrarEsquema(bd, CodigoEsquema(codigo));
    }
    plataforma::ui::Mensaje UltimoMensaje() {
        return mGuion->mensajes().empty() ? plataforma::ui::Mensaje{} : mGuion->mensajes().back();
    }
    // Save points set aside.
    std::vector<fs::path> Apartados() const {
        std::vector<fs::path> r;
        for (const auto& e : fs::directory_iterator(Datos())) {
            const std::string n = e.path().filename().string();
            if (n.starts_with("$$BACKUP-") && n.ends_with(".ZIP")) r.push_back(e.path());
        }
        return r;
    }
    static bool Habilitada(TFmPrincipal& w, const char* nombre) {
        QAction* a = w.Accion(QString::fromLatin1(nombre));
        return a != nullptr && a->isEnabled();
    }

    // Start-up as the program runs it; the window is closed as soon as it shows.
    void Arrancar() {
        TFmPrincipal w(mEntorno.ctx);
        InstalarCicloEsquema(w, mEntorno.ctx);
        QTimer::singleShot(0, &w, [&] {
            mGuion->responder(plataforma::ui::BtSi);
            w.close();
        });
        w.Iniciar();
    }
};

} // namespace vorn::pruebas_ciclo
