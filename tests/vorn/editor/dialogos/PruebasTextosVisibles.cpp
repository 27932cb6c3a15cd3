// Every caption and label of the small dialogs shows its whole text at the default size.
#include "EntornoCatalogo.h"

#include "vorn/editor/TfmNivelesCalculados.h"
#include "vorn/editor/TfmResolucion.h"
#include "vorn/editor/dialogos/TFmAjusteFino.h"
#include "vorn/editor/dialogos/TFmCable.h"
#include "vorn/editor/dialogos/TFmConexOK.h"
#include "vorn/editor/dialogos/TFmElemento.h"
#include "vorn/editor/dialogos/TFmEtiqueta.h"
#include "vorn/editor/dialogos/TFmListaElementos.h"
#include "vorn/editor/dialogos/TFmNiveles.h"
#include "vorn/editor/dialogos/TFmSelItem.h"
#include "vorn/editor/dialogos/TFmSelRotacion.h"
#include "vorn/editor/dialogos/TfmCPasoNorFin.h"
#include "vorn/editor/dialogos/TfmGuardarComo.h"
#include "vorn/editor/dialogos/TfmNivelMinimo.h"
#include "vorn/editor/dialogos/TfmResElemento.h"
#include "vorn/editor/dialogos/TfmSelecFondos.h"

#include <QAbstractButton>
#include <QLabel>

namespace pruebas {
namespace {

class TextosVisibles : public CatalogoPrueba {};

// The text a control shows, without its mnemonic marks.
QString Visible(QString t) {
    return t.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

TEST_F(TextosVisibles, CadaEtiquetaCabeEntera) {
    const vorn::LimitesBanda bajo{45, 47, 40, 47, 47, 47, 47, 47};
    const vorn::LimitesBanda alto{65, 68, 70, 68, 68, 68, 77, 77};
    std::vector<std::unique_ptr<QWidget>> ventanas;
    ventanas.push_back(std::make_unique<vorn::TFmSelRotacion>());
    ventanas.push_back(std::make_unique<vorn::TFmSelItem>());
    ventanas.push_back(std::make_unique<vorn::TfmCPasoNorFin>());
    ventanas.push_back(std::make_unique<vorn::TFmConexOK>());
    ventanas.push_back(std::make_unique<vorn::TfmNivelMinimo>(bajo, alto, bajo, alto));
    ventanas.push_back(std::make_unique<vorn::TfmGuardarComo>());
    ventanas.push_back(std::make_unique<vorn::TfmSelecFondos>());
    ventanas.push_back(std::make_unique<vorn::TFmEtiqueta>());
    ventanas.push_back(std::make_unique<vorn::TFmElemento>());
    ventanas.push_back(std::make_unique<vorn::TFmCable>());
    ventanas.push_back(std::make_unique<vorn::TFmAjusteFino>());
    ventanas.push_back(std::make_unique<vorn::TfmNivelesCalculados>());
    ventanas.push_back(std::make_unique<vorn::TfmResolucion>());
    ventanas.push_back(std::make_unique<vorn::TFmNiveles>(*bd));
    ventanas.push_back(std::make_unique<vorn::TFmListaElementos>(*bd));
    ventanas.push_back(std::make_unique<vorn::TfmResElemento>(*bd));
    for (const auto& v : ventanas) {
        v->show();
        for (const QLabel* l : v->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->wordWrap() || l->text().isEmpty()) continue;
            const int necesario = l->fontMetrics().horizontalAdvance(Visible(l->text()));
            EXPECT_GE(l->contentsRect().width() - 2 * l->margin(), necesario)
                << v->objectName().toStdString() << ": " << l->text().toStdString();
        }
        for (const QAbstractButton* b : v->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->text().isEmpty()) continue;
            EXPECT_GE(b->width(), b->sizeHint().width())
                << v->objectName().toStdString() << ": " << b->text().toStdString();
        }
        v->hide();
    }
}

} // namespace
} // namespace pruebas
