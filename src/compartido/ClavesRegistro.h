#pragma once
// Registry key paths and value names of vorn, presupuestos and Setup. Key paths are below
// their root; the registry compares them without regard to case.

namespace compartido::claves {

// HKEY_USERS: the product's main key and its subkeys.
inline constexpr char Principal[] = ".Default\\Software\\Quorlan\\VORN\\2.00";
inline constexpr char Esquema[] = ".Default\\Software\\Quorlan\\VORN\\2.00\\Esquema";
inline constexpr char Licencia[] = ".Default\\Software\\Quorlan\\VORN\\2.00\\Licencia";
inline constexpr char CalculoNiveles[] =
    ".Default\\Software\\Quorlan\\VORN\\2.00\\Calculo\\Niveles";
inline constexpr char Presupuestos[] = ".Default\\Software\\Quorlan\\VORN\\2.00\\Presupuestos";
inline constexpr char PresupuestosInstalador[] =
    ".Default\\Software\\Quorlan\\VORN\\2.00\\Presupuestos\\Instalador";
inline constexpr char PresupuestosImpuestos[] =
    ".Default\\Software\\Quorlan\\VORN\\2.00\\Presupuestos\\Impuestos";
inline constexpr char Actualizacion[] = ".Default\\Software\\Quorlan\\VORN\\2.00\\Actualizacion";

// HKEY_CURRENT_USER: the user's regional settings.
inline constexpr char Internacional[] = "Control Panel\\International\\";

// HKEY_LOCAL_MACHINE: where Setup finds the system folder.
inline constexpr char VersionWindows[] = "Software\\Microsoft\\Windows\\CurrentVersion\\";
inline constexpr char VersionWindowsNT[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\";

} // namespace compartido::claves

namespace compartido::valores {

// Main key (strings). VornDir is written only by the installation.
inline constexpr char DataPrefix[] = "DataPrefix";
inline constexpr char VornDir[] = "VornDir";
inline constexpr char FinCorrecto[] = "FinCorrecto";

// "Esquema": strings, except Gridx and Gridy (DWORD).
inline constexpr char CableInt[] = "CableInt";
inline constexpr char CableExt[] = "CableExt";
inline constexpr char FondoFolio[] = "Fondo.Folio";
inline constexpr char FondoFolio1[] = "Fondo.Folio1";
inline constexpr char Gridx[] = "Gridx";
inline constexpr char Gridy[] = "Gridy";
inline constexpr char ColorGrid[] = "ColorGrid";

// "Licencia": the region code "PEN" or "CAN", written only by the installation.
inline constexpr char Version[] = "Version";

// "Calculo\Niveles": default outlet windows in whole dB (DWORD).
inline constexpr char DefectoRetornoMin[] = "DefectoRetorno.Min";
inline constexpr char DefectoRetornoMax[] = "DefectoRetorno.Max";
inline constexpr char DefectoI_VMin[] = "DefectoI_V.Min";
inline constexpr char DefectoI_VMax[] = "DefectoI_V.Max";
inline constexpr char DefectoFMMin[] = "DefectoFM.Min";
inline constexpr char DefectoFMMax[] = "DefectoFM.Max";
inline constexpr char DefectoFIMin[] = "DefectoFI.Min";
inline constexpr char DefectoFIMax[] = "DefectoFI.Max";

// "Presupuestos\Instalador" (strings).
inline constexpr char Nombre[] = "nombre";
inline constexpr char Direccion[] = "direccion";
inline constexpr char Ciudad[] = "ciudad";
inline constexpr char Telef[] = "telef";
inline constexpr char Fax[] = "fax";
inline constexpr char Prov[] = "prov";
inline constexpr char Cp[] = "cp";
inline constexpr char Contacto[] = "contacto";
inline constexpr char Cliente[] = "cliente";

// "Presupuestos\Impuestos": "tipo" DWORD; the rates are strings holding a decimal number.
inline constexpr char Tipo[] = "tipo";
inline constexpr char Iva[] = "iva";
inline constexpr char Igic[] = "igic";
inline constexpr char Euro[] = "euro";

// "Presupuestos": read as "logotipo", written as "Logotipo" (the same value).
inline constexpr char LogotipoLectura[] = "logotipo";
inline constexpr char LogotipoEscritura[] = "Logotipo";

// "Control Panel\International\" (strings).
inline constexpr char sShortDate[] = "sShortDate";
inline constexpr char sDecimal[] = "sDecimal";

// "Actualizacion": the update server of the catalogue download (strings).
inline constexpr char ServidorFtp[] = "Servidor";
inline constexpr char UsuarioFtp[] = "Usuario";
inline constexpr char ContrasenaFtp[] = "Contrasena";

// HKEY_LOCAL_MACHINE version keys (string).
inline constexpr char SystemRoot[] = "SystemRoot";

} // namespace compartido::valores
