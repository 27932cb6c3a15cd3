#pragma once
// The drawing control, headless: the page drawing (records, layers, blocks with attributes,
// polygons, handles), its record walk and hit tests, and its ".DBF"/".NDX" file pair.
// A view (plataforma/cadvista) paints it through RecorrerPrimitivas() and serves point input and
// zoom through an EntradaPuntos it installs; without one, input is cancelled at once (27).
//
// Control-level state (kept across drawings): background picture and calibration, back colour,
// palette, current layer name / colour / line type, aperture, events. The highlight and the
// selection window are transient: they go with the drawing and are never saved.
// Drawing-level state (in the files): records, blocks, layers with their on/off state, text
// styles and the handle counter.
//
// Handles: upper-case hexadecimal text without leading zeros, positive, at most 0x7FFFFFFF,
// never reused within a drawing (the counter is kept in the files).
//
// Persistence: the drawing lives in memory and is written whole to its file pair by Guardar(),
// which OpenDrawing (of another page), CreateDrawing, ResetDrawing, EndSession, CerrarDibujo and
// the destructor call before they drop it. Callers that copy or zip the files call Guardar()
// first; before deleting or replacing the current drawing's files they call DescartarDibujo().
// Writing goes to temporary names, fsynced, then renamed into place.

#include "plataforma/cad/IndiceIds.h"
#include "plataforma/cad/TiposCad.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plataforma::cad {

class IndiceEspacial;

// Where a checkpoint's owner records the files a drawing is about to write, to undo them.
class DiarioFicheros {
public:
    virtual ~DiarioFicheros() = default;
    // Called before the drawing writes or replaces the file ruta; throws to stop the write.
    virtual void AntesDeEscribir(const std::string& ruta) = 0;
};

class Dibujo {
public:
    Dibujo();
    ~Dibujo();
    Dibujo(const Dibujo&) = delete;
    Dibujo& operator=(const Dibujo&) = delete;

    // ---- Sessions and files -------------------------------------------------------------
    void BeginSession();
    void EndSession();                // saves and closes the current drawing
    void SetCreateOption(int opcion); // 1: CreateDrawing overwrites an existing pair
    // Creates fichero + ".DBF"/".NDX" (name given without extension) and makes it current.
    // Without create option 1, an existing pair is refused with ErrorFichero.
    void CreateDrawing(const std::string& fichero, int parametro = 20);
    // Saves the current drawing, then loads fichero's pair. A missing, damaged, foreign or newer
    // pair throws ErrorFichero and leaves no drawing current (the files are not touched).
    void OpenDrawing(const std::string& fichero);
    void PrepareDrawing(int parametro); // kept; no effect on the drawing
    void ResetDrawing(); // saves and drops the current drawing; keeps background and palette
    void Regen();        // tells the observers to repaint, then raises OnRegen
    void SetDisplayMode(int modo);
    void SetInputMode(int modo);
    int ModoPresentacion() const noexcept { return mModoPresentacion; }

    // Our own: write every change of the current drawing to its files now (no-op when unchanged).
    void Guardar();
    // Our own: save and close the current drawing.
    void CerrarDibujo();
    // Our own: close the current drawing without saving it (its files are about to be deleted
    // or replaced).
    void DescartarDibujo();
    bool HayDibujo() const noexcept { return !mFichero.empty(); }
    const std::string& Fichero() const noexcept { return mFichero; } // without extension

    // ---- Checkpoints (our own) ----------------------------------------------------------
    // A checkpoint lets one operation undo what it did to the drawing: records, layers, text
    // styles, blocks, a switch to another drawing, and the file pairs it wrote (the pair as it
    // was stays linked under a hidden name ".puntocontrol*" beside it until the checkpoint ends;
    // a pair that did not exist is removed again). Checkpoints nest and end innermost first,
    // each by one Confirmar or one Volver. The handle counter never goes back, so no handle
    // given out is given out again. Control-level state (background, palette, current colour,
    // line type and layer name) is not covered.
    // With a journal, the innermost checkpoint that has one hands the files to it instead of
    // keeping them itself (so they are undone in one order with the caller's own file moves).
    void AbrirPuntoControl(DiarioFicheros* diario = nullptr); // throws only when out of memory
    void ConfirmarPuntoControl() noexcept;
    void VolverAlPuntoControl() noexcept;
    // Gives the innermost checkpoint another journal (its owner hands it on).
    void PonerDiarioPuntoControl(DiarioFicheros* diario) noexcept;
    std::size_t PuntosControlAbiertos() const noexcept { return mPuntos.size(); }

