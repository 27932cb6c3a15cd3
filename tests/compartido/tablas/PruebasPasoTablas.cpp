/*
 * Checks that the installation table step builds the tables missing from the Db folder under
 * dirVorn and leaves tables that already exist, with their rows, as they were. It seeds one
 * catalogue table and one schematic table with a row each and runs pasoTablas twice. It then
 * checks that the schema and work tables sit in the main file, each catalogue table has its own
 * ".DB" file attached under its own name, and the seeded rows survive.
 */
#include "instalacion/Pasos.h"

#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/datos/Conexion.h"
#include "plataforma/datos/Consulta.h"
#include "vorn/modelo/TablasEsquema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plataforma::datos;

TEST(PasoTablas, CreaLoQueFaltaYNoTocaLoQueExiste) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    instalacion::Opciones o;
    o.dirVorn = dir.path().toStdString();
    const auto db = o.dirVorn / "Db";

    // An earlier installation left a catalogue file with rows and a schematic.
    std::filesystem::create_directories(db);
    {
        // The scope destroys this connection before pasoTablas opens the same folder itself.
        Conexion bd(db);
        bd.crearTabla(compartido::tablas::DefinicionPuntosConexion());
        Consulta(bd, "INSERT INTO PuntosConexion (Num, Clase, Tipo) VALUES (1, 'CB', 2)")
            .ejecutar();
        // The insert below targets Esquemas, so it relies on the first schema definition being
        // that table.
        bd.crearTabla(vorn::TablasEsquema()[0]);
        Consulta(bd, "INSERT INTO Esquemas (Cod, Paginas) VALUES ('EJ1', 1)").ejecutar();
    }
    instalacion::pasoTablas(o);
    instalacion::pasoTablas(o); // a second run changes nothing

    Conexion bd(db);
    for (const auto* lista : {&vorn::TablasEsquema(), &vorn::TablasTrabajo()})
        for (const auto& d : *lista) EXPECT_EQ(bd.tabla(d.nombre).esquema, "main") << d.nombre;
    EXPECT_FALSE(bd.existeTabla("TablaTemporal")); // created at run time only
    for (const auto& d : compartido::tablas::DefinicionesCatalogo()) {
        EXPECT_TRUE(std::filesystem::exists(db / (d.nombre + ".DB"))) << d.nombre;
        EXPECT_EQ(bd.tabla(d.nombre).esquema, d.nombre);
    }
    // Acabados was created empty by the step, while PuntosConexion still holds its one seeded row,
    // so the existing file was not recreated.
    EXPECT_EQ(Consulta(bd, "SELECT count(*) FROM Acabados").escalar(), Valor(0));
    EXPECT_EQ(Consulta(bd, "SELECT count(*) FROM PuntosConexion").escalar(), Valor(1));
    EXPECT_EQ(Consulta(bd, "SELECT Cod FROM Esquemas").escalar(), Valor("EJ1"));
}
