// The update installer's work.
#include "setup/Actualizador.h"

#include "compartido/ClavesRegistro.h"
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

namespace {

constexpr char kTitulo[] = "¡Atención!";
constexpr char kAbortada[] =
    "Instalación abortada. Asegurese de que VORN 2.0 no se está ejecutando.";

// The programs of the package and their place under Bin.
constexpr const char* kProgramas[] = {"vorn", "presupuestos"};

void Avisar(const std::string& texto, ui::Icono icono) {
    ui::mostrarMensaje(QString::fromStdString(texto), QString::fromUtf8(kTitulo), icono);
}

// A refusal before anything of the installation changed, with the message for the user.
struct Rechazo {
    std::string mensaje;
};

// The programs replaced all together: new copies beside the old ones, the old ones set aside,
// the new ones renamed in. Undone in reverse unless confirmed.
class CambioProgramas {
public:
    explicit CambioProgramas(fs::path carpetaBin) : mBin(std::move(carpetaBin)) {}
    ~CambioProgramas() {
        if (!mConfirmado) Deshacer();
    }
    CambioProgramas(const CambioProgramas&) = delete;
    CambioProgramas& operator=(const CambioProgramas&) = delete;

    void Preparar(const fs::path& origen, const std::string& nombre) {
        Paso p{mBin / nombre, mBin / ("." + nombre + ".nuevo"),
               mBin / ("." + nombre + ".anterior")};
        std::error_code ec;
        fs::remove(p.nuevo, ec);
        fs::remove(p.anterior, ec);
        mPasos.push_back(p);
        fs::copy_file(origen, p.nuevo, fs::copy_options::overwrite_existing, ec);
        // A copy cut short (a full disk) is not put in place.
        if (!ec) {
            std::error_code ec2;
            if (fs::file_size(p.nuevo, ec) != fs::file_size(origen, ec2) || ec2)
                ec = std::make_error_code(std::errc::io_error);
        }
        if (!ec) {
            fs::permissions(p.nuevo,
                            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec,
                            ec);
        }
        if (ec) throw Rechazo{std::string(kAbortada)};
    }

    void Colocar() {
        for (Paso& p : mPasos) {
            std::error_code ec;
            if (fs::exists(p.destino, ec)) {
                fs::rename(p.destino, p.anterior, ec);
                if (ec) throw Rechazo{std::string(kAbortada)};
                p.retirado = true;
            }
            fs::rename(p.nuevo, p.destino, ec);
            if (ec) throw Rechazo{std::string(kAbortada)};
            p.colocado = true;
        }
    }

    void Confirmar() {
        mConfirmado = true;
        std::error_code ec;
        for (const Paso& p : mPasos) fs::remove(p.anterior, ec);
    }

private:
    struct Paso {
        fs::path destino, nuevo, anterior;
        bool retirado = false, colocado = false;
    };

    void Deshacer() noexcept {
        std::error_code ec;
        for (auto it = mPasos.rbegin(); it != mPasos.rend(); ++it) {
            if (it->colocado) fs::remove(it->destino, ec);
            if (it->retirado) fs::rename(it->anterior, it->destino, ec);
            fs::remove(it->nuevo, ec);
        }
    }

    fs::path mBin;
    std::vector<Paso> mPasos;
    bool mConfirmado = false;
};

// The ELF header of a file, when it has one whole; nullopt otherwise.
std::optional<ElfW(Ehdr)> CabeceraElf(const fs::path& fichero) {
    std::ifstream f(fichero, std::ios::binary);
    ElfW(Ehdr) cabecera{};
    if (!f.read(reinterpret_cast<char*>(&cabecera), sizeof cabecera)) return std::nullopt;
    if (std::memcmp(cabecera.e_ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
    return cabecera;
}

// A program of the package must run here: an ELF executable for the machine, word size and
// byte order of this very installer, whose program and section headers lie inside the file (a
// truncated copy loses its section headers, which come last).
bool EsProgramaDeEstaPlataforma(const fs::path& fichero) {
    static const auto propia = CabeceraElf("/proc/self/exe");
    const auto c = CabeceraElf(fichero);
    if (!propia || !c) return false;
    std::error_code ec;
    const auto tamano = fs::file_size(fichero, ec);
    if (ec) return false;
    const auto dentro = [tamano](std::uint64_t inicio, std::uint64_t cuantos, std::uint64_t cada) {
        return inicio <= tamano && cuantos * cada <= tamano - inicio;
    };
    return c->e_ident[EI_CLASS] == propia->e_ident[EI_CLASS] &&
           c->e_ident[EI_DATA] == propia->e_ident[EI_DATA] && c->e_machine == propia->e_machine &&
           (c->e_type == ET_EXEC || c->e_type == ET_DYN) && c->e_phnum > 0 &&
           c->e_phentsize == sizeof(ElfW(Phdr)) && dentro(c->e_phoff, c->e_phnum, c->e_phentsize) &&
           dentro(c->e_shoff, c->e_shnum, c->e_shentsize);
}

// The catalogue file of the package for a region: "Acabados_c" for the Canaries; none for a
// region the package does not know (the installed catalogue is then kept).
std::string FicheroAcabados(const std::string& region) {
    if (region == "PEN") return "Acabados.DB";
    if (region == "CAN") return "Acabados_c.DB";
    return {};
}

void InstalarPaquete(const EntornoActualizacion& entorno, const fs::path& vornDir) {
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
    if (entorno.programasEnEjecucion && entorno.programasEnEjecucion(vornDir)) {
        throw Rechazo{std::string(kAbortada)};
    }

    compartido::catalogo::TablasNuevas tablas{{"Atenuac", paquete / "Atenuac.DB"}};
    if (!acabados.empty()) tablas["Acabados"] = paquete / acabados;
    for (const auto& [tabla, fichero] : tablas) {
        try {
            compartido::catalogo::ComprobarFicheroTabla(tabla, fichero);
        } catch (const plataforma::ErrorFichero& e) {
            throw Rechazo{"Instalación abortada. " + e.mensaje()};
        }
    }

    CambioProgramas programas(vornDir / "Bin");
    for (const char* nombre : kProgramas) programas.Preparar(paquete / nombre, nombre);
    programas.Colocar();
    try {
        compartido::catalogo::ReemplazarTablasCatalogo(vornDir / "Db", tablas);
    } catch (const plataforma::ErrorFichero& e) {
        throw Rechazo{"Instalación abortada. " + e.mensaje()};
    }
    programas.Confirmar();
}

} // namespace

ResultadoActualizacion Actualizar(const EntornoActualizacion& entorno) {
    if (entorno.plataformaSistema() == 0) {
        Avisar("VORN 2.0 solo se ejecuta en Windows 95/98, Windows NT y Windows 2000",
               ui::Icono::Informacion);
        return ResultadoActualizacion::SistemaNoAdmitido;
    }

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
    std::error_code ec;
    const fs::path bin = fs::weakly_canonical(carpetaBin, ec);
    for (const auto& proceso : fs::directory_iterator("/proc", ec)) {
        std::error_code ec2;
        const fs::path exe = fs::read_symlink(proceso.path() / "exe", ec2);
        if (ec2) continue;
        if (exe.parent_path() != bin) continue;
        const std::string nombre = exe.filename().string();
        for (const char* programa : kProgramas) {
            // A replaced file still running shows as "<name> (deleted)".
            if (nombre == programa || nombre == std::string(programa) + " (deleted)") return true;
        }
    }
    return false;
}

} // namespace setup
