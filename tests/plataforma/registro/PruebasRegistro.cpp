/*
 * Tests Registro, which keeps registry keys and values in a REGEDIT4 text file: keys hang from a
 * root (Raiz::Usuarios written as HKEY_USERS, Raiz::UsuarioActual as HKEY_CURRENT_USER), values
 * are strings or dwords, and names match without regard to case. A Registro selects a current key
 * with abrirClave and reads and writes values there. A write that changes something reaches the
 * file at once, unless a LoteRegistro holds it until confirmar. The tests also cover damaged
 * files, two processes writing at the same time, leftover temporaries and the text parsing
 * functions. Each test works in its own temporary folder from the fixture.
 */
#include "plataforma/registro/Registro.h"

#include "plataforma/base/Error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plataforma::ErrorRegistro;
using plataforma::registro::LoteRegistro;
using plataforma::registro::Raiz;
using plataforma::registro::Registro;

namespace {

// The main key, relative to the root; tests also reach it with other case and with extra
// backslashes.
const std::string kPrincipal = ".Default\\Software\\Quorlan\\VORN\\2.00";

class PruebaRegistro : public ::testing::Test {
protected:
    // mkdtemp fills in the X's with a unique name and creates the folder, but registro.reg is not
    // created, so each test starts with no registry file.
    void SetUp() override {
        char plantilla[] = "/tmp/vorn-registro-XXXXXX";
        ASSERT_NE(::mkdtemp(plantilla), nullptr);
        mCarpeta = plantilla;
        mFichero = mCarpeta / "registro.reg";
    }
    // Removes the folder together with any temporaries a test leaves behind.
    void TearDown() override { fs::remove_all(mCarpeta); }

    // Each call gives a new Registro on the same file, so it sees only what has reached the file.
    Registro abrir(Raiz raiz = Raiz::Usuarios) const { return Registro(raiz, mFichero); }

