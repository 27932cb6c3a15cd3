#pragma once
// What the headend template editor does to its tables, without its widgets: the template's
// header row (a new one held unstored until its first line is stored), and its lines, one
// section at a time, under the line rules of templates. The window shows the lines in the grid of
// each tab and calls these operations from its controls; the notices and questions go to the
// interlocutor the window gives, so a test edits a template with no user interface.

#include "plataforma/datos/Tabla.h"
#include "presupuestos/nucleo/Avisos.h"
#include "presupuestos/nucleo/CatalogoTablas.h"
#include "presupuestos/nucleo/ReglasEnTabla.h"

#include <functional>
#include <string>

namespace plataforma::datos {
class Conexion;
}

namespace presupuestos {

// The finish's name of each template line, as the calculated field "Descripcion". The catalogue
// must outlive the table's use.
void ConDescripcion(plataforma::datos::Tabla& lineas, const ConsultaCatalogo& catalogo);

class EdicionCabecera {
public:
    // nombre gives the template's name as typed (its blanks at the ends are not part of it): a
    // new template's header is stored with it before its first line. Notices and questions go
    // to voz.
    EdicionCabecera(plataforma::datos::Conexion& conexion, std::function<std::string()> nombre,
                    Interlocutor voz);
    EdicionCabecera(const EdicionCabecera&) = delete;
    EdicionCabecera& operator=(const EdicionCabecera&) = delete;

    plataforma::datos::Tabla& Cabeceras() { return mCab; }
    plataforma::datos::Tabla& Lineas() { return mDet; }
    int Codigo() const { return mCodigo; }
    bool EsNueva() const { return mNueva; }

    // --- opening
    // A new template under the lowest free code, its header held unstored.
    void Nueva();
    // Template `codigo`, its header in edit; false after "No encuentro la cabecera".
    bool Abrir(int codigo);
    // The template's name as stored.
    std::string NombreGuardado() const;

    // --- lines
    // The lines of section `seccion` (1, 2 or 4). A line being typed is stored first when it can
    // be, else dropped.
    void MostrarSeccion(int seccion);
    // A new line of section `seccion` with quantity 1, dropping one in edit; false after "Debe
    // introducirse un nombre de cabecera" while the name is empty.
    bool AnadirLinea(int seccion);
    // Deletes the current line, unless one is in edit or there is none; asks first when
    // preguntar. True when deleted.
    bool BorrarLinea(bool preguntar);
    // Moves to another line of the section. A line in edit is stored first, as GrabarLinea
    // does; false, with that line still in edit and the cursor where it was, when refused.
    bool MoverLinea(MovimientoLinea movimiento);
    void EditarLinea();     // the current line, unless one is in edit
    bool GrabarLinea();     // the line in edit, if any; false when refused (it stays in edit)
    void CancelarLinea();   // the line in edit, if any
    void RefrescarLineas(); // unless a line is in edit
    // Enter in a grid: as GrabarLinea, but a line only browsed is an error.
    bool GrabarLineaTeclado();
    // The browser's choice ("0" for none) as a line of section `seccion`, stored through the
    // rules; false when not stored (a refused line stays in edit).
    bool AnadirEleccion(const std::string& eleccion, int seccion);
    // Drops a line being inserted.
    void DescartarInsercion();

    // --- closing
    // "&Aceptar": the header stored under the name; false after "Cabecera existente..." when
    // another template has it (nothing stored then). The line in edit is then stored, or dropped
    // when refused.
    bool Grabar();
    // Cancelling a new template: its lines are deleted and its header is never stored.
    void Descartar();

private:
    // Stores a new template's header, once, before its first line.
    void GrabarCabeceraPendiente();
    std::string NombreTecleado() const;

    plataforma::datos::Conexion& mConexion;
    std::function<std::string()> mNombre;
    Interlocutor mVoz;
    CatalogoTablas mCatalogo;
    plataforma::datos::Tabla mCab;
    plataforma::datos::Tabla mDet;
    int mCodigo = 0;
    bool mNueva = false;
    bool mCabeceraGrabada = false; // a new template's header is stored already
};

} // namespace presupuestos
