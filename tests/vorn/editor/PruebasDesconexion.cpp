// Which edits from the drawing mark the schematic as not connected, so that the next solve
// walks its elements again, and which leave the mark as it was.
#include "vorn/editor/EdicionDibujo.h"

#include "EdicionDibujoPrueba.h"
#include "compartido/ClavesRegistro.h"
#include "comun/Hijo.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cadvista/EntradaPuntos.h"
#include "plataforma/cadvista/VentanaGeneral.h"
#include "plataforma/cadvista/VistaCad.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/ComandoResolver.h"
#include "vorn/editor/ComandosPagina.h"
#include "vorn/editor/HerramientasElemento.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmAjusteFino.h"
#include "vorn/editor/dialogos/TFmSelEsquema.h"
#include "vorn/modelo/Bloques.h"
#include "vorn/modelo/CatalogoEsquemas.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/Esquema.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

using namespace vorn;
using plataforma::cadvista::FuenteGuion;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;
using pruebas_edicion::EdicionDibujoPrueba;
using pruebas_edicion::Pulsar;

namespace {

// Every change that may break a connection leaves the schematic "not connected": the next
// solve walks the elements again instead of trusting the flag of the last one. A headend
// without a cable (planted while the flag says "connected") makes that walk fail, so a path
// that forgets the flag shows "Conexiones correctas" instead of the disconnection message.
// The same edits made so that no connection changes (cancelled, closed without a step, nothing
// left to move) leave the flag as it was. Every tool of the element palette is a case of its
// own, taken from the palette itself.
enum class Cambio {
    EliminarElemento,
    EliminarAmplificador,
    EliminarAmplificadorDosSalidas,
    EliminarCable,
    BorrarBloque,
    Cortar,
    Pegar,
    MoverElemento,
    GirarElemento,
    MoverBloque,
    AjusteFinoDelBloque,
    AjusteFinoDelElemento,
    ReajustarARejilla,
    BorrarPagina,
    ColocarElemento,
    Herramienta,
    Cable,
    CableOrtogonal,
    Deshacer,
};

struct CasoDesconexion {
    std::string nombre;
    Cambio cambio;
    // The edit can also be made without changing a connection (Mantener makes it so).
    bool sinCambio = false;
    const HerramientasElemento::Herramienta* herramienta = nullptr; // Cambio::Herramienta
};

void PrintTo(const CasoDesconexion& caso, std::ostream* os) {
    *os << caso.nombre;
}

std::vector<CasoDesconexion> CasosDesconexion() {
    std::vector<CasoDesconexion> casos = {
        {"EliminarElemento", Cambio::EliminarElemento, true},
        {"EliminarAmplificador", Cambio::EliminarAmplificador},
        {"EliminarAmplificadorDosSalidas", Cambio::EliminarAmplificadorDosSalidas},
        {"EliminarCable", Cambio::EliminarCable, true},
        {"BorrarBloque", Cambio::BorrarBloque},
        {"Cortar", Cambio::Cortar},
        {"Pegar", Cambio::Pegar},
        {"MoverElemento", Cambio::MoverElemento, true},
        {"GirarElemento", Cambio::GirarElemento, true},
        {"MoverBloque", Cambio::MoverBloque, true},
        {"AjusteFinoDelBloque", Cambio::AjusteFinoDelBloque, true},
        {"AjusteFinoDelElemento", Cambio::AjusteFinoDelElemento, true},
        {"ReajustarARejilla", Cambio::ReajustarARejilla, true},
        {"BorrarPagina", Cambio::BorrarPagina},
        {"ColocarElemento", Cambio::ColocarElemento},
        {"Cable", Cambio::Cable, true},
        {"CableOrtogonal", Cambio::CableOrtogonal, true},
        {"Deshacer", Cambio::Deshacer},
    };
    for (const auto& h : HerramientasElemento::Herramientas())
        casos.push_back({h.item, Cambio::Herramienta, false, &h});
    return casos;
}

std::vector<CasoDesconexion> CasosSinCambio() {
    std::vector<CasoDesconexion> casos;
    for (const auto& c : CasosDesconexion())
        if (c.sinCambio) casos.push_back(c);
    return casos;
}

class DesconexionPrueba : public EdicionDibujoPrueba,
                          public ::testing::WithParamInterface<CasoDesconexion> {
protected:
    void SetUp() override {
        EdicionDibujoPrueba::SetUp();
        if (HasFatalFailure()) return;
        InstalarComandosPagina(*mVentana, *mCiclo);
        InstalarResolver(*mVentana, mEntorno.ctx, *mCiclo);
        Fila();
        Consulta(Bd(), "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Descr\", \"Clase\", "
                       "\"Ref\", \"Pagina\") VALUES ('ESQ1', 900, 'CB1', 'CB', '2401', 1)")
            .ejecutar();
        mGuion->manejar(QStringLiteral("TfmNivelMinimo"), [](QDialog& d) {
            Hijo<QPushButton>(d, "buAceptar")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
    }
    bool& Conectado() { return mVentana->Contexto().EsquemaConectado; }
    // A dialog the edit must open once; mSinAbrir counts those that have not opened yet.
    void UnaVez(const QString& dialogo, std::function<int(QDialog&)> manejador) {
        ++mSinAbrir;
        mGuion->manejarUnaVez(dialogo, [this, manejador](QDialog& d) {
            --mSinAbrir;
            return manejador(d);
        });
    }
    int mSinAbrir = 0;
    void Eliminar(const char* dialogo, const char* boton) {
        UnaVez(QString::fromLatin1(dialogo), [boton](QDialog& d) {
            Hijo<QPushButton>(d, boton)->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
    }
    void Rechazar(const char* dialogo) {
        UnaVez(QString::fromLatin1(dialogo), [](QDialog&) { return int(QDialog::Rejected); });
    }
    void Amplificador(TClaseElemento clase, const char* dialogo) {
        CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, clase, "?", "A1", 0, 100, 250);
        Conectado() = true;
        Eliminar(dialogo, "buEliminar");
        Clic(plataforma::cadvista::BotonDerecho, 100, 250);
    }
    // A cable on its own, its dialog opened with a right click.
    void CableSuelto() {
        const std::string h = DibujarTramoCable(*Esquema().Dibujo, "", 100, 50, 140, 50);
        CrearCable(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, "C100", 4, h, 100, 50, 140, 50);
        Conectado() = true;
        Clic(plataforma::cadvista::BotonDerecho, 100, 50);
    }
    // The fine-adjustment pad opened from the fourth splitter's dialog, which comes back once
    // the pad is closed; paso runs inside the pad.
    void AjusteFinoDelElemento(std::function<void(QDialog&)> paso) {
        Eliminar("FmElemento", "BtAjuste");
        Eliminar("FmElemento", "BtCancelar");
        UnaVez(QStringLiteral("FmAjusteFino"), [paso](QDialog& d) {
            paso(d);
            return int(QDialog::Accepted);
        });
        Clic(plataforma::cadvista::BotonDerecho, 65, 150);
    }
    void AjusteFinoDelBloque(bool paso) {
        Seleccionar(10, 140, 170, 160);
        UnaVez(QStringLiteral("FmAjusteFino"), [paso](QDialog& d) {
            if (paso) Pulsar(d, "SbLeft");
            Pulsar(d, "SbOK");
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        Clic(plataforma::cadvista::BotonDerecho, 10, 150);
    }
    // An amplifier's output above a splitter's input, for the cable tools; the cable's points
    // are picked from the amplifier's output down to the splitter's input.
    void Cable(const char* herramienta, bool dibujar) {
        auto& puntos = const_cast<TTablaPuntosConexion&>(mVentana->TablaPuntosConexion());
        puntos.Poner(TClaseElemento::AM, 3, {1, 0, -4});
        puntos.Poner(TClaseElemento::R2, 1, {0, 0, 4});
        CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::AM, "?", "A9", 0,
                      100, 250);
        CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, TClaseElemento::R2, "?", "R99", 0,
                      100, 210);
        Conectado() = true;
        if (dibujar) {
            mPuntos->Punto(100, 246).Punto(100, 214).Anular();
            Rechazar("FmCable");
        }
        mPuntos->Anular();
        mVentana->Ejecutar(QString::fromLatin1(herramienta));
        if (dibujar) {
            ASSERT_EQ(Numero("SELECT COUNT(*) FROM \"CabElems\" WHERE \"IDElem\" > 900"), 2);
        }
    }
    void Herramienta(const HerramientasElemento::Herramienta& h) {
        // The headend's tool places the schematic's one headend; every other tool works on a
        // page of the kind it accepts, without the headend.
        if (h.clase == TClaseElemento::CB)
            Consulta(Bd(), "DELETE FROM \"Elementos\" WHERE \"ID\" = 900").ejecutar();
        else
            Consulta(Bd(), "UPDATE \"Elementos\" SET \"Pagina\" = 2 WHERE \"ID\" = 900").ejecutar();
        Esquema().TipoPagina = kTipoSMATV;
        for (const char* d : {"FmElemento", "fmAmplificador", "fmAmplificador2"})
            mGuion->manejar(QString::fromLatin1(d),
                            [](QDialog&) { return int(QDialog::Rejected); });
        mPuntos->Punto(200, 250).Anular();
        mVentana->Ejecutar(QString::fromLatin1(h.item));
        ASSERT_EQ(Numero("SELECT COUNT(*) FROM \"Elementos\" WHERE \"Clase\" = '" +
                         std::string(CodigoClase(h.clase)) + "' AND \"PosX\" = 200"),
                  1)
            << h.item;
    }
    void Cambiar(const CasoDesconexion& caso) {
        switch (caso.cambio) {
        case Cambio::EliminarElemento:
            Eliminar("FmElemento", "BtEliminar");
            Clic(plataforma::cadvista::BotonDerecho, 65, 150);
            break;
        case Cambio::EliminarAmplificador:
            Amplificador(TClaseElemento::AM, "fmAmplificador");
            break;
        case Cambio::EliminarAmplificadorDosSalidas:
            Amplificador(TClaseElemento::A2, "fmAmplificador2");
            break;
        case Cambio::EliminarCable:
            Eliminar("FmCable", "BtEliminar");
            CableSuelto();
            break;
        case Cambio::BorrarBloque:
            Seleccionar(10, 140, 170, 160);
            mVentana->Ejecutar(QStringLiteral("imBorrar"));
            break;
        case Cambio::Cortar:
            Seleccionar(10, 140, 170, 160);
            mVentana->Ejecutar(QStringLiteral("imCortar"));
            break;
        case Cambio::Pegar:
            Seleccionar(10, 140, 170, 160);
            mVentana->Ejecutar(QStringLiteral("imCopiar"));
            mPuntos->Punto(90, 250);
            mVentana->Ejecutar(QStringLiteral("imPegar"));
            break;
        case Cambio::MoverElemento:
            mPuntos->Punto(20, 120);
            Clic(plataforma::cadvista::BotonIzquierdo, 20, 150);
            break;
        case Cambio::GirarElemento:
            Eliminar("FmElemento", "BtRotar");
            UnaVez(QStringLiteral("FmSelRotacion"), [](QDialog& d) {
                Hijo<QLineEdit>(d, "EdAng")->setText(QStringLiteral("90"));
                Hijo<QPushButton>(d, "BtAceptar")->click();
                return ServiciosUIGuion::kResultadoDelDialogo;
            });
            Clic(plataforma::cadvista::BotonDerecho, 65, 150);
            break;
        case Cambio::MoverBloque:
            Seleccionar(10, 140, 170, 160);
            mPuntos->Punto(90, 100);
            Clic(plataforma::cadvista::BotonIzquierdo, 10, 150);
            break;
        case Cambio::AjusteFinoDelBloque:
            AjusteFinoDelBloque(true);
            break;
        case Cambio::AjusteFinoDelElemento:
            AjusteFinoDelElemento([](QDialog& d) { Pulsar(d, "SbLeft"); });
            break;
        case Cambio::ReajustarARejilla: // the splitters' row lies between two grid lines
            mVentana->Ejecutar(QStringLiteral("mReajustaragrid"));
            break;
        case Cambio::BorrarPagina: // the last page is refused, and still the flag goes
            mVentana->Ejecutar(QStringLiteral("imBorrarPg"));
            break;
        case Cambio::ColocarElemento:
            UnaVez(QStringLiteral("FmElemento"), [](QDialog& d) {
                Pulsar(d, "BtAceptar");
                return ServiciosUIGuion::kResultadoDelDialogo;
            });
            mPuntos->Punto(100, 250).Anular();
            mVentana->Ejecutar(QStringLiteral("imRepart2"));
            break;
        case Cambio::Herramienta:
            Herramienta(*caso.herramienta);
            break;
        case Cambio::Cable:
            Cable("imCable", true);
            break;
        case Cambio::CableOrtogonal:
            Cable("imCableR", true);
            break;
        case Cambio::Deshacer:
            Conectado() = false;
            mGuion->responder(plataforma::ui::BtSi);
            mVentana->Ejecutar(QStringLiteral("imGuardar"));
            Conectado() = true;
            mVentana->Ejecutar(QStringLiteral("imDeshacer"));
            break;
        }
    }
    // The same edit made so that no connection changes.
    void Mantener(const CasoDesconexion& caso) {
        switch (caso.cambio) {
        case Cambio::EliminarElemento:
            Rechazar("FmElemento");
            Clic(plataforma::cadvista::BotonDerecho, 65, 150);
            break;
        case Cambio::EliminarCable:
            Rechazar("FmCable");
            CableSuelto();
            break;
        case Cambio::MoverElemento:
            mPuntos->Anular();
            Clic(plataforma::cadvista::BotonIzquierdo, 20, 150);
            break;
        case Cambio::GirarElemento:
            Eliminar("FmElemento", "BtRotar");
            Rechazar("FmSelRotacion");
            Clic(plataforma::cadvista::BotonDerecho, 65, 150);
            break;
        case Cambio::MoverBloque:
            Seleccionar(10, 140, 170, 160);
            mPuntos->Anular();
            Clic(plataforma::cadvista::BotonIzquierdo, 10, 150);
            break;
        case Cambio::AjusteFinoDelBloque:
            AjusteFinoDelBloque(false);
            break;
        case Cambio::AjusteFinoDelElemento:
            AjusteFinoDelElemento([](QDialog&) {});
            break;
        case Cambio::ReajustarARejilla: // the second time everything is on the grid
            mVentana->Ejecutar(QStringLiteral("mReajustaragrid"));
            Conectado() = true;
            mVentana->Ejecutar(QStringLiteral("mReajustaragrid"));
            break;
        case Cambio::Cable:
            Cable("imCable", false);
            break;
        case Cambio::CableOrtogonal:
            Cable("imCableR", false);
            break;
        default:
            FAIL() << caso.nombre << " has no form that keeps the connections";
        }
    }
};

TEST_P(DesconexionPrueba, ElSiguienteResolverRecorreLosElementosYLoDice) {
    Conectado() = true;
    Cambiar(GetParam());
    EXPECT_EQ(mSinAbrir, 0);
    EXPECT_FALSE(Conectado());
    mGuion->olvidar();
    mVentana->Ejecutar(QStringLiteral("imResolver"));
    ASSERT_FALSE(mGuion->mensajes().empty());
    EXPECT_EQ(mGuion->mensajes().back().texto,
              "No puede resolverse el esquema porque los elementos no están bien conectados.");
    EXPECT_FALSE(mGuion->dialogos().contains(QStringLiteral("TFmConexOK")));
}

INSTANTIATE_TEST_SUITE_P(CadaCambio, DesconexionPrueba, ::testing::ValuesIn(CasosDesconexion()),
                         [](const ::testing::TestParamInfo<CasoDesconexion>& i) {
                             return i.param.nombre;
                         });

using ConexionIntactaPrueba = DesconexionPrueba;

TEST_P(ConexionIntactaPrueba, LaEdicionQueNoTocaUnaConexionDejaElEsquemaConectado) {
    Conectado() = true;
    Mantener(GetParam());
    // The edit was reached: its dialogs opened and its points were asked for.
    EXPECT_EQ(mSinAbrir, 0);
    EXPECT_EQ(mPuntos->Pendientes(), 0u);
    EXPECT_TRUE(Conectado());
}

INSTANTIATE_TEST_SUITE_P(CadaEdicionSinCambio, ConexionIntactaPrueba,
                         ::testing::ValuesIn(CasosSinCambio()),
                         [](const ::testing::TestParamInfo<CasoDesconexion>& i) {
                             return i.param.nombre;
                         });

} // namespace
