// The update installer's work.
#include "setup/Actualizador.h"

#include "compartido/ClavesRegistro.h"
#include "compartido/catalogo/CambioFicheros.h"
#include "compartido/catalogo/ProcesosInstalacion.h"
#include "compartido/catalogo/ReemplazoCatalogo.h"
#include "plataforma/base/Error.h"
#include "plataforma/registro/Registro.h"
#include "plataforma/ui/ServiciosUI.h"

#include <link.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace setup {

namespace fs = std::filesystem;
namespace reg = plataforma::registro;
namespace ui = plataforma::ui;
namespace claves = compartido::claves;
namespace valores = compartido::valores;
namespace catalogo = compartido::catalogo;

namespace {

constexpr char kTitulo[] = "¡Atención!";
constexpr char kAbortada[] =
    "Instalación abortada. Asegurese de que VORN 2.0 no se está ejecutando.";

// The programs of the package and their place under Bin.
constexpr const auto& kProgramas = catalogo::kProgramasInstalacion;

void Avisar(const std::string& texto, ui::Icono icono) {
    ui::mostrarMensaje(QString::fromStdString(texto), QString::fromUtf8(kTitulo), icono);
}

// A refusal before anything of the installation changed, with the message for the user.
struct Rechazo {
    std::string mensaje;
};

// A program of the package copied whole to its staged place, executable.
void CopiarPrograma(const fs::path& origen, const fs::path& preparado) {
    std::error_code ec;
    fs::copy_file(origen, preparado, fs::copy_options::overwrite_existing, ec);
    // A copy cut short (a full disk) is not put in place.
    if (!ec) {
        std::error_code ec2;
        if (fs::file_size(preparado, ec) != fs::file_size(origen, ec2) || ec2)
            ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) {
        fs::permissions(preparado,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        ec);
    }
    if (ec) throw Rechazo{std::string(kAbortada)};
}

// A file read at an offset, whole or not at all.
bool LeerEn(std::ifstream& f, std::uint64_t desde, void* destino, std::size_t cuantos) {
    f.clear();
    f.seekg(static_cast<std::streamoff>(desde));
    return static_cast<bool>(
        f.read(static_cast<char*>(destino), static_cast<std::streamsize>(cuantos)));
}

// The ELF header of a file, when it has one whole; nullopt otherwise.
std::optional<ElfW(Ehdr)> CabeceraElf(std::ifstream& f) {
    ElfW(Ehdr) cabecera{};
    if (!LeerEn(f, 0, &cabecera, sizeof cabecera)) return std::nullopt;
    if (std::memcmp(cabecera.e_ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
    return cabecera;
}

// Whether a dynamic section (within the file) carries the position-independent executable flag
// that a position-independent program (static or not) has.
bool EsEjecutableIndependiente(std::ifstream& f, const ElfW(Phdr) & dinamico) {
    for (std::uint64_t i = 0; i + sizeof(ElfW(Dyn)) <= dinamico.p_filesz; i += sizeof(ElfW(Dyn))) {
        ElfW(Dyn) d{};
        if (!LeerEn(f, dinamico.p_offset + i, &d, sizeof d) || d.d_tag == DT_NULL) return false;
        if (d.d_tag == DT_FLAGS_1 && (d.d_un.d_val & DF_1_PIE) != 0) return true;
    }
    return false;
}

} // namespace

bool EsProgramaDeEstaPlataforma(const fs::path& fichero) {
    static const auto propia = [] {
        std::ifstream f("/proc/self/exe", std::ios::binary);
        return CabeceraElf(f);
    }();
    std::ifstream f(fichero, std::ios::binary);
    const auto c = CabeceraElf(f);
    std::error_code ec;
    const auto tamano = fs::file_size(fichero, ec);
    if (!propia || !c || ec) return false;
    const auto dentro = [tamano](std::uint64_t inicio, std::uint64_t cuantos, std::uint64_t cada) {
        return inicio <= tamano && (cada == 0 || cuantos <= (tamano - inicio) / cada);
    };
    if (c->e_ident[EI_CLASS] != propia->e_ident[EI_CLASS] ||
        c->e_ident[EI_DATA] != propia->e_ident[EI_DATA] || c->e_machine != propia->e_machine ||
        (c->e_type != ET_EXEC && c->e_type != ET_DYN) || c->e_phnum == 0 ||
        c->e_phentsize != sizeof(ElfW(Phdr)) || !dentro(c->e_phoff, c->e_phnum, c->e_phentsize) ||
        !dentro(c->e_shoff, c->e_shnum, c->e_shentsize)) {
        return false;
    }
    // Every segment lies inside the file (a copy cut short loses the last ones), something is
    // loaded, and a shared object is a program only with the position-independent executable
    // flag: an interpreter alone is no proof (the C library names one and runs on its own).
    bool carga = false, independiente = false;
    for (std::uint64_t i = 0; i < c->e_phnum; ++i) {
        ElfW(Phdr) p{};
        if (!LeerEn(f, c->e_phoff + i * sizeof p, &p, sizeof p) ||
            !dentro(p.p_offset, p.p_filesz, 1))
            return false;
        if (p.p_type == PT_LOAD) carga = carga || p.p_filesz > 0;
        if (p.p_type == PT_INTERP) {
            std::string ruta(p.p_filesz, '\0');
            if (p.p_filesz < 2 || !LeerEn(f, p.p_offset, ruta.data(), ruta.size()) ||
                ruta.back() != '\0' || ruta.front() != '/')
                return false;
        }
        if (p.p_type == PT_DYNAMIC) independiente = EsEjecutableIndependiente(f, p);
    }
    return carga && (c->e_type == ET_EXEC || independiente);
}

namespace {

// The catalogue file of the package for a region: "Acabados_c" for the Canaries; none for a
// region the package does not know (the installed catalogue is then kept).
std::string FicheroAcabados(const std::string& region) {
    if (region == "PEN") return "Acabados.DB";
    if (region == "CAN") return "Acabados_c.DB";
    return {};
}

void InstalarPaquete(const EntornoActualizacion& entorno, const fs::path& vornDir) {
    // Nothing is touched, not even a swap to finish, while a program of the installation runs.
    if (entorno.programasEnEjecucion && entorno.programasEnEjecucion(vornDir)) {
        throw Rechazo{std::string(kAbortada)};
    }
    // A swap a kill interrupted is finished or undone before anything else.
    try {
        catalogo::RecuperarCambioInterrumpido(vornDir / "Db");
    } catch (const plataforma::ErrorFichero& e) {
        throw Rechazo{"Instalación abortada. " + e.mensaje()};
    }
    // The region is read before anything changes.
    reg::Registro licencia(reg::Raiz::Usuarios, entorno.ficheroRegistro);
    std::string region;
    if (licencia.abrirClave(claves::Licencia, false)) {
        region = licencia.leerTexto(valores::Version);
        licencia.cerrarClave();
    }

    const fs::path& paquete = entorno.carpetaPaquete;
    std::vector<std::string> necesarios = {kProgramas[0], kProgramas[1], "Atenuac.DB"};
    const std::string acabados = FicheroAcabados(region);
    if (!acabados.empty()) necesarios.push_back(acabados);
    for (const auto& nombre : necesarios) {
        std::error_code ec;
        if (!fs::is_regular_file(paquete / nombre, ec)) {
            throw Rechazo{"Instalación abortada. Falta el fichero " + nombre +
                          " en el paquete de actualización."};
        }
    }
    for (const char* programa : kProgramas) {
        if (!EsProgramaDeEstaPlataforma(paquete / programa)) {
            throw Rechazo{"Instalación abortada. El fichero " + std::string(programa) +
                          " del paquete de actualización no es un programa válido."};
        }
    }

    // Programs and tables go in as one swap: a kill at any step leaves the whole old
    // installation or the whole new one.
    try {
        catalogo::CambioFicheros cambio(vornDir / "Db");
        catalogo::TablasNuevas tablas{{"Atenuac", paquete / "Atenuac.DB"}};
        if (!acabados.empty()) tablas["Acabados"] = paquete / acabados;
        catalogo::PrepararTablasCatalogo(cambio, tablas);
        for (const char* nombre : kProgramas)
            CopiarPrograma(paquete / nombre, cambio.Preparar(vornDir / "Bin" / nombre));
        cambio.Aplicar();
    } catch (const plataforma::ErrorFichero& e) {
        throw Rechazo{"Instalación abortada. " + e.mensaje()};
    }
}

} // namespace

ResultadoActualizacion Actualizar(const EntornoActualizacion& entorno) {
    if (entorno.plataformaSistema() == 0) {
        Avisar("VORN 2.0 solo se ejecuta en Windows 95/98, Windows NT y Windows 2000",
               ui::Icono::Informacion);
        return ResultadoActualizacion::SistemaNoAdmitido;
    }

    // What a registry writer killed half-way left goes even when nothing is written.
    reg::limpiarRegistro(entorno.ficheroRegistro);
    reg::Registro usuario(reg::Raiz::UsuarioActual, entorno.ficheroRegistro);
    if (usuario.abrirClave(claves::Internacional, false)) {
        usuario.escribirTexto(valores::sDecimal, ".");
    }
    reg::Registro usuarios(reg::Raiz::Usuarios, entorno.ficheroRegistro);
    if (usuarios.abrirClave(claves::PresupuestosImpuestos, false)) {
        usuarios.escribirTexto(valores::Euro, "166.386");
        usuarios.escribirTexto(valores::Igic, "4.5");
        usuarios.cerrarClave();
    }

    if (!usuarios.abrirClave(claves::Principal, false))
        return ResultadoActualizacion::SinInstalacion;
    // A value of the wrong type, an empty one, or a folder without Bin and Db: not installed.
    fs::path vornDir;
    try {
        vornDir = usuarios.leerTexto(valores::VornDir);
    } catch (const plataforma::ErrorRegistro&) {}
    usuarios.cerrarClave();
    std::error_code ec;
    if (vornDir.empty() || !fs::is_directory(vornDir / "Bin", ec) ||
        !fs::is_directory(vornDir / "Db", ec)) {
        Avisar("Vorn 2.0 no está instalado o se ha instalado incorrectamente.", ui::Icono::Aviso);
        return ResultadoActualizacion::InstalacionIncorrecta;
    }

    try {
        InstalarPaquete(entorno, vornDir);
    } catch (const Rechazo& r) {
        Avisar(r.mensaje, ui::Icono::Aviso);
        return ResultadoActualizacion::Abortada;
    } catch (const plataforma::Error&) {
        Avisar(kAbortada, ui::Icono::Aviso);
        return ResultadoActualizacion::Abortada;
    }
    return ResultadoActualizacion::Hecha;
}

bool ProgramaDeCarpetaEnEjecucion(const fs::path& carpetaBin) {
    std::vector<fs::path> programas;
    for (const char* programa : kProgramas) programas.push_back(carpetaBin / programa);
    return !catalogo::ProgramaEnEjecucion(programas).empty();
}

} // namespace setup
