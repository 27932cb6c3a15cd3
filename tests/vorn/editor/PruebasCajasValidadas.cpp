// Every box of the editor's dialogs that is checked when it is left (every box a dialog watches
// with CajaValidada): a refused text, then a good one, left by Tab, by a click on another
// control and by the store button; the refusal is said once, the focus comes back, and the good
// value is what is stored. A box or a source file that starts watching a box without a case
// here makes the table fail.
#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/Numeros.h"
#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "comun/FuentesCajas.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/CajaValidada.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmAsistente.h"
#include "vorn/editor/dialogos/TFmCable.h"
#include "vorn/editor/dialogos/TFmConfig.h"
#include "vorn/editor/dialogos/TFmElemento.h"
#include "vorn/editor/dialogos/TFmPagina.h"
#include "vorn/generador/ParametrosGeneracion.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Configuracion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace vorn;
using plataforma::datos::Consulta;
using plataforma::ui::CajaValidada;
using plataforma::ui::ServiciosUIGuion;

namespace {

void Tecla(QWidget* w, int tecla, const QString& texto = {}) {
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &soltada);
}

// The widget that holds the focus for a box (an editable combo box holds it for its line edit).
QWidget* Foco(QLineEdit* caja) {
    return caja->focusProxy() != nullptr ? caja->focusProxy() : caja;
}

void Escribir(QLineEdit* caja, const char* texto) {
    caja->selectAll();
    for (const char* c = texto; *c != 0; ++c) Tecla(Foco(caja), 0, QString(QLatin1Char(*c)));
}

// A click: the focus goes to the control, as the window system moves it, then it acts.
void Clic(QWidget* w) {
    w->setFocus(Qt::MouseFocusReason);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
}

void Procesar() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

QString NombreCaja(const QLineEdit& caja) {
    return caja.objectName().isEmpty() && caja.parentWidget() != nullptr
               ? caja.parentWidget()->objectName()
               : caja.objectName();
}