    // ---- Background, colours ------------------------------------------------------------
    void NewBackground(int ancho, int alto); // blank (white) raster in pixels
    // Loads a picture; false (and a blank raster of the same size as before) when unreadable.
    bool LoadBackground(const std::string& fichero);
    // Two raster points (pixels, y down) and the sheet points they fall on (mm, y up).
    void CalibrateBackground(double px1, double py1, double px2, double py2, double sx1, double sy1,
                             double sx2, double sy2);
    void SetBackColor(int rojo, int verde, int azul);
    void SetPaletteColor(int indice, int rojo, int verde, int azul);

    // ---- Style ----------------------------------------------------------------------------
    void AddLayer(const std::string& nombre, int color, int tipoLinea);
    void SetLayer(const std::string& nombre); // an unknown name is added as a layer (7, 1)
    void LayerOn(const std::string& nombre);
    void LayerOff(const std::string& nombre);
    void AddTextStyle(const std::string& nombre, const std::string& fuente, int peso, double opcion,
                      double factorAncho);
    void SetColor(int indice);
    void SetLineType(int tipo);

    // ---- Creation (current layer, colour and line type) ----------------------------------
    // A non-empty h joins entity h (same ID); empty h makes a new entity with a new handle.
    // Afterwards the current record is the new record. Inside BeginBlock..EndBlock the items
    // go into the block being defined instead.
    void AddLine(const std::string& h, double x1, double y1, double x2, double y2);
    void AddCircle(const std::string& h, double x, double y, double radio);
    // a: width factor (0 = 1), b: rotation in degrees.
    void AddText(const std::string& h, double x, double y, const std::string& justificacion,
                 double alto, double a, double b, const std::string& texto);
    void BeginBlock(const std::string& nombre); // redefining a name replaces its items
    // As AddText, with the tag; texto is the attribute's default value.
    void AddAttribute(const std::string& h, double x, double y, const std::string& justificacion,
                      double alto, double a, double b, const std::string& texto,
                      const std::string& etiqueta);
    void EndBlock();
    // Values joined by "|" fill the block's tags in definition order; missing ones stay empty. The
    // insert's TEXT is its key (its handle); attributes carry it as ID. An unknown block throws
    // plataforma::Error.
    void InsertBlock(const std::string& h, const std::string& bloque, double x, double y,
                     double escalaX, double escalaY, double angulo, const std::string& valores);
    // Values joined by "|" for the attributes of insert h, in tag order; an empty or missing
    // value keeps that attribute's value.
    void SetAttributes(const std::string& h, const std::string& valores);
    // A polygon owned by propietario (same ID) or, with an empty owner, with a new handle; the
    // latter is the selection window: it is never written to the files and becomes the
    // polygon FindInPolygon searches. Vertices follow with AddVertex.
    void BeginPolygon(const std::string& propietario, int modo, const std::string& estilo = {});
    void AddVertex(double x, double y);
    // Modes 1 and 3 set the polygon's reference point (VX1/VY1); other modes are ignored.
    void TransformPolygon(const std::string& h, int modo, double x, double y);
    void UpdatePolygon(const std::string& h);
    std::string GetHandle() const; // the current record's ID

    // ---- Editing --------------------------------------------------------------------------
    void SetEntityColor(const std::string& h, int color); // every record of h; 256 by layer
    // Section "E": marks every record of entity h (attributes and vertices too); another
    // section marks only h's records of that section. Silent when h is not in the drawing.
    void DeleteEntity(const std::string& seccion, const std::string& h);
    void DeleteRecord(); // marks the current record
    void Purge();        // removes the marked records
    // Our own: transient highlight of entity h in a palette colour; not saved.
    void Resaltar(const std::string& h, int color = 5);
    void ClearHighlight();

