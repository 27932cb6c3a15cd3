/*
 * Checks the reading side of the exchange archive between two data folders. It covers a full round
 * trip and a long table of spoiled archives that must be refused, plus control characters in every
 * text field. Further tests cover the exact messages and notices, connection flags, extreme reals,
 * file modes, orphan drawings, rollback after a failed move, restoring from a save point, and
 * random damage to INFO.DAT and to the archive's bytes. Most tests export AB from the origin,
 * spoil the archive through Reempaquetar or raw bytes, and snapshot the destination with
 * VolcadoTodo and Ficheros. After any refusal the snapshot must be identical.
 */
#include "vorn/modelo/ArchivoExportacion.h"
#include "vorn/modelo/ArchivoExportacionFormato.h"
#include "vorn/modelo/CatalogoEsquemas.h"

#include "PruebasArchivoComun.h"

#include "plataforma/archivo/ArchivoZip.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <limits>

namespace fs = std::filesystem;
using plataforma::archivo::ArchivoZip;
using namespace vorn;
using namespace vorn::pruebas;

namespace {

// Two installations: "origen" holds schematic AB with its drawings; "destino" holds another
// schematic XY, its drawings and a stale INFO.DAT left by some earlier program.
class PruebaImportacion : public ::testing::Test {
public:
    // The destination's schematic XY and its stale INFO.DAT are what an import must leave alone.
    // AB gets 12 elements over two pages, so its cables are IDs 3, 6, 9 and 12.
    void SetUp() override {
        mOrigen = AbrirDatos(mCarpeta.raiz() / "origen");
        mDestino = AbrirDatos(mCarpeta.raiz() / "destino");
        CrearEsquemaCompleto(*mOrigen, "AB", 2, 12);
        for (const char* f : {"AB00.DBF", "AB00.NDX", "AB01.DBF", "AB01.NDX"})
            EscribirFichero(mOrigen->carpeta() / f, std::string("VORNCAD\0\x01\xff", 11) + f);
        CrearEsquemaCompleto(*mDestino, "XY", 1, 4);
        EscribirFichero(mDestino->carpeta() / "XY00.DBF", "dibujo XY");
        EscribirFichero(mDestino->carpeta() / "INFO.DAT", "*, \"ZZ\", \"viejo\"\r\n*, FIN\r\n");
        mArchivo = mCarpeta.raiz() / "AB.VRN";
    }

    void Exportar(const std::string& contrasena = {}) {
        ArchivoExportacion(*mOrigen).Exportar(CodigoEsquema("AB"), mArchivo, contrasena);
    }

    // The origin's rows as an import must give them: connection flags false, the amplifier
    // insert columns and outlet mark empty, no graph and no results.
    std::vector<std::string> Esperado(Conexion& bd) {
        // Changes the rows of the connection it is given before dumping them, so after a call on
        // mOrigen the origin itself holds the rows in their imported form.
        Consulta(bd, "UPDATE Esquemas SET Conectado = 0 WHERE Cod = 'AB'").ejecutar();
        Consulta(bd, "UPDATE Elementos SET Conectado = 0, AtenInsert = NULL, EcualInsert = NULL, "
                     "ModGan = NULL, AnulaPreac = NULL, MaxMin = NULL WHERE Esquema = 'AB'")
            .ejecutar();
        Consulta(bd, "DELETE FROM Conexiones WHERE Esquema = 'AB'").ejecutar();
        Consulta(bd, "DELETE FROM Resultado WHERE Esquema = 'AB'").ejecutar();
        return VolcadoTodo(bd);
    }

    // Rebuilds the exported archive with a changed INFO.DAT and, optionally, extra entries.
    void Reempaquetar(const std::function<void(std::string&)>& cambio,
                      std::vector<std::pair<std::string, std::string>> extra = {}) {
        // The archive is opened without a password, so this helper only works on an archive
        // exported without one.
        ArchivoZip viejo = ArchivoZip::abrir(mArchivo);
        std::string info = viejo.leer("INFO.DAT");
        cambio(info);
        const fs::path nuevo = mCarpeta.raiz() / "nuevo.zip";
        ArchivoZip z = ArchivoZip::crear(nuevo);
        // INFO.DAT goes in first, then every other entry in the old order, then the extras, so
        // only the intended change differs.
        z.anadirDatos("INFO.DAT", info);
        for (const auto& e : viejo.listar())
            if (e.nombre != "INFO.DAT") z.anadirDatos(e.nombre, viejo.leer(e.nombre));
        for (auto& [nombre, datos] : extra) z.anadirDatos(nombre, datos);
        z.cerrar();
        fs::rename(nuevo, mArchivo);
    }

