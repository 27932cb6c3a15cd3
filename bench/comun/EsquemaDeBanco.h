#pragma once
// Schematic "BANCO" in a temporary data folder, where the model benchmarks start: vorn's tables
// and a 5 mm grid in the settings; AbrirPagina1 opens page 1 on a fresh drawing.

#include "plataforma/cad/Dibujo.h"
#include "plataforma/datos/Conexion.h"
#include "vorn/modelo/Configuracion.h"
#include "vorn/modelo/Esquema.h"
#include "vorn/modelo/TablasEsquema.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace banco {

struct EsquemaDeBanco {
    QTemporaryDir dir;
    vorn::ContextoConfiguracion ctx;
    plataforma::cad::Dibujo dibujo;
    std::unique_ptr<plataforma::datos::Conexion> bd;
    std::unique_ptr<vorn::TEsquema> esquema;
    vorn::CodigoEsquema codigo{"BANCO"};

    EsquemaDeBanco() {
        const std::string datos = dir.path().toStdString() + "/";
        ctx.FicheroRegistro = dir.filePath(QStringLiteral("registro.reg")).toStdString();
        vorn::TConfig c;
        c.DataPrefix = datos;
        c.Gridx = 5;
        c.Gridy = 5;
        c.ColorGrid = "#C0C0C0";
        vorn::GrabarConfiguracion(ctx, c);
        ctx.PrefijoDatos = datos;
        bd = std::make_unique<plataforma::datos::Conexion>(datos);
        vorn::CrearTablasVorn(*bd);
    }
    EsquemaDeBanco(const EsquemaDeBanco&) = delete;
    EsquemaDeBanco& operator=(const EsquemaDeBanco&) = delete;
    ~EsquemaDeBanco() {
        if (!esquema) return;
        dibujo.PonerEntrada(nullptr);
        esquema.reset();
        dibujo.EndSession();
    }

    // Opens page 1 of the schematic, with entrada (when given) as the drawing's point input.
    void AbrirPagina1(plataforma::cad::EntradaPuntos* entrada = nullptr) {
        esquema = std::make_unique<vorn::TEsquema>(dibujo, *bd, ctx);
        dibujo.BeginSession();
        if (entrada != nullptr) dibujo.PonerEntrada(entrada);
        esquema->PonerCodigo("BANCO");
        esquema->PrepararPagina(1);
    }
};

} // namespace banco