    // ---- Record walk ----------------------------------------------------------------------
    // The walk visits live records (every section) in drawing order; new records go last.
    void First();
    void Skip(int n);
    bool Eof() const;
    Posicion GetPosition() const;
    // A position whose record was purged lands on the next live record.
    void SetPosition(Posicion posicion);
    // "E" + handle: the first live "E" record of that entity (an insert before its outline,
    // a cable's head circle). Sets Found; the position is kept when nothing is found.
    bool Seek(const std::string& clave);
    // The first live "E" record after position desde (0: from the start) whose geometry lies
    // within the aperture of (x, y), on a layer that is on. Sets the current record and Found.
    bool FindAt(double x, double y, Posicion desde);
    // Groups (entities) against the search polygon, from one snapshot taken when desde is 0,
    // each handle once, layers that are off excluded. Mode 1: every defining point inside
    // (boundary included; the window itself too). Mode 2: points both inside and outside.
    // Later calls return the next snapshot entity after position desde. The record made
    // current is the group's first "E" record, or in mode 2 its POLYGON when it has one.
    bool FindInPolygon(int modo, Posicion desde);
    bool FindInPolygon(int modo, Posicion desde, const std::string& poligono);
    void PonerPoligonoBusqueda(const std::string& h); // our own: the polygon searched
    void SetAperture(int pixeles); // tolerance in mm = pixels / (5 * zoom / 100); 0 exact
    int Aperture() const noexcept { return mApertura; }
    bool Found() const noexcept { return mEncontrado; }
    // Field text: SECTION, ID, DESCR (raw), TEXT, VX1, VY1, VX2, VY2, RAD (numbers in C-locale
    // shortest form). Unknown names or no current record give "".
    std::string GetField(const std::string& nombre) const;
    // Numbers parsed with "."; geometry takes effect at once (an insert's RAD turns it).
    // An unknown field or a malformed number throws ErrorConversion.
    void SetField(const std::string& nombre, const std::string& valor);

    // ---- Input and view (served by the installed EntradaPuntos) ---------------------------
    void PonerEntrada(EntradaPuntos* entrada) noexcept { mEntrada = entrada; }
    int GetPoint(const std::string& aviso, double& x, double& y);
    int GetPointFrom(const std::string& aviso, double& x, double& y, double baseX, double baseY,
                     int modo);
    int LastKey() const noexcept { return mUltimaTecla; }
    void ZoomCommand(int orden);
    std::array<double, 6> GetView() const;
    void Overview();

    EventosDibujo& Eventos() noexcept { return mEventos; }
    void AnadirObservador(ObservadorDibujo* observador);
    void QuitarObservador(ObservadorDibujo* observador);

    // ---- Read access for views, printing and tests ----------------------------------------
    std::vector<Primitiva> Primitivas() const;
    // The same primitives, in the same order, handed one at a time without building the list:
    // the primitive passed is only valid during the call (it is reused for the next one).
    void RecorrerPrimitivas(const std::function<void(const Primitiva&)>& visitar) const;
    // Our own: only the primitives owned by the given records (see Primitiva::propietario), as
    // RecorrerPrimitivas hands them and in the same order.
    void RecorrerPrimitivasDe(const std::vector<Posicion>& propietarios,
                              const std::function<void(const Primitiva&)>& visitar) const;
    const std::vector<Registro>& Registros() const noexcept { return mRegistros; }
    const Registro* RegistroEn(Posicion posicion) const; // live or marked, not purged
    // Our own: the positions of entity h's live records (every section), in drawing order.
    std::vector<Posicion> PosicionesEntidad(const std::string& h) const;
    const std::vector<Capa>& Capas() const noexcept { return mCapas; }
    const std::vector<EstiloTexto>& EstilosTexto() const noexcept { return mEstilos; }
    const std::vector<Bloque>& Bloques() const noexcept { return mBloques; }
    const Bloque* BuscarBloque(const std::string& nombre) const;
    ColorRGB ColorPaleta(int indice) const;
    ColorRGB ColorFondo() const noexcept { return mColorFondo; }
    const QImage& Fondo() const noexcept { return mFondo; }
    // The background raster's rectangle in sheet mm after calibration.
    Caja RectanguloFondo() const;
    // Attribute's anchor in sheet mm (block position through its insert's transform).
    std::array<double, 2> PosicionAtributo(const Registro& atributo) const;
    std::uint32_t UltimoHandle() const noexcept { return mUltimoHandle; }
    // Grows with every change a view would show (records, layers, palette, background,
    // highlight, another drawing): a view repaints when it differs from the last one painted.
    std::uint64_t Cambios() const noexcept { return mCambios; }
    // Our own: the records whose picture may have changed since the change count was desde,
    // each given as the owner of its primitives (an insert for its attributes, a polygon for
    // its vertices), sorted, once each, deleted and purged ones included. False when a change
    // since then reaches the whole picture (layers, blocks, palette, background, an undone
    // checkpoint, another drawing) or desde is older than what is kept: redraw everything.
    bool CambiosDesde(std::uint64_t desde, std::vector<Posicion>& propietarios) const;
    std::size_t NumeroRegistrosVivos() const;

private:
    friend class FicheroDibujo;
    class Recorrido; // one walk of Recorrer: resolves records into primitives

