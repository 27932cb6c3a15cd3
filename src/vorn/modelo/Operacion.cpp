#include "vorn/modelo/Operacion.h"

#include "plataforma/archivo/Ficheros.h"
#include "plataforma/base/Error.h"
#include "plataforma/cad/FicheroDibujo.h"
#include "plataforma/datos/Transaccion.h"
#include "vorn/modelo/Trazas.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace vorn {

namespace fs = std::filesystem;

namespace {
// The innermost open operation of this thread: a new one nests in it.
thread_local Operacion* tActual = nullptr;
// Orders the file steps of nested operations, so merged they undo in the order taken.
thread_local std::uint64_t tSecuencia = 0;
} // namespace

// A private folder for files set aside, created beside them so they leave by rename.
struct Operacion::Apartados {
    fs::path carpeta; // the folder whose files it holds
    fs::path ruta;
    // Removed with what it holds, unless a file could not be put back from it.
    bool conservar = false;
    ~Apartados() {
        std::error_code ec;
        if (!conservar) fs::remove_all(ruta, ec);
    }
};

Operacion::Operacion(plataforma::datos::Conexion& bd, plataforma::cad::Dibujo* dibujo)
    : mBd(bd), mTransaccion(std::make_unique<plataforma::datos::Transaccion>(bd)),
      mAnterior(tActual), mExterior(tActual && &tActual->mBd == &bd ? tActual : nullptr) {
    if (dibujo) {
        dibujo->AbrirPuntoControl(this);
        mDibujo = dibujo;
    }
    tActual = this;
}

Operacion::~Operacion() {
    if (mAbierta) Deshacer();
}

void Operacion::Anotar(Paso paso) {
    paso.secuencia = ++tSecuencia;
    mPasos.push_back(std::move(paso));
}

void Operacion::Mover(const fs::path& origen, const fs::path& destino) {
    mPasos.reserve(mPasos.size() + 1); // so the step is noted once the file has moved
    plataforma::archivo::moverFichero(origen, destino);
    Anotar(Paso{0, false, origen, destino});
}

void Operacion::AntesDeEscribir(const std::string& ruta) {
    mPasos.reserve(mPasos.size() + 1);
    Anotar(Paso{0, true, ruta, plataforma::cad::FicheroDibujo::EnlazarAparte(ruta)});
}

void Operacion::Apartar(const fs::path& fichero) {
    const fs::path carpeta = fichero.parent_path();
    Apartados* apartados = nullptr;
    for (const auto& a : mApartados)
        if (a->carpeta == carpeta) apartados = a.get();
    if (!apartados) {
        std::string plantilla = (carpeta / ".apartadosXXXXXX").string();
        if (::mkdtemp(plantilla.data()) == nullptr)
            throw plataforma::ErrorFichero("No se ha podido crear una carpeta temporal en " +
                                               carpeta.string() + ".",
                                           std::system_category().message(errno));
        auto nueva = std::make_unique<Apartados>();
        nueva->carpeta = carpeta;
        nueva->ruta = plantilla;
        apartados = nueva.get();
        mApartados.push_back(std::move(nueva));
    }
    Mover(fichero, apartados->ruta / fichero.filename());
}

void Operacion::Confirmar() {
    if (!mAbierta) throw plataforma::Error("La operación ya está cerrada.", "Operacion::Confirmar");
    mTransaccion->confirmar();
    mAbierta = false;
    tActual = mAnterior;
    if (mExterior) {
        // The enclosing operation can still undo what this one did.
        Operacion& e = *mExterior;
        const auto mitad = static_cast<std::ptrdiff_t>(e.mPasos.size());
        e.mPasos.insert(e.mPasos.end(), mPasos.begin(), mPasos.end());
        std::inplace_merge(e.mPasos.begin(), e.mPasos.begin() + mitad, e.mPasos.end(),
                           [](const Paso& x, const Paso& y) { return x.secuencia < y.secuencia; });
        for (auto& a : mApartados) e.mApartados.push_back(std::move(a));
        if (mDibujo && !e.mDibujo) {
            e.mDibujo = mDibujo;
            mDibujo->PonerDiarioPuntoControl(&e);
        } else if (mDibujo) {
            mDibujo->ConfirmarPuntoControl();
        }
    } else {
        if (mDibujo) mDibujo->ConfirmarPuntoControl();
        for (const Paso& p : mPasos)
            if (p.escritura && !p.b.empty()) ::unlink(p.b.c_str());
    }
    mPasos.clear();
    mApartados.clear(); // the set-aside files go for good, or now belong to the enclosing one
}

void Operacion::Deshacer() noexcept {
    mAbierta = false;
    tActual = mAnterior;
    mTransaccion->deshacer();
    if (mDibujo) mDibujo->VolverAlPuntoControl();
    for (auto it = mPasos.rbegin(); it != mPasos.rend(); ++it) {
        if (it->escritura) {
            if (it->b.empty())
                ::unlink(it->a.c_str());
            else
                std::rename(it->b.c_str(), it->a.c_str());
            continue;
        }
        try {
            plataforma::archivo::moverFichero(it->b, it->a);
        } catch (...) {
            // Keep whatever could not go back where it can still be found.
            plataforma::RegistrarExcepcion(lcModelo,
                                           "devolver " + it->b.string() + " a " + it->a.string());
            for (auto& a : mApartados)
                if (it->b.parent_path() == a->ruta) a->conservar = true;
        }
    }
    mPasos.clear();
    mApartados.clear();
}

} // namespace vorn
