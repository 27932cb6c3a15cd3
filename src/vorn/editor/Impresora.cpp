/*
 * Returns a single high-resolution QPrinter, built on the first call and shared by every later
 * caller.
 */
#include "vorn/editor/Impresora.h"

#include <QPrinter>

namespace vorn {

QPrinter& ImpresoraProceso() {
    static QPrinter impresora(QPrinter::HighResolution);
    return impresora;
}

} // namespace vorn
