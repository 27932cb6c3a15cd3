#pragma once
// The printer of the process: "&Definir Impresora" sets it up and every print uses it.

class QPrinter;

namespace vorn {

QPrinter& ImpresoraProceso();

} // namespace vorn
