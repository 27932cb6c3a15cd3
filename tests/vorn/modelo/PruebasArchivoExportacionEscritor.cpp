/*
 * Checks the writing side of the exchange archive. It covers the exact INFO.DAT text for a small
 * schematic and the minimal text for an empty one. It also checks which page drawings go into the
 * archive, password encryption, and how a killed export's temporary file is found and removed.
 * Each test runs on the PruebaArchivo fixture's fresh data folder, and the archive is read back
 * through ArchivoZip or directly through libzip.
 */
#include "vorn/modelo/ArchivoExportacion.h"
#include "vorn/modelo/RestosDatos.h"

#include "PruebasArchivoComun.h"

#include "compartido/ClavesRegistro.h"
#include "plataforma/archivo/ArchivoZip.h"
#include "plataforma/datos/Consulta.h"
#include "plataforma/registro/Registro.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plataforma::archivo::ArchivoZip;
using plataforma::datos::Consulta;
using plataforma::datos::Valor;
using namespace vorn;
using namespace vorn::pruebas;

namespace {

// ---- writing

TEST_F(PruebaArchivo, InfoDatEscritoExactamente) {
    CrearEsquemaPequeno(*mBd, "EJ1");
    // A positive real starts with a blank, so after ", " it shows two.
    const std::string Z = " 0.00000000000000E+0000";
    // Traced from CrearEsquemaPequeno: 2001-03-05 becomes 5/3/2001, and NULL texts and the empty
    // Folio1 become "". Apaisado is written as the quoted text "False", the stored Conectado 1
    // goes out as False, and the unset B1 to B6 come out as zero reals. The page's NULL Exterior
    // is an empty field, and element 2's NULL description is "".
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
    // The whole text is compared, so the CR LF line ends and the single byte after the end line
    // must match too.
    EXPECT_EQ(ArchivoExportacion(*mBd).GenerarInfo(CodigoEsquema("EJ1")), esperado);
}

TEST_F(PruebaArchivo, EsquemaVacioEsCabeceraYLineaFinal) {
    Consulta(*mBd, "INSERT INTO Esquemas (Cod, Paginas) VALUES ('VAC', 0)").ejecutar();
    // The schematic row has only a code and zero pages. The unset FI leaves an empty field, and
    // the text holds just the header and the end line, hence two line feeds.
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
    // Only names made of the code, exactly two more characters and an uppercase DBF or NDX
    // extension belong to AB. A longer code, a single extra character, another code and lowercase
    // names stay out.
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
    // INFO.DAT comes first, then the DBF drawings, then the NDX ones. With no password, no entry
    // is encrypted.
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
    // Exactly two entries, INFO.DAT and AB00.DBF, show that the old archive was replaced rather
    // than added to, since its XY00.DBF is gone.
    ASSERT_EQ(zip_get_num_entries(z, 0), 2);
    for (zip_uint64_t i = 0; i < 2; ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, i, 0, &st), 0);
        // With a password, every entry uses traditional PKWARE encryption over deflate
        // compression.
        EXPECT_EQ(st.encryption_method, ZIP_EM_TRAD_PKWARE) << st.name;
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
    }
    zip_discard(z);
    // Reading an encrypted entry without its password is a file error; with the password, the
    // header line comes back.
    EXPECT_THROW((void)ArchivoZip::abrir(vrn).leer("INFO.DAT"), plataforma::ErrorFichero);
    EXPECT_TRUE(ArchivoZip::abrir(vrn, "V").leer("INFO.DAT").starts_with("*, \"AB\""));
}

