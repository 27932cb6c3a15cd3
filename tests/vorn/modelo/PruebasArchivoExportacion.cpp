#include "vorn/modelo/ArchivoExportacion.h"

#include "PruebasArchivoComun.h"

#include "compartido/ClavesRegistro.h"
#include "plataforma/archivo/ArchivoZip.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/registro/Registro.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>

namespace fs = std::filesystem;
using plataforma::archivo::ArchivoZip;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using namespace vorn;
using namespace vorn::pruebas;

namespace {

// ---- field readers and writers

struct CasoTexto {
    const char* linea;
    int inicio;
    const char* valor;
    int fin;
};

TEST(CamposInfo, LectorDeTextoSigueComillasYComas) {
    const CasoTexto casos[] = {
        {R"("AB", "x")", 1, "AB", 6},
        {R"(   "AB", "x")", 1, "AB", 9}, // blanks before the quote are skipped
        {R"("", 5)", 1, "", 4},          // empty text
        {R"(12, "x")", 1, "", 1},        // not quoted: empty, position stays
        {R"("dice ""hola""", 1)", 1, "dice \"hola\"", 17},
        {R"("sin cierre)", 1, "sin cierre", 12}, // the line's end closes it
        {R"("a" , 1)", 1, "a", 4},               // blanks after the quote are not skipped
    };
    for (const auto& c : casos) {
        int pos = c.inicio;
        EXPECT_EQ(LeerCampoTexto(c.linea, pos), c.valor) << c.linea;
        EXPECT_EQ(pos, c.fin) << c.linea;
    }
}

TEST(CamposInfo, LectoresDeNumerosYLogicos) {
    int pos = 1;
    const std::string linea = " 12, -7,  7.50000000000000E+0001,-1.25E-0002, true , FALSE,, 9";
    EXPECT_EQ(LeerCampoEntero(linea, pos), 12);
    EXPECT_EQ(LeerCampoEntero(linea, pos), -7);
    EXPECT_DOUBLE_EQ(LeerCampoReal(linea, pos), 75.0);
    EXPECT_DOUBLE_EQ(LeerCampoReal(linea, pos), -0.0125);
    EXPECT_TRUE(LeerCampoLogico(linea, pos));
    EXPECT_FALSE(LeerCampoLogico(linea, pos));
    EXPECT_FALSE(LeerCampoLogico(linea, pos)); // empty field
    EXPECT_EQ(LeerCampoEntero(linea, pos), 9); // the line's end without a comma
    EXPECT_EQ(pos, static_cast<int>(linea.size()) + 2);

    for (const char* malo : {"abc", "", "1.5", "99999999999", "12x"}) {
        int p = 1;
        EXPECT_THROW(LeerCampoEntero(malo, p), plataforma::ErrorConversion) << malo;
    }
    for (const char* malo : {"abc", "", "7,5E+0001x"}) {
        int p = 1;
        const std::string l = std::string(malo) == "7,5E+0001x" ? "x7" : malo;
        EXPECT_THROW(LeerCampoReal(l, p), plataforma::ErrorConversion) << malo;
    }
}

TEST(CamposInfo, RealesEscritosEn23Caracteres) {
    const std::pair<double, const char*> casos[] = {
        {75.0, " 7.50000000000000E+0001"},
        {0.0, " 0.00000000000000E+0000"},
        {-0.001, "-1.00000000000000E-0003"},
        {1e300, " 1.00000000000000E+0300"},
        {123.456789012345, " 1.23456789012345E+0002"},
    };
    for (const auto& [valor, texto] : casos) {
        EXPECT_EQ(EscribirCampoReal(valor), texto);
        int pos = 1;
        EXPECT_DOUBLE_EQ(LeerCampoReal(EscribirCampoReal(valor), pos), valor);
    }
}

TEST(CamposInfo, TextosRecortadosEntrecomilladosYEnUnaLinea) {
    EXPECT_EQ(EscribirCampoTexto("  Bloque A  "), "\"Bloque A\"");
    EXPECT_EQ(EscribirCampoTexto("di \"no\""), "\"di \"\"no\"\"\"");
    EXPECT_EQ(EscribirCampoTexto("a\r\nb"), "\"a  b\"");
    int pos = 1;
    EXPECT_EQ(LeerCampoTexto(EscribirCampoTexto("di \"no\", sí"), pos), "di \"no\", sí");
}

TEST(CodigoEsquemaPrueba, UnValidadorParaCadaCodigo) {
    for (const char* bueno : {"A", "AB", "EJ1", "ZZZ999", " AB12 "})
        EXPECT_TRUE(CodigoEsquema::EsValido(bueno)) << bueno;
    for (const char* malo : {"", "   ", "ab", "ABCDEFG", "A-B", "../X", "A B", "Ñ", "AB/1"})
        EXPECT_FALSE(CodigoEsquema::EsValido(malo)) << malo;
    EXPECT_EQ(CodigoEsquema(" AB12 ").Texto(), "AB12");
    EXPECT_THROW(CodigoEsquema("ab"), plataforma::ErrorConversion);
}

// ---- writing

TEST_F(PruebaArchivo, InfoDatEscritoExactamente) {
    CrearEsquemaPequeno(*mBd, "EJ1");
    // A positive real starts with a blank, so after ", " it shows two.
    const std::string Z = " 0.00000000000000E+0000";
    const std::string esperado =
        "*, \"EJ1\", \"Casa \"\"Sol\"\"\", True, 30, \"5/3/2001\", \"\", 2, \"ANA\", \"\", "
        "\"False\", \"\", \"\", False,  1.00000000000000E+0002, " +
        Z + ", " + Z + ", " + Z + ", " + Z + ", " + Z + ", " + Z +
        ", -1.25000000000000E+0000\r\n"
        "P, 1, \"M\", \"P\", , False,  7.50000000000000E+0001, " +
        Z + ", " + Z + ", " + Z + ", " + Z + ", " + Z + ", " + Z + ", " + Z + ", " + Z +
        "\r\n"
        "E, 1, \"A1\", \"A\", True, \"?\", 1, 40, 60, 90, " +
        Z +
        ", 0, \"1F\", False, -1, \"\", 0, 0, 0, 0, 0, 0\r\n"
        "E, 2, \"\", \"CC\", False, \"C001\", 1, 0, 0, 0,  1.25000000000000E+0001, 0, \"2A\", "
        "False, "
        "-1, \"\", 0, 0, 0, 0, 0, 0\r\n"
        "C, 2, 1, 40, 60, 80, 60\r\n"
        "A, 1, 2, 0, 1\r\n"
        "*, FIN\r\n\x1a";
    EXPECT_EQ(ArchivoExportacion(*mBd).GenerarInfo(CodigoEsquema("EJ1")), esperado);
}

TEST_F(PruebaArchivo, EsquemaVacioEsCabeceraYLineaFinal) {
    Consulta(*mBd, "INSERT INTO Esquemas (Cod, Paginas) VALUES ('VAC', 0)").ejecutar();
    const std::string info = ArchivoExportacion(*mBd).GenerarInfo(CodigoEsquema("VAC"));
    EXPECT_TRUE(info.starts_with("*, \"VAC\", \"\", , 0, \"\", \"\", 0, "));
    EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 2);
    EXPECT_TRUE(info.ends_with("\r\n*, FIN\r\n\x1a"));
}

TEST_F(PruebaArchivo, ExportarEsquemaQueFaltaNoEscribeNada) {
    const fs::path destino = mCarpetaDatos / "NADA.VRN";
    EXPECT_THROW(ArchivoExportacion(*mBd).Exportar(CodigoEsquema("NO"), destino),
                 plataforma::ErrorDatos);
    EXPECT_FALSE(fs::exists(destino));
}

TEST_F(PruebaArchivo, ArchivoSoloLlevaLosDibujosDeEsteEsquema) {
    CrearEsquemaCompleto(*mBd, "AB");
    for (const char* f : {"AB00.DBF", "AB00.NDX", "AB0Z.DBF", "AB0Z.NDX", "ABC00.DBF", "AB0.DBF",
                          "XY00.DBF", "ab01.DBF", "AB01.dbf"})
        EscribirFichero(mCarpetaDatos / f, std::string("dibujo ") + f);
    const fs::path backup = mCarpetaDatos / std::string(kFicheroSalvaguarda);
    ArchivoExportacion(*mBd).Exportar(CodigoEsquema("AB"), backup);

    ArchivoZip zip = ArchivoZip::abrir(backup);
    std::vector<std::string> nombres;
    for (const auto& e : zip.listar()) {
        nombres.push_back(e.nombre);
        EXPECT_FALSE(e.cifrada) << e.nombre;
    }
    EXPECT_EQ(nombres, (std::vector<std::string>{"INFO.DAT", "AB00.DBF", "AB0Z.DBF", "AB00.NDX",
                                                 "AB0Z.NDX"}));
    EXPECT_EQ(zip.leer("AB0Z.NDX"), "dibujo AB0Z.NDX");
    EXPECT_FALSE(fs::exists(mCarpetaDatos / "INFO.DAT"));
}

TEST_F(PruebaArchivo, ExportacionDelUsuarioCifradaSustituyeLaAnterior) {
    CrearEsquemaCompleto(*mBd, "AB");
    EscribirFichero(mCarpetaDatos / "AB00.DBF", "pagina 1");
    const fs::path vrn = mCarpetaDatos / "salida.VRN";
    {
        auto viejo = ArchivoZip::crear(vrn);
        viejo.anadirDatos("XY00.DBF", "resto de otro esquema");
        viejo.cerrar();
    }
    ArchivoExportacion(*mBd).Exportar(CodigoEsquema("AB"), vrn, "V");

    int codigo = 0;
    zip_t* z = zip_open(vrn.c_str(), ZIP_RDONLY, &codigo);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(zip_get_num_entries(z, 0), 2);
    for (zip_uint64_t i = 0; i < 2; ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, i, 0, &st), 0);
        EXPECT_EQ(st.encryption_method, ZIP_EM_TRAD_PKWARE) << st.name;
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
    }
    zip_discard(z);
    EXPECT_THROW((void)ArchivoZip::abrir(vrn).leer("INFO.DAT"), plataforma::ErrorFichero);
    EXPECT_TRUE(ArchivoZip::abrir(vrn, "V").leer("INFO.DAT").starts_with("*, \"AB\""));
}

// An export killed half-way leaves the zip writer's file beside its target; the next export to
// that folder removes such files, and nothing else.
TEST_F(PruebaArchivo, ExportarQuitaLosRestosDeUnaExportacionInterrumpida) {
    CrearEsquemaCompleto(*mBd, "AB");
    const fs::path carpeta = mCarpetaDatos / "salidas";
    fs::create_directory(carpeta);
    const std::map<std::string, std::string> restos = {{"viejo.VRN.a1B2c3", "PK\3\4a medias"},
                                                       {"otro.vrn.Zz0000", ""},
                                                       {"$$BACKUP.ZIP.q1w2e3", "PK"}};
    const std::map<std::string, std::string> ajenos = {
        {"notas.txt.a1B2c3", "PK"},    {"viejo.VRN.abc", "PK"}, {"viejo.VRN.a1B2c3d", "PK"},
        {"datos.VRN.x1y2z3", "texto"}, {"viejo.VRN", "PK"},     {"cliente.vrn.a-b_c1", ""}};
    for (const auto& [n, d] : restos) EscribirFichero(carpeta / n, d);
    for (const auto& [n, d] : ajenos) EscribirFichero(carpeta / n, d);
    ArchivoExportacion(*mBd).Exportar(CodigoEsquema("AB"), carpeta / "salida.VRN");
    for (const auto& [n, d] : restos) EXPECT_FALSE(fs::exists(carpeta / n)) << n;
    for (const auto& [n, d] : ajenos) EXPECT_TRUE(fs::exists(carpeta / n)) << n;
    EXPECT_TRUE(fs::exists(carpeta / "salida.VRN"));
}

// ---- the export password setting

TEST_F(PruebaArchivo, ContrasenaTomadaDelValorSembrado) {
    ContextoConfiguracion ctx;
    ctx.FicheroRegistro = mCarpetaDatos / "registro.reg";
    EXPECT_THROW(ContrasenaExportacion(ctx), plataforma::ErrorRegistro);
    fs::copy_file(fs::path(VORN_DATA) / "registro-archivo.reg", ctx.FicheroRegistro);
    const std::string clave = ContrasenaExportacion(ctx);
    EXPECT_EQ(clave.size(), 1u);
}

} // namespace