    // Read in binary so the exact bytes, including any "\r\n", are compared.
    std::string contenido() const {
        std::ifstream f(mFichero, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void poner(const std::string& texto) const {
        std::ofstream f(mFichero, std::ios::binary | std::ios::trunc);
        f << texto;
    }
    // The inode shows whether the file was replaced by a new one, which equal contents alone
    // cannot show; if stat fails the zeroed struct gives 0.
    ino_t inodo() const {
        struct stat st {};
        ::stat(mFichero.c_str(), &st);
        return st.st_ino;
    }

    fs::path mCarpeta;
    fs::path mFichero;
};

TEST_F(PruebaRegistro, TextosYEnterosSobrevivenElFicheroReg) {
    // A quote, backslashes, non-ASCII letters and a line break all need escaping or care in the
    // file.
    const std::string raro = "Tom \"el\" de C:\\Datos\\Db\\ — año, ñandú\nsegunda línea";
    {
        Registro r = abrir();
        ASSERT_TRUE(r.abrirClave(kPrincipal + "\\Esquema", true));
        r.escribirTexto("Ruta", raro);
        r.escribirTexto("Vacio", "");
        // A value name with a quote and a trailing backslash checks that names are escaped as well
        // as data.
        r.escribirTexto("Ruta\"rara\\", "x");
        r.escribirEntero("Gridx", 5);
        r.escribirEntero("Negativo", -3);
        r.escribirEntero("Maximo", 2147483647);
    }
    const std::string texto = contenido();
    EXPECT_EQ(texto.rfind("REGEDIT4\n", 0), 0u);
    EXPECT_NE(texto.find("[HKEY_USERS\\.Default\\Software\\Quorlan\\VORN\\2.00\\Esquema]\n"),
              std::string::npos);
    EXPECT_NE(texto.find("\"Gridx\"=dword:00000005\n"), std::string::npos);
    // A negative integer is stored as its 32-bit two's complement: -3 becomes fffffffd.
    EXPECT_NE(texto.find("\"Negativo\"=dword:fffffffd\n"), std::string::npos);
    // Each backslash of the text is doubled in the file.
    EXPECT_NE(texto.find("C:\\\\Datos\\\\Db\\\\"), std::string::npos);

    Registro r = abrir();
    ASSERT_TRUE(r.abrirClave(kPrincipal + "\\Esquema", false));
    EXPECT_EQ(r.leerTexto("Ruta"), raro);
    EXPECT_EQ(r.leerTexto("Vacio"), "");
    EXPECT_TRUE(r.existeValor("Vacio"));
    EXPECT_EQ(r.leerTexto("Ruta\"rara\\"), "x");
    EXPECT_EQ(r.leerEntero("Gridx"), 5);
    EXPECT_EQ(r.leerEntero("Negativo"), -3);
    EXPECT_EQ(r.leerEntero("Maximo"), 2147483647);
    // Names come back in the order they were first written.
    EXPECT_EQ(r.nombresValores(), (std::vector<std::string>{"Ruta", "Vacio", "Ruta\"rara\\",
                                                            "Gridx", "Negativo", "Maximo"}));
}

TEST_F(PruebaRegistro, LeeUnFicheroEscritoAMano) {
    // Hand-written input with a byte order mark, "\r\n" ends, a comment line, a default value (@),
    // a hex value continued over two lines and a value given twice.
    poner("\xEF\xBB\xBFREGEDIT4\r\n\r\n; "
          "comentario\r\n[HKEY_USERS\\.Default\\Software\\Quorlan\\VORN\\2.00]\r\n"
          "\"VornDir\"=\"/opt/vorn\"\r\n@=\"por defecto\"\r\n"
          "\"Bin\"=hex:01,02,\\\r\n  03\r\n\r\n"
          "[HKEY_USERS\\.Default\\Software\\Quorlan\\VORN\\2.00\\Calculo\\Niveles]\r\n"
          "\"DefectoFM.Min\"=dword:28\r\n\"DefectoFM.Min\"=dword:0000002A\r\n");
    Registro r = abrir();
    ASSERT_TRUE(r.abrirClave(kPrincipal, false));
    EXPECT_EQ(r.leerTexto("VornDir"), "/opt/vorn");
    // The empty name reads the default value written as @.
    EXPECT_EQ(r.leerTexto(""), "por defecto");
    EXPECT_THROW(r.leerTexto("Bin"), ErrorRegistro);
    // Only Calculo is listed, although the file names only Calculo\Niveles: the intermediate key
    // exists through its child.
    EXPECT_EQ(r.nombresSubclaves(), std::vector<std::string>{"Calculo"});
    ASSERT_TRUE(r.abrirClave(kPrincipal + "\\Calculo\\Niveles", false));
    // dword:28 is hex, so 40; the later dword:0000002A (42) replaces it.
    EXPECT_EQ(r.leerEntero("DefectoFM.Min"), 42); // a repeated value: the last one counts

    // A change keeps the binary value and the default value.
    r.escribirEntero("DefectoFM.Max", 70);
    ASSERT_TRUE(r.abrirClave(kPrincipal, false));
    EXPECT_EQ(r.leerTexto(""), "por defecto");
    // The rewritten file joins the continued hex value onto one line and ends lines with "\n"
    // alone.
    EXPECT_NE(contenido().find("\"Bin\"=hex:01,02,03\n"), std::string::npos);
}

TEST_F(PruebaRegistro, NombresSinDistinguirMayusculasConservanLaPrimeraGrafia) {
    Registro r = abrir();
    ASSERT_TRUE(r.abrirClave(kPrincipal, true));
    r.escribirTexto("logotipo", "a.bmp");
    // Leading and trailing backslashes are ignored, and every part of the path matches in any
    // case.
    ASSERT_TRUE(r.abrirClave("\\.default\\SOFTWARE\\quorlan\\Vorn\\2.00\\Presupuestos\\", true));
    r.escribirTexto("Ñandú", "1");
    ASSERT_TRUE(r.abrirClave(".DEFAULT\\software\\QUORLAN\\vorn\\2.00", false));
    // Writing under another spelling replaces the value but keeps the name as first written, so
    // only "logotipo" is listed.
    r.escribirTexto("Logotipo", "b.bmp");
    EXPECT_EQ(r.leerTexto("LOGOTIPO"), "b.bmp");
    EXPECT_EQ(r.nombresValores(), std::vector<std::string>{"logotipo"});
    EXPECT_EQ(r.nombresSubclaves(), std::vector<std::string>{"Presupuestos"});
    ASSERT_TRUE(r.abrirClave(kPrincipal + "\\PRESUPUESTOS", false));
    EXPECT_EQ(r.leerTexto("ñANDÚ"), "1");
    // The file also keeps the key under its first spelling.
    EXPECT_NE(
        contenido().find("[HKEY_USERS\\.Default\\Software\\Quorlan\\VORN\\2.00\\Presupuestos]"),
        std::string::npos);
}

TEST_F(PruebaRegistro, AbrirConYSinCrearYRaicesSeparadas) {
    Registro r = abrir();
    // A missing key without the create flag gives false and leaves the file missing.
    EXPECT_FALSE(r.abrirClave(kPrincipal, false));
    EXPECT_FALSE(fs::exists(mFichero)); // reading a missing registry creates nothing
    EXPECT_FALSE(r.existeClave(kPrincipal));
    EXPECT_TRUE(r.abrirClave("\\", true)); // the root always exists, and opening it writes nothing
    EXPECT_TRUE(r.existeClave(""));
    EXPECT_FALSE(fs::exists(mFichero));

    // Creating a deep key creates every key above it too.
    ASSERT_TRUE(r.abrirClave(kPrincipal + "\\Calculo\\Niveles", true));
    EXPECT_EQ(r.claveActual(), kPrincipal + "\\Calculo\\Niveles");
    EXPECT_TRUE(r.existeClave(kPrincipal + "\\Calculo"));
    EXPECT_TRUE(r.existeClave(".Default"));
    EXPECT_TRUE(r.nombresValores().empty());
    EXPECT_FALSE(r.abrirClave(kPrincipal + "\\Licencia", false));

    // The other root lives in the same file, but its keys are invisible from the first root and
    // the other way round.
    Registro actual = abrir(Raiz::UsuarioActual);
    EXPECT_FALSE(actual.existeClave(kPrincipal));
    ASSERT_TRUE(actual.abrirClave("Control Panel\\International\\", true));
    actual.escribirTexto("sDecimal", ".");
    ASSERT_TRUE(r.abrirClave(kPrincipal, false));
    EXPECT_FALSE(r.existeClave("Control Panel"));

    // Deleting a key removes its whole subtree; deleting it again gives false.
    EXPECT_TRUE(r.borrarClave(kPrincipal + "\\Calculo"));
    EXPECT_FALSE(r.existeClave(kPrincipal + "\\Calculo\\Niveles"));
    EXPECT_TRUE(r.existeClave(kPrincipal));
    EXPECT_FALSE(r.borrarClave(kPrincipal + "\\Calculo"));
    // Opening a key through `r` leaves `actual`'s own current key untouched.
    EXPECT_EQ(actual.leerTexto("sDecimal"), ".");
    EXPECT_TRUE(actual.borrarValor("SDECIMAL"));
    EXPECT_FALSE(actual.existeValor("sDecimal"));
}

TEST_F(PruebaRegistro, ValoresQueFaltanOConTipoErroneo) {
    Registro r = abrir();
    ASSERT_TRUE(r.abrirClave(kPrincipal + "\\Esquema", true));
    r.escribirTexto("Gridy", "5");
    r.escribirEntero("Gridx", 5);
    // A missing text reads as empty, while a missing integer throws (Gridz below).
    EXPECT_EQ(r.leerTexto("CableInt"), "");

    struct Caso {
        std::string nombre;
        bool entero;
    };
    // A missing integer, a text read as an integer, and an integer read as text: each throws, and
    // the message quotes the value's name.
    for (const Caso& c : {Caso{"Gridz", true}, Caso{"Gridy", true}, Caso{"Gridx", false}}) {
        try {
            if (c.entero)
                r.leerEntero(c.nombre);
            else
                r.leerTexto(c.nombre);
            ADD_FAILURE() << c.nombre << " debía fallar";
        } catch (const ErrorRegistro& e) {
            EXPECT_NE(e.mensaje().find("\"" + c.nombre + "\""), std::string::npos) << e.mensaje();
        }
    }
}

TEST_F(PruebaRegistro, DosProcesosEscribiendoALaVezConservanSusValores) {
    Registro r = abrir();
    ASSERT_TRUE(r.abrirClave(kPrincipal, true));
    constexpr int kValores = 40;
    std::vector<pid_t> hijos;
    for (const char* prefijo : {"a", "b"}) {
        // Each child writes 40 values of its own through its own Registro on the same file.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int codigo = 0;
            try {
                Registro h(Raiz::Usuarios, mFichero);
                h.abrirClave(kPrincipal, true);
                for (int i = 0; i < kValores; ++i) {
                    // Reading back after each write has each child also read while the other may
                    // be replacing the file.
                    h.escribirEntero(prefijo + std::to_string(i), i);
                    (void)h.leerEntero(prefijo + std::to_string(i));
                }
            } catch (...) {
                // Any exception turns into exit code 1, which the parent checks.
                codigo = 1;
            }
            ::_exit(codigo);
        }
        hijos.push_back(pid);
    }
    for (pid_t pid : hijos) {
        int estado = 0;
        ASSERT_EQ(::waitpid(pid, &estado, 0), pid);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    for (const char* prefijo : {"a", "b"})
        for (int i = 0; i < kValores; ++i) EXPECT_EQ(r.leerEntero(prefijo + std::to_string(i)), i);
    // 2 × 40 = 80 names: neither process lost the other's writes.
    EXPECT_EQ(r.nombresValores().size(), 2u * kValores);
}

TEST_F(PruebaRegistro, UnFicheroDanadoDaUnErrorClaroYNoSeToca) {
    const std::string cabeza =
        "REGEDIT4\n\n[HKEY_USERS\\.Default\\Software\\Quorlan\\VORN\\2.00]\n";
    struct Caso {
        std::string texto;
        std::string linea;
    };
    // Each case breaks the file at the given line: a foreign header, an unclosed string, a dword
    // too long, non-hex digits, an unescaped backslash, a stray line, an unclosed key header, a
    // value before any key, and text after a value.
    const Caso casos[] = {
        {"Windows Registry Editor Version 5.00\n\n[HKEY_USERS\\x]\n", "línea 1"},
        {cabeza + "\"VornDir\"=\"/opt/vorn\n", "línea 4"},
        {cabeza + "\"Gridx\"=dword:1234567890\n", "línea 4"},
        {cabeza + "\"Gridx\"=dword:xyz\n", "línea 4"},
        {cabeza + "\"Ruta\"=\"C:\\Datos\"\n", "línea 4"},
        {cabeza + "basura\n", "línea 4"},
        {cabeza + "[HKEY_USERS\\sin cierre\n", "línea 4"},
        {"REGEDIT4\n\"suelto\"=\"1\"\n", "línea 2"},
        {cabeza + "\"a\"=\"1\" y más\n", "línea 4"},
    };
    for (const Caso& c : casos) {
        poner(c.texto);
        Registro r = abrir();
        try {
            // The error may come from opening or from the write; either way it must name the file,
            // the line and the damage.
            r.abrirClave(kPrincipal, true);
            r.escribirTexto("DataPrefix", "/tmp/");
            ADD_FAILURE() << "se aceptó: " << c.texto;
        } catch (const ErrorRegistro& e) {
            EXPECT_NE(e.mensaje().find("está dañado"), std::string::npos) << e.mensaje();
            EXPECT_NE(e.mensaje().find(c.linea), std::string::npos) << e.mensaje();
            EXPECT_NE(e.mensaje().find(mFichero.string()), std::string::npos) << e.mensaje();
        }
        // A damaged file is never rewritten.
        EXPECT_EQ(contenido(), c.texto);
        // The same Registro keeps refusing the damaged file rather than treating it as empty.
        EXPECT_THROW(r.existeClave(kPrincipal), ErrorRegistro);
    }
}

// A writer killed half-way leaves "<file>.<pid>.tmp"; the next write, and the start-up of any
// program (which may write nothing), take those of processes that no longer run, and nothing
// else.
TEST_F(PruebaRegistro, LosTemporalesDeProcesosTerminadosSeQuitan) {
    // A child that exits at once leaves a pid that no longer names a running process.
    const pid_t muerto = ::fork();
    ASSERT_GE(muerto, 0);
    if (muerto == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(muerto, nullptr, 0), muerto);
    const std::string abandonado = "registro.reg." + std::to_string(muerto) + ".tmp";
    // Files that must survive: one of the running parent, names whose middle is not a number,
    // another file's temporary, and a name without ".tmp".
    const std::vector<std::string> ajenos = {
        "registro.reg." + std::to_string(::getppid()) + ".tmp", // a process still running
        "registro.reg.copia.tmp", "registro.reg.12x.tmp",
        "otro.reg." + std::to_string(muerto) + ".tmp", "registro.reg." + std::to_string(muerto)};
    for (const bool alArrancar : {false, true}) {
        SCOPED_TRACE(alArrancar ? "al arrancar" : "al escribir");
        std::ofstream(mCarpeta / abandonado) << "a medias";
        for (const auto& n : ajenos) std::ofstream(mCarpeta / n) << "del usuario";
        if (alArrancar) {
            const std::string antes = contenido();
            // The start-up clean-up returns the paths it removed and leaves the registry's
            // contents unchanged.
            EXPECT_EQ(plataforma::registro::limpiarRegistro(mFichero),
                      std::vector<fs::path>{mCarpeta / abandonado});
            EXPECT_EQ(contenido(), antes);
        } else {
            Registro r = abrir();
            ASSERT_TRUE(r.abrirClave(kPrincipal, true));
            r.escribirTexto("FinCorrecto", "EJ1");
            EXPECT_EQ(r.leerTexto("FinCorrecto"), "EJ1");
        }
        EXPECT_FALSE(fs::exists(mCarpeta / abandonado));
        for (const auto& n : ajenos) EXPECT_TRUE(fs::exists(mCarpeta / n)) << n;
    }
    // Before the first run there is no folder: the start-up's clean-up makes none.
    const fs::path sinCarpeta = mCarpeta / "nueva" / "registro.reg";
    // A path whose folder does not exist gives an empty list and creates no folder.
    EXPECT_TRUE(plataforma::registro::limpiarRegistro(sinCarpeta).empty());
    EXPECT_FALSE(fs::exists(sinCarpeta.parent_path()));
}

TEST_F(PruebaRegistro, UnaEscrituraQueNoCambiaNadaNoReescribeElFichero) {
    Registro r = abrir();
    ASSERT_TRUE(r.abrirClave(kPrincipal + "\\Esquema", true));
    r.escribirTexto("CableInt", "C001");
    r.escribirEntero("Gridx", 5);
    const std::string antes = contenido();
    const ino_t inodoAntes = inodo();

    ASSERT_TRUE(r.abrirClave(kPrincipal + "\\Esquema", true));
    // The same data under names in other case counts as no change.
    r.escribirTexto("cableint", "C001");
    r.escribirEntero("GRIDX", 5);
    EXPECT_FALSE(r.borrarValor("NoExiste"));
    EXPECT_EQ(contenido(), antes);
    EXPECT_EQ(inodo(), inodoAntes); // not even replaced by an identical copy

    r.escribirEntero("Gridx", 6);
    // A real change writes a new file, seen as a new inode.
    EXPECT_NE(inodo(), inodoAntes);
}

TEST_F(PruebaRegistro, UnLoteEscribeUnaVezOSeDescarta) {
    Registro r = abrir();
    ASSERT_TRUE(r.abrirClave(kPrincipal, true));
    const std::string antes = contenido();
    {
        LoteRegistro lote(r);
        ASSERT_TRUE(r.abrirClave(kPrincipal + "\\Esquema", true));
        r.escribirEntero("Gridx", 5);
        // Inside the batch, reads go to the batch's own pending state.
        EXPECT_EQ(r.leerEntero("Gridx"), 5); // the batch sees its own changes
        EXPECT_EQ(contenido(), antes);       // the file does not, yet
        Registro otro = abrir(); // a second writer in the same thread would wait forever
        ASSERT_TRUE(otro.abrirClave(kPrincipal, false));
        // While the batch is open, another writer on the file is refused with an error instead of
        // waiting.
        EXPECT_THROW(otro.escribirTexto("x", "1"), ErrorRegistro);
    }
    // Leaving the block without confirmar discards every change of the batch.
    EXPECT_FALSE(r.existeClave(kPrincipal + "\\Esquema"));
    {
        LoteRegistro lote(r);
        ASSERT_TRUE(r.abrirClave(kPrincipal + "\\Esquema", true));
        r.escribirEntero("Gridx", 5);
        r.escribirEntero("Gridy", 6);
        // Only confirmar writes the batch, once, for both values.
        lote.confirmar();
    }
    Registro otro = abrir();
    ASSERT_TRUE(otro.abrirClave(kPrincipal + "\\Esquema", false));
    EXPECT_EQ(otro.leerEntero("Gridy"), 6);
}

} // namespace

namespace {

TEST(TextoReg, ValoresParaLaSemilla) {
    const std::string texto =
        "REGEDIT4\n\n[HKEY_USERS\\.Default\\A]\n\"t\"=\"x\"\n\"n\"=dword:0000002f\n\n"
        "[HKEY_CURRENT_USER\\Control Panel\\International]\n\"sDecimal\"=\".\"\n";
    // The values come out flat and in file order, each with its root, key path and either text or
    // integer.
    auto valores = plataforma::registro::valoresDeTextoReg(texto, "semilla.reg");
    ASSERT_EQ(valores.size(), 3u);
    EXPECT_EQ(valores[0].clave, ".Default\\A");
    EXPECT_EQ(valores[0].texto, "x");
    EXPECT_TRUE(valores[1].entero);
    // dword:0000002f is hex, so 47.
    EXPECT_EQ(valores[1].valor, 47);
    EXPECT_EQ(valores[2].raiz, Raiz::UsuarioActual);
    EXPECT_EQ(valores[2].clave, "Control Panel\\International");

    // Only the two known roots are accepted, and hex values are refused.
    EXPECT_THROW(plataforma::registro::valoresDeTextoReg(
                     "REGEDIT4\n[HKEY_CLASSES_ROOT\\x]\n\"a\"=\"1\"\n", "s.reg"),
                 ErrorRegistro);
    EXPECT_THROW(plataforma::registro::valoresDeTextoReg(
                     "REGEDIT4\n[HKEY_USERS\\x]\n\"a\"=hex:01\n", "s.reg"),
                 ErrorRegistro);
}

} // namespace

#include "plataforma/registro/FicheroReg.h"

#include <random>

namespace {

// Mutated registry files: each either parses, and then writes back to a text that parses to
// the same text again, or raises the registry error. Nothing else may happen.
TEST(TextoReg, FicherosAlterados) {
    namespace d = plataforma::registro::detalle;
    // The base text mixes escapes, a dword, a default value, a continued hex value and a second
    // root.
    const std::string base =
        "REGEDIT4\n\n[HKEY_USERS\\.Default\\Software\\Quorlan\\VORN\\2.00]\n"
        "\"DataPrefix\"=\"C:\\\\Vorn\\\\Db\\\\ \\\"x\\\"\"\n\"Gridx\"=dword:00000005\n"
        "@=\"defecto\"\n\"Bin\"=hex:01,02,\\\n  03\n\n[HKEY_CURRENT_USER\\Control Panel]\n"
        "\"sDecimal\"=\".\"\n";
    // The alphabet holds the format's syntax characters and the two bytes of a UTF-8 letter, so a
    // mutation can split that letter.
    const std::string alfabeto = "\"\\[]=@;:-\n\r abcdefHKEY_USERS0123456789\xC3\xB1";
    // A fixed seed gives the same 3000 mutated files on every run.
    std::mt19937 azar(20261214);
    int aceptados = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string texto = base;
        int cambios = 1 + static_cast<int>(azar() % 4);
        for (int c = 0; c < cambios; ++c) {
            // The position can equal the size, so insertions can also land at the end; erase and
            // replace skip that case.
            std::size_t pos = azar() % (texto.size() + 1);
            switch (azar() % 3) {
            case 0:
                texto.insert(pos, 1, alfabeto[azar() % alfabeto.size()]);
                break;
            case 1:
                if (pos < texto.size()) texto.erase(pos, 1 + azar() % 3);
                break;
            default:
                if (pos < texto.size()) texto[pos] = alfabeto[azar() % alfabeto.size()];
            }
        }
        try {
            d::Documento doc = d::analizar(texto, "alterado.reg");
            std::string escrito = d::componer(doc);
            // Parsing and composing again gives back the composed text unchanged.
            EXPECT_EQ(d::componer(d::analizar(escrito, "reescrito.reg")), escrito) << texto;
            ++aceptados;
        } catch (const ErrorRegistro&) {}
    }
    EXPECT_GT(aceptados, 100); // the mutations leave many files readable
}

} // namespace
