/*
 * Binds the line rules to a table through its alPonerCampo and antesDeGrabar hooks. A value set
 * into a field reaches ReglaDeCampo, which picks the rule by field index and window. Aplicar then
 * turns the rule's Entrada into the new value or into an Abortado that cancels the assignment. On
 * storing, empty channels become "" and AntesDeGrabar runs the window's before-store rule, whose
 * refusal also throws Abortado. GrabarLinea turns that refusal, or a duplicate key, into false. A
 * thread-local counter, raised by AsignacionDirecta, switches the field rules off for program-made
 * assignments.
 */
#include "presupuestos/nucleo/ReglasEnTabla.h"

#include "plataforma/base/Error.h"
#include "plataforma/base/Texto.h"
#include "plataforma/datos/ErroresDatos.h"
#include "plataforma/datos/Tabla.h"
#include "presupuestos/nucleo/Avisos.h"
#include "presupuestos/nucleo/Trazas.h"

#include <optional>

namespace presupuestos {

using plataforma::datos::Tabla;
using plataforma::datos::Valor;

namespace {

// The hook receives a field index, not a name, so the index is compared with the index of the
// named field.
bool Es(const Tabla& t, int campo, const char* nombre) {
    return t.indiceCampo(nombre) == campo;
}

// Applies a rule's verdict to the value being set; a value not assigned leaves the field as it was.
template <class T>
void Aplicar(const Entrada<T>& e, Valor& valor, const Interlocutor& voz) {
    // The notice is given before any throw, so a refused value still shows its message. An Entrada
    // that neither assigns nor warns also throws, silently, and the field keeps its value.
    if (e.aviso) voz.Avisar(*e.aviso);
    if (!e.asignar) throw plataforma::Abortado();
    valor = e.valor ? Valor(*e.valor) : Valor();
}

// Assignments made through AsignarSinReglas (nested calls count).
thread_local int tAsignacionesDirectas = 0;

// The counter is raised and lowered by scope, so a nested call or an exception leaves it as it was
// before.
struct AsignacionDirecta {
    AsignacionDirecta() { ++tAsignacionesDirectas; }
    ~AsignacionDirecta() { --tAsignacionesDirectas; }
    AsignacionDirecta(const AsignacionDirecta&) = delete;
    AsignacionDirecta& operator=(const AsignacionDirecta&) = delete;
};

void ReglaDeCampo(Tabla& t, int campo, Valor& valor, VentanaLineas ventana,
                  const ConsultaCatalogo& catalogo, const Interlocutor& voz) {
    // Whatever reaches a rule is read as typed text, numbers included (a grid cell or a script).
    const std::string texto = valor.comoTexto();
    if (Es(t, campo, "Ref")) {
        // Other lines keep a free-text reference, so only catalogue windows run the reference
        // rule.
        if (ventana != VentanaLineas::Otros) Aplicar(ReglaReferencia(ventana, texto), valor, voz);
    } else if (Es(t, campo, "Canal1") || Es(t, campo, "Canal2")) {
        const std::string ref = plataforma::Recortado(t.campo("Ref").comoTexto());
        // A blank reference skips the catalogue lookup, which makes the line non-catalogue for the
        // channel rule.
        const auto acabado = ref.empty() ? std::optional<FichaAcabado>() : catalogo.Acabado(ref);
        const bool deCatalogo = acabado.has_value();
        // Only a known finish whose channel count is exactly 0 counts as taking no channels. An
        // unknown count does not.
        const bool sinCanales = acabado && acabado->canales == 0;
        Aplicar(ReglaCanal(ventana, texto, deCatalogo, sinCanales), valor, voz);
    } else if (Es(t, campo, "Cantidad") || Es(t, campo, "Unidades necesarias")) {
        Aplicar(ReglaCantidad(ventana, texto), valor, voz);
    } else if (Es(t, campo, "Unidades a pedir")) {
        Aplicar(ReglaUnidadesAPedir(texto), valor, voz);
    } else if ((ventana == VentanaLineas::Presupuesto || ventana == VentanaLineas::Otros) &&
               Es(t, campo, "DtoVenta")) {
        Aplicar(ReglaDescuento(ventana, texto), valor, voz);
    } else if (ventana == VentanaLineas::Pedido && Es(t, campo, "DtoCompra")) {
        Aplicar(ReglaDescuento(ventana, texto), valor, voz);
    }
}

Veredicto AntesDeGrabar(Tabla& t, VentanaLineas ventana, const ConsultaCatalogo& catalogo) {
    const std::string canal1 = t.campo("Canal1").comoTexto();
    const std::string canal2 = t.campo("Canal2").comoTexto();
    switch (ventana) {
    case VentanaLineas::Presupuesto: {
        LineaPresupuesto l{t.campo("Ref").comoEnteroOpcional(),
                           t.campo("Cantidad").comoEnteroOpcional(),
                           t.campo("DtoVenta").comoRealOpcional(), canal1, canal2};
        Veredicto v = AntesDeGrabarLineaPresupuesto(l, catalogo);
        // The before-store rule always fills the quantity (1 when empty), so it is written back
        // even when the line is refused. The discount is written only when the line will be
        // stored.
        if (l.cantidad) t.ponerCampo("Cantidad", Valor(*l.cantidad));
        if (v.grabar && l.dtoVenta) t.ponerCampo("DtoVenta", Valor(*l.dtoVenta));
        return v;
    }
    case VentanaLineas::Otros: {
        LineaOtros l{t.campo("Ref").comoTexto(),
                     t.campo("Descr").comoTexto(),
                     t.campo("Cantidad").comoEnteroOpcional(),
                     t.campo("DtoVenta").comoRealOpcional(),
                     canal1,
                     canal2};
        // The rules for other, template and order lines do not change the table, so only their
        // verdict is returned.
        return AntesDeGrabarLineaOtros(l, catalogo);
    }
    case VentanaLineas::Cabecera: {
        LineaCabecera l{t.campo("Ref").comoEnteroOpcional(),
                        t.campo("Cantidad").comoEnteroOpcional(), canal1, canal2};
        return AntesDeGrabarLineaCabecera(l, catalogo);
    }
    case VentanaLineas::Pedido: {
        LineaPedido l{t.campo("Ref").comoEnteroOpcional(), canal1, canal2};
        return AntesDeGrabarLineaPedido(l, catalogo);
    }
    }
    // Only a value outside the enumerators reaches this line, and it gives the default verdict:
    // store.
    return {};
}

} // namespace

void VincularReglasLineas(Tabla& lineas, VentanaLineas ventana, const ConsultaCatalogo& catalogo,
                          const Interlocutor& voz) {
    // voz is captured by copy and the catalogue by reference. While the counter is above 0 the
    // value passes untouched.
    lineas.alPonerCampo = [ventana, &catalogo, voz](Tabla& t, int campo, Valor& valor) {
        if (tAsignacionesDirectas == 0) ReglaDeCampo(t, campo, valor, ventana, catalogo, voz);
    };
    lineas.antesDeGrabar = [ventana, &catalogo, voz](Tabla& t) {
        Veredicto v;
        {
            // While the before-store rules complete the line, their assignments are plain ones.
            AsignacionDirecta directa;
            // Empty channels are stored as "" so that they compare equal in the keys.
            for (const char* canal : {"Canal1", "Canal2"})
                if (t.campo(canal).esNulo()) t.ponerCampo(canal, Valor(std::string()));
            v = AntesDeGrabar(t, ventana, catalogo);
        }
        // The refusal is thrown after the block has closed, so the counter is already back down.
        // GrabarLinea catches the Abortado.
        if (!v.grabar) {
            if (v.aviso) voz.Avisar(*v.aviso);
            throw plataforma::Abortado();
        }
    };
}

bool GrabarLinea(Tabla& lineas, VentanaLineas ventana, const Interlocutor& voz) {
    try {
        lineas.grabar();
        return true;
    } catch (const plataforma::Abortado&) {
        // The before-store hook or a field rule has already given its notice, so nothing more is
        // shown.
        return false;
    } catch (const plataforma::datos::ErrorClaveDuplicada&) {
        // Only a repeated key is a repeated line; any other refusal reaches the caller.
        plataforma::RegistrarExcepcion(lcPresupuestos,
                                       "grabar la línea de " + lineas.nombreTabla());
        voz.Avisar(AvisoDuplicado(ventana));
        return false;
    }
}

void MoverCursor(Tabla& lineas, MovimientoLinea movimiento) {
    switch (movimiento) {
    case MovimientoLinea::Primera:
        lineas.primero();
        break;
    case MovimientoLinea::Anterior:
        lineas.anterior();
        break;
    case MovimientoLinea::Siguiente:
        lineas.siguiente();
        break;
    case MovimientoLinea::Ultima:
        lineas.ultimo();
        break;
    }
}

void AsignarSinReglas(Tabla& lineas, std::string_view campo, const Valor& valor) {
    // The counter stays raised for the whole ponerCampo call, so the hook skips the rules for this
    // value. Because the counter is thread_local, this does not affect assignments on other
    // threads.
    AsignacionDirecta directa;
    lineas.ponerCampo(campo, valor);
}

} // namespace presupuestos
