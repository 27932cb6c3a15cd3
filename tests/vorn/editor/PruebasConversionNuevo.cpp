// New through the conversion of an old data file, driven through the main window: the new
// schematic's first page, the closing message and its list of changes, and a conversion that
// fails half-way.
#include "vorn/editor/CicloEsquema.h"

#include "CicloEsquemaPrueba.h"
#include "comun/Fichero12.h"
#include "plataforma/base/Error.h"
#include "plataforma/cad/Dibujo.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace vorn;
using plataforma::ui::BtCancelar;
using plataforma::ui::BtNo;
using plataforma::ui::BtSi;
using plataforma::ui::ServiciosUIGuion;
using pruebas::Hijo;
using pruebas_ciclo::CicloEsquemaPrueba;
namespace fs = std::filesystem;

namespace {

// New through the conversion of an old data file: one splitter at (1000, 1000) tenths and
// fifths of a millimetre, or a file with a wrong header.
class ConversionNuevoPrueba : public CicloEsquemaPrueba {
protected:
    void Convertir(TFmPrincipal& w, bool cabeceraBuena) {
        std::string bytes("VORN Data File ver 1.2\x0A\x0D\x1A", 25);
        if (!cabeceraBuena) std::swap(bytes[22], bytes[23]);
        std::string r(899, '\0');
        r[0] = 7; // number
        r[4] = 9; // old splitter
        r[5] = 2; // label
        r.replace(6, 2, "R1");
        r[866] = char(0xE8); // X = 1000
        r[867] = 3;
        r[868] = char(0xE8); // Y = 1000
        r[869] = 3;
        bytes += r + std::string(899, '\0');
        Convertir(w, bytes);
    }
    void Convertir(TFmPrincipal& w, const std::string& bytes) {
        const std::string fichero = Datos() + "../viejo.esq";
        std::ofstream(fichero, std::ios::binary) << bytes;
        mGuion->responderFichero(QString::fromStdString(fichero));
        mGuion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [](QDialog& d) {
            Hijo<QLineEdit>(d, "DEdCod")->setText(QStringLiteral("VJ"));
            Hijo<QLineEdit>(d, "DEdDescr")->setText(QStringLiteral("Convertido"));
            Hijo<QLineEdit>(d, "DEdFolio")->clear();
            Hijo<QLineEdit>(d, "DEdFolio1")->clear();
            Hijo<QPushButton>(d, "buVORN")->click();
            return ServiciosUIGuion::kResultadoDelDialogo;
        });
        w.Ejecutar(QStringLiteral("imNuevo"));
    }
};

TEST_F(ConversionNuevoPrueba, FicheroAntiguoPasaASerLaPaginaUnoDelEsquemaNuevo) {
    auto w = Ventana();
    Convertir(*w, true);
    EXPECT_EQ(w->Esquema()->Codigo, "VJ");
    EXPECT_EQ(UltimoMensaje().texto, "El esquema ha sido generado correctamente");
    EXPECT_EQ(UltimoMensaje().titulo, "Terminación de Proceso");
    EXPECT_EQ(Elementos("VJ"), std::vector<int>{7});
    EXPECT_EQ(Filas("Paginas", "VJ"), 1);
    EXPECT_TRUE(Habilitada(*w, "imGuardar"));
}

// What a conversion left out is told, in the singular for one.
struct CasoOmitidos {
    int repetidos; // records whose number an earlier one took
    const char* linea;
};

class ConversionOmitidos : public ConversionNuevoPrueba,
                           public ::testing::WithParamInterface<CasoOmitidos> {};

TEST_P(ConversionOmitidos, LoQueNoSeConvierteSeCuentaEnSingularOPlural) {
    std::vector<pruebas::fichero12::Viejo> viejos = {
        {.numero = 1, .tipo = 9, .x = 1000, .y = 1000, .etiqueta = "R1"}};
    for (int i = 0; i < GetParam().repetidos; ++i)
        viejos.push_back({.numero = 1, .tipo = 9, .x = 500, .y = 500, .etiqueta = "R9"});
    auto w = Ventana();
    Convertir(*w, pruebas::fichero12::Fichero(viejos));
    EXPECT_EQ(UltimoMensaje().texto.toStdString(),
              std::string("El esquema ha sido generado correctamente") + GetParam().linea);
}

INSTANTIATE_TEST_SUITE_P(
    UnoYVarios, ConversionOmitidos,
    ::testing::Values(CasoOmitidos{1, "\nNo se ha convertido 1 elemento o cable del fichero."},
                      CasoOmitidos{2, "\nNo se han convertido 2 elementos o cables del fichero."}));