    CarpetaPrueba mCarpeta;
    std::unique_ptr<Conexion> mOrigen;
    std::unique_ptr<Conexion> mDestino;
    fs::path mArchivo;
};

TEST_F(PruebaImportacion, IdaYVueltaDaLasMismasFilasYDibujos) {
    // Each pass imports into the same starting state, because the end of the pass removes AB from
    // the destination and builds a new origin. The second pass uses the password V.
    for (const std::string contrasena : {"", "V"}) {
        SCOPED_TRACE("contraseña '" + contrasena + "'");
        Exportar(contrasena);
        const auto antes = VolcadoTodo(*mDestino);
        EXPECT_EQ(ArchivoExportacion(*mDestino).Importar(mArchivo, contrasena).Texto(), "AB");

        // Destination rows: XY untouched, AB exactly the origin's as carried.
        auto filasAB = Esperado(*mOrigen);
        auto filasDestino = VolcadoTodo(*mDestino);
        std::vector<std::string> soloAB, soloXY;
        // A dump line holding ="XY" belongs to XY. The section headers fall into soloAB, and the
        // same filter applied to the expected rows keeps the headers on both sides.
        for (const auto& f : filasDestino)
            (f.find("=\"XY\"") != std::string::npos ? soloXY : soloAB).push_back(f);
        std::vector<std::string> xyAntes;
        for (const auto& f : antes)
            if (f.find("=\"XY\"") != std::string::npos) xyAntes.push_back(f);
        EXPECT_EQ(soloXY, xyAntes);
        std::vector<std::string> abOrigen;
        for (const auto& f : filasAB)
            if (f.find("=\"XY\"") == std::string::npos) abOrigen.push_back(f);
        EXPECT_EQ(soloAB, abOrigen);

        for (const char* f : {"AB00.DBF", "AB00.NDX", "AB01.DBF", "AB01.NDX"})
            EXPECT_EQ(LeerFichero(mDestino->carpeta() / f), LeerFichero(mOrigen->carpeta() / f))
                << f;
        // No INFO.DAT of ours and no staging folder is left; the stale one is not touched.
        auto ficheros = Ficheros(mDestino->carpeta());
        EXPECT_EQ(ficheros["INFO.DAT"], "*, \"ZZ\", \"viejo\"\r\n*, FIN\r\n");
        // Six files: XY00.DBF, the stale INFO.DAT and the four imported AB drawings. Ficheros
        // leaves out the database's own files.
        EXPECT_EQ(ficheros.size(), 6u);

        // Ready for the second pass: AB leaves the destination.
        Consulta(*mDestino, "DELETE FROM Esquemas WHERE Cod = 'AB'").ejecutar();
        for (const char* t : {"Paginas", "Elementos", "Cable", "CabElems"})
            Consulta(*mDestino, std::string("DELETE FROM ") + t + " WHERE Esquema = 'AB'")
                .ejecutar();
        for (const char* f : {"AB00.DBF", "AB00.NDX", "AB01.DBF", "AB01.NDX"})
            fs::remove(mDestino->carpeta() / f);
        // With an empty password the new origin is origen2 itself; with V it is its subfolder. The
        // drawings also carry the password, so the second pass cannot succeed on the first pass's
        // files.
        mOrigen = AbrirDatos(mCarpeta.raiz() / "origen2" / contrasena);
        CrearEsquemaCompleto(*mOrigen, "AB", 2, 12);
        for (const char* f : {"AB00.DBF", "AB00.NDX", "AB01.DBF", "AB01.NDX"})
            EscribirFichero(mOrigen->carpeta() / f, std::string("pagina ") + f + contrasena);
    }
}

TEST_F(PruebaImportacion, ArchivoCifradoNecesitaLaContrasena) {
    Exportar("V");
    try {
        ArchivoExportacion(*mDestino).Importar(mArchivo);
        FAIL() << "imported an encrypted archive without its password";
    } catch (const ErrorImportacion& e) {
        // A missing password shows as an unreadable archive, not as a format error.
        EXPECT_EQ(e.Motivo(), MotivoImportacion::ArchivoIlegible);
    }
    EXPECT_EQ(ArchivoExportacion(*mDestino).Comprobar(mArchivo, "V").Texto(), "AB");
}

// One refused archive: how to spoil it and why it must be refused.
struct CasoRechazo {
    const char* nombre;
    std::function<void(PruebaImportacion&)> estropear;
    std::optional<MotivoImportacion> motivo; // nothing: a refusal by the tables themselves
    const char* texto = nullptr;             // part of the message, when it names something
};

// googletest prints a parameter through PrintTo, so failures name the case instead of dumping its
// bytes.
void PrintTo(const CasoRechazo& caso, std::ostream* salida) {
    *salida << caso.nombre;
}

void Sustituir(std::string& texto, const std::string& viejo, const std::string& nuevo) {
    // Only the first match is replaced. A missing text fails the case, but the ASSERT only returns
    // from this helper, so the caller carries on with the text unchanged.
    const auto p = texto.find(viejo);
    ASSERT_NE(p, std::string::npos) << viejo;
    texto.replace(p, viejo.size(), nuevo);
}

// Changes the first line of INFO.DAT that starts with inicio.
void CambiarLinea(std::string& info, const std::string& inicio,
                  const std::function<void(std::string&)>& cambio) {
    // The search includes the preceding line feed, so the header, which is the file's first line,
    // can never match. The line's own CR LF stays in place.
    const auto p = info.find("\n" + inicio);
    ASSERT_NE(p, std::string::npos) << inicio;
    const auto fin = info.find("\r\n", p + 1);
    std::string linea = info.substr(p + 1, fin - p - 1);
    cambio(linea);
    info.replace(p + 1, fin - p - 1, linea);
}

// The same through Reempaquetar.
std::function<void(PruebaImportacion&)> Linea(const std::string& inicio,
                                              std::function<void(std::string&)> cambio) {
    // inicio and cambio are copied into the returned function, which runs later inside the test.
    // The inner lambda may capture by reference because Reempaquetar calls it straight away.
    return [=](PruebaImportacion& p) {
        p.Reempaquetar([&](std::string& i) { CambiarLinea(i, inicio, cambio); });
    };
}

class RechazoImportacion : public PruebaImportacion,
                           public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(RechazoImportacion, ArchivoRechazadoNoCambiaNada) {
    Exportar();
    // The snapshots are taken after spoiling, so whatever the spoiling does becomes part of the
    // baseline.
    GetParam().estropear(*this);
    const auto filas = VolcadoTodo(*mDestino);
    const auto ficheros = Ficheros(mDestino->carpeta());
    // An ErrorImportacion is caught first and must carry the case's reason and, when given, its
    // text. Any other plataforma::Error is accepted only for a case with no reason.
    try {
        ArchivoExportacion(*mDestino).Importar(mArchivo);
        FAIL() << "the archive was imported";
    } catch (const ErrorImportacion& e) {
        ASSERT_TRUE(GetParam().motivo.has_value()) << e.mensaje();
        EXPECT_EQ(e.Motivo(), *GetParam().motivo) << e.mensaje();
        EXPECT_FALSE(e.mensaje().empty());
        if (GetParam().texto) {
            EXPECT_NE(e.mensaje().find(GetParam().texto), std::string::npos) << e.mensaje();
        }
    } catch (const plataforma::Error& e) {
        EXPECT_FALSE(GetParam().motivo.has_value()) << e.mensaje();
    }
    EXPECT_EQ(VolcadoTodo(*mDestino), filas);
    EXPECT_EQ(Ficheros(mDestino->carpeta()), ficheros);
    // An entry named ../evil.DBF, unpacked relative to the destination folder, would land in the
    // test root, so it must not appear there.
    EXPECT_FALSE(fs::exists(mCarpeta.raiz() / "evil.DBF"));
}

using M = MotivoImportacion;
const CasoRechazo kRechazos[] = {
    {"CabeceraMala",
     [](auto& p) { p.Reempaquetar([](std::string& i) { Sustituir(i, "*, \"AB\"", "P, 1"); }); },
     M::FormatoIncorrecto},
    {"CabeceraSinComillas",
     [](auto& p) { p.Reempaquetar([](std::string& i) { Sustituir(i, "*, \"AB\"", "*, AB"); }); },
     M::FormatoIncorrecto},
    {"SinLineaFinal",
     [](auto& p) { p.Reempaquetar([](std::string& i) { Sustituir(i, "*, FIN\r\n", ""); }); },
     M::FormatoIncorrecto},
    {"EnteroMalo",
     [](auto& p) {
         // Cables are the IDs divisible by three, so C, 3 is the first cable line, and x3 is not
         // an integer.
         p.Reempaquetar([](std::string& i) { Sustituir(i, "\r\nC, 3, ", "\r\nC, x3, "); });
     },
     M::FormatoIncorrecto},
    {"FechaMala",
     [](auto& p) {
         // The header's 2024-11-30 is written 30/11/2024; the 31st of February is not a date.
         p.Reempaquetar([](std::string& i) { Sustituir(i, "30/11/2024", "31/2/2024"); });
     },
     M::FormatoIncorrecto},
    {"PaginaCero",
     [](auto& p) {
         // Page numbers start at 1.
         p.Reempaquetar([](std::string& i) { Sustituir(i, "\r\nP, 1, ", "\r\nP, 0, "); });
     },
     M::FormatoIncorrecto},
    {"SeccionFueraDeOrden",
     [](auto& p) {
         // A page line after the links, just before the end line, breaks the order of the
         // sections.
         p.Reempaquetar([](std::string& i) { Sustituir(i, "*, FIN", "P, 3, \"M\"\r\n*, FIN"); });
     },
     M::FormatoIncorrecto},
    {"CodigoNoValido",
     [](auto& p) {
         // A code with a path part fails the code validator.
         p.Reempaquetar([](std::string& i) { Sustituir(i, "*, \"AB\"", "*, \"../AB\""); });
     },
     M::FormatoIncorrecto},
    {"CodigoExistente",
     [](auto& p) { ArchivoExportacion(*p.mDestino).Exportar(CodigoEsquema("XY"), p.mArchivo); },
     M::EsquemaExiste},
    {"EntradaAjena",
     [](auto& p) {
         // QQ00.DBF belongs to no schematic in the archive.
         p.Reempaquetar([](std::string&) {}, {{"QQ00.DBF", "x"}});
     },
     M::EntradaAjena},
    {"EntradaDeOtroLargo",
     [](auto& p) {
         // ABC00.DBF starts with AB but has one character too many to be an AB drawing.
         p.Reempaquetar([](std::string&) {}, {{"ABC00.DBF", "x"}});
     },
     M::EntradaAjena},
    // A second element with the same ID is named with both lines.
    {"ClaveRepetida",
     [](auto& p) {
         p.Reempaquetar([](std::string& i) { Sustituir(i, "\r\nE, 2, ", "\r\nE, 1, "); });
     },
     M::FormatoIncorrecto, "el elemento de ID 1 ya está en la línea 4"},
    {"PaginaRepetida", Linea("P, 2, ", [](std::string& l) { l += "\r\n" + l; }),
     M::FormatoIncorrecto, "en la línea 4, la página 2 ya está en la línea 3"},
    {"CampoDeMas", Linea("C, 3, ", [](std::string& l) { l += ", 7"; }), M::FormatoIncorrecto,
     "sobran campos"},
    {"CampoDeMenos", Linea("P, 1, ", [](std::string& l) { l.erase(l.rfind(", ")); }),
     M::FormatoIncorrecto, "en la línea 2, faltan campos"},
    {"RealConComaDecimal",
     Linea("P, 1, ", [](std::string& l) { Sustituir(l, "7.5000", "7,5000"); }),
     M::FormatoIncorrecto, "línea 2"},
    {"LogicoEntrecomillado",
     Linea("E, 1, ", [](std::string& l) { Sustituir(l, ", True, ", ", \"True\", "); }),
     M::FormatoIncorrecto, "AutoM"},
    {"LogicoDesconocido",
     Linea("E, 1, ", [](std::string& l) { Sustituir(l, ", True, ", ", Si, "); }),
     M::FormatoIncorrecto, "no es True ni False"},
    {"TextoSinComillas", Linea("E, 1, ", [](std::string& l) { Sustituir(l, "\"D1\"", "D1"); }),
     M::FormatoIncorrecto, "comillas"},
    {"TextoMasAnchoQueSuColumna",
     [](auto& p) {
         // Edificio Norte is the header description; 31 characters exceed its 30-character column.
         p.Reempaquetar(
             [](std::string& i) { Sustituir(i, "Edificio Norte", std::string(31, 'x')); });
     },
     M::FormatoIncorrecto, "tiene 31 caracteres y admite 30"},
    {"ReferenciaMasAncha",
     Linea("E, 1, ", [](std::string& l) { Sustituir(l, "\"?\"", "\"ABCDE\""); }),
     M::FormatoIncorrecto, "Ref"},
    {"EnteroFueraDeSuColumna",
     [](auto& p) { p.Reempaquetar([](std::string& i) { Sustituir(i, ", 42, ", ", 70000, "); }); },
     M::FormatoIncorrecto, "-32768 a 32767"},
    {"EnteroDeMasDe32Bits", Linea("C, 3, ", [](std::string& l) { l.replace(3, 1, "9999999999"); }),
     M::FormatoIncorrecto, "fuera de su rango"},
    {"TextoEnOtraCodificacion",
     [](auto& p) {
         // A lone byte above 0x7F is not a valid UTF-8 sequence.
         p.Reempaquetar([](std::string& i) { Sustituir(i, "Edificio Norte", "Edificio N\xba"); });
     },
     M::FormatoIncorrecto, "UTF-8"},
    {"LineaVacia", Linea("C, 3, ", [](std::string& l) { l = "\r\n" + l; }), M::FormatoIncorrecto,
     "está vacía"},
    {"TextoTrasLaLineaFinal",
     [](auto& p) {
         // Any line after the end line is refused, even a well-formed one.
         p.Reempaquetar([](std::string& i) { Sustituir(i, "*, FIN\r\n", "*, FIN\r\nP, 9\r\n"); });
     },
     M::FormatoIncorrecto, "después de la línea final"},
    // A few bytes of archive that inflate to more than any INFO.DAT of ours.
    {"InfoDesmesurado",
     [](auto& p) {
         p.Reempaquetar([](std::string& i) {
             // 17 MiB of line feeds after the header compress to a few bytes, but the inflated
             // INFO.DAT passes the 16 MB limit.
             i.insert(i.find("\r\n") + 2, std::string(std::size_t{17} << 20, '\n'));
         });
     },
     M::FormatoIncorrecto, "INFO.DAT ocupa más de 16 MB"},
    {"DibujoDesmesurado",
     [](auto& p) {
         // The archive is first rebuilt unchanged, then rebuilt again with AB01.DBF replaced by 65
         // MiB of zeros.
         p.Reempaquetar([](std::string&) {});
         ArchivoZip viejo = ArchivoZip::abrir(p.mArchivo);
         const fs::path nuevo = p.mCarpeta.raiz() / "nuevo.zip";
         ArchivoZip z = ArchivoZip::crear(nuevo);
         for (const auto& e : viejo.listar())
             z.anadirDatos(e.nombre, e.nombre == "AB01.DBF"
                                         ? std::string(std::size_t{65} << 20, '\0')
                                         : viejo.leer(e.nombre));
         z.cerrar();
         fs::rename(nuevo, p.mArchivo);
     },
     M::ArchivoIlegible, "AB01.DBF"},
    {"EnlaceSimbolico",
     [](auto& p) {
         int codigo = 0;
         zip_t* z = zip_open(p.mArchivo.c_str(), 0, &codigo);
         ASSERT_NE(z, nullptr);
         const zip_int64_t i = zip_name_locate(z, "AB00.NDX", 0);
         ASSERT_GE(i, 0);
         // The Unix mode sits in the upper 16 bits of the external attributes; here it marks
         // AB00.NDX as a symbolic link.
         ASSERT_EQ(zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0,
                                                    ZIP_OPSYS_UNIX, 0120777u << 16),
                   0);
         ASSERT_EQ(zip_close(z), 0);
     },
     M::ArchivoIlegible, "AB00.NDX"},
    {"EntradaConRuta",
     [](auto& p) {
         int codigo = 0;
         zip_t* z = zip_open(p.mArchivo.c_str(), 0, &codigo);
         ASSERT_NE(z, nullptr);
         // The buffer is added without being freed by libzip, so it must still exist when
         // zip_close writes the entry.
         static const char datos[] = "fuera";
         zip_file_add(z, "../evil.DBF", zip_source_buffer(z, datos, 5, 0), 0);
         ASSERT_EQ(zip_close(z), 0);
     },
     M::ArchivoIlegible},
    {"Truncado",
     [](auto& p) {
         const std::string bytes = LeerFichero(p.mArchivo);
         // Keeping two thirds drops the end of the file, where the zip's central directory lies.
         EscribirFichero(p.mArchivo, bytes.substr(0, bytes.size() * 2 / 3));
     },
     M::ArchivoIlegible},
    {"DibujoDanado",
     [](auto& p) {
         std::string bytes = LeerFichero(p.mArchivo);
         const auto i = bytes.find("AB01.NDX"); // its local header, then its data
         // Six bytes after the 8-character name are changed, so AB01.NDX no longer reads back
         // correctly.
         for (std::size_t k = i + 8; k < i + 14; ++k) bytes[k] = static_cast<char>(bytes[k] ^ 0x5a);
         EscribirFichero(p.mArchivo, bytes);
     },
     M::ArchivoIlegible},
    {"NoEsZip", [](auto& p) { EscribirFichero(p.mArchivo, "*, \"AB\"\r\n*, FIN\r\n"); },
     M::ArchivoIlegible},
    {"SinInfo",
     [](auto& p) {
         ArchivoZip z = ArchivoZip::crear(p.mArchivo);
         z.anadirDatos("AB00.DBF", "x");
         z.cerrar();
     },
     M::ArchivoIlegible},
    {"NoExiste", [](auto& p) { fs::remove(p.mArchivo); }, M::ArchivoIlegible},
};