// The user's own files beside an export, whatever their names, are never taken for leftovers.
TEST_F(PruebaArchivo, ExportarNoTocaLosFicherosDelUsuario) {
    CrearEsquemaCompleto(*mBd, "AB");
    const fs::path carpeta = mCarpetaDatos / "salidas";
    fs::create_directory(carpeta);
    const std::map<std::string, std::string> delUsuario = {{"EDIF.VRN.backup", "PK\3\4copia"},
                                                           {"Obra 2025.VRN.copia1", "PK\3\4copia"},
                                                           {"viejo.VRN.a1B2c3", "PK\3\4a medias"},
                                                           {"otro.vrn.Zz0000", ""},
                                                           {"$$BACKUP.ZIP.q1w2e3", "PK"},
                                                           {"X7.VRN.Ab12Cd", "PK"},
                                                           {".vornzip-ab12cd34", "PK"},
                                                           {"notas.txt", "texto"}};
    for (const auto& [n, d] : delUsuario) EscribirFichero(carpeta / n, d);
    ArchivoExportacion(*mBd).Exportar(CodigoEsquema("AB"), carpeta / "X7.VRN");
    // Names that look like backups, temporary files or half-written archives keep their bytes, and
    // the folder gains only X7.VRN.
    for (const auto& [n, d] : delUsuario) EXPECT_EQ(LeerFichero(carpeta / n), d) << n;
    EXPECT_EQ(Ficheros(carpeta).size(), delUsuario.size() + 1);
    EXPECT_TRUE(ArchivoZip::abrir(carpeta / "X7.VRN").contiene("INFO.DAT"));
}

// An export killed half-way leaves its temporary file beside the target; the start-up's
// clean-up and the next export each remove it, found through the data folder's record of it.
TEST_F(PruebaArchivo, ElFicheroDeUnaExportacionMatadaSeQuita) {
    CrearEsquemaCompleto(*mBd, "AB");
    // A page drawing large enough that the export is still compressing when it is killed.
    std::string dibujo(std::size_t{64} << 20, '\0');
    std::uint64_t x = 88172645463325252ull;
    for (char& c : dibujo) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        c = static_cast<char>(x);
    }
    EscribirFichero(mCarpetaDatos / "AB00.DBF", dibujo);
    dibujo.clear();
    const fs::path carpeta = mCarpeta.raiz() / "salidas";
    fs::create_directory(carpeta);
    EscribirFichero(carpeta / "EDIF.VRN.backup", "PK\3\4copia del usuario");

    // The same kind of kill is cleaned twice: first by LimpiarRestos as at start-up, then by a
    // following export to another target.
    for (const bool alArrancar : {true, false}) {
        SCOPED_TRACE(alArrancar ? "al arrancar" : "en la exportación siguiente");
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            // The child opens its own connection, and _exit skips the exit handlers and static
            // destructors in the forked copy of the test process.
            Conexion bd(mCarpetaDatos);
            ArchivoExportacion(bd).Exportar(CodigoEsquema("AB"), carpeta / "X7.VRN");
            ::_exit(0);
        }
        auto temporales = [&] {
            std::vector<fs::path> r;
            for (const auto& e : fs::directory_iterator(carpeta))
                if (e.path().filename().string().starts_with(ArchivoZip::kPrefijoTemporal))
                    r.push_back(e.path());
            return r;
        };
        // Polls every millisecond for up to 60000 tries, about a minute, until a temporary file
        // appears, then kills the child at once.
        for (int espera = 0; espera < 60000 && temporales().empty(); ++espera) ::usleep(1000);
        ::kill(hijo, SIGKILL);
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        // If the child had finished on its own, nothing would be left to clean and the checks
        // below would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(estado)) << "the export ended before it could be killed";
        const auto dejados = temporales();
        ASSERT_EQ(dejados.size(), 1u);
        if (alArrancar) {
            // LimpiarRestos returns the absolute paths it removed, and the killed export's file
            // must be among them.
            const auto quitados = LimpiarRestos(*mBd);
            EXPECT_NE(
                std::find(quitados.begin(), quitados.end(), fs::absolute(dejados[0]).string()),
                quitados.end());
        } else {
            ArchivoExportacion(*mBd).Exportar(CodigoEsquema("AB"), carpeta / "Y8.VRN");
            EXPECT_TRUE(fs::exists(carpeta / "Y8.VRN"));
        }
        // Afterwards no temporary file remains and the killed export's target never appears. The
        // user's backup is intact, and no file starting with kPrefijoNota is left in the data
        // folder.
        EXPECT_TRUE(temporales().empty());
        EXPECT_FALSE(fs::exists(carpeta / "X7.VRN"));
        EXPECT_EQ(LeerFichero(carpeta / "EDIF.VRN.backup"), "PK\3\4copia del usuario");
        for (const auto& e : fs::directory_iterator(mCarpetaDatos))
            EXPECT_FALSE(e.path().filename().string().starts_with(ArchivoZip::kPrefijoNota))
                << e.path();
    }
}

} // namespace
