// An exterior SCATV page switched to every other mode and type and back: while it has another
// type nothing treats it as exterior, and once it is SCATV again its elements, their dialogs,
// the tools and the solver are as they were.
#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/Numeros.h"
#include "compartido/catalogo/CargaCatalogo.h"
#include "comun/Hijo.h"
#include "plataforma/cadvista/EntradaPuntos.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/ComandosPagina.h"
#include "vorn/editor/EdicionDibujo.h"
#include "vorn/editor/HerramientasElemento.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilaElemento.h"
#include "vorn/modelo/PuntosConexion.h"
#include "vorn/solver/CargaCalculo.h"
#include "vorn/solver/EleccionCalculo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

using namespace vorn;
using plataforma::cadvista::FuenteGuion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::ServiciosUIGuion;

namespace {

// What a window shows in its lists and check boxes, in the order it holds them.
std::string Muestra(QDialog& d) {
    std::string r;
    for (auto* c : d.findChildren<QComboBox*>()) {
        r += c->objectName().toStdString() + (c->isEnabled() ? "=" : "-=");
        for (int i = 0; i < c->count(); ++i) r += c->itemText(i).toStdString() + ",";
        r += "[" + c->currentText().toStdString() + "] ";
    }
    for (auto* b : d.findChildren<QAbstractButton*>())
        if (b->isCheckable())
            r += b->objectName().toStdString() + (b->isChecked() ? "+" : "0") +
                 (b->isEnabled() ? " " : "- ");
    return r;
}

// The window's button whose name ends with the word, when it is enabled.
QPushButton* Boton(QDialog& d, const char* palabra) {
    for (auto* b : d.findChildren<QPushButton*>())
        if (b->objectName().endsWith(QLatin1String(palabra)) && b->isEnabled()) return b;
    return nullptr;
}

class PaginaExteriorIdaYVuelta : public ::testing::Test {
protected:
    pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> mVentana;
    EdicionDibujo* mEdicion = nullptr;
    std::shared_ptr<FuenteGuion> mPuntos;
    std::vector<int> mColocados; // the IDs of what was placed on the exterior page
    std::string mVisto;          // what the last window showed
    int mSitio = 0;

    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        mEntorno.CargarCatalogoDeMuestra();
        mVentana = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        auto& ciclo = InstalarCicloEsquema(*mVentana, mEntorno.ctx);
        InstalarHerramientasElemento(*mVentana);
        InstalarComandosPagina(*mVentana, ciclo);
        mEdicion = &InstalarEdicionDibujo(*mVentana);
        mVentana->CrearDocumento();
        mVentana->HabilitarMenus(true);
        mGuion->manejarUnaVez(QStringLiteral("FmPagina"), [](QDialog& d) {
            pruebas::Hijo<QPushButton>(d, "BtAceptar")->click(); // page 1 as offered
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        pruebas::NuevoEsquema(*mVentana, mGuion, "ESQ1");
        ASSERT_EQ(Esquema().Codigo, "ESQ1");
        CargarPuntosConexion(Bd(),
                             const_cast<TTablaPuntosConexion&>(mVentana->TablaPuntosConexion()));
        // Every element, amplifier and cable window: what it shows is noted; a window that
        // can be cancelled is cancelled, a new element's window is accepted.
        for (const char* ventana : {"FmElemento", "fmAmplificador", "fmAmplificador2", "FmCable"})
            mGuion->manejar(QString::fromLatin1(ventana), [this](QDialog& d) {
                mVisto = Muestra(d);
                QPushButton* b = Boton(d, "Cancelar");
                if (b == nullptr) b = Boton(d, "Aceptar");
                EXPECT_NE(b, nullptr) << d.objectName().toStdString();
                if (b != nullptr) b->click();
                return ServiciosUIGuion::kResultadoDelDialogo;
            });
        mGuion->olvidar();
    }
    void TearDown() override { mVentana.reset(); }

    TEsquema& Esquema() { return *mVentana->Esquema(); }
    plataforma::datos::Conexion& Bd() { return Esquema().Tablas(); }
    std::string Texto(const std::string& sql) { return Consulta(Bd(), sql).escalar().comoTexto(); }

    // The page types the document object tells apart, read from it.
    std::set<std::string> TiposPagina() {
        const std::string antes = Texto("SELECT \"Tipo\" FROM \"Paginas\"");
        std::set<std::string> tipos;
        for (char letra = 'A'; letra <= 'Z'; ++letra) {
            Consulta q(Bd(), "UPDATE \"Paginas\" SET \"Tipo\" = ?");
            q.param(1, Valor(std::string(1, letra))).ejecutar();
            Esquema().TipoPagina = 0;
            Esquema().LeerTipoYModo();
            if (Esquema().TipoPagina != 0) tipos.insert(std::string(1, letra));
        }
        Consulta q(Bd(), "UPDATE \"Paginas\" SET \"Tipo\" = ?");
        q.param(1, Valor(antes)).ejecutar();
        Esquema().LeerTipoYModo();
        return tipos;
    }
    // The options of one group of the page dialog, by name.
    std::vector<QString> Opciones(const char* grupo) {
        std::vector<QString> r;
        mGuion->manejarUnaVez(QStringLiteral("FmPagina"), [&](QDialog& d) {
            for (auto* b : pruebas::Hijo<QGroupBox>(d, grupo)->findChildren<QRadioButton*>())
                r.push_back(b->objectName());
            pruebas::Hijo<QPushButton>(d, "BtCancelar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        mVentana->Ejecutar(QStringLiteral("imEdPagina"));
        return r;
    }
    // The page dialog, with a mode and then a type chosen, accepted; the stored type.
    std::string CambiarPagina(const QString& modo, const QString& tipo) {
        mGuion->manejarUnaVez(QStringLiteral("FmPagina"), [&](QDialog& d) {
            pruebas::Hijo<QRadioButton>(d, modo)->click();
            pruebas::Hijo<QRadioButton>(d, tipo)->click();
            pruebas::Hijo<QPushButton>(d, "BtAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        mVentana->Ejecutar(QStringLiteral("imEdPagina"));
        return Texto("SELECT \"Tipo\" FROM \"Paginas\"");
    }
    // What the readers make of the page with its exterior flag cleared; the flag is then
    // stored again as it was.
    std::map<std::string, std::string> LecturasSinMarca() {
        const std::string marca = Texto("SELECT \"Exterior\" FROM \"Paginas\"");
        Bd().ejecutar("UPDATE \"Paginas\" SET \"Exterior\" = 0");
        auto l = Lecturas();
        Consulta q(Bd(), "UPDATE \"Paginas\" SET \"Exterior\" = ?");
        q.param(1, Valor(marca)).ejecutar();
        return l;
    }
    // A fresh spot with an amplifier's output and a splitter's input a cable can join; the
    // two points of that cable.
    std::pair<std::pair<double, double>, std::pair<double, double>> Extremos() {
        const double x = 20 + (mSitio % 25) * 15;
        const double y = 200 + (mSitio / 25) * 45;
        ++mSitio;
        CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::AM, "?", "A1", 0,
                      x, y);
        CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::R2, "?", "R1", 0,
                      x, y + 40);
        return {{x, y - 4}, {x + 1, y + 43}};
    }
    void Puntos() {
        mPuntos = std::make_shared<FuenteGuion>();
        mVentana->OCXDbCAD()->PonerFuente(mPuntos);
    }
    int MaximoID() {
        return int(Consulta(Bd(), "SELECT max(\"ID\") FROM \"Elementos\"").escalar().comoEntero());
    }

    // Every element tool once, then a cable, each new window accepted.
    void Colocar() {
        const int antes = MaximoID();
        int n = 0;
        for (const auto& h : HerramientasElemento::Herramientas()) {
            Puntos();
            mPuntos->Punto(20 + (n % 10) * 30, 40 + (n / 10) * 40).Anular();
            ++n;
            mVentana->Ejecutar(QString::fromLatin1(h.item));
        }
        const auto [a, b] = Extremos();
        Puntos();
        mPuntos->Punto(a.first, a.second).Punto(b.first, b.second).Anular();
        mVentana->Ejecutar(QStringLiteral("imCable"));
        Consulta q(Bd(), "SELECT \"ID\" FROM \"Elementos\" WHERE \"ID\" > ? ORDER BY \"ID\"");
        q.param(1, Valor(antes));
        while (q.siguiente()) mColocados.push_back(int(q.valor(0).comoEntero()));
        mGuion->olvidar();
    }
    // The stored references of what was placed.
    std::string Referencias() {
        std::string r;
        for (int id : mColocados) {
            Consulta q(Bd(), "SELECT \"Clase\" || ':' || coalesce(\"Ref\", '') || '/' || "
                             "coalesce(\"Ref2\", '') FROM \"Elementos\" WHERE \"ID\" = ?");
            q.param(1, Valor(id));
            r += std::to_string(id) + "=" + q.escalar().comoTexto() + " ";
        }
        return r;
    }

    // What every reader of the page's exterior flag makes of the page now.
    std::map<std::string, std::string> Lecturas() {
        std::map<std::string, std::string> l;
        const CodigoEsquema codigo("ESQ1");
        l["PaginaExterior"] = PaginaExterior(Bd(), codigo, 1) ? "sí" : "no";
        l["LeerDatosPagina"] = LeerDatosPagina(Bd(), codigo, 1).Exterior ? "sí" : "no";

        // The window of every element placed, as a click on it opens it.
        for (int id : mColocados) {
            Consulta q(Bd(), "SELECT \"IDOCX\", \"Clase\" FROM \"Elementos\" WHERE \"ID\" = ?");
            q.param(1, Valor(id));
            if (!q.siguiente()) continue;
            const std::int32_t h = compartido::HexAEntero(q.valor(0).comoTexto());
            mVisto = "(ninguna)";
            mEdicion->EditarEntidad(TipoEntidad(Esquema(), h), h);
            l["ventana " + q.valor(1).comoTexto() + " " + std::to_string(id)] = mVisto;
        }
        // Every element tool, left before its point: its warnings and refusals.
        for (const auto& h : HerramientasElemento::Herramientas()) {
            mGuion->olvidar();
            Puntos();
            mPuntos->Anular();
            mVentana->Ejecutar(QString::fromLatin1(h.item));
            std::string dichos;
            for (const auto& m : mGuion->mensajes()) dichos += m.texto.toStdString() + "|";
            l[std::string("herramienta ") + h.item] = dichos;
        }
        // A cable drawn now: the reference its window offers.
        {
            const auto [a, b] = Extremos();
            Puntos();
            mPuntos->Punto(a.first, a.second).Punto(b.first, b.second).Anular();
            mVisto = "(ninguna)";
            mVentana->Ejecutar(QStringLiteral("imCable"));
            l["herramienta imCable"] = mVisto;
        }
        // The page dialog.
        mGuion->manejarUnaVez(QStringLiteral("FmPagina"), [&](QDialog& d) {
            l["FmPagina"] = Muestra(d);
            pruebas::Hijo<QPushButton>(d, "BtCancelar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        mVentana->Ejecutar(QStringLiteral("imEdPagina"));
        // The solver: the tap it chooses for each class, over a span of headend levels.
        const calculo::Modelo m = calculo::Cargar(Bd(), "ESQ1");
        for (const char* clase : {"D2", "D4", "DF"}) {
            calculo::Elemento e;
            e.Clase = clase;
            e.Pagina = 1;
            std::string elegidos;
            for (int nivel = 80; nivel <= 140; nivel += 2) {
                VectorBandas cabecera{};
                cabecera.fill(nivel);
                elegidos += calculo::ElegirDerivador(m, cabecera, e, VectorBandas{}) + ",";
            }
            l[std::string("solver ") + clase] = elegidos;
        }
        mGuion->olvidar();
        return l;
    }
    static std::string Diferencias(const std::map<std::string, std::string>& a,
                                   const std::map<std::string, std::string>& b) {
        std::string r;
        for (const auto& [clave, valor] : a) {
            const auto it = b.find(clave);
            if (it == b.end() || it->second != valor)
                r += clave + ": " + valor + " / " + (it == b.end() ? "-" : it->second) + "\n";
        }
        return r;
    }
};

TEST_F(PaginaExteriorIdaYVuelta, FueraDeSCATVNadaLaTrataComoExteriorYAlVolverTodoSigueIgual) {
    const std::set<std::string> tipos = TiposPagina();
    const std::vector<QString> modos = Opciones("RgModo");
    const std::vector<QString> botonesTipo = Opciones("RgTipo");
    ASSERT_GE(modos.size(), 2u);
    ASSERT_EQ(botonesTipo.size(), tipos.size());

    // The exterior SCATV page, chosen in its dialog, and one of everything on it.
    ASSERT_EQ(CambiarPagina(QStringLiteral("RbAsistido"), QStringLiteral("RbSCATV")), "S");
    ASSERT_EQ(Texto("SELECT \"Exterior\" FROM \"Paginas\""), "1");
    Colocar();
    ASSERT_EQ(Texto("SELECT \"Ref\" FROM \"Elementos\" WHERE \"Clase\" = 'AM' ORDER BY \"ID\""),
              "2103");
    const std::string referencias = Referencias();
    const auto exterior = Lecturas();
    // Here the flag is in force: the readers tell it apart.
    const auto interior = LecturasSinMarca();
    const std::string amplificador =
        "ventana AM " + Texto("SELECT min(\"ID\") FROM \"Elementos\" WHERE \"Clase\" = 'AM'");
    for (const std::string& clave :
         {std::string("PaginaExterior"), amplificador, std::string("herramienta imCajaPaso"),
          std::string("herramienta imCable"), std::string("solver D2")})
        EXPECT_NE(exterior.at(clave), interior.at(clave)) << clave;

    std::set<std::string> vistos{"S"};
    for (const QString& modo : modos)
        for (const QString& tipo : botonesTipo) {
            const std::string caso = (modo + " " + tipo).toStdString();
            const std::string t = CambiarPagina(modo, tipo);
            if (t == "S") continue; // the page it started as
            vistos.insert(t);
            EXPECT_EQ(Texto("SELECT \"Exterior\" FROM \"Paginas\""), "1") << caso;
            // The flag kept on another type is read as if it were not there.
            EXPECT_EQ(Diferencias(Lecturas(), LecturasSinMarca()), "") << caso;

            // Back to exterior SCATV: nothing was reset.
            ASSERT_EQ(CambiarPagina(QStringLiteral("RbAsistido"), QStringLiteral("RbSCATV")), "S");
            EXPECT_EQ(Referencias(), referencias) << caso;
            EXPECT_EQ(Diferencias(Lecturas(), exterior), "") << caso;
        }
    EXPECT_EQ(vistos, tipos);
}

} // namespace