// Each case's name becomes its test name, so every nombre must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, RechazoImportacion, ::testing::ValuesIn(kRechazos),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// The fields of an INFO.DAT line after its tag, split at the commas outside quotes.
std::vector<std::string> CamposLinea(const std::string& linea) {
    // Starts at index 3, past the one-letter tag and its ", ". A quote toggles the inside state,
    // so a doubled quote toggles twice and leaves it unchanged. One blank after each comma is
    // skipped, so a positive real keeps its leading blank, and joining with ", " rebuilds the same
    // text. For E, 1, "a,b", True the fields are 1, then "a,b" with its quotes, then True.
    std::vector<std::string> campos;
    std::string campo;
    bool comillas = false;
    for (std::size_t i = 3; i < linea.size(); ++i) {
        if (linea[i] == '"') comillas = !comillas;
        if (linea[i] == ',' && !comillas) {
            campos.push_back(campo);
            campo.clear();
            if (i + 1 < linea.size() && linea[i + 1] == ' ') ++i;
            continue;
        }
        campo += linea[i];
    }
    campos.push_back(campo);
    return campos;
}

// Every text field of every record, taken from the archive's own record layout, with a control
// character in it is refused by an import and by a restore with the archive's message, and
// nothing changes. A NUL reaches every field; the other kinds of control character one field.
TEST_F(PruebaImportacion, CaracterDeControlEnCualquierTextoSeRechaza) {
    Exportar();
    const std::string original = ArchivoZip::abrir(mArchivo).leer("INFO.DAT");
    struct Campo {
        char etiqueta;
        std::size_t indice; // among the fields after the tag
        std::string nombre;
    };
    // The header's code is the first field after its tag, so the header's text columns sit one
    // place later, at c + 1. In section records the columns start right after the tag.
    std::vector<Campo> campos{{info::kCabecera.etiqueta, 0, info::kCabecera.campoCodigo}};
    for (std::size_t c = 0; c < info::kCabecera.columnas.size(); ++c)
        if (info::kCabecera.columnas[c].clase == info::Clase::Texto)
            campos.push_back({info::kCabecera.etiqueta, c + 1, info::kCabecera.columnas[c].nombre});
    for (const auto& tipo : info::kSecciones)
        for (std::size_t c = 0; c < tipo.columnas.size(); ++c)
            if (tipo.columnas[c].clase == info::Clase::Texto)
                campos.push_back({tipo.etiqueta, c, tipo.columnas[c].nombre});
    ASSERT_EQ(campos.size(), 13u); // a new text column joins by itself; this guards the walk

    const std::vector<std::string> controles = {std::string("R\0"
                                                            "1",
                                                            3),
                                                "R\x01"
                                                "1",
                                                "R\t1",
                                                "R\x1f"
                                                "1",
                                                "R\x7f"
                                                "1",
                                                "R\xc2\x85"
                                                "1"};
    const auto destino = VolcadoTodo(*mDestino);
    const auto origen = VolcadoTodo(*mOrigen);
    const auto ficheros = Ficheros(mDestino->carpeta());
    for (const Campo& campo : campos) {
        // Columns named Descr get each of the six control texts; every other text column gets only
        // the first, the one holding a NUL.
        for (std::size_t k = 0; k < (campo.nombre == "Descr" ? controles.size() : 1); ++k) {
            SCOPED_TRACE(std::string(1, campo.etiqueta) + " " + campo.nombre + " control " +
                         std::to_string(k));
            // The record's first line: the header is the file's first line.
            std::string info = original;
            const std::size_t inicio =
                campo.etiqueta == '*'
                    ? 0
                    : info.find("\r\n" + std::string(1, campo.etiqueta) + ", ") + 2;
            // find returns npos when the tag is missing, and npos + 2 wraps round to 1, so that
            // value marks a missing record.
            ASSERT_NE(inicio, std::string::npos + 2);
            const std::size_t fin = info.find("\r\n", inicio);
            auto f = CamposLinea(info.substr(inicio, fin - inicio));
            ASSERT_LT(campo.indice, f.size());
            // The chosen field must be a quoted text, which also checks that the layout's index
            // lines up with the written line.
            ASSERT_TRUE(f[campo.indice].starts_with("\"")) << f[campo.indice];
            f[campo.indice] = "\"" + controles[k] + "\"";
            std::string linea(1, campo.etiqueta);
            for (const auto& x : f) linea += ", " + x;
            info.replace(inicio, fin - inicio, linea);
            // INFO.DAT is rebuilt from the untouched original each time, so each archive has
            // exactly one spoiled field.
            Reempaquetar([&](std::string& i) { i = info; });
            // The same archive is tried as an import into the destination and as a restore of AB
            // over itself in the origin. Both must refuse it with the format reason and name the
            // column.
            for (const bool restaurar : {false, true}) {
                try {
                    if (restaurar)
                        ArchivoExportacion(*mOrigen).Restaurar(mArchivo, CodigoEsquema("AB"));
                    else
                        ArchivoExportacion(*mDestino).Importar(mArchivo);
                    ADD_FAILURE() << "accepted";
                } catch (const ErrorImportacion& e) {
                    EXPECT_EQ(e.Motivo(), MotivoImportacion::FormatoIncorrecto) << e.mensaje();
                    EXPECT_TRUE(e.mensaje().starts_with(kFormatoIncorrecto)) << e.mensaje();
                    EXPECT_NE(e.mensaje().find("el texto de " + campo.nombre +
                                               " lleva un carácter de control"),
                              std::string::npos)
                        << e.mensaje();
                }
            }
            // Neither attempt may leave a change in either data folder.
            ASSERT_EQ(VolcadoTodo(*mDestino), destino);
            ASSERT_EQ(VolcadoTodo(*mOrigen), origen);
            ASSERT_EQ(Ficheros(mDestino->carpeta()), ficheros);
        }
    }
}