class CajasValidadas : public ::testing::Test {
public:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> mVentana;

    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        {
            plataforma::datos::Conexion bd(mEntorno.datos());
            const auto catalogo = std::filesystem::path(VORN_DATA) / "catalogo";
            for (const char* t : {"Acabados", "PuntosConexion"})
                compartido::catalogo::ConstruirTablaDesdeCsv(
                    bd, *compartido::tablas::DefinicionCatalogo(t),
                    catalogo / (std::string(t) + ".csv"));
        }
        mVentana = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        InstalarCicloEsquema(*mVentana, mEntorno.ctx);
        mVentana->CrearDocumento();
        mVentana->HabilitarMenus(true);
        pruebas::NuevoEsquema(*mVentana, mGuion, "ESQ1");
        ASSERT_EQ(Esquema().Codigo, "ESQ1");
        mGuion->olvidar();
    }
    void TearDown() override { mVentana.reset(); }

    TEsquema& Esquema() { return *mVentana->Esquema(); }
    plataforma::datos::Conexion& Bd() { return Esquema().Tablas(); }
    std::string Texto(const std::string& sql) { return Consulta(Bd(), sql).escalar().comoTexto(); }
    // Runs `conducir` on the dialog of objectName `nombre` once it is shown and active.
    void AlMostrar(const char* nombre, std::function<void(QDialog&)> conducir) {
        mGuion->manejarUnaVez(QString::fromLatin1(nombre), [conducir](QDialog& d) {
            d.activateWindow();
            for (int i = 0; i < 50 && !d.isActiveWindow(); ++i) QApplication::processEvents();
            conducir(d);
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
    }
};

// One watched box: a refused text with its message, and a good text with what is then stored.
struct Caja {
    std::string nombre; // objectName of the box, or of the combo box that holds it
    std::string malo;
    std::string aviso;
    std::string bueno;
    std::string guardado;
};

// A dialog that watches boxes, opened where the program opens it.
struct Dialogo {
    std::string fuente; // the source file that watches its boxes
    std::string nombre; // its objectName
    std::vector<Caja> cajas;
    const char* boton; // what stores
    // Prepares what the dialog edits, opens it, runs `conducir` once its boxes can be reached,
    // and returns what was stored for `caja`.
    std::function<std::string(CajasValidadas&, const Caja& caja,
                              std::function<void(QDialog&)> conducir)>
        abrir;
};

// `dir`: a folder for the pictures the configuration's good cases name.
std::vector<Dialogo> Dialogos(const std::string& dir = {}) {
    return {
        {"TFmCable.cpp",
         "FmCable",
         {{"EdLong", "-5", "La longitud debe ser positiva", "12.5", "12.5"},
          {"EdLong", "1x", "La longitud del cable deberá constar exclusivamente de dígitos", "7",
           "7"}},
         "BtAceptar",
         [](CajasValidadas& p, const Caja&, std::function<void(QDialog&)> conducir) {
             p.Bd().ejecutar("DELETE FROM \"Elementos\" WHERE \"Clase\" = 'CC'");
             const std::string h = DibujarTramoCable(*p.Esquema().Dibujo, "", 100, 100, 200, 150);
             CrearCable(p.Esquema(), p.Bd(), CodigoEsquema("ESQ1"), 0, "5101", 3, h, 100, 100, 200,
                        150);
             p.AlMostrar("FmCable", conducir);
             TFmCable dialogo(p.mVentana.get());
             dialogo.Editar(compartido::HexAEntero(h), p.Esquema());
             return p.Texto("SELECT \"Longitud\" FROM \"Elementos\" WHERE \"Clase\" = 'CC'");
         }},
        {"TFmElemento.cpp",
         "FmElemento",
         {{"cbRef", "9", "Esa página no existe", "0", "0"},
          {"cbRef", "2a", "El número de página deberá constar exclusivamente de dígitos", "?",
           "0"}},
         "BtAceptar",
         [](CajasValidadas& p, const Caja&, std::function<void(QDialog&)> conducir) {
             p.Bd().ejecutar("DELETE FROM \"Elementos\" WHERE \"Clase\" = 'PO'");
             const auto e = CrearElemento(p.Esquema(), p.Bd(), CodigoEsquema("ESQ1"), 0,
                                          TClaseElemento::PO, "1", "X1", 0, 100, 100);
             p.AlMostrar("FmElemento", conducir);
             TFmElemento dialogo(p.mVentana.get());
             dialogo.Editar(compartido::HexAEntero(e.handle), p.Esquema());
             return p.Texto("SELECT \"Ref\" FROM \"Elementos\" WHERE \"Clase\" = 'PO'");
         }},
        {"TFmPagina.cpp",
         "FmPagina",
         {{"EdNivel", "7x", "El nivel deberá ser un valor real", "72.5", "72.5"}},
         "BtAceptar",
         [](CajasValidadas& p, const Caja&, std::function<void(QDialog&)> conducir) {
             p.AlMostrar("FmPagina", [conducir](QDialog& d) {
                 // The level is typed on assisted pages.
                 d.findChild<QAbstractButton*>(QStringLiteral("RbAsistido"))->click();
                 conducir(d);
             });
             TFmPagina::Editar(p.Esquema(), 1, p.mVentana.get());
             return p.Texto("SELECT \"NDer\" FROM \"Paginas\"");
         }},
        {"TFmConfig.cpp",
         "FmConfig",
         {{"EdArchivo", "/no/existe.bmp", "No existe el fichero /no/existe.bmp", dir + "bueno.bmp",
           dir + "bueno.bmp"},
          {"EdArchivo1", "/no/existe1.bmp", "No existe el fichero /no/existe1.bmp",
           dir + "bueno1.bmp", dir + "bueno1.bmp"}},
         "BtAceptar",
         [dir](CajasValidadas& p, const Caja& caja, std::function<void(QDialog&)> conducir) {
             for (const char* f : {"bueno.bmp", "bueno1.bmp"}) std::ofstream(dir + f) << "BM";
             p.AlMostrar("FmConfig", conducir);
             {
                 TFmConfig dialogo(p.mEntorno.ctx, p.Bd(), p.mVentana.get());
                 dialogo.Configurar();
             }
             const TConfig config = LeerConfiguracion(p.mEntorno.ctx);
             return caja.nombre == "EdArchivo" ? config.Fondo.Folio : config.Fondo.Folio1;
         }},
        {"TFmAsistente.cpp",
         "TFmAsistente",
         {{"EdCabRep", "-5", "La longitud debe ser positiva", "12", "12"},
          {"EdCabRep", "1x", "La longitud del cable deberá constar exclusivamente de dígitos", "30",
           "30"}},
         "BtSiguiente",
         [](CajasValidadas& p, const Caja&, std::function<void(QDialog&)> conducir) {
             ParametrosGeneracion parametros;
             InicializacionGenerador(parametros, "5101");
             p.AlMostrar("TFmAsistente", [&](QDialog& d) {
                 const auto pulsar = [&d](const char* n) {
                     d.findChild<QAbstractButton*>(QString::fromLatin1(n))->click();
                 };
                 // To the page of lengths, for an ICT building of two risers.
                 pulsar("BtSiguiente");
                 pulsar("RbICT");
                 pulsar("BtSiguiente");
                 d.findChild<QComboBox*>(QStringLiteral("CBCable"))->setCurrentIndex(0);
                 auto* repartidor = d.findChild<QComboBox*>(QStringLiteral("CbRepart"));
                 repartidor->setCurrentIndex(1);
                 repartidor->activated(1);
                 d.findChild<QSpinBox*>(QStringLiteral("SpBajantes"))->setValue(2);
                 pulsar("BtSiguiente");
                 conducir(d);
                 for (int i = 0; i < 10 && d.isVisible(); ++i) pulsar("BtSiguiente");
             });
             TFmAsistente asistente(p.Bd(), parametros, p.mVentana.get());
             if (!asistente.Ejecutar("GEN", "5101")) return std::string("(sin terminar)");
             return std::to_string(parametros.MetrosCabecera);
         }},
    };
}

// How a box is left.
struct Salida {
    const char* como;
    std::function<void(QDialog&, QLineEdit*, const char* boton)> salir;
};

const Salida kSalidas[] = {
    {"Tab", [](QDialog&, QLineEdit* caja, const char*) { Tecla(Foco(caja), Qt::Key_Tab); }},
    {"clic en otro control",
     [](QDialog& d, QLineEdit* caja, const char*) {
         for (QWidget* w : d.findChildren<QWidget*>()) {
             if (w == Foco(caja) || w == caja || !w->isVisible() || !w->isEnabled() ||
                 !(w->focusPolicy() & Qt::ClickFocus) || qobject_cast<QPushButton*>(w))
                 continue;
             w->setFocus(Qt::MouseFocusReason);
             return;
         }
         ADD_FAILURE() << "no other control to click";
     }},
    {"el botón que guarda",
     [](QDialog& d, QLineEdit*, const char* boton) {
         Clic(d.findChild<QAbstractButton*>(QString::fromLatin1(boton)));
     }},
};

TEST_F(CajasValidadas, TrasUnRechazoElValorBuenoSeGuardaSalgaComoSalga) {
    const std::string dir = mEntorno.dir().toStdString() + "/";
    for (const Dialogo& dialogo : Dialogos(dir)) {
        for (const Caja& caja : dialogo.cajas) {
            for (const Salida& salida : kSalidas) {
                SCOPED_TRACE(dialogo.nombre + " " + caja.nombre + " '" + caja.malo + "' " +
                             salida.como);
                mGuion->olvidar();
                QStringList vistas;
                bool foco = false, abierto = false;
                const std::string guardado = dialogo.abrir(*this, caja, [&](QDialog& d) {
                    for (CajaValidada* c : d.findChildren<CajaValidada*>())
                        vistas << NombreCaja(c->Caja());
                    QLineEdit* edit = nullptr;
                    for (CajaValidada* c : d.findChildren<CajaValidada*>())
                        if (NombreCaja(c->Caja()).toStdString() == caja.nombre) edit = &c->Caja();
                    ASSERT_NE(edit, nullptr);
                    Foco(edit)->setFocus();
                    Escribir(edit, caja.malo.c_str());
                    salida.salir(d, edit, dialogo.boton);
                    Procesar();
                    foco = Foco(edit)->hasFocus();
                    abierto = d.isVisible();
                    Escribir(edit, caja.bueno.c_str());
                    salida.salir(d, edit, dialogo.boton);
                    Procesar();
                    if (d.isVisible())
                        Clic(d.findChild<QAbstractButton*>(QString::fromLatin1(dialogo.boton)));
                });
                std::vector<std::string> avisos;
                for (const auto& m : mGuion->mensajes())
                    if (m.icono == plataforma::ui::Icono::Aviso)
                        avisos.push_back(m.texto.toStdString());
                EXPECT_EQ(avisos, std::vector<std::string>{caja.aviso});
                EXPECT_TRUE(foco) << "the focus did not come back to the box";
                EXPECT_TRUE(abierto) << "the refused value closed the dialog";
                EXPECT_EQ(guardado, caja.guardado);
                // Every box the dialog watches has its case here.
                std::set<std::string> conCaso;
                for (const Caja& c : dialogo.cajas) conCaso.insert(c.nombre);
                for (const QString& v : vistas)
                    EXPECT_TRUE(conCaso.count(v.toStdString()) == 1)
                        << dialogo.nombre << " watches " << v.toStdString() << " with no case";
            }
        }
    }
}

// Every source file that watches boxes is in the table, with a case for each box it watches; and
// no source sees a box's leave through editingFinished itself, where a check that opens a message
// box would leave the next edit unseen.
TEST(CajasValidadasFuentes, CadaFuenteQueVigilaCajasEstaEnLaTabla) {
    std::map<std::string, std::set<std::string>> tabla;
    // The boxes by the name the source gives them (the connector's is its combo box's).
    for (const Dialogo& d : Dialogos())
        for (const Caja& c : d.cajas) tabla[d.fuente].insert(c.nombre);
    const auto fuentes =
        pruebas::LeerFuentesCajas(std::filesystem::path(VORN_DATA).parent_path() / "src" / "vorn");
    EXPECT_EQ(fuentes.vigiladas, tabla);
    EXPECT_EQ(fuentes.conEditingFinished, std::vector<std::string>{});
}

} // namespace
