#pragma once
// The printed quote and the printed order, laid out as banded reports, and the preview window
// that shows either page by page with zoom. The quote is priced at sale prices with the quote's
// discounts and tax, from the same money rules the editor uses; the order at catalogue tariff
// less purchase discounts. Amounts are whole pesetas; the totals also show their euro figure.

#include "plataforma/informe/Informe.h"
#include "presupuestos/formas/ConvenioHint.h"
#include "presupuestos/nucleo/ConfigPresupuestos.h"
#include "presupuestos/nucleo/ReglasLineas.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QSpinBox;
class QStatusBar;

namespace plataforma::datos {
class Conexion;
}
namespace plataforma::informe {
class VistaInforme;
}

namespace presupuestos {

// The tax label and rate text of both reports: "I.V.A." or "I.G.I.C." and "( 16% )".
std::string EtiquetaImpuesto(const TConfig& config);
std::string TextoTipoImpuesto(const TConfig& config);

// The font the quote's texts print in unless the quote editor gives its text boxes' fonts.
plataforma::informe::Fuente LetraTextosPresupuesto();

// The fonts of the opening text, the observations and the closing text of a printed quote.
struct LetrasTextos {
    plataforma::informe::Fuente cabecera = LetraTextosPresupuesto();
    plataforma::informe::Fuente observaciones = LetraTextosPresupuesto();
    plataforma::informe::Fuente pie = LetraTextosPresupuesto();
};

// The printed quote `numero`; without references the reference column is left out. nullopt
// after "No hay líneas de presupuesto para imprimir." when the quote has no line at all (or
// does not exist), and after the error box when its rows cannot be read.
std::optional<plataforma::informe::Informe>
ImprimirPresupuesto(plataforma::datos::Conexion& conexion, const TConfig& config,
                    const ConsultaCatalogo& catalogo, int numero, bool conReferencias,
                    const LetrasTextos& letras = {});

// The printed order `numeroPedido`; nullopt after "El pedido no puede editarse" when it does not
// exist, or after the error box when its rows cannot be read; then nothing is previewed or
// printed.
std::optional<plataforma::informe::Informe> ImprimirPedido(plataforma::datos::Conexion& conexion,
                                                           const TConfig& config,
                                                           const ConsultaCatalogo& catalogo,
                                                           const std::string& numeroPedido);

// Straight to the session's printer, without a print dialog unless there is no printer at all;
// titulo names the print job. False when nothing was printed (errors are shown).
bool ImprimirDirecto(const plataforma::informe::Informe& informe, const QString& titulo,
                     QWidget* padre = nullptr);

// The preview of a report: page selector (a fixed "1" for a single page), zoom 10 to 400 in
// steps of 10, normal zoom, fit to width, whole page, print (on the session's printer), close.
class TfmVistaPreliminar : public QDialog {
    Q_OBJECT
public:
    explicit TfmVistaPreliminar(const plataforma::informe::Informe& informe,
                                QWidget* padre = nullptr);
    ~TfmVistaPreliminar() override;

    plataforma::informe::VistaInforme& Vista() const { return *mVista; }
    QSpinBox* SelectorPagina() const { return mPagina; }
    QSpinBox* SelectorZoom() const { return mZoom; }

    void buZoomNormalClick();
    void buMostrarAnchoClick();
    void buMostrarHojaClick();
    // "&Imprimir": the report on the printer chosen in Qt's print dialog (the session's
    // printer); false when cancelled or failed (errors are shown).
    bool buImprimirClick();

protected:
    void done(int resultado) override;

private:
    plataforma::informe::Informe mInforme;
    plataforma::informe::VistaInforme* mVista = nullptr;
    QSpinBox* mPagina = nullptr;
    QLabel* mPaginaFija = nullptr;
    QLabel* mTotalPaginas = nullptr;
    QSpinBox* mZoom = nullptr;
    QStatusBar* mBarra = nullptr;
    std::unique_ptr<HintVentana> mHint;
};

// What the editors and lists do for "&Vista preliminar": the preview window shown modally.
void Ver(const plataforma::informe::Informe& informe, QWidget* padre);

// The question asked before a quote is printed: true when the references are to show.
bool PreguntarReferencias();

} // namespace presupuestos