TEST_F(PruebaImportacion, MensajesDeRechazoSonLosTextosDelPrograma) {
    Exportar();
    // Restoring AB over itself in the origin succeeds. A plain import of the same archive into the
    // same folder is then refused because AB exists.
    ArchivoExportacion(*mOrigen).Importar(mArchivo, {}, ModoImportacion::Restaurar);
    try {
        ArchivoExportacion(*mOrigen).Importar(mArchivo);
        FAIL();
    } catch (const ErrorImportacion& e) {
        EXPECT_EQ(e.mensaje(), "El esquema AB ya existe.\nProceso anulado.");
        EXPECT_EQ(e.Titulo(), "Error en Importación");
    }
    // An unknown tag in place of the header gives the format message, which has no title.
    Reempaquetar([](std::string& i) { Sustituir(i, "*, \"AB\"", "X, 1"); });
    try {
        ArchivoExportacion(*mDestino).Importar(mArchivo);
        FAIL();
    } catch (const ErrorImportacion& e) {
        EXPECT_EQ(e.mensaje(), "El formato del archivo es incorrecto");
        EXPECT_EQ(e.Titulo(), "");
    }
    EXPECT_EQ(MensajeImportacion("/x/AB.VRN", CodigoEsquema("AB")),
              "/x/AB.VRN ha sido importado en AB");
    EXPECT_EQ(MensajeExportacion(CodigoEsquema("AB"), "/x/AB.VRN"),
              "Esquema procesado: \n\tAB\nArchivo generado: \n\t/x/AB.VRN");
}

