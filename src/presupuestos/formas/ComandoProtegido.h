#pragma once
// Connections from Qt signals to the commands of a window, and the bodies of event handlers, that
// keep exceptions on our side of Qt: what a command throws (a database read or write, a stored
// text that is no number or date, printing) is shown in the standard error box, the signal call
// returns normally and the window stays usable.

#include "plataforma/ui/ServiciosUI.h"

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace presupuestos {

namespace detalle {

// The arguments a functor's call operator takes, so the wrapper Qt sees is no generic lambda
// and takes exactly what the command does (a signal may pass more: Qt drops the rest).
template <typename Metodo>
struct Argumentos;
template <typename C, typename R, typename... A>
struct Argumentos<R (C::*)(A...)> {
    template <typename Llamada>
    static auto Envolver(Llamada llamada) {
        return [llamada = std::move(llamada)](A... a) {
            plataforma::ui::protegido([&] { llamada(std::forward<A>(a)...); });
        };
    }
};
template <typename C, typename R, typename... A>
struct Argumentos<R (C::*)(A...) const> : Argumentos<R (C::*)(A...)> {};

} // namespace detalle

// Connects `senal` of `emisor` to the member `comando` of `receptor` through protegido.
template <typename Emisor, typename Senal, typename Receptor, typename C, typename R, typename... A>
QMetaObject::Connection ConectarProtegido(Emisor* emisor, Senal senal, Receptor* receptor,
                                          R (C::*comando)(A...)) {
    return QObject::connect(
        emisor, senal, receptor,
        detalle::Argumentos<R (C::*)(A...)>::Envolver(
            [receptor, comando](A... a) { (receptor->*comando)(std::forward<A>(a)...); }));
}

// Connects `senal` of `emisor` to a lambda (no generic one) run through protegido; `contexto`
// ends the connection when destroyed.
template <typename Emisor, typename Senal, typename Funcion>
requires(!std::is_member_function_pointer_v<Funcion>) QMetaObject::Connection
    ConectarProtegido(Emisor* emisor, Senal senal, const QObject* contexto, Funcion funcion) {
    return QObject::connect(
        emisor, senal, contexto,
        detalle::Argumentos<decltype(&Funcion::operator())>::Envolver(std::move(funcion)));
}

// Runs the body of an event handler that answers Qt (an event filter's "taken", a model's
// "stored"): what it throws is shown and `siFalla` is answered instead.
template <typename Cuerpo>
bool RespuestaProtegida(bool siFalla, Cuerpo&& cuerpo) {
    bool respuesta = siFalla;
    if (!plataforma::ui::protegido([&] { respuesta = cuerpo(); })) return siFalla;
    return respuesta;
}

} // namespace presupuestos
