#pragma once
// "Nuevo" through the main window, its definition dialog answered by the test's script.

#include "comun/Hijo.h"
#include "plataforma/ui/ServiciosUIGuion.h"
#include "vorn/editor/TFmPrincipal.h"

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
        Hijo<QLineEdit>(d, "DEdCod")->setText(QString::fromLatin1(codigo));
        if (descripcion) Hijo<QLineEdit>(d, "DEdDescr")->setText(QString::fromUtf8(descripcion));
        Hijo<QLineEdit>(d, "DEdFolio")->clear();
        Hijo<QLineEdit>(d, "DEdFolio1")->clear();
        Hijo<QPushButton>(d, "BuAceptar")->click();
        return plataforma::ui::ServiciosUIGuion::kResultadoDelDialogo;
    });
    ventana.Ejecutar(QStringLiteral("imNuevo"));
}

} // namespace pruebas
