#pragma once
// The element palette's tools and the text tool of the main window: each places symbols of one
// kind at the points the user clicks, writes each one's row, opens its property dialog when the
// kind has one, and ends with the right mouse button (the headend and the page input after one
// placement). Refusals and warnings of the page type come first; a refused tool changes
// nothing. A point where an element of the page already stands is refused with a message and
// the tool asks for another. While a tool runs its button is held down, its menu item checked, its
// prompt on the message line and the document commands off; all of it is undone when the tool ends,
// also when it fails.

#include "vorn/modelo/Clases.h"

#include <QObject>
#include <QString>
#include <functional>
#include <string>

namespace vorn {

class TFmPrincipal;

class HerramientasElemento : public QObject {
    Q_OBJECT
public:
    static constexpr char kAnular[] = "Pulse el botón derecho del ratón para anular";

    explicit HerramientasElemento(TFmPrincipal& ventana);

    // What a tool places and how.
    enum class Dialogo { Ninguno, Elemento, Amplificador, Amplificador2 };
    struct Herramienta {
        const char* item;  // menu item (or the button, when the item has no command)
        const char* boton; // palette button; "" when none
        TClaseElemento clase;
        const char* aviso; // prompt before kAnular
        Dialogo dialogo;
    };
    static const std::vector<Herramienta>& Herramientas();

    // Runs the tool of that item.
    void Ejecutar(const Herramienta& h);
    void SbTextClick();
    // The free ("Cable") and orthogonal ("Cable Ortogonal") cable tools.
    void imCableClick() { Cable(false); }
    void SbCableRClick() { Cable(true); }
    void SbPunteroClick();

    // The property dialogs opened after each placement, given the new symbol's handle; set by
    // the dialogs' installers. Without one the kind is placed with its row alone.
    std::function<void(std::int32_t handle)> EditarNuevoElemento;
    std::function<void(std::int32_t handle, bool dosSalidas)> EditarNuevoAmplificador;
    // The label dialog for a new label: false when cancelled, else the text and size (1 to 4).
    std::function<bool(QString& texto, int& tamano)> EditarNuevaEtiqueta;
    // The cable dialog for a cable just drawn.
    std::function<void(std::int32_t handle)> EditarNuevoCable;

private:
    bool Rechazada(const Herramienta& h);
    // The refusal of a point where the element `etiqueta` already stands; the tool goes on.
    void PuntoOcupado(const std::string& etiqueta);
    void Cable(bool ortogonal);
    void AvisoExterior();

    TFmPrincipal& mVentana;
};

// Creates the tools as a child of the window and registers their handlers.
HerramientasElemento& InstalarHerramientasElemento(TFmPrincipal& ventana);

} // namespace vorn
