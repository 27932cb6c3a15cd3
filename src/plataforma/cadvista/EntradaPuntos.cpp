/*
 * Plays a queue of scripted input steps into a receptor, one step per turn of the event loop.
 * Comenzar records the receptor and bumps the shared turn counter; Terminar clears the receptor
 * and bumps the counter, and so does the destructor. Each queued timer checks the counter through
 * a weak pointer, so a timer left from an ended input or a destroyed source does nothing.
 */
#include "plataforma/cadvista/EntradaPuntos.h"

#include <QTimer>

namespace plataforma::cadvista {

FuenteGuion::FuenteGuion() : mTurno(std::make_shared<int>(0)) {}

FuenteGuion::~FuenteGuion() {
    ++*mTurno;
}

FuenteGuion& FuenteGuion::Punto(double x, double y) {
    return Boton(BotonIzquierdo, x, y);
}

FuenteGuion& FuenteGuion::Mover(double x, double y) {
    mPasos.push_back({Paso::Mover, 0, x, y, {}});
    return *this;
}

FuenteGuion& FuenteGuion::Boton(int boton, double x, double y) {
    mPasos.push_back({Paso::Boton, boton, x, y, {}});
    return *this;
}

FuenteGuion& FuenteGuion::Anular() {
    return Boton(BotonDerecho, 0, 0);
}

FuenteGuion& FuenteGuion::Tecla(int tecla) {
    mPasos.push_back({Paso::Tecla, tecla, 0, 0, {}});
    return *this;
}

FuenteGuion& FuenteGuion::Accion(std::function<void()> accion) {
    mPasos.push_back({Paso::Accion, 0, 0, 0, std::move(accion)});
    return *this;
}

FuenteGuion& FuenteGuion::Esperar() {
    mPasos.push_back({Paso::Esperar, 0, 0, 0, {}});
    return *this;
}

void FuenteGuion::Comenzar(ReceptorEntradas& receptor) {
    ++mEntradas;
    mReceptor = &receptor;
    ++*mTurno;
    Programar();
}

void FuenteGuion::Terminar() {
    mReceptor = nullptr;
    ++*mTurno;
}

// One step per turn of the event loop, so the input really waits in its loop between steps.
void FuenteGuion::Programar() {
    std::weak_ptr<int> turno = mTurno;
    const int esperado = *mTurno;
    QTimer::singleShot(0, [this, turno, esperado] {
        auto vivo = turno.lock();
        if (!vivo || *vivo != esperado) return; // the source is gone or the input ended meanwhile
        Jugar();
    });
}

void FuenteGuion::Jugar() {
    ReceptorEntradas* receptor = mReceptor;
    if (!receptor) return;
    if (mPasos.empty()) {
        receptor->PulsarTecla(TeclaAnular);
        return;
    }
    // The step leaves the queue before it runs, so a step that starts another input makes that
    // input play from the next step.
    Paso paso = std::move(mPasos.front());
    mPasos.pop_front();
    // The turn is kept from before the step: answering or aborting calls Terminar or Comenzar,
    // which change the counter and end this chain.
    const int turno = *mTurno;
    switch (paso.tipo) {
    case Paso::Esperar:
        // Nothing more is scheduled, so the input stays pending until Terminar.
        return;
    case Paso::Mover:
        receptor->MoverCursor(paso.x, paso.y);
        break;
    case Paso::Accion:
        paso.accion();
        break;
    case Paso::Boton:
        receptor->PulsarBoton(paso.valor, paso.x, paso.y);
        break;
    case Paso::Tecla:
        receptor->PulsarTecla(paso.valor);
        break;
    }
    // Still the same input (a step may have answered or aborted it): go on playing.
    if (mReceptor && *mTurno == turno) Programar();
}

} // namespace plataforma::cadvista