TEST_F(PruebaImportacion, LasMarcasDeConexionEntranFalsas) {
    Exportar();
    Reempaquetar([](std::string& i) {
        // Element 1's IDOCX is 1 * 7 + 10 = 17, so the False after "17" is its Conectado. The
        // header's Conectado follows Folio and Folio1.
        Sustituir(i, "\"/fondos/folio.bmp\", \"\", False, ", "\"/fondos/folio.bmp\", \"\", True, ");
        Sustituir(i, "\"17\", False, ", "\"17\", True, ");
    });
    ArchivoExportacion(*mDestino).Importar(mArchivo);
    Consulta q(*mDestino, "SELECT (SELECT max(Conectado) FROM Esquemas WHERE Cod = 'AB'), "
                          "(SELECT max(Conectado) FROM Elementos WHERE Esquema = 'AB')");
    ASSERT_TRUE(q.siguiente());
    // Both flags come in false although the archive said True.
    EXPECT_EQ(q.valor(0).comoEntero(), 0);
    EXPECT_EQ(q.valor(1).comoEntero(), 0);
}

TEST_F(PruebaImportacion, LosRealesExtremosVuelvenExactos) {
    // Exact equality is used, so the written text must bring back the largest doubles of both
    // signs, the smallest subnormal and -0.1 unchanged.
    const double extremos[] = {std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::denorm_min(), -0.1};
    Consulta(*mOrigen, "UPDATE Esquemas SET B0 = ?, B1 = ?, B2 = ?, B3 = ? WHERE Cod = 'AB'")
        .param(1, extremos[0])
        .param(2, extremos[1])
        .param(3, extremos[2])
        .param(4, extremos[3])
        .ejecutar();
    Exportar();
    ArchivoExportacion(*mDestino).Importar(mArchivo);
    Consulta q(*mDestino, "SELECT B0, B1, B2, B3 FROM Esquemas WHERE Cod = 'AB'");
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0).comoReal(), extremos[0]);
    EXPECT_EQ(q.valor(1).comoReal(), extremos[1]);
    EXPECT_EQ(q.valor(2).comoReal(), extremos[2]);
    EXPECT_EQ(q.valor(3).comoReal(), extremos[3]);
}

