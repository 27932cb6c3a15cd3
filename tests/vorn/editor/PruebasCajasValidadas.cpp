// Every box of the editor's dialogs with a rule (every box a dialog watches with CajaValidada, and
// the headend levels, checked together on "&Aceptar"): a refused text, then a good one, left by
// Tab, Enter, a click on another control and the store button, with the message box taking the
// activation and the window given it back afterwards or not. The refusal is said once in the
// rule's words; the focus comes back to the box with the typed text, and what is typed next goes
// there; the good value is what is stored, and nothing else of the record changes. A box or a
// source file that starts watching a box without a case here makes the table fail. The wizard's
// grids have their table beside this one (PruebasCeldasAsistente.cpp).
#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/Numeros.h"
#include "compartido/catalogo/CargaCatalogo.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "comun/FuentesCajas.h"
#include "comun/Hijo.h"
#include "comun/ModalEmulado.h"
#include "comun/Teclear.h"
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
#include "vorn/editor/dialogos/TFmNiveles.h"
#include "vorn/editor/dialogos/TFmPagina.h"
#include "vorn/generador/ParametrosGeneracion.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Configuracion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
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
using pruebas::Clic;
using pruebas::Procesar;
using pruebas::Tecla;

namespace {

// A stored record, field by field, as text.
using Registro = std::map<std::string, std::string>;

Registro Fila(plataforma::datos::Conexion& bd, const std::string& sql) {
    Consulta q(bd, sql);
    Registro r;
    if (q.siguiente())
        for (int i = 0; i < q.columnas(); ++i) r[q.nombreColumna(i)] = q.valor(i).comoTexto();
    return r;
}

// The widget that holds the focus for a box (an editable combo box holds it for its line edit).
QWidget* Foco(QLineEdit* caja) {
    return caja->focusProxy() != nullptr ? caja->focusProxy() : caja;
}

void Escribir(QLineEdit* caja, const std::string& texto) {
    caja->selectAll();
    for (const char c : texto) Tecla(Foco(caja), 0, QString(QLatin1Char(c)));
}

// What a person types into the control that has the keys: the refused text erased, the good one.
void Corregir(QWidget* foco, const std::string& malo, const std::string& bueno) {
    Tecla(foco, Qt::Key_End);
    for (std::size_t i = 0; i < malo.size(); ++i) Tecla(foco, Qt::Key_Backspace);
    for (const char c : bueno) Tecla(foco, 0, QString(QLatin1Char(c)));
}

QString NombreCaja(const QLineEdit& caja) {
    return caja.objectName().isEmpty() && caja.parentWidget() != nullptr
               ? caja.parentWidget()->objectName()
               : caja.objectName();
}

class CajasValidadas : public ::testing::TestWithParam<bool> {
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
    // Runs `conducir` on the dialog of objectName `nombre` once it is shown and active.
    void AlMostrar(const char* nombre, std::function<void(QDialog&)> conducir) {
        mGuion->manejarUnaVez(QString::fromLatin1(nombre), [conducir](QDialog& d) {
            pruebas::Activar(d);
            conducir(d);
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
    }
};

// One box with a rule: a refused text with its message and caption, and a good text with the
// field of the record it goes to and what that field then holds.
struct Caja {
    std::string nombre; // objectName of the box, or of the combo box that holds it
    std::string malo;
    std::string aviso;
    std::string titulo; // empty: the program's caption
    std::string bueno;
    std::string campo;
    std::string guardado;
};

// A dialog with boxes that have rules, opened where the program opens it.
struct Dialogo {
    std::string fuente; // the source file that holds the rules
    std::string nombre; // its objectName
    std::vector<Caja> cajas;
    const char* boton; // what stores
    // The boxes are checked only by what stores, all together (not one by one when left).
    bool alGuardar;
    // Prepares what the dialog edits, opens it, runs `conducir` once its boxes can be reached,
    // and returns the record the dialog stores.
    std::function<Registro(CajasValidadas&, std::function<void(QDialog&)> conducir)> abrir;
};

Registro Parametros(const ParametrosGeneracion& p) {
    return {{"MetrosCabecera", std::to_string(p.MetrosCabecera)},
            {"NumBajantes", std::to_string(p.NumBajantes)},
            {"Repartidor", std::to_string(p.Repartidor)},
            {"CableRef", p.CableRef},
            {"MetrosBajante[1]", std::to_string(p.MetrosBajante[1])},
            {"MetrosBajante[2]", std::to_string(p.MetrosBajante[2])},
            {"Plantas[1]", std::to_string(p.Plantas[1])},
            {"TipoInstalacion", std::to_string(p.TipoInstalacion)}};
}

Registro Configuracion(const TConfig& c) {
    return {{"CableInt", c.CableInt},
            {"CableExt", c.CableExt},
            {"Folio", c.Fondo.Folio},
            {"Folio1", c.Fondo.Folio1},
            {"Gridx", std::to_string(c.Gridx)},
            {"Gridy", std::to_string(c.Gridy)},
            {"ColorGrid", c.ColorGrid},
            {"Retorno",
             std::to_string(c.DefectoRetorno.Min) + "-" + std::to_string(c.DefectoRetorno.Max)},
            {"I_V", std::to_string(c.DefectoI_V.Min) + "-" + std::to_string(c.DefectoI_V.Max)},
            {"FM", std::to_string(c.DefectoFM.Min) + "-" + std::to_string(c.DefectoFM.Max)},
            {"FI", std::to_string(c.DefectoFI.Min) + "-" + std::to_string(c.DefectoFI.Max)}};
}

constexpr char kNivelesMalos[] = "Para las banda de FI los niveles serán menores que 106 dB, para "
                                 "las demás bandas serán menores de 117 dB. ";
constexpr char kTituloNiveles[] = "ATENCIÓN.Niveles incorrectos.";

// The headend level boxes: a band above its maximum, and a text that is no number.
std::vector<Caja> CajasNiveles() {
    std::vector<Caja> cajas;
    for (int b = 0; b < 8; ++b) {
        const std::string n = std::to_string(b);
        cajas.push_back({"EdB" + n, b >= 6 ? "106.5" : "117.01", kNivelesMalos, kTituloNiveles,
                         b >= 6 ? "99.5" : "110", "B" + n, b >= 6 ? "99.5" : "110"});
    }
    cajas.push_back({"EdB2", "1x", "'1x' no es un valor numérico válido.", "", "50", "B2", "50"});
    return cajas;
}

// `dir`: a folder for the pictures the configuration's good cases name.
std::vector<Dialogo> Dialogos(const std::string& dir = {}) {
    return {
        {"TFmCable.cpp",
         "FmCable",
         {{"EdLong", "-5", "La longitud debe ser positiva", "Valor no valido", "12.5", "Longitud",
           "12.5"},
          {"EdLong", "1x", "La longitud del cable deberá constar exclusivamente de dígitos",
           "Valor no valido", "7", "Longitud", "7"}},
         "BtAceptar",
         false,
         [](CajasValidadas& p, std::function<void(QDialog&)> conducir) {
             p.Bd().ejecutar("DELETE FROM \"Elementos\" WHERE \"Clase\" = 'CC'");
             const std::string h = DibujarTramoCable(*p.Esquema().Dibujo, "", 100, 100, 200, 150);
             CrearCable(p.Esquema(), p.Bd(), CodigoEsquema("ESQ1"), 0, "5101", 3, h, 100, 100, 200,
                        150);
             p.AlMostrar("FmCable", conducir);
             TFmCable dialogo(p.mVentana.get());
             dialogo.Editar(compartido::HexAEntero(h), p.Esquema());
             Registro r = Fila(p.Bd(), "SELECT * FROM \"Elementos\" WHERE \"Clase\" = 'CC'");
             r.erase("IDOCX"); // the drawing's handle of an element drawn again
             return r;
         }},
        {"TFmElemento.cpp",
         "FmElemento",
         {{"cbRef", "9", "Esa página no existe", "Valor no valido", "0", "Ref", "0"},
          {"cbRef", "2a", "El número de página deberá constar exclusivamente de dígitos",
           "Valor no valido", "?", "Ref", "0"}},
         "BtAceptar",
         false,
         [](CajasValidadas& p, std::function<void(QDialog&)> conducir) {
             p.Bd().ejecutar("DELETE FROM \"Elementos\" WHERE \"Clase\" = 'PO'");
             const auto e = CrearElemento(p.Esquema(), p.Bd(), CodigoEsquema("ESQ1"), 0,
                                          TClaseElemento::PO, "1", "X1", 0, 100, 100);
             p.AlMostrar("FmElemento", conducir);
             TFmElemento dialogo(p.mVentana.get());
             dialogo.Editar(compartido::HexAEntero(e.handle), p.Esquema());
             Registro r = Fila(p.Bd(), "SELECT * FROM \"Elementos\" WHERE \"Clase\" = 'PO'");
             r.erase("IDOCX"); // the drawing's handle of an element drawn again
             return r;
         }},
        {"TFmPagina.cpp",
         "FmPagina",
         {{"EdNivel", "7x", "El nivel deberá ser un valor real", "Valor no valido", "72.5", "NDer",
           "72.5"}},
         "BtAceptar",
         false,
         [](CajasValidadas& p, std::function<void(QDialog&)> conducir) {
             p.AlMostrar("FmPagina", [conducir](QDialog& d) {
                 // The level is typed on assisted pages.
                 pruebas::Hijo<QAbstractButton>(d, QStringLiteral("RbAsistido"))->click();
                 conducir(d);
             });
             TFmPagina::Editar(p.Esquema(), 1, p.mVentana.get());
             return Fila(p.Bd(), "SELECT * FROM \"Paginas\" WHERE \"Numero\" = 1");
         }},
        {"TFmConfig.cpp",
         "FmConfig",
         {{"EdArchivo", "/no/existe.bmp", "No existe el fichero /no/existe.bmp", "",
           dir + "bueno.bmp", "Folio", dir + "bueno.bmp"},
          {"EdArchivo1", "/no/existe1.bmp", "No existe el fichero /no/existe1.bmp", "",
           dir + "bueno1.bmp", "Folio1", dir + "bueno1.bmp"}},
         "BtAceptar",
         false,
         [dir](CajasValidadas& p, std::function<void(QDialog&)> conducir) {
             for (const char* f : {"bueno.bmp", "bueno1.bmp"}) std::ofstream(dir + f) << "BM";
             // Each case starts from the pictures the installation had.
             TConfig inicial = LeerConfiguracion(p.mEntorno.ctx);
             inicial.Fondo = {};
             GrabarConfiguracion(p.mEntorno.ctx, inicial);
             p.AlMostrar("FmConfig", conducir);
             {
                 TFmConfig dialogo(p.mEntorno.ctx, p.Bd(), p.mVentana.get());
                 dialogo.Configurar();
             }
             return Configuracion(LeerConfiguracion(p.mEntorno.ctx));
         }},
        {"TFmNiveles.cpp", "FmNiveles", CajasNiveles(), "BtAceptar", true,
         [](CajasValidadas& p, std::function<void(QDialog&)> conducir) {
             // An ICT first page: all eight bands are shown.
             p.Bd().ejecutar("UPDATE \"Paginas\" SET \"Tipo\" = 'I' WHERE \"Numero\" = 1");
             p.Bd().ejecutar("UPDATE \"Esquemas\" SET \"B0\"=10,\"B1\"=101,\"B2\"=102,"
                             "\"B3\"=103,\"B4\"=104,\"B5\"=105,\"B6\"=96,\"B7\"=97");
             p.AlMostrar("FmNiveles", conducir);
             TFmNiveles dialogo(p.Bd(), p.mVentana.get());
             EXPECT_TRUE(dialogo.Editar("ESQ1"));
             return Fila(p.Bd(), "SELECT * FROM \"Esquemas\"");
         }},
        {"TFmAsistente.cpp",
         "TFmAsistente",
         {{"EdCabRep", "-5", "La longitud debe ser positiva", "Valor no valido", "12",
           "MetrosCabecera", "12"},
          {"EdCabRep", "1x", "La longitud del cable deberá constar exclusivamente de dígitos",
           "Valor no valido", "30", "MetrosCabecera", "30"}},
         "BtSiguiente",
         false,
         [](CajasValidadas& p, std::function<void(QDialog&)> conducir) {
             ParametrosGeneracion parametros;
             InicializacionGenerador(parametros, "5101");
             p.AlMostrar("TFmAsistente", [&](QDialog& d) {
                 const auto pulsar = [&d](const char* n) {
                     pruebas::Hijo<QAbstractButton>(d, QString::fromLatin1(n))->click();
                 };
                 // To the page of lengths, for an ICT building of two risers.
                 pulsar("BtSiguiente");
                 pulsar("RbICT");
                 pulsar("BtSiguiente");
                 pruebas::Hijo<QComboBox>(d, QStringLiteral("CBCable"))->setCurrentIndex(0);
                 auto* repartidor = pruebas::Hijo<QComboBox>(d, QStringLiteral("CbRepart"));
                 repartidor->setCurrentIndex(1);
                 repartidor->activated(1);
                 pruebas::Hijo<QSpinBox>(d, QStringLiteral("SpBajantes"))->setValue(2);
                 pulsar("BtSiguiente");
                 conducir(d);
                 // A refused length keeps the wizard on its page until it is mended.
                 for (int i = 0; i < 10 && d.isVisible(); ++i) pulsar("BtSiguiente");
             });
             TFmAsistente asistente(p.Bd(), parametros, p.mVentana.get());
             if (!asistente.Ejecutar("GEN", "5101")) return Registro{{"fin", "sin terminar"}};
             return Parametros(parametros);
         }},
    };
}

// How a box is left. `foco` holds the keys; for a dialog that checks only when it stores, a
// leave that does not store is followed by the store button.
struct Salida {
    const char* como;
    std::function<void(QDialog&, QWidget* foco, QLineEdit* caja, const char* boton)> salir;
    bool guarda; // it reaches the store button by itself
};

const Salida kSalidas[] = {
    {"Tab", [](QDialog&, QWidget* foco, QLineEdit*, const char*) { Tecla(foco, Qt::Key_Tab); },
     false},
    // Enter in a box presses the dialog's store button.
    {"Intro", [](QDialog&, QWidget* foco, QLineEdit*, const char*) { Tecla(foco, Qt::Key_Return); },
     true},
    {"clic en otro control",
     [](QDialog& d, QWidget*, QLineEdit* caja, const char*) {
         for (QWidget* w : d.findChildren<QWidget*>()) {
             if (w == Foco(caja) || w == caja || !w->isVisible() || !w->isEnabled() ||
                 !(w->focusPolicy() & Qt::ClickFocus) || qobject_cast<QPushButton*>(w))
                 continue;
             w->setFocus(Qt::MouseFocusReason);
             return;
         }
         ADD_FAILURE() << "no other control to click";
     },
     false},
    {"el botón que guarda",
     [](QDialog& d, QWidget*, QLineEdit*, const char* boton) {
         Clic(pruebas::Hijo<QAbstractButton>(d, QString::fromLatin1(boton)));
     },
     true},
};

// What one case saw while the dialog was up.
struct Visto {
    bool abierto = false;  // the refusal kept the dialog open
    bool enfocada = false; // the window's keys went back to the box
    std::string tecleado;  // the box's text after the refusal
    std::string corregido; // its text once the good value was typed where the keys were
    QStringList cajas;     // the boxes the dialog checks
};

QLineEdit* CajaDe(QDialog& d, const Dialogo& dialogo, const std::string& nombre) {
    for (QLineEdit* l : d.findChildren<QLineEdit*>())
        if (NombreCaja(*l).toStdString() == nombre &&
            (dialogo.alGuardar || CajaValidada::De(*l) != nullptr))
            return l;
    return nullptr;
}

// The boxes whose rules the dialog runs: the watched ones, or every box shown when all are
// checked on storing.
QStringList CajasConRegla(QDialog& d, const Dialogo& dialogo) {
    QStringList r;
    for (QLineEdit* l : d.findChildren<QLineEdit*>())
        if (dialogo.alGuardar ? l->isVisible() : CajaValidada::De(*l) != nullptr)
            r << NombreCaja(*l);
    return r;
}

void Salir(QDialog& d, const Dialogo& dialogo, const Salida& salida, QWidget* foco,
           QLineEdit* caja) {
    salida.salir(d, foco, caja, dialogo.boton);
    Procesar();
    if (dialogo.alGuardar && !salida.guarda && d.isVisible())
        Clic(pruebas::Hijo<QAbstractButton>(d, QString::fromLatin1(dialogo.boton)));
    Procesar();
}

Visto Conducir(QDialog& d, const Dialogo& dialogo, const Caja& caja, const Salida& salida,
               bool reactivada) {
    Visto v;
    v.cajas = CajasConRegla(d, dialogo);
    QLineEdit* edit = CajaDe(d, dialogo, caja.nombre);
    EXPECT_NE(edit, nullptr) << caja.nombre;
    if (edit == nullptr) return v;
    Foco(edit)->setFocus();
    Escribir(edit, caja.malo);
    Salir(d, dialogo, salida, Foco(edit), edit);
    v.abierto = d.isVisible();
    v.tecleado = edit->text().toStdString();
    v.enfocada = d.focusWidget() == Foco(edit) && (!reactivada || Foco(edit)->hasFocus());
    QWidget* foco = d.focusWidget() != nullptr ? d.focusWidget() : &d;
    Corregir(foco, caja.malo, caja.bueno);
    v.corregido = edit->text().toStdString();
    Salir(d, dialogo, salida, foco, edit);
    if (d.isVisible()) Clic(pruebas::Hijo<QAbstractButton>(d, QString::fromLatin1(dialogo.boton)));
    return v;
}

TEST_P(CajasValidadas, TrasUnRechazoElValorBuenoSeGuardaSalgaComoSalga) {
    const bool reactivada = GetParam();
    const std::string dir = mEntorno.dir().toStdString() + "/";
    for (const Dialogo& dialogo : Dialogos(dir)) {
        for (const Caja& caja : dialogo.cajas) {
            for (const Salida& salida : kSalidas) {
                SCOPED_TRACE(dialogo.nombre + " " + caja.nombre + " '" + caja.malo + "' " +
                             salida.como);
                // The record as the dialog stores it untouched.
                Registro esperado = dialogo.abrir(*this, [&](QDialog& d) {
                    Clic(pruebas::Hijo<QAbstractButton>(d, QString::fromLatin1(dialogo.boton)));
                });
                esperado[caja.campo] = caja.guardado;
                mGuion->olvidar();
                Visto visto;
                Registro guardado;
                {
                    pruebas::ModalEmulado modal(*mGuion, reactivada);
                    guardado = dialogo.abrir(*this, [&](QDialog& d) {
                        visto = Conducir(d, dialogo, caja, salida, reactivada);
                    });
                }
                mGuion->alMostrarMensaje({});
                std::vector<std::pair<std::string, std::string>> avisos;
                for (const auto& m : mGuion->mensajes())
                    avisos.emplace_back(m.texto.toStdString(), m.titulo.toStdString());
                EXPECT_EQ(avisos,
                          (std::vector<std::pair<std::string, std::string>>{
                              {caja.aviso, caja.titulo.empty()
                                               ? plataforma::ui::tituloAplicacion().toStdString()
                                               : caja.titulo}}));
                EXPECT_TRUE(visto.abierto) << "the refused value closed the dialog";
                EXPECT_TRUE(visto.enfocada) << "the keys did not come back to the box";
                EXPECT_EQ(visto.tecleado, caja.malo);
                EXPECT_EQ(visto.corregido, caja.bueno) << "the keys typed next went elsewhere";
                EXPECT_EQ(guardado, esperado);
                // Every box with a rule in the dialog has its case here.
                std::set<std::string> conCaso;
                for (const Caja& c : dialogo.cajas) conCaso.insert(c.nombre);
                for (const QString& v : visto.cajas)
                    EXPECT_TRUE(conCaso.count(v.toStdString()) == 1)
                        << dialogo.nombre << " checks " << v.toStdString() << " with no case";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ventana, CajasValidadas, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Reactivada" : "SinReactivar");
                         });

// Several levels refused at once: the focus goes to the first band whose level is refused, in
// the order the bands are shown, and nothing is stored.
TEST_F(CajasValidadas, NivelesRechazadosDejanElFocoEnLaPrimeraBandaMala) {
    const std::vector<Dialogo> dialogos = Dialogos();
    const Dialogo& niveles = *std::find_if(
        dialogos.begin(), dialogos.end(), [](const Dialogo& d) { return d.nombre == "FmNiveles"; });
    QString enfocada;
    std::map<std::string, std::string> textos;
    const Registro guardado = niveles.abrir(*this, [&](QDialog& d) {
        const auto banda = [&d](int b) {
            return pruebas::Hijo<QLineEdit>(d, QStringLiteral("EdB%1").arg(b));
        };
        banda(7)->setText(QStringLiteral("120"));
        banda(4)->setText(QStringLiteral("118"));
        banda(1)->setText(QStringLiteral("100")); // accepted
        banda(1)->setFocus();
        Tecla(banda(1), Qt::Key_Return);
        Procesar();
        if (d.focusWidget() != nullptr) enfocada = d.focusWidget()->objectName();
        for (int b : {1, 4, 7}) textos["EdB" + std::to_string(b)] = banda(b)->text().toStdString();
        Clic(pruebas::Hijo<QAbstractButton>(d, QStringLiteral("BtCancelar")));
    });
    EXPECT_EQ(enfocada, QStringLiteral("EdB4"));
    EXPECT_EQ(textos, (std::map<std::string, std::string>{
                          {"EdB1", "100"}, {"EdB4", "118"}, {"EdB7", "120"}}));
    EXPECT_EQ(guardado.at("B1"), "101");
    EXPECT_EQ(guardado.at("B4"), "104");
    ASSERT_EQ(mGuion->mensajes().size(), 1u);
    EXPECT_EQ(mGuion->mensajes()[0].titulo.toStdString(), kTituloNiveles);
}

// Every source file that watches boxes is in the table, with a case for each box it watches; and
// no source sees a box's leave through editingFinished itself, where a check that opens a message
// box would leave the next edit unseen.
TEST(CajasValidadasFuentes, CadaFuenteQueVigilaCajasEstaEnLaTabla) {
    std::map<std::string, std::set<std::string>> tabla;
    // The boxes by the name the source gives them (the connector's is its combo box's).
    for (const Dialogo& d : Dialogos())
        if (!d.alGuardar)
            for (const Caja& c : d.cajas) tabla[d.fuente].insert(c.nombre);
    const auto fuentes =
        pruebas::LeerFuentesCajas(std::filesystem::path(VORN_DATA).parent_path() / "src" / "vorn");
    EXPECT_EQ(fuentes.vigiladas, tabla);
    EXPECT_EQ(fuentes.conEditingFinished, std::vector<std::string>{});
}

} // namespace
