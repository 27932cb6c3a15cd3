#pragma once
// Download of one file by FTP behind libcurl: binary transfer, a connection timeout, a stall
// timeout, a bound on the size, progress reports and cancellation. The file is written to a
// temporary name beside its destination and renamed into place only when the transfer ended
// whole, so a failed, cancelled or truncated download leaves nothing behind; one killed
// half-way leaves its temporary file to the next download or start-up
// (quitarDescargasAbandonadas).

#include "plataforma/base/Error.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace plataforma::descarga {

struct OpcionesFtp {
    std::string servidor; // host name or address
    int puerto = 21;
    std::string usuario; // empty: "anonymous"
    std::string contrasena;
    std::string carpetaRemota; // "/VORN/TARIFA"
    std::string ficheroRemoto; // "actualizacion.zip"
    std::chrono::seconds tiempoConexion{20};
    std::chrono::seconds tiempoSinDatos{30}; // a transfer that stalls this long fails
    std::uint64_t tamanoMaximo = 256ull << 20;
};

// What the transfer reports, in order: connected (to the server's port), logged in, size known
// (when the server tells it), transferring (repeatedly), transferred.
struct Progreso {
    enum class Fase { Conectado, Identificado, TamanoConocido, Transfiriendo, Transferido };
    Fase fase = Fase::Conectado;
    std::uint64_t bytes = 0;
    std::int64_t total = -1; // -1 while unknown
    std::int64_t milisegundos = 0;
};

// Failures of a download; the message is Spanish, libcurl's text goes to the context.
class ErrorDescarga : public ErrorFichero {
public:
    enum class Motivo { Conexion, Cancelada, Demasiado, Escritura };
    ErrorDescarga(Motivo motivo, std::string mensaje, std::string contexto = {})
        : ErrorFichero(std::move(mensaje), std::move(contexto)), mMotivo(motivo) {}
    Motivo motivo() const noexcept { return mMotivo; }

private:
    Motivo mMotivo;
};

// Called from the thread that downloads; returns false to cancel the transfer.
using AvisoProgreso = std::function<bool(const Progreso&)>;

// Removes the temporary files that downloads to destino killed half-way left beside it: plain
// files of ours named "." + destino's name + six letters or digits that no running download
// holds (a download keeps a lock on its file). Runs before every download and at the start-up
// of the program that downloads; returns the files removed.
std::vector<std::filesystem::path> quitarDescargasAbandonadas(const std::filesystem::path& destino);

// Downloads the remote file to destino (replacing it). Blocks until the transfer ends; call it
// from a worker thread to keep a window alive. Setting *cancelar from another thread ends it
// within about a second at any stage (resolving, connecting, waiting for the server, receiving).
// Raises ErrorDescarga.
void DescargarFtp(const OpcionesFtp& opciones, const std::filesystem::path& destino,
                  const AvisoProgreso& aviso = {}, const std::atomic<bool>* cancelar = nullptr);

} // namespace plataforma::descarga