TEST_F(PruebaImportacion, LosDibujosImportadosTomanElModoDelEditor) {
    Exportar();
    ArchivoExportacion(*mDestino).Importar(mArchivo);
    const fs::path referencia = mCarpeta.raiz() / "referencia";
    // open with mode 0644 is reduced by the process umask, giving the mode of a newly created
    // file; the imported drawings must have that same mode.
    const int fd = ::open(referencia.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    for (const char* f : {"AB00.DBF", "AB01.NDX"})
        EXPECT_EQ(fs::status(mDestino->carpeta() / f).permissions(),
                  fs::status(referencia).permissions())
            << f;
}

TEST_F(PruebaImportacion, ImportarSustituyeDibujosHuerfanosDelCodigo) {
    Exportar();
    // The destination already holds AB drawings but no AB rows. AB00.DBF must be overwritten by
    // the archive's copy, and AB07.NDX, which the archive lacks, must be removed.
    EscribirFichero(mDestino->carpeta() / "AB00.DBF", "huérfano");
    EscribirFichero(mDestino->carpeta() / "AB07.NDX", "huérfano");
    ArchivoExportacion(*mDestino).Importar(mArchivo);
    EXPECT_EQ(LeerFichero(mDestino->carpeta() / "AB00.DBF"),
              LeerFichero(mOrigen->carpeta() / "AB00.DBF"));
    EXPECT_FALSE(fs::exists(mDestino->carpeta() / "AB07.NDX"));
}

TEST_F(PruebaImportacion, FalloAlMoverDibujosDeshaceTodo) {
    Exportar();
    EscribirFichero(mDestino->carpeta() / "AB00.DBF", "huérfano");
    // A folder under a drawing's name blocks the last move, after the others were done.
    fs::create_directory(mDestino->carpeta() / "AB01.NDX");
    const auto filas = VolcadoTodo(*mDestino);
    const auto ficheros = Ficheros(mDestino->carpeta());
    // The failure surfaces as a file error. The rows and files, including the orphan AB00.DBF and
    // the blocking folder, must be as before.
    EXPECT_THROW(ArchivoExportacion(*mDestino).Importar(mArchivo), plataforma::ErrorFichero);
    EXPECT_EQ(VolcadoTodo(*mDestino), filas);
    EXPECT_EQ(Ficheros(mDestino->carpeta()), ficheros);
}

TEST_F(PruebaImportacion, RestaurarSustituyeElEsquemaEnUnPaso) {
    // The save point sits inside the origin's data folder, so ficherosGuardados includes the
    // backup itself, and the restored folder must equal it exactly.
    const fs::path backup = mOrigen->carpeta() / std::string(kFicheroSalvaguarda);
    ArchivoExportacion(*mOrigen).Exportar(CodigoEsquema("AB"), backup);
    const auto ficherosGuardados = Ficheros(mOrigen->carpeta());

    // Edits after the save point: rows, a drawing changed and a page added.
    Consulta(*mOrigen, "DELETE FROM Elementos WHERE Esquema = 'AB' AND ID = 4").ejecutar();
    Consulta(*mOrigen, "INSERT INTO Elementos (Esquema, ID, Clase) VALUES ('AB', 99, 'D')")
        .ejecutar();
    Consulta(*mOrigen, "UPDATE Paginas SET NDer = 80 WHERE Esquema = 'AB'").ejecutar();
    EscribirFichero(mOrigen->carpeta() / "AB00.DBF", "editado");
    EscribirFichero(mOrigen->carpeta() / "AB02.DBF", "página nueva");

    // A damaged save point changes nothing.
    const std::string bueno = LeerFichero(backup);
    // The first 100 bytes alone are refused. The refusal leaves the edited rows and the new
    // AB02.DBF in place.
    EscribirFichero(backup, bueno.substr(0, 100));
    const auto editadas = VolcadoTodo(*mOrigen);
    EXPECT_THROW(ArchivoExportacion(*mOrigen).Importar(backup, {}, ModoImportacion::Restaurar),
                 ErrorImportacion);
    EXPECT_EQ(VolcadoTodo(*mOrigen), editadas);
    EXPECT_EQ(LeerFichero(mOrigen->carpeta() / "AB02.DBF"), "página nueva");

    EscribirFichero(backup, bueno);
    EXPECT_EQ(ArchivoExportacion(*mOrigen).Importar(backup, {}, ModoImportacion::Restaurar).Texto(),
              "AB");
    // Equality with the saved listing means AB02.DBF is gone again and AB00.DBF holds its saved
    // contents.
    auto restaurado = Ficheros(mOrigen->carpeta());
    EXPECT_EQ(restaurado, ficherosGuardados);
    const auto filas = VolcadoTodo(*mOrigen);
    // Rows are compared with a fresh AB built the same way and put through Esperado, since a
    // restore brings the rows back in their imported form.
    auto otra = AbrirDatos(mCarpeta.raiz() / "referencia");
    CrearEsquemaCompleto(*otra, "AB", 2, 12);
    EXPECT_EQ(filas, Esperado(*otra));
}

} // namespace

