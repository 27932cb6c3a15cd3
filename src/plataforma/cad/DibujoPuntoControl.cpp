// Checkpoints of the drawing: what an operation changed is copied once, at its first change,
// so taking a checkpoint costs nothing on a large page and undoing it costs one pass.
#include "plataforma/base/Error.h"
#include "plataforma/cad/Dibujo.h"
#include "plataforma/cad/FicheroDibujo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace plataforma::cad {

namespace {

const char* const kExtensiones[] = {".DBF", ".NDX"};

} // namespace

std::string FicheroDibujo::EnlazarAparte(const std::string& ruta) {
    std::error_code ec;
    if (!std::filesystem::exists(ruta, ec)) return {};
    const std::filesystem::path carpeta = std::filesystem::path(ruta).parent_path();
    for (int intento = 0; intento < 100; ++intento) {
        std::string plantilla = (carpeta / ".puntocontrolXXXXXX").string();
        const int fd = ::mkstemp(plantilla.data());
        if (fd < 0) break;
        ::close(fd);
        ::unlink(plantilla.c_str()); // only the unique name is wanted
        if (::link(ruta.c_str(), plantilla.c_str()) == 0) return plantilla;
        if (errno != EEXIST) break;
    }
    throw ErrorFichero("No se ha podido preparar la escritura del dibujo «" + ruta + "».",
                       std::system_category().message(errno));
}

void Dibujo::AbrirPuntoControl(DiarioFicheros* diario) {
    PuntoControl punto;
    punto.diario = diario;
    punto.estado.fichero = mFichero;
    punto.estado.ultimoHandle = mUltimoHandle;
    punto.estado.ultimaPosicion = mUltimaPosicion;
    punto.estado.generacion = mGeneracion;
    punto.estado.modificado = mModificado;
    punto.estado.actual = mActual;
    mPuntos.push_back(std::move(punto));
}

void Dibujo::PonerDiarioPuntoControl(DiarioFicheros* diario) noexcept {
    if (!mPuntos.empty()) mPuntos.back().diario = diario;
}

void Dibujo::ConfirmarPuntoControl() noexcept {
    if (mPuntos.empty()) return;
    for (const auto& [ruta, aparte] : mPuntos.back().ficheros)
        if (!aparte.empty()) ::unlink(aparte.c_str());
    mPuntos.pop_back();
}

void Dibujo::AntesDeCambiarRegistro(std::size_t indice) {
    const Registro& r = mRegistros[indice];
    AnotarCambio(r);
    for (PuntoControl& p : mPuntos)
        if (!p.completo && r.posicion <= p.estado.ultimaPosicion)
            p.originales.try_emplace(r.posicion, r);
}

void Dibujo::AntesDeCambiarTablas() {
    for (PuntoControl& p : mPuntos)
        if (!p.completo && !p.tablasCopiadas) {
            p.estado.capas = mCapas;
            p.estado.estilos = mEstilos;
            p.estado.bloques = mBloques;
            p.tablasCopiadas = true;
        }
}

void Dibujo::AntesDeVaciar() {
    for (PuntoControl& p : mPuntos) {
        if (p.completo) continue;
        // The drawing is about to go: keep it whole, as it was when the checkpoint was taken.
        AntesDeCambiarTablas();
        std::vector<Registro> registros;
        registros.reserve(mRegistros.size());
        for (const Registro& r : mRegistros) {
            if (r.posicion > p.estado.ultimaPosicion) break;
            const auto original = p.originales.find(r.posicion);
            registros.push_back(original == p.originales.end() ? r : original->second);
        }
        // Originals of records purged since go back in their place.
        for (auto& [posicion, original] : p.originales) {
            auto it =
                std::lower_bound(registros.begin(), registros.end(), posicion,
                                 [](const Registro& r, Posicion pos) { return r.posicion < pos; });
            if (it == registros.end() || it->posicion != posicion)
                registros.insert(it, std::move(original));
        }
        p.originales.clear();
        p.estado.registros = std::move(registros);
        p.handleAlSalir = mUltimoHandle;
        p.completo = true;
    }
}

