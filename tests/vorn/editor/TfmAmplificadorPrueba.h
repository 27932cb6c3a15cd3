#pragma once
// The amplifier dialogs' tests: the main window with a new schematic "ESQ1" on an SMATV page
// and the sample catalogue, amplifiers placed on it, a network around one solved by the level
// solver, and the dialog of an amplifier's class run on it.

#include "EntornoPrueba.h"
#include "NuevoEsquemaPrueba.h"
#include "compartido/Numeros.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/CicloEsquema.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TfmAmplificador.h"
#include "vorn/editor/dialogos/TfmAmplificador2.h"
#include "vorn/modelo/Colocacion.h"
#include "vorn/modelo/ConsultasEntidad.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/FilaAmplificador.h"
#include "vorn/solver/Calculo.h"
#include "vorn/solver/Conectividad.h"

#include <QComboBox>
#include <QDialog>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorn::pruebas_amplificador {

using plataforma::datos::Consulta;

// Chooses an entry of a list as the user does: only an enabled list that offers it.
inline void Elegir(QComboBox* lista, const std::string& ref) {
    const int i = lista->findText(QString::fromStdString(ref));
    EXPECT_TRUE(lista->isEnabled()) << lista->objectName().toStdString() << " " << ref;
    EXPECT_GE(i, 0) << lista->objectName().toStdString() << " " << ref;
    if (!lista->isEnabled() || i < 0) return;
    lista->setCurrentIndex(i);
    lista->activated(i);
}

class TfmAmplificadorPrueba : public ::testing::Test {
protected:
    ::pruebas::EntornoVorn mEntorno;
    plataforma::ui::GuionInstalado mGuion;
    std::unique_ptr<TFmPrincipal> mVentana;

    void SetUp() override {
        mEntorno.ctx.PrefijoDatos = mEntorno.datos();
        // The sample catalogue: the expected gains below are worked out from its figures.
        mEntorno.CargarCatalogoDeMuestra();
        mVentana = std::make_unique<TFmPrincipal>(mEntorno.ctx);
        InstalarCicloEsquema(*mVentana, mEntorno.ctx);
        mVentana->CrearDocumento();
        mVentana->HabilitarMenus(true);
        ::pruebas::NuevoEsquema(*mVentana, mGuion, "ESQ1");
        ASSERT_EQ(Esquema().Codigo, "ESQ1");
        // An SMATV page: it carries the IF bands.
        Bd().ejecutar("UPDATE \"Paginas\" SET \"Tipo\" = 'F'");
        mGuion->olvidar();
    }
    void TearDown() override { mVentana.reset(); }

    TEsquema& Esquema() { return *mVentana->Esquema(); }
    plataforma::datos::Conexion& Bd() { return Esquema().Tablas(); }
    std::int32_t Crear(TClaseElemento clase) {
        const auto e =
            CrearElemento(Esquema(), Bd(), CodigoEsquema("ESQ1"), 0, clase, "?", "A1", 0, 100, 100);
        return compartido::HexAEntero(e.handle);
    }
    static std::vector<double> Fila(const QTableWidget* t, int fila) {
        std::vector<double> r;
        for (int c = 0; c < t->columnCount(); ++c) r.push_back(t->item(fila, c)->text().toDouble());
        return r;
    }

