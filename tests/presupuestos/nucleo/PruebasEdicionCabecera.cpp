#include "presupuestos/nucleo/EdicionCabecera.h"

#include "plataforma/base/Error.h"
#include "plataforma/datos/Consulta.h"
#include "presupuestos/comun/EntornoNucleo.h"
#include "presupuestos/nucleo/EleccionAcabado.h"
#include "presupuestos/nucleo/TextosPedidos.h"

namespace presupuestos {
namespace {

using plataforma::datos::Consulta;
using plataforma::datos::Valor;

class EdicionDeCabecera : public prueba::EntornoNucleo {
protected:
    std::unique_ptr<EdicionCabecera> Editor() {
        return std::make_unique<EdicionCabecera>(
            Bd(), [this] { return mNombre; }, voz.Dar());
    }
    void Sql(const std::string& sql) { Bd().ejecutar(sql); }
    // "code name" of every header, in code order.
    std::string Cabeceras() {
        return Consulta(Bd(), "SELECT group_concat(c, ',') FROM (SELECT \"Codigo\" || ' ' || "
                              "ifnull(\"Descripcion\", '-') c FROM \"Cabeceras\" ORDER BY "
                              "\"Codigo\")")
            .escalar()
            .comoTexto();
    }
    // "code/section/ref/quantity" of every line, in key order.
    std::string Lineas() {
        return Consulta(Bd(), "SELECT group_concat(l, ',') FROM (SELECT \"Codigo\" || '/' || "
                              "\"Seccion\" || '/' || \"Ref\" || '/' || \"Cantidad\" l FROM "
                              "\"CabeceraDet\" ORDER BY \"Codigo\", \"Seccion\", \"Ref\")")
            .escalar()
            .comoTexto();
    }

