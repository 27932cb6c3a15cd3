/*
 * Holds a drawing in memory as records kept in position order, plus tables of layers, text styles
 * and block definitions, and reads or writes it as a file pair through FicheroDibujo. A record is
 * reached by position through IndiceDe and by handle through mPorId, where one handle lists every
 * record sharing it: a polygon and its vertices, or an insert and its attributes. Additions and
 * changes go through Anadir and the Antes… hooks, keep the spatial index current and are stamped
 * so views redraw only the owners touched. Deleting only marks records; Purge takes them out.
 */
#include "plataforma/cad/Dibujo.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/base/Trazas.h"
#include "plataforma/cad/FicheroDibujo.h"
#include "plataforma/cad/IndiceEspacial.h"
#include "plataforma/cad/Texto.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <limits>

namespace plataforma::cad {

using texto::Canonico;

namespace {

// The handle counter never passes this value.
constexpr std::uint32_t kMaxHandle = 0x7FFFFFFFu;

// Geometry must be finite: the files never hold anything else.
void ExigirFinitos(std::initializer_list<double> valores) {
    // Callers check before they change anything, so a NaN or infinite value leaves the drawing as
    // it was.
    for (double v : valores)
        if (!std::isfinite(v)) throw ErrorConversion("Coordenada no válida en el dibujo.");
}

// "INSERT" padded to 10 gets four spaces; a longer text is left as it is.
std::string Rellenar(std::string s, std::size_t ancho) {
    if (s.size() < ancho) s.append(ancho - s.size(), ' ');
    return s;
}

} // namespace

// The spatial index is made first because Vaciar empties it.
Dibujo::Dibujo() : mEspacial(std::make_unique<IndiceEspacial>()) {
    Vaciar();
}

Dibujo::~Dibujo() {
    // A checkpoint left open by a drawing that goes keeps what was done.
    while (!mPuntos.empty()) ConfirmarPuntoControl();
    try {
        Guardar();
    } catch (...) {
        // A destructor cannot report to the user; the callers save explicitly before they let go.
        RegistrarExcepcion(lcPlataforma, "guardar el dibujo al soltarlo");
    }
    // Views still watching let go now, while the drawing is whole.
    Notificar(ObservadorDibujo::Aviso::Destruido);
    mObservadores.clear();
    mEntrada = nullptr;
}

// Empties every record, table, index and counter, and puts back layer "0" (color 7, line type 1,
// visible) and style "STANDARD" as the current ones. mFichero, mNombreCapaActual and the current
// color and line type are kept.
void Dibujo::Vaciar() {
    AntesDeVaciar();
    CambioGeneral();
    mRegistros.clear();
    mCapas.clear();
    mEstilos.clear();
    mBloques.clear();
    mPorId.clear();
    mEspacial->Vaciar();
    mUltimoHandle = 0;
    mUltimaPosicion = 0;
    mGeneracion = 0;
    mModificado = false;
    mDependientesAjenos = false;
    mActual = 0;
    mEncontrado = false;
    mSnapshot.clear();
    mPoligonoBusqueda.clear();
    mResaltado.clear();
    mBloqueEnCurso = -1;
    mPoligonoEnCurso = 0;
    mCapas.push_back(Capa{"0", 7, 1, true});
    mEstilos.push_back(EstiloTexto{"STANDARD", "Arial", 400, 0, 1.0});
    mEstiloActual = 0;
    mCapaActual = 0;
}

// Walks a copy, so an observer may add or remove observers, itself included, while it is being
// told.
void Dibujo::Notificar(ObservadorDibujo::Aviso aviso) {
    const auto copia = mObservadores;
    for (ObservadorDibujo* o : copia) o->Notificar(aviso);
}

// Null and duplicates are ignored, so each observer hears each notice once.
void Dibujo::AnadirObservador(ObservadorDibujo* observador) {
    if (observador &&
        std::find(mObservadores.begin(), mObservadores.end(), observador) == mObservadores.end())
        mObservadores.push_back(observador);
}

void Dibujo::QuitarObservador(ObservadorDibujo* observador) {
    std::erase(mObservadores, observador);
}

// ---- Sessions and files -------------------------------------------------------------------

void Dibujo::BeginSession() {
    mSesion = true;
}

void Dibujo::EndSession() {
    CerrarDibujo();
    mSesion = false;
}

void Dibujo::SetCreateOption(int opcion) {
    mOpcionCrear = opcion;
}

void Dibujo::CreateDrawing(const std::string& fichero, int) {
    CerrarDibujo();
    if (fichero.empty()) throw ErrorFichero("No se ha indicado el nombre del dibujo.");
    std::error_code ec;
    if (mOpcionCrear != 1 && (std::filesystem::exists(fichero + ".DBF", ec) ||
                              std::filesystem::exists(fichero + ".NDX", ec)))
        throw ErrorFichero("Ya existe el dibujo «" + fichero + ".DBF».", fichero);
    Vaciar();
    mFichero = fichero;
    // max turns the -1 of a layer name missing from the fresh tables into layer 0.
    mCapaActual = std::max(0, IndiceCapa(mNombreCapaActual));
    // Marked as changed so that Guardar, which skips unchanged drawings, writes the empty pair
    // now.
    mModificado = true;
    try {
        Guardar();
    } catch (...) {
        mFichero.clear();
        Vaciar();
        throw;
    }
    Notificar(ObservadorDibujo::Aviso::DibujoCambiado);
}

// If the read throws, the drawing is left closed and empty, with no notice sent.
void Dibujo::OpenDrawing(const std::string& fichero) {
    CerrarDibujo();
    FicheroDibujo::Leer(fichero, *this); // fills this drawing only when the whole pair is sound
    mFichero = fichero;
    const int capa = IndiceCapa(mNombreCapaActual);
    mCapaActual = capa >= 0 ? capa : 0;
    Notificar(ObservadorDibujo::Aviso::DibujoCambiado);
}

void Dibujo::PrepareDrawing(int) {}

void Dibujo::ResetDrawing() {
    CerrarDibujo();
}

// Observers are told before the OnRegen callback runs.
void Dibujo::Regen() {
    Notificar(ObservadorDibujo::Aviso::Regenerado);
    if (mEventos.OnRegen) mEventos.OnRegen();
}

void Dibujo::SetDisplayMode(int modo) {
    mModoPresentacion = modo;
}

void Dibujo::SetInputMode(int modo) {
    mModoEntrada = modo;
}

// mModificado is cleared only after Escribir returns, so a failed write leaves the drawing marked
// as changed.
void Dibujo::Guardar() {
    if (mFichero.empty() || !mModificado) return;
    AntesDeEscribir();
    FicheroDibujo::Escribir(mFichero, *this);
    mModificado = false;
}

// With no file the drawing is only emptied, without a notice. Otherwise it is saved first; if
// saving throws, the drawing stays open with its file.
void Dibujo::CerrarDibujo() {
    if (mFichero.empty()) {
        Vaciar();
        return;
    }
    Guardar();
    mFichero.clear();
    Vaciar();
    Notificar(ObservadorDibujo::Aviso::Cerrado);
}

// Never saves, so changes since the last Guardar are lost. Cerrado goes out only when a file was
// open.
void Dibujo::DescartarDibujo() {
    const bool habia = !mFichero.empty();
    mFichero.clear();
    Vaciar();
    if (habia) Notificar(ObservadorDibujo::Aviso::Cerrado);
}

// ---- Style --------------------------------------------------------------------------------

int Dibujo::IndiceCapa(const std::string& nombre) const {
    // Names are compared in Canonico form; the first match wins, and -1 means none.
    const std::string buscado = Canonico(nombre);
    for (std::size_t i = 0; i < mCapas.size(); ++i)
        if (Canonico(mCapas[i].nombre) == buscado) return static_cast<int>(i);
    return -1;
}

// An index out of range, -1 included, counts as visible.
bool Dibujo::CapaVisible(int capa) const {
    return capa < 0 || capa >= static_cast<int>(mCapas.size()) ||
           mCapas[static_cast<std::size_t>(capa)].visible;
}

// An existing layer keeps its name and visibility and takes the new color and line type. A new one
// is added visible, under the trimmed name.
void Dibujo::AddLayer(const std::string& nombre, int color, int tipoLinea) {
    AntesDeCambiarTablas();
    const int i = IndiceCapa(nombre);
    if (i >= 0) {
        mCapas[static_cast<std::size_t>(i)].color = color;
        mCapas[static_cast<std::size_t>(i)].tipoLinea = tipoLinea;
    } else {
        mCapas.push_back(Capa{Recortado(nombre), color, tipoLinea, true});
    }
    Modificado();
}

// A missing layer is created with color 7 and line type 1. Its stored name is remembered, so
// creating or opening a drawing makes it current again when it exists there.
void Dibujo::SetLayer(const std::string& nombre) {
    int i = IndiceCapa(nombre);
    if (i < 0) {
        AddLayer(nombre, 7, 1);
        i = static_cast<int>(mCapas.size()) - 1;
    }
    mCapaActual = i;
    mNombreCapaActual = mCapas[static_cast<std::size_t>(i)].nombre;
}

void Dibujo::LayerOn(const std::string& nombre) {
    const int i = IndiceCapa(nombre);
    // The hooks run and the drawing is marked only when the state really changes.
    if (i >= 0 && !mCapas[static_cast<std::size_t>(i)].visible) {
        AntesDeCambiarTablas();
        mCapas[static_cast<std::size_t>(i)].visible = true;
        Modificado();
    }
}

void Dibujo::LayerOff(const std::string& nombre) {
    const int i = IndiceCapa(nombre);
    if (i >= 0 && mCapas[static_cast<std::size_t>(i)].visible) {
        AntesDeCambiarTablas();
        mCapas[static_cast<std::size_t>(i)].visible = false;
        Modificado();
    }
}

// A width factor of zero or less becomes 1.0. A style with the same canonical name is replaced in
// place; either way the style set becomes the current one.
void Dibujo::AddTextStyle(const std::string& nombre, const std::string& fuente, int peso,
                          double opcion, double factorAncho) {
    AntesDeCambiarTablas();
    EstiloTexto estilo{Recortado(nombre), fuente, peso, opcion,
                       factorAncho > 0 ? factorAncho : 1.0};
    for (std::size_t i = 0; i < mEstilos.size(); ++i)
        if (Canonico(mEstilos[i].nombre) == Canonico(nombre)) {
            mEstilos[i] = estilo;
            mEstiloActual = static_cast<int>(i);
            Modificado();
            return;
        }
    mEstilos.push_back(estilo);
    mEstiloActual = static_cast<int>(mEstilos.size()) - 1;
    Modificado();
}

void Dibujo::SetColor(int indice) {
    mColorActual = indice;
}

void Dibujo::SetLineType(int tipo) {
    mTipoLineaActual = tipo;
}

// ---- Handles and records ------------------------------------------------------------------

std::string Dibujo::NuevoHandle() {
    // ResolverHandle may already have raised the counter this high with a given handle.
    if (mUltimoHandle >= kMaxHandle) throw Error("El dibujo no admite más entidades.", mFichero);
    ++mUltimoHandle;
    return texto::EnteroAHex(mUltimoHandle);
}

// A handle whose Canonico form is empty gets a new one. A given handle is kept and lifts the
// counter to its HexAValor when that is higher: with the counter at 10 and a given value of 26,
// the counter becomes 26 and the next new handle is EnteroAHex(27).
std::string Dibujo::ResolverHandle(const std::string& h) {
    const std::string canonico = Canonico(h);
    if (canonico.empty()) return NuevoHandle();
    // A handle given by the caller is never handed out again.
    const std::uint32_t valor = texto::HexAValor(canonico);
    if (valor > mUltimoHandle) mUltimoHandle = valor;
    return canonico;
}

// While a block definition is open, the element goes into it with the current color and line type,
// and true tells the caller to make no record.
bool Dibujo::AnadirABloque(ElementoBloque e) {
    if (mBloqueEnCurso < 0) return false;
    AntesDeCambiarTablas();
    e.color = mColorActual;
    e.tipoLinea = mTipoLineaActual;
    mBloques[static_cast<std::size_t>(mBloqueEnCurso)].elementos.push_back(std::move(e));
    return true;
}

Registro Dibujo::NuevaEntidad(TipoRegistro tipo, const std::string& h, std::string descr) {
    Registro r;
    r.tipo = tipo;
    r.id = ResolverHandle(h);
    r.descr = std::move(descr);
    r.capa = mCapaActual;
    r.color = mColorActual;
    r.tipoLinea = mTipoLineaActual;
    return r;
}

// Gives the record the next position, notes the change, files the position under its handle,
// indexes its geometry and makes the record current. The index returned shifts with later purges;
// the position does not.
std::size_t Dibujo::Anadir(Registro registro) {
    // The last position ever given out is the type's maximum minus one.
    if (mUltimaPosicion == std::numeric_limits<Posicion>::max() - 1)
        throw Error("El dibujo no admite más registros.", mFichero);
    registro.posicion = ++mUltimaPosicion;
    AnotarCambio(registro);
    mPorId[registro.id].push_back(registro.posicion);
    mRegistros.push_back(std::move(registro));
    const std::size_t indice = mRegistros.size() - 1;
    IndexarGeometria(indice);
    mActual = mRegistros[indice].posicion;
    ModificadoLocal();
    return indice;
}

// Records stay in ascending position order, because Anadir appends growing positions and Purge
// keeps the order, so a binary search applies. For example, positions 1 to 5 with 2 purged leave
// [1, 3, 4, 5]. To find 4, tope is 4 and index 3 holds 5, so lower_bound over the first four
// records finds 4 at index 2.
std::size_t Dibujo::IndiceDe(Posicion posicion) const {
    if (posicion <= 0) return std::string::npos;
    // Positions start at 1 and only grow, so a record sits at most at index posicion - 1, and
    // exactly there until a purge takes records out before it.
    const std::size_t tope = std::min(mRegistros.size(), static_cast<std::size_t>(posicion));
    if (tope == static_cast<std::size_t>(posicion) && mRegistros[tope - 1].posicion == posicion)
        return tope - 1;
    const auto fin = mRegistros.begin() + static_cast<std::ptrdiff_t>(tope);
    auto it = std::lower_bound(mRegistros.begin(), fin, posicion,
                               [](const Registro& r, Posicion p) { return r.posicion < p; });
    if (it == fin || it->posicion != posicion) return std::string::npos;
    return static_cast<std::size_t>(it - mRegistros.begin());
}

const Registro* Dibujo::RegistroEn(Posicion posicion) const {
    const std::size_t i = IndiceDe(posicion);
    return i == std::string::npos ? nullptr : &mRegistros[i];
}

// Returns only records still present and not marked deleted, in the order they were filed.
std::vector<Posicion> Dibujo::PosicionesEntidad(const std::string& h) const {
    std::vector<Posicion> r;
    auto it = mPorId.find(Canonico(h));
    if (it == mPorId.end()) return r;
    for (Posicion p : it->second) {
        const std::size_t i = IndiceDe(p);
        if (i != std::string::npos && !mRegistros[i].borrado) r.push_back(p);
    }
    return r;
}

std::size_t Dibujo::NumeroRegistrosVivos() const {
    return static_cast<std::size_t>(std::count_if(mRegistros.begin(), mRegistros.end(),
                                                  [](const Registro& r) { return !r.borrado; }));
}

int Dibujo::IndiceBloque(const std::string& nombre) const {
    const std::string buscado = Canonico(nombre);
    for (std::size_t i = 0; i < mBloques.size(); ++i)
        if (Canonico(mBloques[i].nombre) == buscado) return static_cast<int>(i);
    return -1;
}

const Bloque* Dibujo::BuscarBloque(const std::string& nombre) const {
    const int i = IndiceBloque(nombre);
    return i < 0 ? nullptr : &mBloques[static_cast<std::size_t>(i)];
}

// ---- Creation -----------------------------------------------------------------------------

void Dibujo::AddLine(const std::string& h, double x1, double y1, double x2, double y2) {
    // Checked first, so a bad coordinate adds nothing anywhere.
    ExigirFinitos({x1, y1, x2, y2});
    ElementoBloque e;
    e.tipo = TipoRegistro::Linea;
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
    // Inside an open block definition the line is a block element only.
    if (AnadirABloque(e)) return;
    Registro r = NuevaEntidad(TipoRegistro::Linea, h, "LINE");
    r.vx1 = x1, r.vy1 = y1, r.vx2 = x2, r.vy2 = y2;
    Anadir(std::move(r));
}

void Dibujo::AddCircle(const std::string& h, double x, double y, double radio) {
    ExigirFinitos({x, y, radio});
    ElementoBloque e;
    e.tipo = TipoRegistro::Circulo;
    e.x1 = x, e.y1 = y, e.radio = radio;
    if (AnadirABloque(e)) return;
    Registro r = NuevaEntidad(TipoRegistro::Circulo, h, "CIRCLE");
    r.vx1 = x, r.vy1 = y, r.rad = radio;
    Anadir(std::move(r));
}

// a is the width factor (zero or less becomes 1.0) and b is the rotation; only the record is given
// the current text style.
void Dibujo::AddText(const std::string& h, double x, double y, const std::string& justificacion,
                     double alto, double a, double b, const std::string& cadena) {
    ExigirFinitos({x, y, alto, a, b});
    ElementoBloque e;
    e.tipo = TipoRegistro::Texto;
    e.x1 = x, e.y1 = y, e.radio = alto;
    e.justificacion = justificacion;
    e.factorAncho = a > 0 ? a : 1.0;
    e.giro = b;
    e.texto = cadena;
    if (AnadirABloque(std::move(e))) return;
    Registro r = NuevaEntidad(TipoRegistro::Texto, h, "TEXT");
    r.texto = cadena;
    r.vx1 = x, r.vy1 = y, r.rad = alto;
    r.justificacion = justificacion;
    r.factorAncho = a > 0 ? a : 1.0;
    r.giro = b;
    r.estilo = mEstiloActual;
    Anadir(std::move(r));
}

// Redefining a block empties its elements, attributes and box and reopens it, with no new record.
// A new block gets a new handle and a name record, and is opened only after that record is added.
void Dibujo::BeginBlock(const std::string& nombre) {
    AntesDeCambiarTablas();
    const int existente = IndiceBloque(nombre);
    if (existente >= 0) {
        Bloque& b = mBloques[static_cast<std::size_t>(existente)];
        b.elementos.clear();
        b.atributos.clear();
        b.caja = Caja{};
        mBloqueEnCurso = existente;
        Modificado();
        return;
    }
    Bloque b;
    b.nombre = Recortado(nombre);
    b.id = NuevoHandle();
    mBloques.push_back(b);
    mBloqueEnCurso = -1;
    Registro r;
    r.tipo = TipoRegistro::NombreBloque;
    r.id = b.id;
    r.descr = b.nombre;
    r.capa = mCapaActual;
    r.bloque = static_cast<int>(mBloques.size()) - 1;
    Anadir(std::move(r));
    mBloqueEnCurso = static_cast<int>(mBloques.size()) - 1;
}

// The handle is not used, and a block must be open. The attribute's index among the elements goes
// into the attribute list before it is appended, so it names that element.
void Dibujo::AddAttribute(const std::string&, double x, double y, const std::string& justificacion,
                          double alto, double a, double b, const std::string& cadena,
                          const std::string& etiqueta) {
    ExigirFinitos({x, y, alto, a, b});
    if (mBloqueEnCurso < 0)
        throw Error("No se puede añadir un atributo fuera de la definición de un bloque.",
                    etiqueta);
    AntesDeCambiarTablas();
    Bloque& bloque = mBloques[static_cast<std::size_t>(mBloqueEnCurso)];
    ElementoBloque e;
    e.tipo = TipoRegistro::Atributo;
    e.x1 = x, e.y1 = y, e.radio = alto;
    e.justificacion = justificacion;
    e.factorAncho = a > 0 ? a : 1.0;
    e.giro = b;
    e.texto = cadena;
    e.etiqueta = Recortado(etiqueta);
    bloque.atributos.push_back(static_cast<int>(bloque.elementos.size()));
    AnadirABloque(std::move(e));
}

// The box takes in line ends, each circle's enclosing square and text corners from CajaTexto.
// Attributes and other elements do not count.
void Dibujo::EndBlock() {
    if (mBloqueEnCurso < 0) return;
    AntesDeCambiarTablas();
    Bloque& b = mBloques[static_cast<std::size_t>(mBloqueEnCurso)];
    b.caja = Caja{};
    for (const ElementoBloque& e : b.elementos) {
        switch (e.tipo) {
        case TipoRegistro::Linea:
            b.caja.Incluir(e.x1, e.y1);
            b.caja.Incluir(e.x2, e.y2);
            break;
        case TipoRegistro::Circulo:
            b.caja.Incluir(e.x1 - e.radio, e.y1 - e.radio);
            b.caja.Incluir(e.x1 + e.radio, e.y1 + e.radio);
            break;
        case TipoRegistro::Texto:
            for (const auto& p :
                 CajaTexto(e.x1, e.y1, e.justificacion, e.radio, e.factorAncho, e.giro, e.texto))
                b.caja.Incluir(p[0], p[1]);
            break;
        default:
            break;
        }
    }
    mBloqueEnCurso = -1;
    Modificado();
    // Inserts of a redefined block take its new box.
    for (std::size_t i = 0; i < mRegistros.size(); ++i)
        if (mRegistros[i].tipo == TipoRegistro::Insercion && !mRegistros[i].borrado)
            IndexarGeometria(i);
}

// The record's descr is "INSERT" padded to 10 followed by the block's handle, its rad holds the
// angle, and a zero scale becomes 1. One attribute record follows for each block attribute, with
// the insert's handle and the insert's position as parent. The k-th part of valores from
// texto::Partir is the k-th value; a missing part is left empty.
void Dibujo::InsertBlock(const std::string& h, const std::string& nombreBloque, double x, double y,
                         double escalaX, double escalaY, double angulo,
                         const std::string& valores) {
    ExigirFinitos({x, y, escalaX, escalaY, angulo});
    const int ib = IndiceBloque(nombreBloque);
    if (ib < 0)
        throw Error("El bloque «" + nombreBloque + "» no está definido en el dibujo.", mFichero);
    const Bloque& bloque = mBloques[static_cast<std::size_t>(ib)];
    Registro r = NuevaEntidad(TipoRegistro::Insercion, h, Rellenar("INSERT", 10) + bloque.id);
    r.texto = r.id;
    r.vx1 = x, r.vy1 = y, r.rad = angulo;
    r.escalaX = escalaX == 0 ? 1.0 : escalaX;
    r.escalaY = escalaY == 0 ? 1.0 : escalaY;
    r.bloque = ib;
    // Copied because r is moved away on the next line.
    const std::string clave = r.id;
    const std::size_t indiceInsercion = Anadir(std::move(r));
    const Posicion posInsercion = mRegistros[indiceInsercion].posicion;

    const std::vector<std::string> partes = texto::Partir(valores);
    for (std::size_t k = 0; k < bloque.atributos.size(); ++k) {
        const ElementoBloque& def = bloque.elementos[static_cast<std::size_t>(bloque.atributos[k])];
        Registro a;
        a.tipo = TipoRegistro::Atributo;
        a.id = clave;
        a.descr = def.etiqueta;
        a.texto = k < partes.size() ? partes[k] : std::string();
        a.rad = def.radio;
        a.capa = mCapaActual;
        a.color = def.color;
        a.tipoLinea = def.tipoLinea;
        a.justificacion = def.justificacion;
        a.factorAncho = def.factorAncho;
        a.giro = def.giro;
        a.estilo = mEstiloActual;
        a.bloque = ib;
        a.atributo = static_cast<int>(k);
        a.padre = posInsercion;
        Anadir(std::move(a));
    }
    // Each attribute's Anadir made that attribute current, so the insert is made current again.
    mActual = posInsercion;
}

// Only attribute records of the handle change, and only for a non-empty part that differs from the
// stored text; an empty or missing part keeps the old value.
void Dibujo::SetAttributes(const std::string& h, const std::string& valores) {
    auto it = mPorId.find(Canonico(h));
    if (it == mPorId.end()) return;
    const std::vector<std::string> partes = texto::Partir(valores);
    for (Posicion p : it->second) {
        const std::size_t i = IndiceDe(p);
        if (i == std::string::npos) continue;
        Registro& r = mRegistros[i];
        if (r.borrado || r.tipo != TipoRegistro::Atributo || r.atributo < 0) continue;
        const auto k = static_cast<std::size_t>(r.atributo);
        if (k < partes.size() && !partes[k].empty() && r.texto != partes[k]) {
            AntesDeCambiarRegistro(i);
            r.texto = partes[k];
            ModificadoLocal();
        }
    }
}

// An empty owner makes the polygon transient, with a new handle that is kept as mPoligonoBusqueda.
// AddVertex adds to the polygon opened last.
void Dibujo::BeginPolygon(const std::string& propietario, int, const std::string&) {
    Registro r = NuevaEntidad(TipoRegistro::Poligono, propietario, "POLYGON");
    r.transitorio = Canonico(propietario).empty();
    const std::size_t i = Anadir(std::move(r));
    mPoligonoEnCurso = mRegistros[i].posicion;
    if (mRegistros[i].transitorio) mPoligonoBusqueda = mRegistros[i].id;
}

// Nothing happens when the polygon being built is gone or deleted. A vertex copies the polygon's
// handle, layer, color, line type and transience, and the polygon is indexed again after each
// vertex.
void Dibujo::AddVertex(double x, double y) {
    ExigirFinitos({x, y});
    const std::size_t ip = IndiceDe(mPoligonoEnCurso);
    if (ip == std::string::npos || mRegistros[ip].borrado) return;
    Registro v;
    v.tipo = TipoRegistro::Vertice;
    v.id = mRegistros[ip].id;
    v.descr = "VERTEX";
    v.vx1 = x, v.vy1 = y;
    v.capa = mRegistros[ip].capa;
    v.color = mRegistros[ip].color;
    v.tipoLinea = mRegistros[ip].tipoLinea;
    v.padre = mPoligonoEnCurso;
    v.transitorio = mRegistros[ip].transitorio;
    Anadir(std::move(v));
    IndexarGeometria(IndiceDe(mPoligonoEnCurso));
}

// Coordinates are checked before the mode, so a bad one throws even for an ignored mode. Modes 1
// and 3 set vx1 and vy1 of the handle's first live polygon; other modes do nothing.
void Dibujo::TransformPolygon(const std::string& h, int modo, double x, double y) {
    ExigirFinitos({x, y});
    if (modo != 1 && modo != 3) return;
    auto it = mPorId.find(Canonico(h));
    if (it == mPorId.end()) return;
    for (Posicion p : it->second) {
        const std::size_t i = IndiceDe(p);
        if (i != std::string::npos && !mRegistros[i].borrado &&
            mRegistros[i].tipo == TipoRegistro::Poligono) {
            AntesDeCambiarRegistro(i);
            mRegistros[i].vx1 = x;
            mRegistros[i].vy1 = y;
            ModificadoLocal();
            return;
        }
    }
}

void Dibujo::UpdatePolygon(const std::string& h) {
    auto it = mPorId.find(Canonico(h));
    if (it == mPorId.end()) return;
    for (Posicion p : it->second) {
        const std::size_t i = IndiceDe(p);
        if (i != std::string::npos && !mRegistros[i].borrado &&
            mRegistros[i].tipo == TipoRegistro::Poligono)
            IndexarGeometria(i);
    }
}

std::string Dibujo::GetHandle() const {
    const std::size_t i = Actual();
    return i == std::string::npos ? std::string() : mRegistros[i].id;
}

// ---- Editing ------------------------------------------------------------------------------

void Dibujo::SetEntityColor(const std::string& h, int color) {
    // colorFijado is true for any color but kColorPorCapa. ModificadoLocal runs once whenever the
    // handle is known, even if no record of it changed.
    auto it = mPorId.find(Canonico(h));
    if (it == mPorId.end()) return;
    for (Posicion p : it->second) {
        const std::size_t i = IndiceDe(p);
        if (i == std::string::npos || mRegistros[i].borrado) continue;
        AntesDeCambiarRegistro(i);
        mRegistros[i].color = color;
        mRegistros[i].colorFijado = color != kColorPorCapa;
    }
    ModificadoLocal();
}

// An empty section counts as 'E', which matches every section; any other first letter keeps only
// records whose SeccionDe is that letter. Block name records are skipped. Records are only marked
// and taken out of the spatial index until Purge removes them.
void Dibujo::DeleteEntity(const std::string& seccion, const std::string& h) {
    auto it = mPorId.find(Canonico(h));
    if (it == mPorId.end()) return;
    const std::string s = Canonico(seccion);
    const char letra = s.empty() ? 'E' : s[0];
    for (Posicion p : it->second) {
        const std::size_t i = IndiceDe(p);
        if (i == std::string::npos || mRegistros[i].borrado) continue;
        if (letra != 'E' && SeccionDe(mRegistros[i].tipo) != letra) continue;
        if (mRegistros[i].tipo == TipoRegistro::NombreBloque) continue;
        AntesDeCambiarRegistro(i);
        DesindexarGeometria(i);
        mRegistros[i].borrado = true;
        ModificadoLocal();
    }
}

void Dibujo::DeleteRecord() {
    const std::size_t i = Actual();
    if (i == std::string::npos || mRegistros[i].borrado) return;
    AntesDeCambiarRegistro(i);
    DesindexarGeometria(i);
    mRegistros[i].borrado = true;
    ModificadoLocal();
}

// Drops the marked records and their positions under their handles, along with any handle left
// with none. erase_if keeps the order IndiceDe relies on; indexes into mRegistros change, but
// positions do not.
void Dibujo::Purge() {
    bool alguno = false;
    for (std::size_t i = 0; i < mRegistros.size(); ++i) {
        const Registro& r = mRegistros[i];
        if (!r.borrado) continue;
        alguno = true;
        AntesDeCambiarRegistro(i);
        auto it = mPorId.find(r.id);
        if (it == mPorId.end()) continue;
        std::erase(it->second, r.posicion);
        if (it->second.empty()) mPorId.erase(it);
    }
    if (!alguno) return;
    std::erase_if(mRegistros, [](const Registro& r) { return r.borrado; });
    ModificadoLocal();
}

// Keyed by canonical handle. The entity's records are noted and the count moves on, so views
// redraw them.
void Dibujo::Resaltar(const std::string& h, int color) {
    const std::string id = Canonico(h);
    AnotarEntidad(id);
    mResaltado[id] = color;
    ++mCambios;
}

// Every highlighted entity is noted before the map is cleared, so views redraw it plain.
void Dibujo::ClearHighlight() {
    for (const auto& [id, color] : mResaltado) AnotarEntidad(id);
    mResaltado.clear();
    ++mCambios;
}

// ---- Changes to the picture ---------------------------------------------------------------

void Dibujo::AnotarCambio(const Registro& r) {
    // The older half of the notes goes when they are many: a view that looked so long ago
    // redraws everything.
    constexpr std::size_t kMaxAnotados = 1u << 16;
    if (mCambiosAnotados.size() >= kMaxAnotados) {
        const auto corte = mCambiosAnotados.begin() + kMaxAnotados / 2;
        // An ask from before this stamp is answered with false.
        mOlvidadosHasta = std::prev(corte)->first;
        mCambiosAnotados.erase(mCambiosAnotados.begin(), corte);
    }
    // A vertex or attribute is noted under its parent, so the whole polygon or insert is redrawn.
    const bool conPadre =
        (r.tipo == TipoRegistro::Vertice || r.tipo == TipoRegistro::Atributo) && r.padre != 0;
    // Stamped one above the current count, so a view that last saw that count gets the note on its
    // next ask.
    mCambiosAnotados.emplace_back(mCambios + 1, conPadre ? r.padre : r.posicion);
}

void Dibujo::AnotarEntidad(const std::string& id) {
    auto it = mPorId.find(id);
    if (it == mPorId.end()) return;
    for (Posicion p : it->second)
        if (const Registro* r = RegistroEn(p)) AnotarCambio(*r);
}

// Returns true and gives the owners noted after stamp desde, sorted and without repeats. Returns
// false, with an empty list, when desde is before the last general change, before the forgotten
// notes or above the count; the caller then redraws everything. For example, notes (3, 10), (4,
// 12), (4, 10) with desde 3 give {10, 12}.
bool Dibujo::CambiosDesde(std::uint64_t desde, std::vector<Posicion>& propietarios) const {
    propietarios.clear();
    if (desde < mCambioGeneral || desde < mOlvidadosHasta || desde > mCambios) return false;
    // upper_bound needs the notes in stamp order, which holds because they are appended in that
    // order.
    auto it = std::upper_bound(
        mCambiosAnotados.begin(), mCambiosAnotados.end(), desde,
        [](std::uint64_t d, const std::pair<std::uint64_t, Posicion>& a) { return d < a.first; });
    for (; it != mCambiosAnotados.end(); ++it) propietarios.push_back(it->second);
    std::sort(propietarios.begin(), propietarios.end());
    propietarios.erase(std::unique(propietarios.begin(), propietarios.end()), propietarios.end());
    return true;
}

// ---- Input and view -----------------------------------------------------------------------

int Dibujo::GetPoint(const std::string& aviso, double& x, double& y) {
    // Without an input the answer is 27 and x, y are left untouched; the answer is kept in
    // mUltimaTecla either way.
    mUltimaTecla = mEntrada ? mEntrada->PedirPunto(aviso, x, y, 0, 0, 0) : 27;
    return mUltimaTecla;
}

int Dibujo::GetPointFrom(const std::string& aviso, double& x, double& y, double baseX, double baseY,
                         int modo) {
    mUltimaTecla = mEntrada ? mEntrada->PedirPunto(aviso, x, y, baseX, baseY, modo) : 27;
    return mUltimaTecla;
}

void Dibujo::ZoomCommand(int orden) {
    if (mEntrada) mEntrada->ZoomCommand(orden);
}

// Without an input, a fixed default view is returned.
std::array<double, 6> Dibujo::GetView() const {
    if (mEntrada) return mEntrada->GetView();
    return {0, 0, 297, 297, 0, 0};
}

void Dibujo::Overview() {
    if (mEntrada) mEntrada->Overview();
}

} // namespace plataforma::cad