namespace {

TEST(AvisoImportacion, CadaLectorMuestraLoQueDebe) {
    const ErrorImportacion ilegible(MotivoImportacion::ArchivoIlegible,
                                    "No se puede abrir el archivo x.VRN: está dañado.", {}, "x");
    const ErrorImportacion formato(MotivoImportacion::FormatoIncorrecto,
                                   "El formato del archivo es incorrecto", {}, "x");
    const ErrorImportacion existe(MotivoImportacion::EsquemaExiste,
                                  "El esquema AB ya existe.\nProceso anulado.",
                                  "Error en Importación", "x");
    const plataforma::ErrorDatos datos("Error en la base de datos", "sql");

    // From the main reader, an unreadable archive gives a generic text with no title and is not
    // marked as an error. From the catalogue, it shows the archive's own message as an error.
    auto principal = AvisoFalloImportacion(ilegible, LectorArchivo::Principal, false);
    ASSERT_TRUE(principal);
    EXPECT_EQ(principal->texto, "La operación realizada no se ha podido ejecutar.");
    EXPECT_EQ(principal->titulo, "");
    EXPECT_FALSE(principal->error);
    auto catalogo = AvisoFalloImportacion(ilegible, LectorArchivo::Catalogo, true);
    ASSERT_TRUE(catalogo);
    EXPECT_EQ(catalogo->texto, ilegible.mensaje());
    EXPECT_TRUE(catalogo->error);

    // A format error or an existing schematic raises no notice from the main reader. From the
    // catalogue, the format text comes as a plain notice, and the existing schematic comes with
    // its title as an error.
    EXPECT_FALSE(AvisoFalloImportacion(formato, LectorArchivo::Principal, false));
    EXPECT_FALSE(AvisoFalloImportacion(existe, LectorArchivo::Principal, false));
    auto f = AvisoFalloImportacion(formato, LectorArchivo::Catalogo, true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->texto, "El formato del archivo es incorrecto");
    EXPECT_FALSE(f->error);
    auto e = AvisoFalloImportacion(existe, LectorArchivo::Catalogo, true);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->titulo, "Error en Importación");
    EXPECT_TRUE(e->error);
    // An error other than an import refusal passes its own message through.
    auto d = AvisoFalloImportacion(datos, LectorArchivo::Principal, false);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->texto, "Error en la base de datos");
}

} // namespace

