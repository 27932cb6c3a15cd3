// The journaled swap of an update's files and its recovery at the next start.
#include "compartido/catalogo/CambioFicheros.h"

#include "compartido/ClavesRegistro.h"
#include "compartido/catalogo/ProcesosInstalacion.h"
#include "compartido/catalogo/Trazas.h"
#include "compartido/tablas/TablasCatalogo.h"
#include "plataforma/archivo/Ficheros.h"
#include "plataforma/base/Error.h"
#include "plataforma/registro/Registro.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace compartido::catalogo {

namespace fs = std::filesystem;
using plataforma::ErrorFichero;

namespace {

constexpr char kDiario[] = ".cambio.diario";
constexpr char kDiarioNuevo[] = ".cambio.diario.nuevo";
constexpr char kCabecera[] = "VORN cambio de ficheros 1";
constexpr char kFin[] = "fin";
// The journal's line that turns the swap back: once written, only undoing goes on.
constexpr char kDeshacer[] = "deshacer";
constexpr char kBin[] = "../Bin/";
// The private folders an update unpacks and builds in, inside the data folder.
constexpr char kPrefijoTemporal[] = ".actualizar";

std::function<void(int)>& Corte() {
    static std::function<void(int)> corte;
    return corte;
}

std::string TextoError(int codigo) {
    return std::system_category().message(codigo);
}

// The data folder's lock: flock on the folder itself, released when the process ends however
// it ends.
class Candado {
public:
    explicit Candado(const fs::path& carpeta) {
        mFd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int codigo = mFd < 0 ? errno : 0;
        while (codigo == 0 && ::flock(mFd, LOCK_EX) != 0) {
            if (errno != EINTR) codigo = errno;
        }
        if (codigo != 0) {
            if (mFd >= 0) ::close(mFd);
            throw ErrorFichero("No se puede reservar la carpeta de datos " + carpeta.string() +
                                   " para la actualización.",
                               TextoError(codigo));
        }
    }
    ~Candado() { ::close(mFd); }
    Candado(const Candado&) = delete;
    Candado& operator=(const Candado&) = delete;

private:
    int mFd = -1;
};

fs::path Normal(const fs::path& p) {
    fs::path n = fs::absolute(p).lexically_normal();
    if (n.filename().empty()) n = n.parent_path();
    return n;
}

bool EsTablaCatalogo(const std::string& nombre) {
    const auto* d = compartido::tablas::DefinicionCatalogo(nombre);
    return d != nullptr && nombre == d->nombre + ".DB";
}

bool EsPrograma(const std::string& nombre) {
    return std::any_of(std::begin(kProgramasInstalacion), std::end(kProgramasInstalacion),
                       [&](const char* p) { return nombre == p; });
}

// One file of the swap. The names are relative to the data folder, as the journal writes them.
struct Paso {
    std::string destino, preparado, anterior;
    bool habia = false; // the target existed before the swap
};

// The step for a target written relative to the data folder ("Acabados.DB", "../Bin/vorn");
// nullopt for anything but a catalogue table of the folder or a program of Bin.
std::optional<Paso> PasoDe(const std::string& destino) {
    std::string carpeta, nombre = destino;
    if (destino.rfind(kBin, 0) == 0) {
        carpeta = kBin;
        nombre = destino.substr(sizeof kBin - 1);
        if (!EsPrograma(nombre)) return std::nullopt;
    } else if (!EsTablaCatalogo(nombre)) {
        return std::nullopt;
    }
    return Paso{destino, carpeta + "." + nombre + ".nuevo", carpeta + "." + nombre + ".anterior"};
}

std::vector<Paso> TodosLosPasos() {
    std::vector<Paso> pasos;
    for (const auto& d : compartido::tablas::DefinicionesCatalogo())
        pasos.push_back(*PasoDe(d.nombre + ".DB"));
    for (const char* p : kProgramasInstalacion) pasos.push_back(*PasoDe(kBin + std::string(p)));
    return pasos;
}

bool Existe(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void Renombrar(const fs::path& origen, const fs::path& destino) {
    if (std::rename(origen.c_str(), destino.c_str()) != 0) {
        const int codigo = errno;
        throw ErrorFichero("No se puede colocar " + destino.filename().string() + ".",
                           origen.string() + ": " + TextoError(codigo));
    }
}

void Borrar(const fs::path& p) {
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
        const int codigo = errno;
        throw ErrorFichero("No se puede borrar " + p.filename().string() + ".",
                           p.string() + ": " + TextoError(codigo));
    }
}

struct Diario {
    std::vector<Paso> pasos;
    bool deshacer = false; // the swap is being undone
};

// A journal read whole, or raises naming what is wrong with it.
Diario LeerDiario(const fs::path& fichero) {
    std::ifstream f(fichero, std::ios::binary);
    std::string linea;
    const auto danado = [&](const std::string& porque) {
        return ErrorFichero("La actualización interrumpida no se puede terminar: su diario " +
                                fichero.filename().string() + " " + porque + ".",
                            fichero.string());
    };
    if (!std::getline(f, linea) || linea != kCabecera) throw danado("no es válido");
    Diario diario;
    std::set<std::string> vistos;
    while (std::getline(f, linea)) {
        if (linea == kFin) {
            if (std::getline(f, linea)) throw danado("tiene líneas de más");
            if (diario.pasos.empty()) throw danado("no nombra ningún fichero");
            return diario;
        }
        if (linea == kDeshacer && !diario.deshacer) {
            diario.deshacer = true;
            continue;
        }
        std::vector<std::string> campos;
        std::stringstream s(linea);
        for (std::string c; std::getline(s, c, '\t');) campos.push_back(c);
        const auto paso = campos.size() == 4 ? PasoDe(campos[0]) : std::nullopt;
        if (diario.deshacer || !paso || paso->preparado != campos[1] ||
            paso->anterior != campos[2] || (campos[3] != "0" && campos[3] != "1") ||
            !vistos.insert(campos[0]).second) {
            throw danado("nombra un fichero que no es de la instalación");
        }
        diario.pasos.push_back(*paso);
        diario.pasos.back().habia = campos[3] == "1";
    }
    throw danado("está incompleto");
}

// Writes a journal to fichero, synced.
void EscribirDiario(const fs::path& fichero, const Diario& diario) {
    std::string texto = std::string(kCabecera) + "\n";
    for (const auto& p : diario.pasos)
        texto += p.destino + '\t' + p.preparado + '\t' + p.anterior + '\t' + (p.habia ? '1' : '0') +
                 '\n';
    if (diario.deshacer) texto += std::string(kDeshacer) + "\n";
    texto += std::string(kFin) + "\n";
    const int fd = ::open(fichero.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int codigo = fd < 0 ? errno : plataforma::archivo::escribirYSincronizar(fd, texto);
    if (fd >= 0 && ::close(fd) != 0 && codigo == 0) codigo = errno;
    if (codigo != 0) {
        throw ErrorFichero("No se puede escribir el diario de la actualización.",
                           fichero.string() + ": " + TextoError(codigo));
    }
}

// The swap's files under a data folder.
struct Rutas {
    fs::path datos; // absolute, normalised
    fs::path destino(const Paso& p) const { return Ruta(p.destino); }
    fs::path preparado(const Paso& p) const { return Ruta(p.preparado); }
    fs::path anterior(const Paso& p) const { return Ruta(p.anterior); }
    // Bin is the folder beside the data folder's path, as written (not through a link).
    fs::path Ruta(const std::string& relativa) const {
        if (relativa.rfind(kBin, 0) == 0)
            return datos.parent_path() / "Bin" / relativa.substr(sizeof kBin - 1);
        return datos / relativa;
    }

    void SincronizarCarpetas(const std::vector<Paso>& pasos) const {
        std::set<fs::path> carpetas{datos};
        for (const auto& p : pasos) carpetas.insert(destino(p).parent_path());
        for (const auto& c : carpetas) plataforma::archivo::sincronizarCarpeta(c);
    }

    // Every new file is there: either still staged or already in place.
    bool PuedeTerminar(const std::vector<Paso>& pasos) const {
        return std::all_of(pasos.begin(), pasos.end(), [&](const Paso& p) {
            return Existe(preparado(p)) || Existe(destino(p));
        });
    }
    // Every old file is there: in place or kept, or there was none.
    bool PuedeDeshacer(const std::vector<Paso>& pasos) const {
        return std::all_of(pasos.begin(), pasos.end(), [&](const Paso& p) {
            return !p.habia || Existe(anterior(p)) || (Existe(preparado(p)) && Existe(destino(p)));
        });
    }

    // Returns the targets whose file changed.
    std::vector<fs::path> Terminar(const std::vector<Paso>& pasos) const {
        std::vector<fs::path> colocados;
        for (const auto& p : pasos) {
            if (!Existe(preparado(p))) continue;
            Renombrar(preparado(p), destino(p));
            colocados.push_back(destino(p));
        }
        Cerrar(pasos);
        return colocados;
    }

    // Back to the old files: a target not yet replaced keeps its file; a replaced one gets its
    // kept copy back, or goes when there was none. The journal says so first, so that a kill
    // half-way is undone further at the next start, never finished over files put back.
    // Returns the targets whose file changed.
    std::vector<fs::path> Deshacer(Diario diario) const {
        std::vector<fs::path> colocados;
        if (!diario.deshacer) {
            diario.deshacer = true;
            EscribirDiario(datos / kDiarioNuevo, diario);
            Renombrar(datos / kDiarioNuevo, datos / kDiario);
            plataforma::archivo::sincronizarCarpeta(datos);
        }
        for (auto it = diario.pasos.rbegin(); it != diario.pasos.rend(); ++it) {
            const Paso& p = *it;
            if (Existe(preparado(p))) {
                if (!Existe(destino(p)) && p.habia) {
                    Renombrar(anterior(p), destino(p));
                    colocados.push_back(destino(p));
                }
                Borrar(preparado(p));
            } else if (p.habia) {
                // Without its kept copy the old file is already back in place.
                if (Existe(anterior(p))) {
                    Renombrar(anterior(p), destino(p));
                    colocados.push_back(destino(p));
                }
            } else if (Existe(destino(p))) {
                Borrar(destino(p));
                colocados.push_back(destino(p));
            }
        }
        Cerrar(diario.pasos);
        return colocados;
    }

    // Every file is final: the journal goes, then the old copies.
    void Cerrar(const std::vector<Paso>& pasos) const {
        SincronizarCarpetas(pasos);
        Borrar(datos / kDiario);
        plataforma::archivo::sincronizarCarpeta(datos);
        for (const auto& p : pasos) {
            std::error_code ec;
            fs::remove(anterior(p), ec);
        }
    }
};

// What a killed update left when no journal names it: a journal never put in place, staged
// files, old copies of a swap that ended (put back if their target is missing, which only a
// swap without a journal could leave), unpacking folders.
void QuitarRestos(const fs::path& datos) {
    const Rutas r{datos};
    std::error_code ec;
    fs::remove(datos / kDiarioNuevo, ec);
    for (const auto& p : TodosLosPasos()) {
        if (!fs::is_directory(r.destino(p).parent_path(), ec)) continue;
        fs::remove(r.preparado(p), ec);
        if (!Existe(r.anterior(p))) continue;
        if (Existe(r.destino(p)))
            fs::remove(r.anterior(p), ec);
        else
            fs::rename(r.anterior(p), r.destino(p), ec);
    }
    for (const auto& e : fs::directory_iterator(datos, ec)) {
        const std::string nombre = e.path().filename().string();
        std::error_code ec2;
        if (nombre.rfind(kPrefijoTemporal, 0) == 0 &&
            nombre.size() == sizeof kPrefijoTemporal - 1 + 6 && e.is_directory(ec2))
            fs::remove_all(e.path(), ec2);
    }
}

// Refuses, naming the program to close, while another process uses a file of the journal:
// runs one of its programs, or holds one of its tables open (which it would go on reading and
// writing under the swap).
void ComprobarQueNadieLosUsa(const Rutas& r, const std::vector<Paso>& pasos) {
    std::vector<fs::path> programas, tablas;
    for (const auto& p : pasos) {
        auto& lista = p.destino.rfind(kBin, 0) == 0 ? programas : tablas;
        lista.insert(lista.end(), {r.destino(p), r.preparado(p), r.anterior(p)});
    }
    std::vector<fs::path> todos = programas;
    todos.insert(todos.end(), tablas.begin(), tablas.end());
    const auto rechazar = [&](const std::string& porque) {
        return ErrorFichero(porque + " Ciérrelo para que se termine la actualización interrumpida.",
                            r.datos.string());
    };
    if (const std::string programa = ProgramaEnEjecucion(programas); !programa.empty())
        throw rechazar("El programa " + programa + " está en ejecución.");
    if (const std::string programa = ProgramaConFicherosAbiertos(todos); !programa.empty())
        throw rechazar("El programa " + programa + " tiene abiertas las tablas del catálogo.");
}

// Under the folder's lock. Returns the targets whose file changed.
std::vector<fs::path> Recuperar(const fs::path& datos) {
    const fs::path diario = datos / kDiario;
    std::vector<fs::path> colocados;
    if (Existe(diario)) {
        const Diario leido = LeerDiario(diario);
        const Rutas r{datos};
        ComprobarQueNadieLosUsa(r, leido.pasos);
        if (leido.deshacer) {
            colocados = r.Deshacer(leido);
        } else if (r.PuedeTerminar(leido.pasos)) {
            colocados = r.Terminar(leido.pasos);
        } else if (r.PuedeDeshacer(leido.pasos)) {
            colocados = r.Deshacer(leido);
        } else {
            throw ErrorFichero("La actualización interrumpida no se puede terminar ni deshacer: "
                               "faltan ficheros que nombra su diario.",
                               diario.string());
        }
    }
    QuitarRestos(datos);
    return colocados;
}

} // namespace

struct CambioFicheros::Datos {
    explicit Datos(fs::path carpeta) : rutas{Normal(carpeta)}, candado(rutas.datos) {}
    Rutas rutas;
    Candado candado;
    std::vector<Paso> pasos;
    bool aplicado = false;
};

CambioFicheros::CambioFicheros(fs::path carpetaDatos)
    : mDatos(std::make_unique<Datos>(std::move(carpetaDatos))) {
    Recuperar(mDatos->rutas.datos);
}

CambioFicheros::~CambioFicheros() {
    if (mDatos->aplicado) return;
    std::error_code ec;
    for (const auto& p : mDatos->pasos) fs::remove(mDatos->rutas.preparado(p), ec);
    fs::remove(mDatos->rutas.datos / kDiarioNuevo, ec);
}

const fs::path& CambioFicheros::carpetaDatos() const noexcept {
    return mDatos->rutas.datos;
}

fs::path CambioFicheros::Preparar(const fs::path& destino) {
    const fs::path d = Normal(destino);
    std::optional<Paso> paso;
    if (d.parent_path() == mDatos->rutas.datos) {
        paso = PasoDe(d.filename().string());
    } else if (d.parent_path() == mDatos->rutas.datos.parent_path() / "Bin") {
        paso = PasoDe(kBin + d.filename().string());
    }
    const bool repetido =
        paso && std::any_of(mDatos->pasos.begin(), mDatos->pasos.end(),
                            [&](const Paso& p) { return p.destino == paso->destino; });
    if (!paso || repetido || mDatos->aplicado) {
        throw ErrorFichero("La actualización no puede reemplazar " + d.filename().string() + ".",
                           d.string());
    }
    // No journal names them (the constructor dealt with any): what is there is a leftover.
    const Rutas& r = mDatos->rutas;
    Borrar(r.preparado(*paso));
    Borrar(r.anterior(*paso));
    mDatos->pasos.push_back(*paso);
    return r.preparado(*paso);
}

void CambioFicheros::Aplicar() {
    const Rutas& r = mDatos->rutas;
    auto& pasos = mDatos->pasos;
    for (auto& p : pasos) {
        if (!fs::is_regular_file(r.preparado(p))) {
            throw ErrorFichero("Falta la copia nueva de " +
                                   fs::path(p.destino).filename().string() + ".",
                               r.preparado(p).string());
        }
        plataforma::archivo::sincronizarFichero(r.preparado(p));
        p.habia = Existe(r.destino(p));
    }
    r.SincronizarCarpetas(pasos);
    EscribirDiario(r.datos / kDiarioNuevo, Diario{pasos});

    int paso = 0;
    const auto corte = [&paso] {
        if (Corte()) Corte()(paso);
        ++paso;
    };
    corte();
    Renombrar(r.datos / kDiarioNuevo, r.datos / kDiario);
    try {
        plataforma::archivo::sincronizarCarpeta(r.datos);
        for (const auto& p : pasos) {
            if (p.habia) {
                corte();
                if (::link(r.destino(p).c_str(), r.anterior(p).c_str()) != 0) {
                    const int codigo = errno;
                    throw ErrorFichero("No se puede conservar la copia anterior de " +
                                           fs::path(p.destino).filename().string() + ".",
                                       TextoError(codigo));
                }
            }
            corte();
            Renombrar(r.preparado(p), r.destino(p));
        }
        r.SincronizarCarpetas(pasos);
        corte();
        Borrar(r.datos / kDiario);
    } catch (...) {
        // Everything back as it was; if even that fails the journal stays for the next start.
        try {
            r.Deshacer(Diario{pasos});
        } catch (const ErrorFichero&) {
            plataforma::RegistrarExcepcion(lcCatalogo, "Deshacer la actualización fallida");
        }
        throw;
    }
    mDatos->aplicado = true;
    // The new files are final: an old copy that cannot go now goes at the next start.
    try {
        plataforma::archivo::sincronizarCarpeta(r.datos);
        for (const auto& p : pasos) {
            if (!p.habia) continue;
            corte();
            Borrar(r.anterior(p));
        }
    } catch (const std::exception&) {
        plataforma::RegistrarExcepcion(lcCatalogo,
                                       "Borrar las copias anteriores de la actualización");
    }
}

std::vector<fs::path> RecuperarCambioInterrumpido(const fs::path& carpetaDatos) {
    std::error_code ec;
    if (carpetaDatos.empty() || !fs::is_directory(carpetaDatos, ec)) return {};
    const fs::path datos = Normal(carpetaDatos);
    Candado candado(datos);
    return Recuperar(datos);
}

std::vector<fs::path> RecuperarCambioDeLaInstalacion(const fs::path& ficheroRegistro) {
    plataforma::registro::Registro r(plataforma::registro::Raiz::Usuarios, ficheroRegistro);
    if (!r.abrirClave(compartido::claves::Principal, false)) return {};
    const std::string datos = r.leerTexto(compartido::valores::DataPrefix);
    r.cerrarClave();
    return RecuperarCambioInterrumpido(datos);
}

fs::path ProgramaPropio() {
    std::error_code ec;
    std::string exe = fs::read_symlink("/proc/self/exe", ec).string();
    if (exe.ends_with(" (deleted)")) exe.erase(exe.size() - 10);
    return exe;
}

bool ReemplazaElPrograma(const std::vector<fs::path>& colocados, const fs::path& programa) {
    std::error_code ec;
    const fs::path propio = fs::weakly_canonical(programa, ec);
    return !programa.empty() &&
           std::any_of(colocados.begin(), colocados.end(), [&](const fs::path& c) {
               std::error_code ec2;
               return fs::weakly_canonical(c, ec2) == propio;
           });
}

void PonerCorteCambio(std::function<void(int paso)> corte) {
    Corte() = std::move(corte);
}

} // namespace compartido::catalogo
