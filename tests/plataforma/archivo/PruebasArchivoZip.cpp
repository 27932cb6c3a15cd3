/*
 * Tests ArchivoZip end to end: creating archives with optional traditional PKWARE encryption,
 * listing, reading and extracting entries, and replacing the destination only when cerrar
 * succeeds. Hostile or broken input is covered too: entry names with paths, entries that are links
 * or folders, sizes that lie, data that inflates past a bound, and corrupt, truncated or foreign
 * files, each of which must end in an ErrorFichero worded in Spanish. Archives built with libzip
 * directly, through the free helpers, are either that hostile input or a reference for
 * ArchivoZip's parallel compression. The ArchivoZipPrueba fixture gives each test its own
 * temporary folder, and all files a test makes live there.
 */
#include "plataforma/archivo/ArchivoZip.h"

#include "plataforma/base/Error.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <set>
#include <zip.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using plataforma::ErrorFichero;
using plataforma::archivo::ArchivoZip;
using plataforma::archivo::nombreEntradaValido;

namespace {

// Each test gets an empty folder, created by SetUp and removed whole by TearDown, so files one
// test leaves never reach another.
class ArchivoZipPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the run's random seed and the test's name, so tests do not share a
        // folder; a leftover from an earlier run with the same seed is wiped before the folder is
        // created again.
        mCarpeta =
            fs::temp_directory_path() /
            ("vorn-zip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mCarpeta);
        fs::create_directories(mCarpeta);
    }
    void TearDown() override { fs::remove_all(mCarpeta); }

    // A name with a slash, as "real/nombrado.zip", reaches into a subfolder the test made itself.
    fs::path ruta(const std::string& nombre) const { return mCarpeta / nombre; }

    static void escribir(const fs::path& p, const std::string& datos) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the next line reads it; binary mode keeps "\r\n" and "\x1a" bytes as given.
        std::ofstream(p, std::ios::binary) << datos;
    }
    static std::string leerFichero(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        // Copies the whole file through the stream buffer, so every byte comes back, NULs
        // included.
        ss << f.rdbuf();
        return ss.str();
    }

    // A sample archive: a buffer and a file, with repetitive content so deflate shrinks it.
    fs::path archivoMuestra(const std::string& contrasena = {}) {
        // 5000 'x' and "fin" make 5003 bytes, the size and content the tests check; being
        // repetitive, they deflate far below the 1000-byte bound on the whole archive.
        const fs::path origen = ruta("AB00.DBF");
        escribir(origen, std::string(5000, 'x') + "fin");
        const fs::path destino = ruta("muestra.zip");
        // An empty password gives an unencrypted archive; INFO.DAT goes in first from memory and
        // AB00.DBF second from a file, and listar is expected to keep that order.
        ArchivoZip z = ArchivoZip::crear(destino, contrasena);
        z.anadirDatos("INFO.DAT", "*, \"AB\"\r\n*, FIN\r\n\x1a");
        z.anadirFichero("AB00.DBF", origen);
        // Only cerrar puts the archive at destino; an ArchivoZip dropped without it leaves the old
        // file, as CrearSustituyeElFicheroAnteriorSoloAlCerrar checks.
        z.cerrar();
        return destino;
    }

    // Reads the stored compression and encryption method of an entry straight from libzip.
    static std::pair<int, int> metodos(const fs::path& archivo, const char* entrada) {
        // Looks past ArchivoZip at what was really stored; EXPECT rather than ASSERT because
        // gtest's ASSERT only works in functions returning void.
        int codigo = 0;
        zip_t* z = zip_open(archivo.c_str(), ZIP_RDONLY, &codigo);
        EXPECT_NE(z, nullptr);
        zip_stat_t st;
        zip_stat_init(&st);
        EXPECT_EQ(zip_stat(z, entrada, 0, &st), 0);
        std::pair<int, int> r{st.comp_method, st.encryption_method};
        // zip_discard closes the read-only handle without writing anything back.
        zip_discard(z);
        return r;
    }

    fs::path mCarpeta;
};