    // What one checkpoint keeps: the drawing-level state when it was taken, and the originals
    // of what changed since, copied once at their first change.
    struct EstadoDibujo {
        std::string fichero;
        std::vector<Registro> registros;
        std::vector<Capa> capas;
        std::vector<EstiloTexto> estilos;
        std::vector<Bloque> bloques;
        std::uint32_t ultimoHandle = 0;
        Posicion ultimaPosicion = 0;
        std::uint64_t generacion = 0;
        bool modificado = false;
        Posicion actual = 0;
    };
    struct PuntoControl {
        EstadoDibujo estado; // registros empty unless completo; tablas only once copied
        DiarioFicheros* diario = nullptr; // keeps the files instead of ficheros
        bool completo = false;            // the drawing was dropped: estado holds all of it
        bool tablasCopiadas = false;
        std::uint32_t handleAlSalir = 0;         // the counter when the drawing was dropped
        std::map<Posicion, Registro> originales; // records that existed, as they were
        // File written since: path -> the hidden link to its old content ("" when none).
        std::map<std::string, std::string> ficheros;
    };
    // Called before an existing record, the tables, the whole drawing or its files change.
    void AntesDeCambiarRegistro(std::size_t indice);
    void AntesDeCambiarTablas();
    void AntesDeVaciar();
    void AntesDeEscribir();
    void RestaurarEstado(PuntoControl& punto);

    // A change that may reach the whole picture.
    void Modificado() noexcept {
        mModificado = true;
        CambioGeneral();
    }
    // A change that only reaches the pictures of the records noted (AnotarCambio).
    void ModificadoLocal() noexcept {
        mModificado = true;
        ++mCambios;
    }
    void CambioGeneral() noexcept {
        ++mCambios;
        mCambioGeneral = mCambios;
        mCambiosAnotados.clear();
    }
    // Notes that the picture of r's owner changes with the next change counted.
    void AnotarCambio(const Registro& r);
    void AnotarEntidad(const std::string& id); // every record of entity id
    // The walk: every record, or only those at indices (sorted); with marcados, only what the
    // marked positions own.
    void Recorrer(const std::vector<char>* marcados, const std::vector<std::size_t>* indices,
                  const std::function<void(const Primitiva&)>& visitar) const;
    void Notificar(ObservadorDibujo::Aviso aviso);
    void Vaciar(); // drawing-level state back to empty
    std::string NuevoHandle();
    std::string ResolverHandle(const std::string& h); // "" -> new, else canonical text
    std::size_t Anadir(Registro registro);            // appends, indexes; returns the index
    // While a block is being defined an item goes into it, in the current colour and line type;
    // false when no block is open.
    bool AnadirABloque(ElementoBloque e);
    // A new entity record on the current layer, in the current colour and line type.
    Registro NuevaEntidad(TipoRegistro tipo, const std::string& h, std::string descr);
    std::size_t IndiceDe(Posicion posicion) const; // npos if purged
    std::size_t Actual() const;                    // index of the current record or npos
    std::size_t SiguienteVivo(std::size_t desde) const;
    Registro* RegistroActual();
    int IndiceCapa(const std::string& nombre) const;
    int IndiceBloque(const std::string& nombre) const;
    bool CapaVisible(int capa) const;
    void IndexarGeometria(std::size_t indice);
    void DesindexarGeometria(std::size_t indice);
    void ReconstruirIndices();
    Caja CajaRegistro(const Registro& registro) const;
    bool Toca(const Registro& registro, double x, double y, double tolerancia) const;
    void PuntosGrupo(const std::string& id, std::vector<std::array<double, 2>>& puntos) const;
    std::vector<std::array<double, 2>> VerticesPoligono(std::size_t indicePoligono) const;
    double ToleranciaMm() const;
    void CrearSnapshot(int modo, const std::string& poligono);

