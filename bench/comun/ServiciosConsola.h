#pragma once
// The programs' UI services for a benchmark run without windows: messages go to the error
// stream, a question gets its first button, and no dialog, file choice or outside program opens.

#include "plataforma/ui/ServiciosUI.h"

#include <QColor>
#include <QString>

#include <iostream>
#include <optional>

namespace banco {

class ServiciosConsola : public plataforma::ui::ServiciosUI {
public:
    plataforma::ui::Boton mensaje(const plataforma::ui::Mensaje& m) override {
        std::cerr << m.titulo.toStdString() << ": " << m.texto.toStdString() << "\n";
        for (unsigned b = 1; b <= plataforma::ui::BtIgnorar; b <<= 1)
            if (m.botones & b) return static_cast<plataforma::ui::Boton>(b);
        return plataforma::ui::BtAceptar;
    }
    std::optional<QString> pedirTexto(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> abrirFichero(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> guardarFichero(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QColor> elegirColor(const QColor&) override { return std::nullopt; }
    int ejecutar(QDialog&) override { return 0; }
    void cursorEspera(bool) override {}
    void copiarTexto(const QString&) override {}
    void copiarImagen(const QImage&) override {}
    bool iniciarPrograma(const QString&, bool) override { return false; }
    bool abrirDocumento(const QString&) override { return false; }
    void abrirAyuda(const QString&, int) override {}
};

} // namespace banco