TEST_F(ArchivoZipPrueba, ArchivoSinCifrarConservaSusEntradasComprimidas) {
    const fs::path archivo = archivoMuestra();
    ArchivoZip z = ArchivoZip::abrir(archivo);
    const auto entradas = z.listar();
    ASSERT_EQ(entradas.size(), 2u);
    EXPECT_EQ(entradas[0].nombre, "INFO.DAT");
    EXPECT_EQ(entradas[1].nombre, "AB00.DBF");
    // tamano is the uncompressed size, 5000 + 3 bytes, not the stored one.
    EXPECT_EQ(entradas[1].tamano, 5003u);
    EXPECT_FALSE(entradas[0].cifrada);
    EXPECT_TRUE(z.contiene("AB00.DBF"));
    EXPECT_FALSE(z.contiene("AB01.DBF"));
    EXPECT_EQ(z.leer("INFO.DAT"), std::string("*, \"AB\"\r\n*, FIN\r\n\x1a"));
    EXPECT_EQ(z.leer("AB00.DBF"), std::string(5000, 'x') + "fin");
    EXPECT_EQ(metodos(archivo, "AB00.DBF"), std::make_pair(ZIP_CM_DEFLATE, ZIP_EM_NONE));
    EXPECT_LT(fs::file_size(archivo), 1000u);
}

TEST_F(ArchivoZipPrueba, ArchivoCifradoNecesitaSuContrasena) {
    // With password "K" both the entry from a buffer and the one from a file are stored as deflate
    // under traditional PKWARE encryption.
    const fs::path archivo = archivoMuestra("K");
    EXPECT_EQ(metodos(archivo, "INFO.DAT"), std::make_pair(ZIP_CM_DEFLATE, ZIP_EM_TRAD_PKWARE));
    EXPECT_EQ(metodos(archivo, "AB00.DBF").second, ZIP_EM_TRAD_PKWARE);

    ArchivoZip bien = ArchivoZip::abrir(archivo, "K");
    EXPECT_TRUE(bien.listar()[1].cifrada);
    EXPECT_EQ(bien.leer("AB00.DBF"), std::string(5000, 'x') + "fin");

    // Opening needs no password; only reading an encrypted entry fails, with no password or a
    // wrong one.
    ArchivoZip sin = ArchivoZip::abrir(archivo);
    EXPECT_THROW(sin.leer("INFO.DAT"), ErrorFichero);
    ArchivoZip mal = ArchivoZip::abrir(archivo, "Q");
    try {
        (void)mal.leer("AB00.DBF");
        FAIL() << "a wrong password read the entry";
    } catch (const ErrorFichero& e) {
        // The message names the archive, so the user knows which file could not be read.
        EXPECT_NE(e.mensaje().find("muestra.zip"), std::string::npos) << e.mensaje();
    }
}

TEST_F(ArchivoZipPrueba, ConContrasenaTambienSeLeenArchivosSinCifrar) {
    // A password is no obstacle to entries that are not encrypted.
    ArchivoZip z = ArchivoZip::abrir(archivoMuestra(), "K");
    EXPECT_EQ(z.leer("AB00.DBF").size(), 5003u);
}

TEST(NombreEntrada, SoloSonValidosLosNombresSinRuta) {
    // Plain file names pass, spaces, "$$" and a leading ".." with more after it included.
    for (const char* bueno : {"INFO.DAT", "AB00.DBF", "$$BACKUP.ZIP", "a b.txt", "..x"})
        EXPECT_TRUE(nombreEntradaValido(bueno)) << bueno;
    // Refused: empty, "." and "..", any slash or backslash, a drive prefix with a colon, a
    // trailing slash and a newline.
    for (const char* malo :
         {"", ".", "..", "../x", "sub/x", "/abs", "C:x", "C:\\x", "a\\b", "x/", "a\nb"})
        EXPECT_FALSE(nombreEntradaValido(malo)) << malo;
    // 256 characters is already too long.
    EXPECT_FALSE(nombreEntradaValido(std::string(256, 'a')));
}

TEST_F(ArchivoZipPrueba, EscribirRechazaNombresConRuta) {
    ArchivoZip z = ArchivoZip::crear(ruta("nuevo.zip"));
    // anadirDatos checks each name as it is added, before any data is written.
    for (const char* malo : {"../x", "sub/x", "/etc/x", "C:x", "..", ""})
        EXPECT_THROW(z.anadirDatos(malo, "datos"), ErrorFichero) << malo;
}