    // Drawing-level state.
    std::string mFichero;
    std::vector<Registro> mRegistros; // drawing order, posicion ascending
    std::vector<Capa> mCapas;
    std::vector<EstiloTexto> mEstilos;
    std::vector<Bloque> mBloques;
    std::uint32_t mUltimoHandle = 0;
    Posicion mUltimaPosicion = 0;
    std::uint64_t mGeneracion = 0;
    bool mModificado = false;
    std::uint64_t mCambios = 0;
    std::uint64_t mCambioGeneral = 0; // the count of the last change that reached everything
    // Some attribute or vertex may carry another ID than the record it hangs from.
    bool mDependientesAjenos = false;
    // Owners whose picture changed, with the change count that changed them (ascending).
    std::vector<std::pair<std::uint64_t, Posicion>> mCambiosAnotados;
    std::uint64_t mOlvidadosHasta = 0; // notes up to this count were let go
    IndiceIds mPorId;                  // ID -> positions
    std::unique_ptr<IndiceEspacial> mEspacial;
    std::vector<std::uint8_t> mLectura; // the last page file read, kept for the next one

    // Walk and searches.
    Posicion mActual = 0;
    bool mEncontrado = false;
    int mApertura = 0;
    std::string mPoligonoBusqueda;
    struct Hallazgo {
        Posicion representante;
        std::string id;
    };
    std::vector<Hallazgo> mSnapshot;
    int mModoSnapshot = 0;
    std::size_t mSiguienteSnapshot = 0;

    // Creation state.
    int mCapaActual = 0;
    std::string mNombreCapaActual = "0";
    int mColorActual = 7;
    int mTipoLineaActual = 1;
    int mEstiloActual = 0;
    int mBloqueEnCurso = -1;
    Posicion mPoligonoEnCurso = 0;

    // Control-level state.
    int mOpcionCrear = 0;
    int mModoPresentacion = 0;
    int mModoEntrada = 0;
    bool mSesion = false;
    std::map<int, ColorRGB> mPaleta;
    ColorRGB mColorFondo{255, 255, 255};
    QImage mFondo;
    std::array<double, 4> mCalibracion{1, 0, 1, 0}; // sheet = a*px + b (x), c*py + d (y)
    std::unordered_map<std::string, int> mResaltado;
    EntradaPuntos* mEntrada = nullptr;
    int mUltimaTecla = 0;
    EventosDibujo mEventos;
    std::vector<ObservadorDibujo*> mObservadores;
    std::vector<PuntoControl> mPuntos; // open checkpoints, outermost first
};

// Text helpers shared by the drawing and the views.
// Horizontal and vertical fraction of the text box at which the anchor lies, from a
// justification code: L/R left/right, T/B top/bottom, C or M centre on the axis not yet given
// (so "CM" centre, "TM" and "CT" top centre). Unknown codes anchor at the bottom left.
std::array<double, 2> AnclaTexto(const std::string& justificacion);
// The text's box corners (4 points, counter-clockwise) in sheet mm. Width is estimated at
// 0.7 of the height per character times the width factor.
std::array<std::array<double, 2>, 4> CajaTexto(double x, double y, const std::string& justificacion,
                                               double alto, double factorAncho, double giro,
                                               std::string_view texto);

} // namespace plataforma::cad
