/*
 * Tests ArchivoZip: creating, adding and closing an archive, then opening, listing, reading and
 * extracting, with and without a password. It also covers which entry names are allowed and what
 * happens with damaged or foreign files. Each fixture test works in its own temporary folder,
 * removed afterwards. libzip is also called directly, both to inspect the stored compression and
 * encryption methods and to build archives holding names that ArchivoZip refuses to write.
 * Failures are expected as ErrorFichero, whose message names the file.
 */
#include "platform/archivo/ArchivoZip.h"

#include "platform/base/Error.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using plataforma::ErrorFichero;
using plataforma::archivo::ArchivoZip;
using plataforma::archivo::nombreEntradaValido;

namespace {

class ArchivoZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name mixes the random seed and the test name, so different tests do not share
        // a folder. remove_all clears anything left there before it is created again.
        mCarpeta =
            fs::temp_directory_path() /
            ("vorn-zip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mCarpeta);
        fs::create_directories(mCarpeta);
    }
    void TearDown() override { fs::remove_all(mCarpeta); }

    fs::path ruta(const std::string& nombre) const { return mCarpeta / nombre; }

    static void escribir(const fs::path& p, const std::string& datos) {
        // The temporary stream is flushed and closed at the end of the statement.
        std::ofstream(p, std::ios::binary) << datos;
    }
    static std::string leerFichero(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    // A sample archive: a buffer and a file, with repetitive content so deflate shrinks it.
    fs::path archivoMuestra(const std::string& contrasena = {}) {
        // 5000 'x' plus "fin" makes 5003 bytes, the size that listar is expected to report.
        const fs::path origen = ruta("AB00.DBF");
        escribir(origen, std::string(5000, 'x') + "fin");
        const fs::path destino = ruta("muestra.zip");
        ArchivoZip z = ArchivoZip::crear(destino, contrasena);
        z.anadirDatos("INFO.DAT", "*, \"AB\"\r\n*, FIN\r\n\x1a");
        z.anadirFichero("AB00.DBF", origen);
        z.cerrar();
        return destino;
    }

    // Reads the stored compression and encryption method of an entry straight from libzip.
    static std::pair<int, int> metodos(const fs::path& archivo, const char* entrada) {
        int codigo = 0;
        // EXPECT rather than ASSERT, since this helper returns a value. zip_discard closes the
        // archive without writing anything back.
        zip_t* z = zip_open(archivo.c_str(), ZIP_RDONLY, &codigo);
        EXPECT_NE(z, nullptr);
        zip_stat_t st;
        zip_stat_init(&st);
        EXPECT_EQ(zip_stat(z, entrada, 0, &st), 0);
        std::pair<int, int> r{st.comp_method, st.encryption_method};
        zip_discard(z);
        return r;
    }

    fs::path mCarpeta;
};

TEST_F(ArchivoZipTest, PlainArchiveRoundTripsDeflatedFlatEntries) {
    const fs::path archivo = archivoMuestra();
    ArchivoZip z = ArchivoZip::abrir(archivo);
    const auto entradas = z.listar();
    ASSERT_EQ(entradas.size(), 2u);
    EXPECT_EQ(entradas[0].nombre, "INFO.DAT");
    // Entries are listed in the order they were added.
    EXPECT_EQ(entradas[1].nombre, "AB00.DBF");
    EXPECT_EQ(entradas[1].tamano, 5003u);
    EXPECT_FALSE(entradas[0].cifrada);
    EXPECT_TRUE(z.contiene("AB00.DBF"));
    EXPECT_FALSE(z.contiene("AB01.DBF"));
    EXPECT_EQ(z.leer("INFO.DAT"), std::string("*, \"AB\"\r\n*, FIN\r\n\x1a"));
    EXPECT_EQ(z.leer("AB00.DBF"), std::string(5000, 'x') + "fin");
    EXPECT_EQ(metodos(archivo, "AB00.DBF"), std::make_pair(ZIP_CM_DEFLATE, ZIP_EM_NONE));
    // The highly repetitive 5003-byte entry deflates enough to keep the whole archive under 1000
    // bytes.
    EXPECT_LT(fs::file_size(archivo), 1000u);
}

TEST_F(ArchivoZipTest, EncryptedArchiveNeedsItsPassword) {
    const fs::path archivo = archivoMuestra("K");
    // With a password, every entry is stored deflated and encrypted with traditional PKWARE
    // encryption.
    EXPECT_EQ(metodos(archivo, "INFO.DAT"), std::make_pair(ZIP_CM_DEFLATE, ZIP_EM_TRAD_PKWARE));
    EXPECT_EQ(metodos(archivo, "AB00.DBF").second, ZIP_EM_TRAD_PKWARE);

    ArchivoZip bien = ArchivoZip::abrir(archivo, "K");
    EXPECT_TRUE(bien.listar()[1].cifrada);
    EXPECT_EQ(bien.leer("AB00.DBF"), std::string(5000, 'x') + "fin");

    ArchivoZip sin = ArchivoZip::abrir(archivo);
    // Opening without the password succeeds; reading an encrypted entry is what fails.
    EXPECT_THROW(sin.leer("INFO.DAT"), ErrorFichero);
    ArchivoZip mal = ArchivoZip::abrir(archivo, "Q");
    try {
        (void)mal.leer("AB00.DBF");
        FAIL() << "a wrong password read the entry";
    } catch (const ErrorFichero& e) {
        // The wrong-password error names the archive file.
        EXPECT_NE(e.mensaje().find("muestra.zip"), std::string::npos) << e.mensaje();
    }
}

TEST_F(ArchivoZipTest, PasswordAlsoReadsPlainArchives) {
    ArchivoZip z = ArchivoZip::abrir(archivoMuestra(), "K");
    EXPECT_EQ(z.leer("AB00.DBF").size(), 5003u);
}

TEST(NombreEntrada, OnlyFlatNamesAreValid) {
    for (const char* bueno : {"INFO.DAT", "AB00.DBF", "$$BACKUP.ZIP", "a b.txt", "..x"})
        EXPECT_TRUE(nombreEntradaValido(bueno)) << bueno;
    for (const char* malo :
         {"", ".", "..", "../x", "sub/x", "/abs", "C:x", "C:\\x", "a\\b", "x/", "a\nb"})
        EXPECT_FALSE(nombreEntradaValido(malo)) << malo;
    EXPECT_FALSE(nombreEntradaValido(std::string(256, 'a')));
}

TEST_F(ArchivoZipTest, WritingRefusesNamesWithPaths) {
    ArchivoZip z = ArchivoZip::crear(ruta("nuevo.zip"));
    for (const char* malo : {"../x", "sub/x", "/etc/x", "C:x", "..", ""})
        EXPECT_THROW(z.anadirDatos(malo, "datos"), ErrorFichero) << malo;
}

// Builds, with libzip itself, an archive holding the given entry names.
void archivoConNombres(const fs::path& ruta, std::initializer_list<const char*> nombres) {
    int codigo = 0;
    // ZIP_TRUNCATE rebuilds the archive from scratch each time, so the loop at 716 never mixes old
    // entries.
    zip_t* z = zip_open(ruta.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    ASSERT_NE(z, nullptr);
    static const char datos[] = "contenido";
    for (const char* n : nombres) {
        // freep is 0 because the data is static and outlives the archive.
        zip_source_t* s = zip_source_buffer(z, datos, sizeof datos - 1, 0);
        ASSERT_GE(zip_file_add(z, n, s, 0), 0) << n;
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST_F(ArchivoZipTest, OpeningRefusesArchiveWithPathEntries) {
    for (const char* malo : {"../evil.DBF", "sub/AB00.DBF", "/tmp/abs.DBF", "C:AB00.DBF"}) {
        const fs::path archivo = ruta("malo.zip");
        archivoConNombres(archivo, {"INFO.DAT", malo});
        try {
            (void)ArchivoZip::abrir(archivo);
            FAIL() << "opened an archive holding " << malo;
        } catch (const ErrorFichero& e) {
            // The archive is refused as a whole at open time, with "nombre no permitido" in the
            // message.
            EXPECT_NE(e.mensaje().find("nombre no permitido"), std::string::npos) << e.mensaje();
        }
    }
    // Nothing was written outside the test folder by the "../" entry.
    EXPECT_FALSE(fs::exists(mCarpeta.parent_path() / "evil.DBF"));
}

TEST_F(ArchivoZipTest, DamagedOrForeignFilesGiveAClearError) {
    const fs::path bueno = archivoMuestra();
    const std::string bytes = leerFichero(bueno);

    const fs::path truncado = ruta("truncado.zip");
    escribir(truncado, bytes.substr(0, bytes.size() / 2));
    const fs::path ajeno = ruta("ajeno.zip");
    escribir(ajeno, "Esto es un texto, no un archivo zip.\r\n");
    const fs::path vacio = ruta("vacio.zip");
    escribir(vacio, "");

    // A half-cut archive, plain text, an empty file and a missing file all fail at open time in
    // the same way.
    for (const fs::path& p : {truncado, ajeno, vacio, ruta("no-existe.zip")}) {
        try {
            (void)ArchivoZip::abrir(p);
            FAIL() << "opened " << p;
        } catch (const ErrorFichero& e) {
            EXPECT_NE(e.mensaje().find(p.filename().string()), std::string::npos) << e.mensaje();
            EXPECT_NE(e.mensaje().find("No se puede abrir"), std::string::npos) << e.mensaje();
        }
    }
}

TEST_F(ArchivoZipTest, CorruptedEntryDataFailsToRead) {
    const fs::path archivo = archivoMuestra();
    std::string bytes = leerFichero(archivo);
    // The second entry's compressed data follows its local header; spoil a stretch of it while
    // the central directory stays whole.
    const auto cabecera = bytes.find("AB00.DBF");
    ASSERT_NE(cabecera, std::string::npos);
    // Ten bytes starting ten past where the name is first found are inverted; the archive still
    // opens but reading that entry fails.
    for (std::size_t i = cabecera + 10; i < cabecera + 20; ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    escribir(archivo, bytes);
    ArchivoZip z = ArchivoZip::abrir(archivo);
    EXPECT_THROW((void)z.leer("AB00.DBF"), ErrorFichero);
}

TEST_F(ArchivoZipTest, CreatingReplacesTheOldFileOnlyWhenClosed) {
    const fs::path archivo = archivoMuestra();
    const std::string antes = leerFichero(archivo);
    {
        // crear does not touch the existing file; dropping the object without cerrar discards the
        // new archive.
        ArchivoZip z = ArchivoZip::crear(archivo);
        z.anadirDatos("OTRO.DAT", "x");
        // Never closed: discarded, the old archive stays.
    }
    EXPECT_EQ(leerFichero(archivo), antes);

    ArchivoZip z = ArchivoZip::crear(archivo);
    z.anadirDatos("OTRO.DAT", "x");
    z.cerrar();
    const auto entradas = ArchivoZip::abrir(archivo).listar();
    ASSERT_EQ(entradas.size(), 1u);
    EXPECT_EQ(entradas[0].nombre, "OTRO.DAT");
}

TEST_F(ArchivoZipTest, ExtractNeverReplacesUnlessAsked) {
    ArchivoZip z = ArchivoZip::abrir(archivoMuestra());
    const fs::path destino = ruta("copia.DBF");
    z.extraer("AB00.DBF", destino);
    EXPECT_EQ(leerFichero(destino), std::string(5000, 'x') + "fin");

    escribir(destino, "previo");
    EXPECT_THROW(z.extraer("AB00.DBF", destino), ErrorFichero);
    EXPECT_EQ(leerFichero(destino), "previo");
    // The third argument set to true allows overwriting an existing destination.
    z.extraer("INFO.DAT", destino, true);
    EXPECT_EQ(leerFichero(destino).substr(0, 3), "*, ");
    EXPECT_THROW(z.extraer("NOESTA.DAT", ruta("x")), ErrorFichero);
    // A failed extraction of a missing entry leaves no destination file.
    EXPECT_FALSE(fs::exists(ruta("x")));

    // No temporary file is left behind.
    int ficheros = 0;
    for (const auto& e : fs::directory_iterator(mCarpeta))
        ficheros += e.path().filename().string().starts_with(".extraer") ? 1 : 0;
    EXPECT_EQ(ficheros, 0);
}

} // namespace
