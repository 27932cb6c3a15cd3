#pragma once
// Where the drawing view takes its points and keys from. The view asks its source when a
// point input starts; the mouse source leaves the answer to the mouse and keyboard, the
// scripted source plays a queue of clicks, moves, keys and actions through the event loop,
// so tests drive point input (and clicks on the drawing) without a human.

#include <deque>
#include <functional>
#include <memory>

namespace plataforma::cadvista {

// Mouse buttons as the view reports them in OnGrClick (the same values as Qt's).
enum BotonRaton : int { BotonIzquierdo = 1, BotonDerecho = 2, BotonCentral = 4 };

// Key codes of LastKey.
inline constexpr int TeclaAceptar = 13;
inline constexpr int TeclaAnular = 27;

// What an input source can tell the view. Coordinates are sheet millimetres, y upwards.
class ReceptorEntradas {
public:
    virtual ~ReceptorEntradas() = default;
    // The cursor is over (x, y): OnGrMove, and the rubber band follows.
    virtual void MoverCursor(double x, double y) = 0;
    // A button pressed at (x, y): it answers a pending input (left 13, others 27) or, when
    // none is pending, becomes OnGrClick.
    virtual void PulsarBoton(int boton, double x, double y) = 0;
    // A key: 13 accepts the last cursor position, 27 cancels; others are ignored.
    virtual void PulsarTecla(int tecla) = 0;
};

class FuenteEntradas {
public:
    virtual ~FuenteEntradas() = default;
    // True when the real mouse and keyboard answer point inputs.
    virtual bool UsaRaton() const = 0;
    // A point input has started; the source may answer later, from the event loop.
    virtual void Comenzar(ReceptorEntradas& receptor) = 0;
    // The input has ended (answered or aborted): nothing more may reach the receptor.
    virtual void Terminar() = 0;
};

// The real source: the mouse and keyboard of the view.
class FuenteRaton final : public FuenteEntradas {
public:
    bool UsaRaton() const override { return true; }
    void Comenzar(ReceptorEntradas&) override {}
    void Terminar() override {}
};

// A scripted source. Each input started plays steps from the queue, one per turn of the
// event loop, until a step answers it. An input that finds the queue empty is cancelled
// (27), so a tool's loop "until the right button" always ends; an Esperar step leaves the
// input pending until the program aborts it.
class FuenteGuion final : public FuenteEntradas {
public:
    FuenteGuion();
    ~FuenteGuion() override;

    FuenteGuion& Punto(double x, double y);            // left click: accepted with the point
    FuenteGuion& Mover(double x, double y);            // cursor move, answers nothing
    FuenteGuion& Boton(int boton, double x, double y); // any button
    FuenteGuion& Anular();                             // right button: cancelled
    FuenteGuion& Tecla(int tecla);                     // 13 or 27 from the keyboard
    FuenteGuion& Accion(std::function<void()> accion); // runs inside the pending input
    FuenteGuion& Esperar();                            // stops playing; the input stays pending

    std::size_t Pendientes() const { return mPasos.size(); }
    // Inputs started so far.
    int Entradas() const { return mEntradas; }

    bool UsaRaton() const override { return false; }
    void Comenzar(ReceptorEntradas& receptor) override;
    void Terminar() override;

private:
    struct Paso {
        enum Tipo { Boton, Mover, Tecla, Accion, Esperar } tipo;
        int valor = 0;
        double x = 0;
        double y = 0;
        std::function<void()> accion;
    };

    void Programar();
    void Jugar();

    std::deque<Paso> mPasos;
    ReceptorEntradas* mReceptor = nullptr;
    int mEntradas = 0;
    // Lets a queued turn know whether its input is still the one it was queued for.
    std::shared_ptr<int> mTurno;
};

} // namespace plataforma::cadvista
