#pragma once
// What every window of the quotes program shares: the application's hint handler, which a window
// saves and replaces with its own when created and puts back when it closes, so the hint of the
// control under the mouse shows in the status bar of the window on top; the help file and its F1
// key. The message boxes and questions of the rules come with it (AvisosVentana.h).

#include "presupuestos/formas/AvisosVentana.h"

#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace presupuestos {

inline constexpr char kTituloAplicacion[] = "VORN 2.0 : Presupuestos y Pedidos";
inline constexpr char kFicheroAyuda[] = "AYUDAPRESPED.HLP";

// Receives the whole hint text ("Corto|Largo") each time the hint under the mouse changes ("" when
// the mouse leaves a control with a hint).
using ManejadorHint = std::function<void(const QString&)>;

ManejadorHint ManejadorHintAplicacion();
void PonerManejadorHint(ManejadorHint manejador);

// Gives a control its hint: the short part (before "|") as tool tip, the whole text as status tip.
void PonerHint(QWidget* control, const QString& hint);
// A push button of a window, named for the tests, that never takes Enter as its own; `hint` may
// be null.
QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto, const char* hint);
// A read-only box out of the tab order, showing `texto`.
QLineEdit* CajaSoloLectura(QWidget* padre, const char* nombre, const QString& texto = {});
// The print button "buImprimir" of the quote and order editors: "&Imprimir" with the desktop
// theme's printer icon where the theme has one.
QPushButton* BotonImprimir(QWidget* padre, const char* hint);
// The part of a hint shown in a status bar: the text after "|" when there is one.
QString ParteLargaHint(const QString& hint);

// The window side of the convention: created with the window, it saves the handler in force and
// installs one that writes into the window's status bar; Restaurar() (at close, and at the latest
// when destroyed) puts the saved one back.
class HintVentana {
public:
    explicit HintVentana(QStatusBar* barra);
    ~HintVentana();
    HintVentana(const HintVentana&) = delete;
    HintVentana& operator=(const HintVentana&) = delete;

    // MostrarHint: the long part of the hint as the bar's single panel text.
    void MostrarHint(const QString& hint);
    void Restaurar();
    // The main window's close: no handler at all.
    void Quitar();

private:
    QStatusBar* mBarra;
    ManejadorHint mAnterior;
    bool mActivo = true;
};

// F1 in the window opens the help topic of the focused control's context (PonerContextoAyuda),
// else of its nearest parent's that has one, else `contexto`, the window's.
void AyudaConF1(QWidget* ventana, int contexto);
// The help context of a control of a window with AyudaConF1.
void PonerContextoAyuda(QWidget* control, int contexto);
// The context F1 opens in the window now, as above.
int ContextoAyudaEn(const QWidget* ventana, int contexto);

} // namespace presupuestos
