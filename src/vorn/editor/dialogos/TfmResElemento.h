#pragma once
// "Propiedades del elemento": the levels and attenuations arriving at each input of one element
// and leaving each of its outputs, band by band, from the last solve; previewed and printed
// from the active tab.

#include "vorn/editor/InformesResultados.h"
#include "vorn/modelo/ResultadosEsquema.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;

namespace plataforma::datos {
class Conexion;
}

namespace vorn {

class TfmResElemento : public QDialog {
    Q_OBJECT
public:
    static constexpr char kCabecera[] = "No hay valores para la cabecera";

    explicit TfmResElemento(plataforma::datos::Conexion& bd, QWidget* padre = nullptr);

    // Fills the grids for the element and shows the window modally; for the headend shows
    // kCabecera instead and does not open.
    void Mostrar(const std::string& codigo, std::int32_t id);
    // Fills the grids without showing the window; false for the headend or a missing element.
    bool Cargar(const std::string& codigo, std::int32_t id);

    // The printed results of the active tab.
    plataforma::informe::Informe InformeImpreso() const;
    // Previews the active tab's results; the user prints from the preview.
    void buImprimirClick();

private:
    QTabWidget* pgPropiedades;
    QTableWidget* sgNiveles;
    QTableWidget* sgAtenuaciones;
    QPushButton* buCerrar;
    QPushButton* buImprimir;
    QStatusBar* sbPropiedades;

    plataforma::datos::Conexion& mBd;
    std::string mCodigo;
    ResultadosElemento mResultados;
    bool mHayFI = false;
};

} // namespace vorn