// Builds, with libzip itself, an archive holding the given entry names.
void archivoConNombres(const fs::path& ruta, std::initializer_list<const char*> nombres) {
    // Built with libzip because ArchivoZip refuses to write these names; ASSERT works here since
    // the function returns void.
    int codigo = 0;
    zip_t* z = zip_open(ruta.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    ASSERT_NE(z, nullptr);
    static const char datos[] = "contenido";
    for (const char* n : nombres) {
        // With freep 0 libzip does not own the buffer, and it must live until zip_close reads it,
        // hence static storage; sizeof minus 1 drops the NUL, leaving the 9 bytes of "contenido".
        zip_source_t* s = zip_source_buffer(z, datos, sizeof datos - 1, 0);
        ASSERT_GE(zip_file_add(z, n, s, 0), 0) << n;
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST_F(ArchivoZipPrueba, AbrirRechazaArchivoConEntradasConRuta) {
    // Each bad name sits beside a valid INFO.DAT, so the refusal comes from that entry alone, and
    // it must come from abrir, before any read.
    for (const char* malo : {"../evil.DBF", "sub/AB00.DBF", "/tmp/abs.DBF", "C:AB00.DBF"}) {
        const fs::path archivo = ruta("malo.zip");
        archivoConNombres(archivo, {"INFO.DAT", malo});
        try {
            (void)ArchivoZip::abrir(archivo);
            FAIL() << "opened an archive holding " << malo;
        } catch (const ErrorFichero& e) {
            EXPECT_NE(e.mensaje().find("nombre no permitido"), std::string::npos) << e.mensaje();
        }
    }
    // An entry named "../evil.DBF", if written out, would land next to the test folder; nothing
    // may appear there.
    EXPECT_FALSE(fs::exists(mCarpeta.parent_path() / "evil.DBF"));
}

TEST_F(ArchivoZipPrueba, FicherosDanadosOAjenosDanUnErrorClaro) {
    const fs::path bueno = archivoMuestra();
    const std::string bytes = leerFichero(bueno);

    const fs::path truncado = ruta("truncado.zip");
    // Half the bytes loses the central directory at the end of the file, so abrir must fail.
    escribir(truncado, bytes.substr(0, bytes.size() / 2));
    const fs::path ajeno = ruta("ajeno.zip");
    escribir(ajeno, "Esto es un texto, no un archivo zip.\r\n");
    const fs::path vacio = ruta("vacio.zip");
    escribir(vacio, "");

    // Truncated, not a zip, empty or missing: every case gives "No se puede abrir" with the file's
    // name.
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

TEST_F(ArchivoZipPrueba, DatosDeEntradaCorruptosNoSeLeen) {
    const fs::path archivo = archivoMuestra();
    std::string bytes = leerFichero(archivo);
    // The second entry's compressed data follows its local header; spoil a stretch of it while
    // the central directory stays whole.
    const auto cabecera = bytes.find("AB00.DBF");
    ASSERT_NE(cabecera, std::string::npos);
    for (std::size_t i = cabecera + 10; i < cabecera + 20; ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    escribir(archivo, bytes);
    ArchivoZip z = ArchivoZip::abrir(archivo);
    EXPECT_THROW((void)z.leer("AB00.DBF"), ErrorFichero);
}

TEST_F(ArchivoZipPrueba, CrearSustituyeElFicheroAnteriorSoloAlCerrar) {
    const fs::path archivo = archivoMuestra();
    const std::string antes = leerFichero(archivo);
    {
        // Destroyed at the end of the block without cerrar, so its writing is discarded.
        ArchivoZip z = ArchivoZip::crear(archivo);
        z.anadirDatos("OTRO.DAT", "x");
        // Never closed: discarded, the old archive stays.
    }
    EXPECT_EQ(leerFichero(archivo), antes);

    // Closed this time: the whole archive is replaced, and the sample's two entries are gone.
    ArchivoZip z = ArchivoZip::crear(archivo);
    z.anadirDatos("OTRO.DAT", "x");
    z.cerrar();
    const auto entradas = ArchivoZip::abrir(archivo).listar();
    ASSERT_EQ(entradas.size(), 1u);
    EXPECT_EQ(entradas[0].nombre, "OTRO.DAT");
}

// A new archive over an existing one keeps that file's mode, and over a symbolic link (a
// chain, a relative one, one whose file is still missing) writes the file the link names and
// leaves the link as it was.
TEST_F(ArchivoZipPrueba, SustituirConservaElModoYSigueLosEnlaces) {
    const auto escribirArchivo = [](const fs::path& destino) {
        ArchivoZip z = ArchivoZip::crear(destino);
        z.anadirDatos("NUEVO.DAT", "nuevo");
        z.cerrar();
    };
    const auto esNuevo = [](const fs::path& archivo) {
        return ArchivoZip::abrir(archivo).contiene("NUEVO.DAT");
    };
    // Includes read-only 0444: replacing must work even when the file itself cannot be written,
    // and the exact mode comes back; the old content "viejo" need not be a zip.
    for (const auto modo : {fs::perms(0600), fs::perms(0640), fs::perms(0444), fs::perms(0664)}) {
        SCOPED_TRACE(static_cast<int>(modo));
        const fs::path archivo = ruta("privado.zip");
        escribir(archivo, "viejo");
        fs::permissions(archivo, modo);
        escribirArchivo(archivo);
        EXPECT_TRUE(esNuevo(archivo));
        EXPECT_EQ(fs::status(archivo).permissions(), modo);
        fs::permissions(archivo, fs::perms(0600));
        fs::remove(archivo);
    }

    fs::create_directory(ruta("real"));
    escribir(ruta("real/nombrado.zip"), "viejo");
    fs::permissions(ruta("real/nombrado.zip"), fs::perms(0600));
    // relativo.zip names "real/nombrado.zip" relative to its own folder, cadena.zip names
    // relativo.zip by absolute path, making a chain of two, and colgante.zip names a file not yet
    // there.
    fs::create_symlink("real/nombrado.zip", ruta("relativo.zip"));
    fs::create_symlink(ruta("relativo.zip"), ruta("cadena.zip"));
    fs::create_symlink("real/aun-no.zip", ruta("colgante.zip"));
    for (const char* enlace : {"relativo.zip", "cadena.zip"}) {
        SCOPED_TRACE(enlace);
        escribir(ruta("real/nombrado.zip"), "viejo");
        escribirArchivo(ruta(enlace));
        EXPECT_TRUE(fs::is_symlink(ruta(enlace)));
        EXPECT_TRUE(esNuevo(ruta("real/nombrado.zip")));
        // The file at the end of the chain keeps its 0600 mode, and each link is still a link.
        EXPECT_EQ(fs::status(ruta("real/nombrado.zip")).permissions(), fs::perms(0600));
    }
    // Replacing rewrote no link: the chain's first link still names relativo.zip.
    EXPECT_EQ(fs::read_symlink(ruta("cadena.zip")), ruta("relativo.zip"));
    escribirArchivo(ruta("colgante.zip"));
    EXPECT_TRUE(fs::is_symlink(ruta("colgante.zip")));
    // Through a dangling link the named file is created.
    EXPECT_TRUE(esNuevo(ruta("real/aun-no.zip")));
    // Nothing else beside the links or the files they name.
    EXPECT_EQ(std::distance(fs::directory_iterator(ruta("real")), fs::directory_iterator()), 2);

    // Links that never reach a file: refused, nothing written.
    fs::create_symlink("bucle-b.zip", ruta("bucle-a.zip"));
    // The two links name each other, so resolving never ends; writing throws and the link is left
    // unchanged.
    fs::create_symlink("bucle-a.zip", ruta("bucle-b.zip"));
    EXPECT_THROW(escribirArchivo(ruta("bucle-a.zip")), ErrorFichero);
    EXPECT_EQ(fs::read_symlink(ruta("bucle-a.zip")), "bucle-b.zip");
}

// The clean-up of killed writers removes only notes that read as a writer's own: a file of
// the same name written by someone else, or one still empty, stays.
TEST_F(ArchivoZipPrueba, SoloSeQuitanLasNotasQueSeLeenComoNuestras) {
    // The child exits at once and is reaped, so its pid names a process that no longer runs.
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(hijo, nullptr, 0), hijo); // a process that no longer runs
    const fs::path notas = ruta("notas");
    fs::create_directory(notas);
    // A file under the temporary prefix with partial content, as a writer killed mid-way would
    // leave it.
    const fs::path dejado = ruta(std::string(ArchivoZip::kPrefijoTemporal) + "abcd1234");
    escribir(dejado, "PK a medias");
    const auto nota = [&](const char* sufijo) {
        return notas / (std::string(ArchivoZip::kPrefijoNota) + sufijo);
    };
    // Notes that must survive untouched: plain text, an empty file, a first line that differs from
    // "vorn-zip", and a note of this still-running process; a note here is three lines, a header,
    // the writer's pid and the temporary's path.
    const std::map<std::string, std::string> quedan = {
        {"ajena000", "lista de la compra\n"},
        {"vacia000", ""},
        {"casi0000", "vorn-zipper\n" + std::to_string(hijo) + "\n" + dejado.string() + "\n"},
        {"vivo0000", "vorn-zip\n" + std::to_string(::getpid()) + "\n" + dejado.string() + "\n"},
    };
    for (const auto& [sufijo, texto] : quedan) escribir(nota(sufijo.c_str()), texto);
    // A whole note of the dead child: it and the temporary it names are removed.
    escribir(nota("muerto00"), "vorn-zip\n" + std::to_string(hijo) + "\n" + dejado.string() + "\n");
    // A note holding only its header line is expected to go as well, with no temporary to remove
    // for it.
    escribir(nota("cortada0"), "vorn-zip\n");

    // The result lists the temporaries removed: only dejado.
    EXPECT_EQ(ArchivoZip::quitarTemporalesAbandonados(notas), std::vector<fs::path>{dejado});
    EXPECT_FALSE(fs::exists(dejado));
    EXPECT_FALSE(fs::exists(nota("muerto00")));
    EXPECT_FALSE(fs::exists(nota("cortada0")));
    for (const auto& [sufijo, texto] : quedan) {
        EXPECT_TRUE(fs::exists(nota(sufijo.c_str()))) << sufijo;
        EXPECT_EQ(leerFichero(nota(sufijo.c_str())), texto) << sufijo;
    }
}

TEST_F(ArchivoZipPrueba, ExtraerNoSustituyeNadaSinPedirlo) {
    ArchivoZip z = ArchivoZip::abrir(archivoMuestra());
    const fs::path destino = ruta("copia.DBF");
    // By default extraer creates the destination and does not replace one.
    z.extraer("AB00.DBF", destino);
    EXPECT_EQ(leerFichero(destino), std::string(5000, 'x') + "fin");

    escribir(destino, "previo");
    // An existing destination makes it throw, and the old content stays.
    EXPECT_THROW(z.extraer("AB00.DBF", destino), ErrorFichero);
    EXPECT_EQ(leerFichero(destino), "previo");
    // The third argument, true, allows replacing.
    z.extraer("INFO.DAT", destino, true);
    EXPECT_EQ(leerFichero(destino).substr(0, 3), "*, ");
    // A missing entry throws and creates no file.
    EXPECT_THROW(z.extraer("NOESTA.DAT", ruta("x")), ErrorFichero);
    EXPECT_FALSE(fs::exists(ruta("x")));

    // No temporary file is left behind.
    int ficheros = 0;
    // Counts files in the folder named with the ".extraer" prefix; none may remain after success
    // or failure.
    for (const auto& e : fs::directory_iterator(mCarpeta))
        ficheros += e.path().filename().string().starts_with(".extraer") ? 1 : 0;
    EXPECT_EQ(ficheros, 0);
}

} // namespace

namespace {

// An archive with one entry written by libzip itself: its content, and its Unix mode when given.
void archivoUnaEntrada(const fs::path& ruta, const char* nombre, const std::string& datos,
                       zip_uint32_t modo = 0) {
    int codigo = 0;
    zip_t* z = zip_open(ruta.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    ASSERT_NE(z, nullptr);
    const zip_int64_t i =
        zip_file_add(z, nombre, zip_source_buffer(z, datos.data(), datos.size(), 0), 0);
    ASSERT_GE(i, 0);
    if (modo != 0) {
        // The Unix mode lives in the upper 16 bits of the external attributes, hence the shift;
        // 0100644 is a regular file with rw-r--r--.
        ASSERT_EQ(zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0,
                                                   ZIP_OPSYS_UNIX, modo << 16),
                  0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Files whose name starts with prefijo in a folder.
int contar(const fs::path& carpeta, const std::string& prefijo) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(carpeta))
        n += e.path().filename().string().starts_with(prefijo) ? 1 : 0;
    return n;
}

TEST_F(ArchivoZipPrueba, LaLecturaParaEnElLimiteDeLoQueRealmenteInfla) {
    // A megabyte of zeros deflates to about a kilobyte.
    const fs::path archivo = ruta("bomba.zip");
    // 1 << 20 gives 1,048,576 zero bytes.
    archivoUnaEntrada(archivo, "AB00.DBF", std::string(1 << 20, '\0'));
    ArchivoZip z = ArchivoZip::abrir(archivo);
    // The bound is 64 << 10 = 65,536 bytes; reading must stop with ErrorEntradaExcesiva once that
    // much has inflated.
    EXPECT_THROW((void)z.leer("AB00.DBF", 64 << 10), plataforma::archivo::ErrorEntradaExcesiva);
    EXPECT_THROW(z.extraer("AB00.DBF", ruta("AB00.DBF"), false, 64 << 10),
                 plataforma::archivo::ErrorEntradaExcesiva);
    // A failed extraction leaves neither the destination nor a temporary.
    EXPECT_FALSE(fs::exists(ruta("AB00.DBF")));
    EXPECT_EQ(contar(mCarpeta, ".extraer"), 0);
    // Within its bound the same entry reads whole.
    EXPECT_EQ(z.extraer("AB00.DBF", ruta("AB00.DBF"), false, 1 << 20), 1u << 20);
}

TEST_F(ArchivoZipPrueba, ElTamanoDeclaradoNuncaSeCree) {
    // The entry's uncompressed size, in its local header and in the central directory, says
    // nearly 4 GiB; the data is a few bytes.
    const fs::path archivo = ruta("miente.zip");
    archivoUnaEntrada(archivo, "AB00.DBF", std::string(100, 'x'));
    std::string bytes = leerFichero(archivo);
    const std::string grande("\xf0\xff\xff\xff", 4);
    const auto local = bytes.find(std::string("PK\x03\x04", 4));
    const auto central = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    // In the zip format the uncompressed size is the 4-byte field at offset 22 of a local header
    // and 24 of a central directory record, so both copies carry the same false size.
    bytes.replace(local + 22, 4, grande);
    bytes.replace(central + 24, 4, grande);
    escribir(archivo, bytes);
    // Either abrir or leer may throw; the test needs only an ErrorFichero that names the file.
    try {
        ArchivoZip z = ArchivoZip::abrir(archivo);
        (void)z.leer("AB00.DBF");
        FAIL() << "read an entry whose size is a lie";
    } catch (const ErrorFichero& e) {
        EXPECT_NE(e.mensaje().find("miente.zip"), std::string::npos) << e.mensaje();
    }
}

TEST_F(ArchivoZipPrueba, SeRechazanEntradasQueNoSonFicherosNormales) {
    for (const zip_uint32_t modo : {0120777u /* symbolic link */, 0040755u /* folder */}) {
        const fs::path archivo = ruta("enlace.zip");
        // "/etc/passwd" is the data a symbolic-link entry would carry as its target; abrir refuses
        // both modes as "no es un archivo normal".
        archivoUnaEntrada(archivo, "AB00.DBF", "/etc/passwd", modo);
        try {
            (void)ArchivoZip::abrir(archivo);
            FAIL() << "opened an archive with an entry of mode " << std::oct << modo;
        } catch (const ErrorFichero& e) {
            EXPECT_NE(e.mensaje().find("no es un archivo normal"), std::string::npos)
                << e.mensaje();
        }
    }
    // A plain file's mode is fine.
    archivoUnaEntrada(ruta("normal.zip"), "AB00.DBF", "x", 0100644u);
    EXPECT_EQ(ArchivoZip::abrir(ruta("normal.zip")).leer("AB00.DBF"), "x");
}

TEST_F(ArchivoZipPrueba, LoExtraidoTomaElModoDeLosDemasFicheros) {
    ArchivoZip z = ArchivoZip::abrir(archivoMuestra());
    z.extraer("AB00.DBF", ruta("extraido.DBF"));
    // What a file created with mode 0644 gets under the current umask, as the editor's drawings.
    const fs::path referencia = ruta("referencia");
    // Created through open with 0644, so the process umask applies; the extracted file must match
    // it, not a fixed mode.
    const int fd = ::open(referencia.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(fs::status(ruta("extraido.DBF")).permissions(), fs::status(referencia).permissions());
    EXPECT_EQ(fs::status(ruta("extraido.DBF")).permissions() & fs::perms::others_read,
              fs::status(referencia).permissions() & fs::perms::others_read);
}

TEST_F(ArchivoZipPrueba, LosErroresNuncaLlevanTextosInglesesDeLibzip) {
    const fs::path ajeno = ruta("ajeno.zip");
    // 100 bytes of 'x': no zip signature anywhere.
    escribir(ajeno, std::string(100, 'x'));
    const fs::path cifrado = ruta("cifrado.zip");
    fs::copy_file(archivoMuestra("K"), cifrado);
    const fs::path danado = ruta("danado.zip");
    {
        std::string bytes = leerFichero(archivoMuestra());
        const auto i = bytes.find("AB00.DBF");
        for (std::size_t k = i + 10; k < i + 20; ++k) bytes[k] = static_cast<char>(~bytes[k]);
        escribir(danado, bytes);
    }
    // Four failures that libzip reports in its own terms: not a zip, a wrong password, no password
    // and corrupt data.
    std::vector<std::function<void()>> casos = {
        [&] { (void)ArchivoZip::abrir(ajeno); },
        [&] { (void)ArchivoZip::abrir(cifrado, "Q").leer("AB00.DBF"); },
        [&] { (void)ArchivoZip::abrir(cifrado).leer("AB00.DBF"); },
        [&] { (void)ArchivoZip::abrir(danado).leer("AB00.DBF"); },
    };
    for (std::size_t c = 0; c < casos.size(); ++c) {
        try {
            casos[c]();
            ADD_FAILURE() << "case " << c << " did not fail";
        } catch (const ErrorFichero& e) {
            // Neither mensaje nor contexto may carry libzip's English texts.
            for (const char* ingles : {"Not a zip archive", "CRC error", "Wrong password",
                                       "No password", "Zlib error", "Compressed data invalid"}) {
                EXPECT_EQ(e.mensaje().find(ingles), std::string::npos) << e.mensaje();
                EXPECT_EQ(e.contexto().find(ingles), std::string::npos) << e.contexto();
            }
        }
    }
}

// The archive libzip writes by itself, every entry from a file at level 9, for comparison.
void archivoDeLibzip(const fs::path& ruta,
                     const std::vector<std::pair<std::string, fs::path>>& entradas) {
    int codigo = 0;
    zip_t* z = zip_open(ruta.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    ASSERT_NE(z, nullptr);
    for (const auto& [nombre, origen] : entradas) {
        // Offset 0 and length -1 take the whole source file.
        const zip_int64_t i = zip_file_add(
            z, nombre.c_str(), zip_source_file(z, origen.c_str(), 0, -1), ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        // Level 9 for every entry, for comparison with ArchivoZip's output.
        ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The central directory of an archive, one record per entry, with the two fields that depend on
// how well the data was deflated (compressed size, offset of the local header) blanked.
std::vector<std::string> directorioCentral(const std::string& bytes) {
    // The end-of-central-directory record comes last, so it is sought from the end.
    const auto fin = bytes.rfind(std::string("PK\x05\x06", 4));
    EXPECT_NE(fin, std::string::npos);
    // Reads little-endian: the bytes 0x2E 0x00 at p read as 46.
    auto numero = [&](std::size_t p, int largo) {
        std::uint32_t v = 0;
        for (int i = largo - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[p + static_cast<std::size_t>(i)]);
        return static_cast<std::size_t>(v);
    };
    std::vector<std::string> registros;
    // Offset 16 of the end record holds where the central directory starts, and offset 10 holds
    // the total number of entries.
    std::size_t p = numero(fin + 16, 4);
    for (std::size_t n = numero(fin + 10, 2); n > 0; --n) {
        // A central record is 46 fixed bytes plus the name, extra and comment lengths stored at
        // offsets 28, 30 and 32.
        const std::size_t largo = 46 + numero(p + 28, 2) + numero(p + 30, 2) + numero(p + 32, 2);
        std::string r = bytes.substr(p, largo);
        // Offset 20 is the compressed size and offset 42 the local header's offset, the two fields
        // blanked.
        r.replace(20, 4, 4, '\0');
        r.replace(42, 4, 4, '\0');
        registros.push_back(r);
        p += largo;
    }
    return registros;
}

TEST_F(ArchivoZipPrueba, ComprimirEnParaleloDaElMismoArchivo) {
    // A text and a binary drawing-like file of many pieces each, a binary file of one piece, an
    // incompressible one and a tiny one.
    std::string texto, binario, pequeno, azar;
    // A fixed seed makes the data the same on every run.
    std::uint32_t s = 7;
    auto siguiente = [&] { return s = s * 1664525u + 1013904223u; };
    for (int i = 0; i < 20000; ++i)
        texto += "E, " + std::to_string(i) + ", \"D" + std::to_string(siguiente() % 5000) +
                 "\", \"D\", True, \"?\", 1, 40, 60, 90,  0.00000000000000E+0000\r\n";
    // One byte in seven comes from the generator and the rest are the index's low byte, so the
    // data compresses, but not to nothing.
    for (int i = 0; i < 300000; ++i) binario += static_cast<char>(i % 7 == 0 ? siguiente() : i);
    pequeno = binario.substr(0, 60000);
    for (int i = 0; i < 3000; ++i) azar += static_cast<char>(siguiente() >> 13);
    const std::vector<std::pair<std::string, std::string>> contenidos = {{"INFO.DAT", texto},
                                                                         {"AB00.DBF", binario},
                                                                         {"AB00.NDX", pequeno},
                                                                         {"AB01.DBF", azar},
                                                                         {"AB01.NDX", "x"}};
    std::vector<std::pair<std::string, fs::path>> entradas;
    for (const auto& [nombre, datos] : contenidos) {
        escribir(ruta("f-" + nombre), datos);
        entradas.emplace_back(nombre, ruta("f-" + nombre));
    }
    auto escribirNuestro = [&](const fs::path& destino, const std::string& contrasena,
                               std::size_t desde) {
        ArchivoZip z = ArchivoZip::crear(destino, contrasena);
        for (std::size_t i = desde; i < entradas.size(); ++i)
            z.anadirFichero(entradas[i].first, entradas[i].second);
        z.cerrar();
    };

    // Entries of one piece: the very bytes libzip writes by itself.
    archivoDeLibzip(ruta("libzip-1.zip"), {entradas.begin() + 2, entradas.end()});
    // Starting at 2 skips INFO.DAT and AB00.DBF, leaving the three entries of one piece, the same
    // ones the libzip archive above holds.
    escribirNuestro(ruta("nuestro-1.zip"), {}, 2);
    EXPECT_EQ(leerFichero(ruta("nuestro-1.zip")), leerFichero(ruta("libzip-1.zip")));

    // With entries of many pieces only the compressed data may differ: the same entries, names,
    // methods, flags, CRCs, sizes and attributes, hardly larger, and the same content.
    archivoDeLibzip(ruta("libzip.zip"), entradas);
    escribirNuestro(ruta("nuestro.zip"), {}, 0);
    const std::string nuestro = leerFichero(ruta("nuestro.zip"));
    const std::string suyo = leerFichero(ruta("libzip.zip"));
    EXPECT_EQ(directorioCentral(nuestro), directorioCentral(suyo));
    // Within 1% of libzip's size: against 100,000 bytes, up to 100,999 are allowed.
    EXPECT_LT(nuestro.size(), suyo.size() * 101 / 100);
    ArchivoZip leido = ArchivoZip::abrir(ruta("nuestro.zip"));
    for (const auto& [nombre, datos] : contenidos) EXPECT_EQ(leido.leer(nombre), datos) << nombre;

    // Encrypted entries differ in their random header too: same methods, same content.
    escribirNuestro(ruta("cifrado.zip"), "K", 0);
    ArchivoZip cifrado = ArchivoZip::abrir(ruta("cifrado.zip"), "K");
    for (const auto& [nombre, datos] : contenidos) {
        EXPECT_EQ(cifrado.leer(nombre), datos) << nombre;
        // Every entry, whether of many pieces or of one, is stored encrypted.
        EXPECT_EQ(metodos(ruta("cifrado.zip"), nombre.c_str()).second, ZIP_EM_TRAD_PKWARE);
    }
}

TEST_F(ArchivoZipPrueba, UnaEscrituraFallidaNoDejaNadaJuntoAlDestino) {
    const fs::path archivo = archivoMuestra();
    const std::string antes = leerFichero(archivo);
    std::string grande;
    std::uint32_t s = 3;
    // 200,000 pseudo-random bytes hardly compress, so the archive far exceeds the limit set below.
    for (int i = 0; i < 200000; ++i)
        grande += static_cast<char>((s = s * 1664525u + 1013904223u) >> 24);
    ArchivoZip z = ArchivoZip::crear(archivo);
    z.anadirDatos("AB00.DBF", grande);
    // The file system refuses to let any file of this process grow beyond 16 KiB.
    std::signal(SIGXFSZ, SIG_IGN);
    // The old limit is saved so that later tests run without the cap.
    rlimit antiguo{};
    ::getrlimit(RLIMIT_FSIZE, &antiguo);
    rlimit limite = antiguo;
    // 16 << 10 = 16,384 bytes; with SIGXFSZ ignored, growing past it makes the write fail instead
    // of killing the process.
    limite.rlim_cur = 16 << 10;
    ::setrlimit(RLIMIT_FSIZE, &limite);
    // The failure must come from cerrar, where the archive is written.
    EXPECT_THROW(z.cerrar(), ErrorFichero);
    ::setrlimit(RLIMIT_FSIZE, &antiguo);
    // The old archive must be unchanged.
    EXPECT_EQ(leerFichero(archivo), antes);
    // No other file beginning with the archive's name is left beside it.
    EXPECT_EQ(contar(mCarpeta, "muestra.zip"), 1);
}

// Each zlib failure is told for what it is: only a lack of memory speaks of memory.
TEST(ArchivoZipZlib, CadaFalloSeExplicaPorLoQueEs) {
    // Six distinct zlib codes, only one of them a lack of memory.
    const int codigos[] = {Z_MEM_ERROR, Z_VERSION_ERROR, Z_STREAM_ERROR,
                           Z_BUF_ERROR, Z_DATA_ERROR,    Z_ERRNO};
    std::set<std::string> textos;
    for (const int codigo : codigos) {
        const std::string texto = plataforma::archivo::explicacionZlib(codigo);
        // Only Z_MEM_ERROR's text mentions "memoria".
        EXPECT_EQ(texto.find("memoria") != std::string::npos, codigo == Z_MEM_ERROR) << texto;
        textos.insert(texto);
    }
    // All six texts differ, so no two failures read alike.
    EXPECT_EQ(textos.size(), std::size(codigos));
}

} // namespace
