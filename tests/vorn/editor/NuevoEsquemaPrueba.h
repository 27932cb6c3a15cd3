#pragma once
// "Nuevo" through the main window, its definition dialog answered by the test's script.

#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/TFmPrincipal.h"
#include "vorn/editor/dialogos/TFmEdEsquema.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace pruebas {

// Answers the next definition dialog with this code (and description, when given) and no
// folios, then runs "imNuevo".
inline void NuevoEsquema(vorn::TFmPrincipal& ventana, plataforma::ui::GuionInstalado& guion,
                         const char* codigo, const char* descripcion = nullptr) {
    guion->manejarUnaVez(QStringLiteral("FmEdEsquema"), [codigo, descripcion](QDialog& d) {
        auto& f = static_cast<vorn::TFmEdEsquema&>(d);
        f.DEdCod->setText(QString::fromLatin1(codigo));
        if (descripcion) f.DEdDescr->setText(QString::fromUtf8(descripcion));
        f.DEdFolio->clear();
        f.DEdFolio1->clear();
        f.BuAceptar->click();
        return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
    });
    ventana.Ejecutar(QStringLiteral("imNuevo"));
}

} // namespace pruebas