namespace {

// Random damage to INFO.DAT: every archive is either read whole or refused with an error, and a
// refused import leaves the destination as it was.
TEST_F(PruebaImportacion, InfoDatDanadoNuncaRompeNiImportaAMedias) {
    Exportar();
    const std::string original = ArchivoZip::abrir(mArchivo).leer("INFO.DAT");
    const auto filas = VolcadoTodo(*mDestino);
    const auto ficheros = Ficheros(mDestino->carpeta());
    std::uint32_t semilla = 12345;
    // A fixed seed and the same multiply-add step make every run damage the text the same way; the
    // result uses the bits above the lowest eight.
    auto azar = [&](std::uint32_t n) {
        semilla = semilla * 1664525u + 1013904223u;
        return (semilla >> 8) % n;
    };
    // The replacement characters are quotes, commas, line ends, digits and letters used by the
    // format, so many changed texts still look like INFO.DAT.
    const std::string caracteres = "\"',\r\n\x1a -.0123456789EeTrueFalsePECA*";
    int importados = 0;
    for (int vuelta = 0; vuelta < 120; ++vuelta) {
        std::string info = original;
        // Each turn makes one to four changes: overwrite one character, erase one to twenty
        // characters, or cut the text at the chosen place.
        const int cambios = 1 + static_cast<int>(azar(4));
        for (int c = 0; c < cambios; ++c) {
            const std::size_t p = azar(static_cast<std::uint32_t>(info.size()));
            switch (azar(3)) {
            case 0:
                info[p] = caracteres[azar(static_cast<std::uint32_t>(caracteres.size()))];
                break;
            case 1:
                info.erase(p, 1 + azar(20));
                break;
            default:
                info.resize(p);
                break;
            }
        }
        Reempaquetar([&](std::string& i) { i = info; });
        try {
            const CodigoEsquema codigo = ArchivoExportacion(*mDestino).Importar(mArchivo);
            ++importados;
            // An accepted archive is deleted again, so the next turn compares against the first
            // snapshot.
            EXPECT_TRUE(BorrarEsquema(*mDestino, codigo)); // back to the start for the next turn
        } catch (const plataforma::Error&) {}
        ASSERT_EQ(VolcadoTodo(*mDestino), filas) << "vuelta " << vuelta;
        ASSERT_EQ(Ficheros(mDestino->carpeta()), ficheros) << "vuelta " << vuelta;
    }
    // At least one of the 120 damaged texts must be refused.
    EXPECT_LT(importados, 120);
}

} // namespace

namespace {

// Random damage to the archive's own bytes (headers, sizes, names, compressed data): every
// archive is either read whole or refused with an error of ours, and a refused import leaves the
// destination as it was.
TEST_F(PruebaImportacion, BytesDanadosNuncaRompenNiImportanAMedias) {
    Exportar();
    const std::string original = LeerFichero(mArchivo);
    const auto filas = VolcadoTodo(*mDestino);
    const auto ficheros = Ficheros(mDestino->carpeta());
    std::uint32_t semilla = 777;
    auto azar = [&](std::uint32_t n) {
        semilla = semilla * 1664525u + 1013904223u;
        return (semilla >> 8) % n;
    };
    for (int vuelta = 0; vuelta < 150; ++vuelta) {
        std::string bytes = original;
        // One to six bytes per turn are set to a random value or to 0xFF, hitting headers, names,
        // sizes and compressed data alike.
        const int cambios = 1 + static_cast<int>(azar(6));
        for (int c = 0; c < cambios; ++c) {
            const std::size_t p = azar(static_cast<std::uint32_t>(bytes.size()));
            bytes[p] = static_cast<char>(azar(2) ? azar(256) : 0xff);
        }
        EscribirFichero(mArchivo, bytes);
        // Any plataforma::Error counts as a refusal. A crash or an exception of another type fails
        // the test.
        try {
            const CodigoEsquema codigo = ArchivoExportacion(*mDestino).Importar(mArchivo);
            EXPECT_TRUE(BorrarEsquema(*mDestino, codigo));
        } catch (const plataforma::Error&) {}
        // The ASSERT stops at the first turn that leaves a difference and names that turn.
        ASSERT_EQ(VolcadoTodo(*mDestino), filas) << "vuelta " << vuelta;
        ASSERT_EQ(Ficheros(mDestino->carpeta()), ficheros) << "vuelta " << vuelta;
    }
}

} // namespace
