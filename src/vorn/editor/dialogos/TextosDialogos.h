#pragma once
// Captions, messages and the help file shared by several dialogs of the schematic editor.

namespace vorn {

inline constexpr char kErrorBd[] = "Error en la Base de Datos";
inline constexpr char kNoRegistrado[] = "Ese elemento no está registrado";
inline constexpr char kNoValido[] = "Valor no valido";
inline constexpr char kFicheroAyuda[] = "AYUDADIBUJO.HLP";

} // namespace vorn
