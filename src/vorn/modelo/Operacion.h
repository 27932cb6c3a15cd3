#pragma once
// One user-level operation over the data folder, landing whole or not at all: the rows it
// writes (one Transaccion), the page drawing open on the control (a checkpoint of it) and the
// files it moves in, out or aside, together with the drawing files the control writes
// meanwhile. Until Confirmar() every step can still be undone, and the destructor undoes them
// all: the rows, the drawing, then the file steps in reverse order. Confirmar() commits the
// rows first; only a commit that succeeded keeps the drawing and the files.
//
// Operations nest, innermost ending first (as transactions do): an inner one confirmed hands
// its file steps, its set-aside files and its drawing checkpoint to the enclosing one, which
// can still undo them. Files set aside are deleted for good when the outermost one is
// confirmed. Left behind by a killed process: folders ".apartados*" and links ".puntocontrol*".

#include "plataforma/cad/Dibujo.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace plataforma::datos {
class Conexion;
class Transaccion;
} // namespace plataforma::datos

namespace vorn {

class Operacion : private plataforma::cad::DiarioFicheros {
public:
    // dibujo: the control whose drawing the operation may change; none when it changes none.
    explicit Operacion(plataforma::datos::Conexion& bd, plataforma::cad::Dibujo* dibujo = nullptr);
    ~Operacion() override;
    Operacion(const Operacion&) = delete;
    Operacion& operator=(const Operacion&) = delete;

    // Moves a file (refused when destino exists); undone if the operation is.
    void Mover(const std::filesystem::path& origen, const std::filesystem::path& destino);
    // Takes a file out of its folder, into a private folder beside it; put back if the
    // operation is undone, deleted once it is confirmed.
    void Apartar(const std::filesystem::path& fichero);
    // Commits the rows, then keeps the drawing and the files. Throws when the commit fails;
    // the destructor then undoes everything. Calling it twice throws.
    void Confirmar();

private:
    // One file step, in the order taken across nested operations (secuencia).
    struct Paso {
        std::uint64_t secuencia = 0;
        bool escritura = false; // false: a move a -> b; true: a drawing file a, its old content
                                // linked as b ("" when a did not exist)
        std::filesystem::path a, b;
    };
    struct Apartados; // a private set-aside folder

    void AntesDeEscribir(const std::string& ruta) override;
    void Anotar(Paso paso);
    void Deshacer() noexcept;

    plataforma::datos::Conexion& mBd;
    std::unique_ptr<plataforma::datos::Transaccion> mTransaccion;
    plataforma::cad::Dibujo* mDibujo = nullptr; // with a checkpoint of ours open on it
    std::vector<Paso> mPasos;
    std::vector<std::unique_ptr<Apartados>> mApartados;
    Operacion* mAnterior = nullptr; // the innermost open one before this one
    Operacion* mExterior = nullptr; // the enclosing one, on the same connection
    bool mAbierta = true;
};

} // namespace vorn