    void PonerPagina(const char* tipo, bool exterior) {
        Consulta q(Bd(), "UPDATE \"Paginas\" SET \"Tipo\" = ?, \"Exterior\" = ?");
        q.param(1, plataforma::datos::Valor(std::string(tipo)))
            .param(2, plataforma::datos::Valor(exterior))
            .ejecutar();
    }
    // The element's row, its symbol's attributes and the drawing's size: what an edit changes.
    std::string Huella(std::int32_t h) {
        std::string r;
        Consulta q(Bd(), "SELECT * FROM \"Elementos\" WHERE \"IDOCX\" = ?");
        q.param(1, plataforma::datos::Valor(compartido::EnteroAHex(h)));
        while (q.siguiente())
            for (int i = 0; i < q.columnas(); ++i)
                r += (q.valor(i).esNulo() ? std::string("null") : q.valor(i).comoTexto()) + "|";
        for (const char* a : {"DESCR", "REF", "REF2"}) r += LeerAtributo(Esquema(), h, a) + "|";
        return r + std::to_string(Esquema().Dibujo->NumeroRegistrosVivos());
    }
    // The modules and settings of the element's row, and its symbol's "REF" and "REF2".
    void PonerFila(std::int32_t h, const char* ref, const char* ref2, const char* ajustes = "") {
        Consulta q(Bd(), std::string("UPDATE \"Elementos\" SET \"Ref\" = ?, \"Ref2\" = ?") +
                             ajustes + " WHERE \"IDOCX\" = ?");
        q.param(1, plataforma::datos::Valor(std::string(ref)))
            .param(2, plataforma::datos::Valor(std::string(ref2)))
            .param(3, plataforma::datos::Valor(compartido::EnteroAHex(h)))
            .ejecutar();
        EscribirAtributo(Esquema(), h, "REF", ref);
        EscribirAtributo(Esquema(), h, "REF2", ref2);
    }
    // A headend feeding the set's input through 10 m of cable, and each listed output feeding
    // an outlet; then the solve. Returns the ID of the input cable.
    int Red(std::int32_t handle, int entrada, std::initializer_list<int> salidas) {
        const int id = LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, handle)->ID;
        // The previous network goes; its IDs are not reused.
        for (int anterior : mRed) {
            Consulta q(Bd(), "DELETE FROM \"Elementos\" WHERE \"ID\" = ?");
            q.param(1, plataforma::datos::Valor(anterior)).ejecutar();
        }
        mRed.clear();
        Bd().ejecutar("DELETE FROM \"CabElems\"; DELETE FROM \"Resultado\"");
        int siguiente =
            int(Consulta(Bd(), "SELECT MAX(\"ID\") FROM \"Elementos\"").escalar().comoEntero()) +
            1000;
        const auto elemento = [&](const char* clase, const char* ref) {
            Consulta q(Bd(),
                       "INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Descr\", \"Clase\", "
                       "\"Ref\", \"Pagina\", \"Longitud\", \"AutoM\") VALUES ('ESQ1', ?, ?, "
                       "?, ?, 1, 10, 0)");
            q.param(1, plataforma::datos::Valor(siguiente))
                .param(2, plataforma::datos::Valor(std::string(clase) + std::to_string(siguiente)))
                .param(3, plataforma::datos::Valor(std::string(clase)))
                .param(4, plataforma::datos::Valor(std::string(ref)))
                .ejecutar();
            mRed.push_back(siguiente);
            return siguiente++;
        };
        const auto cable = [&](int desde, int pDesde, int hasta, int pHasta) {
            const int k = elemento("CC", "5101");
            Consulta q(Bd(), "INSERT INTO \"CabElems\" (\"Esquema\", \"IDElem\", \"IDCable\", "
                             "\"Toma\", \"PuntaCable\") VALUES ('ESQ1', ?, ?, ?, 1), "
                             "('ESQ1', ?, ?, ?, 2)");
            q.param(1, plataforma::datos::Valor(desde))
                .param(2, plataforma::datos::Valor(k))
                .param(3, plataforma::datos::Valor(pDesde))
                .param(4, plataforma::datos::Valor(hasta))
                .param(5, plataforma::datos::Valor(k))
                .param(6, plataforma::datos::Valor(pHasta))
                .ejecutar();
            return k;
        };
        const int cb = elemento("CB", "2401");
        const int k = cable(cb, 1, id, entrada);
        for (int salida : salidas) cable(id, salida, elemento("T", "4141"), 1);
        EXPECT_TRUE(
            ComprobarConectividad(Bd(), "ESQ1", mVentana->TablaPuntosConexion(), true).empty());
        ConstruirGrafo(Bd(), "ESQ1");
        ContextoCalculo ctx;
        CalcularNiveles(Bd(), "ESQ1", 1, mVentana->TablaPuntosConexion(), ctx);
        return k;
    }
    std::vector<int> mRed;
    // The attenuation the solve stored at an output of an element, by band.
    std::map<int, double> Salida(int id, int num) {
        Consulta q(Bd(), "SELECT \"Banda\", \"Atenuacion\" FROM \"Resultado\" WHERE \"ID\" = ? "
                         "AND \"Num\" = ?");
        q.param(1, plataforma::datos::Valor(id)).param(2, plataforma::datos::Valor(num));
        std::map<int, double> r;
        while (q.siguiente()) r[int(q.valor(0).comoEntero())] = q.valor(1).comoReal();
        return r;
    }
    int Id(std::int32_t handle) {
        return LeerFilaAmplificador(Bd(), CodigoEsquema("ESQ1"), 1, handle)->ID;
    }

    // Runs the dialog of the element's class on it, driven by `guion`.
    char Editar(std::int32_t h, TClaseElemento clase, std::function<void(QDialog&)> guion) {
        mGuion->manejarUnaVez(QStringLiteral("fmAmplificador") +
                                  (clase == TClaseElemento::A2 ? QStringLiteral("2") : QString()),
                              [&](QDialog& d) {
                                  guion(d);
                                  return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
                              });
        if (clase == TClaseElemento::A2) {
            TfmAmplificador2 dialogo(mVentana.get());
            return dialogo.Editar(h, Esquema());
        }
        TfmAmplificador dialogo(mVentana.get());
        return dialogo.Editar(h, Esquema());
    }
};

} // namespace vorn::pruebas_amplificador