void Dibujo::AntesDeEscribir() {
    bool diarioAvisado = false; // only the innermost journal is told; it hands on what it keeps
    for (auto p = mPuntos.rbegin(); p != mPuntos.rend(); ++p) {
        if (p->diario) {
            if (diarioAvisado) continue;
            for (const char* extension : kExtensiones)
                p->diario->AntesDeEscribir(mFichero + extension);
            diarioAvisado = true;
            continue;
        }
        for (const char* extension : kExtensiones) {
            const std::string ruta = mFichero + extension;
            if (!p->ficheros.contains(ruta))
                p->ficheros.emplace(ruta, FicheroDibujo::EnlazarAparte(ruta));
        }
    }
}

void Dibujo::VolverAlPuntoControl() noexcept {
    if (mPuntos.empty()) return;
    PuntoControl punto = std::move(mPuntos.back());
    mPuntos.pop_back();
    // The files first: a pair written since gets its old content back, a new pair goes.
    for (const auto& [ruta, aparte] : punto.ficheros) {
        if (aparte.empty())
            ::unlink(ruta.c_str());
        else
            std::rename(aparte.c_str(), ruta.c_str());
    }
    try {
        RestaurarEstado(punto);
    } catch (...) {
        // Out of memory while putting records back: no drawing is better than a mixed one.
        mFichero.clear();
        Vaciar();
        Notificar(ObservadorDibujo::Aviso::Cerrado);
    }
}

void Dibujo::RestaurarEstado(PuntoControl& punto) {
    EstadoDibujo& e = punto.estado;
    const bool otroDibujo = punto.completo || e.fichero != mFichero;
    // Handles given out meanwhile stay given out in that drawing.
    const std::uint32_t ultimoHandle =
        std::max(e.ultimoHandle, punto.completo ? punto.handleAlSalir : mUltimoHandle);
    if (punto.completo) {
        mRegistros = std::move(e.registros);
    } else {
        const auto nuevos =
            std::upper_bound(mRegistros.begin(), mRegistros.end(), e.ultimaPosicion,
                             [](Posicion pos, const Registro& r) { return pos < r.posicion; });
        mRegistros.erase(nuevos, mRegistros.end());
        for (auto& [posicion, original] : punto.originales) {
            auto it =
                std::lower_bound(mRegistros.begin(), mRegistros.end(), posicion,
                                 [](const Registro& r, Posicion pos) { return r.posicion < pos; });
            if (it != mRegistros.end() && it->posicion == posicion)
                *it = std::move(original);
            else
                mRegistros.insert(it, std::move(original));
        }
    }
    if (punto.completo || punto.tablasCopiadas) {
        mCapas = std::move(e.capas);
        mEstilos = std::move(e.estilos);
        mBloques = std::move(e.bloques);
    }
    mFichero = e.fichero;
    mUltimaPosicion = e.ultimaPosicion;
    mGeneracion = e.generacion;
    // The files hold the counter as it was; a higher one must reach them too.
    mModificado = e.modificado || ultimoHandle != e.ultimoHandle;
    mUltimoHandle = ultimoHandle;
    ReconstruirIndices();
    mActual = e.actual;
    mEncontrado = false;
    mSnapshot.clear();
    mSiguienteSnapshot = 0;
    mBloqueEnCurso = -1;
    if (mPoligonoEnCurso > mUltimaPosicion) mPoligonoEnCurso = 0;
    if (!mPoligonoBusqueda.empty() && !mPorId.contains(mPoligonoBusqueda))
        mPoligonoBusqueda.clear();
    const int capa = IndiceCapa(mNombreCapaActual);
    mCapaActual = capa >= 0 ? capa : 0;
    if (mEstiloActual >= static_cast<int>(mEstilos.size())) mEstiloActual = 0;
    CambioGeneral();
    mDependientesAjenos = true; // the records come back as they were, IDs unchecked
    if (otroDibujo)
        Notificar(mFichero.empty() ? ObservadorDibujo::Aviso::Cerrado
                                   : ObservadorDibujo::Aviso::DibujoCambiado);
}

} // namespace plataforma::cad