    std::string mNombre; // the name box
};

TEST_F(EdicionDeCabecera, LaNuevaGuardaSuCabeceraAntesDeLaPrimeraLinea) {
    Sql("INSERT INTO \"Cabeceras\" VALUES (1, 'Uno')");
    auto e = Editor();
    e->Nueva();
    EXPECT_TRUE(e->EsNueva());
    EXPECT_EQ(e->Codigo(), 2);
    e->MostrarSeccion(1);
    // No line without a name.
    mNombre = "   ";
    EXPECT_FALSE(e->AnadirLinea(1));
    EXPECT_EQ(voz.mensajes(), std::vector<Aviso>{textos::kNombreCabecera});
    EXPECT_FALSE(e->Lineas().enEdicion());
    mNombre = "  Mástil ";
    ASSERT_TRUE(e->AnadirLinea(1));
    e->Lineas().ponerCampo("Ref", Valor("1101"));
    EXPECT_EQ(Cabeceras(), "1 Uno"); // nothing stored while the line is typed
    EXPECT_TRUE(e->GrabarLinea());
    EXPECT_EQ(Cabeceras(), "1 Uno,2 Mástil");
    EXPECT_EQ(Lineas(), "2/1/1101/1");
    // The choice of the browser, in the section shown.
    e->MostrarSeccion(4);
    EXPECT_FALSE(e->AnadirEleccion(kNingunAcabado, 4));
    EXPECT_TRUE(e->AnadirEleccion("3101      ", 4));
    mNombre = "Mástil 2";
    EXPECT_TRUE(e->Grabar());
    EXPECT_EQ(Cabeceras(), "1 Uno,2 Mástil 2");
    EXPECT_EQ(Lineas(), "2/1/1101/1,2/4/3101/1");
    EXPECT_EQ(voz.mensajes().size(), 1u);
}

TEST_F(EdicionDeCabecera, UnNombreRepetidoNoGuardaNadaAlAceptar) {
    Sql("INSERT INTO \"Cabeceras\" VALUES (1, 'Uno'), (2, 'Dos')");
    Sql("INSERT INTO \"CabeceraDet\" (\"Codigo\", \"Seccion\", \"Ref\", \"Cantidad\") VALUES "
        "(2, 1, 1101, 1)");
    auto e = Editor();
    ASSERT_TRUE(e->Abrir(2));
    EXPECT_EQ(e->NombreGuardado(), "Dos");
    e->MostrarSeccion(1);
    e->EditarLinea();
    e->Lineas().ponerCampo("Cantidad", Valor("5"));
    mNombre = "Uno";
    EXPECT_FALSE(e->Grabar());
    EXPECT_EQ(voz.mensajes(), std::vector<Aviso>{textos::kCabeceraExistente});
    // Neither the name nor the line in edit was stored; both can still be.
    EXPECT_EQ(Cabeceras(), "1 Uno,2 Dos");
    EXPECT_EQ(Lineas(), "2/1/1101/1");
    EXPECT_TRUE(e->Lineas().enEdicion());
    mNombre = "Dos bis";
    EXPECT_TRUE(e->Grabar());
    EXPECT_EQ(Cabeceras(), "1 Uno,2 Dos bis");
    EXPECT_EQ(Lineas(), "2/1/1101/5");
}

TEST_F(EdicionDeCabecera, CancelarUnaNuevaNoDejaNada) {
    Sql("INSERT INTO \"Cabeceras\" VALUES (1, 'Uno')");
    auto e = Editor();
    e->Nueva();
    e->MostrarSeccion(2);
    mNombre = "Uno"; // a name in use does not keep it from being dropped
    EXPECT_TRUE(e->AnadirEleccion("2360      ", 2));
    ASSERT_TRUE(e->AnadirLinea(2));
    e->Descartar();
    EXPECT_EQ(Cabeceras(), "1 Uno");
    EXPECT_EQ(Lineas(), "");
    EXPECT_FALSE(e->Lineas().enEdicion());
    EXPECT_FALSE(e->Cabeceras().enEdicion());
}

TEST_F(EdicionDeCabecera, LineasBorradasCambiosDeSeccionYEnter) {
    Sql("INSERT INTO \"Cabeceras\" VALUES (1, 'Uno')");
    Sql("INSERT INTO \"CabeceraDet\" (\"Codigo\", \"Seccion\", \"Ref\", \"Cantidad\") VALUES "
        "(1, 1, 1101, 1), (1, 1, 1102, 1), (1, 2, 2360, 1)");
    mNombre = "Uno";
    auto e = Editor();
    ASSERT_TRUE(e->Abrir(1));
    e->MostrarSeccion(1);
    EXPECT_EQ(e->Lineas().numRegistros(), 2);
    voz.responder(false);
    EXPECT_FALSE(e->BorrarLinea(true)); // asked: kept
    EXPECT_TRUE(e->BorrarLinea(false)); // the close confirmed: not asked
    EXPECT_EQ(voz.mensajes(), (std::vector<Aviso>{{textos::kBorrarReferenciaCabecera.texto,
                                                   textos::kBorrarReferenciaCabecera.titulo,
                                                   IconoAviso::Pregunta}}));
    EXPECT_EQ(Lineas(), "1/1/1102/1,1/2/2360/1");
    // Enter on a line only browsed stores nothing.
    EXPECT_THROW(e->GrabarLineaTeclado(), plataforma::ErrorDatos);
    // A line typed is stored when the section changes; one with no reference is dropped.
    ASSERT_TRUE(e->AnadirLinea(1));
    e->Lineas().ponerCampo("Ref", Valor("1101"));
    e->MostrarSeccion(2);
    ASSERT_TRUE(e->AnadirLinea(2));
    e->MostrarSeccion(4);
    EXPECT_FALSE(e->Lineas().enEdicion());
    EXPECT_EQ(Lineas(), "1/1/1101/1,1/1/1102/1,1/2/2360/1");
    EXPECT_FALSE(e->BorrarLinea(true)); // no line in the section: nothing asked
    EXPECT_EQ(voz.mensajes().size(), 1u);
}

// Moving to another line with one in edit stores it as "Grabar" does: a repeated reference is
// refused with the window's notice and the line stays in edit, nothing stored.
TEST_F(EdicionDeCabecera, MoverseGrabaLaLineaEnEdicion) {
    Sql("INSERT INTO \"Cabeceras\" VALUES (1, 'Uno')");
    Sql("INSERT INTO \"CabeceraDet\" (\"Codigo\", \"Seccion\", \"Ref\", \"Cantidad\") VALUES "
        "(1, 1, 1101, 1), (1, 1, 1102, 1)");
    mNombre = "Uno";
    for (const MovimientoLinea m : {MovimientoLinea::Primera, MovimientoLinea::Anterior,
                                    MovimientoLinea::Siguiente, MovimientoLinea::Ultima}) {
        SCOPED_TRACE(static_cast<int>(m));
        voz.olvidar();
        auto e = Editor();
        ASSERT_TRUE(e->Abrir(1));
        e->MostrarSeccion(1);
        e->EditarLinea();
        e->Lineas().ponerCampo("Cantidad", Valor("3"));
        EXPECT_TRUE(e->MoverLinea(m));
        EXPECT_FALSE(e->Lineas().enEdicion());
        EXPECT_EQ(Lineas(), "1/1/1101/3,1/1/1102/1");

        ASSERT_TRUE(e->AnadirLinea(1));
        e->Lineas().ponerCampo("Ref", Valor("1102"));
        EXPECT_FALSE(e->MoverLinea(m));
        EXPECT_EQ(voz.mensajes(), std::vector<Aviso>{AvisoDuplicado(VentanaLineas::Cabecera)});
        EXPECT_EQ(e->Lineas().estado(), plataforma::datos::EstadoTabla::Insertando);
        EXPECT_EQ(Lineas(), "1/1/1101/3,1/1/1102/1");
        e->CancelarLinea();
        Sql("UPDATE \"CabeceraDet\" SET \"Cantidad\" = 1");
    }
}

TEST_F(EdicionDeCabecera, UnaQueNoEstaSeDice) {
    auto e = Editor();
    EXPECT_FALSE(e->Abrir(7));
    EXPECT_EQ(voz.mensajes(), std::vector<Aviso>{textos::kCabeceraNoEncontrada});
    EXPECT_FALSE(e->EsNueva());
}

} // namespace
} // namespace presupuestos