// However many changes a conversion made, its closing window fits the screen, scrolls, and
// lets the whole list be copied.
TEST_F(ConversionNuevoPrueba, CambiosEnUnaVentanaQueCabeSeDesplazaYSeCopia) {
    std::vector<pruebas::fichero12::Viejo> viejos;
    for (int i = 1; i <= 150; ++i)
        viejos.push_back({.numero = static_cast<std::uint16_t>(i),
                          .tipo = 9,
                          .x = static_cast<std::int16_t>(10 * i),
                          .etiqueta = std::string(60, 'E') + std::to_string(i)});
    auto w = Ventana();
    bool cabe = false;
    int lineas = 0;
    int desplazamiento = 0;
    bool soloLectura = false;
    mGuion->manejarUnaVez(QStringLiteral("CambiosConversion"), [&](QDialog& d) {
        QCoreApplication::processEvents();
        const QRect libre = d.screen()->availableGeometry();
        cabe = d.width() <= libre.width() && d.height() <= libre.height();
        auto* lista = Hijo<QPlainTextEdit>(d, "edCambios");
        lineas = lista->document()->blockCount();
        desplazamiento = lista->verticalScrollBar()->maximum();
        soloLectura = lista->isReadOnly();
        Hijo<QPushButton>(d, "BuCopiar")->click();
        Hijo<QPushButton>(d, "BuAceptar")->click();
        return ServiciosUIGuion::kResultadoDelDialogo;
    });
    Convertir(*w, pruebas::fichero12::Fichero(viejos));
    EXPECT_EQ(w->Esquema()->Codigo, "VJ");
    EXPECT_TRUE(mGuion->dialogos().contains(QStringLiteral("CambiosConversion")));
    EXPECT_TRUE(cabe);
    EXPECT_EQ(lineas, 151); // the heading and one line per change
    EXPECT_GT(desplazamiento, 0);
    EXPECT_TRUE(soloLectura);
    ASSERT_EQ(mGuion->textosCopiados().size(), 1);
    EXPECT_TRUE(mGuion->textosCopiados()[0].startsWith(
        QStringLiteral("El esquema ha sido generado correctamente\nCambios hechos al convertir:")));
    EXPECT_TRUE(mGuion->textosCopiados()[0].endsWith(
        QString::fromStdString("Elemento 150 (" + std::string(60, 'E') +
                               "150): etiqueta recortada a \"" + std::string(10, 'E') + "\"")));
}

TEST_F(ConversionNuevoPrueba, CabeceraErroneaSeAvisaYElEsquemaQuedaVacio) {
    auto w = Ventana();
    Convertir(*w, false);
    EXPECT_EQ(w->Esquema()->Codigo, "VJ");
    EXPECT_EQ(UltimoMensaje().texto, "Fichero de datos incorrecto");
    EXPECT_EQ(UltimoMensaje().titulo, "ERROR");
    EXPECT_EQ(UltimoMensaje().icono, plataforma::ui::Icono::Error);
    EXPECT_TRUE(Elementos("VJ").empty());
}

} // namespace

// New lands whole: until it ends nobody else sees its first page, and a step that fails
// half-way takes back the rows and the drawing already made, leaving nothing behind.
TEST_F(ConversionNuevoPrueba, FalloAMitadDeNuevoNoDejaNadaYNadieLoVeAMedias) {
    auto w = Ventana();
    auto* ciclo = Hijo<CicloEsquemaVentana>(*w, "CicloEsquema");
    int paginasVistasFuera = -1;
    ciclo->ConvertirFichero12 = [&](TEsquema& e, const std::string&) -> CicloEsquemaVentana::Aviso {
        paginasVistasFuera = Filas("Paginas", "VJ");
        e.Tablas().ejecutar("INSERT INTO \"Elementos\" (\"Esquema\", \"ID\", \"Clase\", "
                            "\"Pagina\") VALUES ('VJ', 7, 'R2', 1)");
        e.Dibujo->AddLine("", 0, 0, 100, 100);
        e.Dibujo->Guardar();
        throw plataforma::Error("La conversión se ha interrumpido.");
    };
    Convertir(*w, true);
    EXPECT_EQ(paginasVistasFuera, 0);
    EXPECT_EQ(UltimoMensaje().icono, plataforma::ui::Icono::Error);
    EXPECT_TRUE(w->Esquema()->Codigo.empty());
    for (const char* tabla : {"Esquemas", "Paginas", "Elementos"}) {
        EXPECT_EQ(Filas(tabla, "VJ"), 0) << tabla;
    }
    EXPECT_FALSE(Dibujo("VJ"));
    EXPECT_EQ(FinCorrecto(), "");
    for (const auto& f : fs::directory_iterator(Datos())) {
        const std::string n = f.path().filename().string();
        EXPECT_FALSE(n.starts_with(".puntocontrol") || n.starts_with(".apartados")) << n;
    }
}
