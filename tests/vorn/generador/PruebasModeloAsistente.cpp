// The wizard as a model: pages and skips, lists, validation and the copy into the block. No
// user-interface service is installed: the tests read the notices the model leaves for the
// form and answer its question as the form would.
#include "vorn/generador/ModeloAsistente.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

using namespace vorn;
using Control = ModeloAsistente::Control;

namespace {

// Fixture for every test: p is the block the wizard writes into, m is the model under test, and
// respuestas is a queue of scripted answers to the model's question. Notices of replaced models
// are kept, so a test sees every notice raised since it started.
class Asistente : public ::testing::Test {
protected:
    void SetUp() override {
        // The block is initialised once per test, before the first model is built on it. Later
        // calls to Nuevo do not repeat this, so later models see the block as the previous run
        // left it.
        InicializacionGenerador(p, "CX1");
        Nuevo();
    }

    // A fresh form on the block as it stands, as every run creates one; it answers the
    // model's question from respuestas, as the form asks the user.
    void Nuevo() {
        // On the first call m is null, so nothing is saved. After that, the outgoing model's
        // notices go to mVistos before it is destroyed; otherwise Avisos() would lose them.
        if (m) mVistos.insert(mVistos.end(), m->Avisos.begin(), m->Avisos.end());
        // The model gets two cable references and two terminator references. The tests expect an
        // enabled terminator list to show "3401", and its item 1 to reach the block as "3402".
        m = std::make_unique<ModeloAsistente>(p, std::vector<std::string>{"CX1", "CX2"},
                                              std::vector<std::string>{"3401", "3402"});
        // Each question is recorded in preguntas and answered with the front of the queue. If the
        // queue is empty, the test is marked failed and the answer is false, as "Cancelar" would
        // give.
        m->Confirmar = [this](const plataforma::Aviso& pregunta) {
            preguntas.push_back(pregunta);
            if (respuestas.empty()) {
                ADD_FAILURE() << "pregunta sin respuesta: " << pregunta.texto;
                return false;
            }
            const bool si = respuestas.front();
            respuestas.pop_front();
            return si;
        };
        // The hook is set before Iniciar, so a question asked while starting is answered from the
        // queue too.
        m->Iniciar("CX1");
    }
    // Presses "Siguiente >" until the wizard ends or stops moving; the pages shown.
    std::vector<int> Recorrer() {
        // The starting page is listed first. A press that returns true ends the walk with the last
        // page already listed: MATV ends at 9 after 0,1,2,3,4,6,7. A press that leaves the page
        // unchanged was refused. The cap of 20 presses stops a wizard that keeps moving.
        std::vector<int> paginas{m->Pagina};
        for (int i = 0; i < 20; ++i) {
            if (m->Siguiente()) break;
            if (m->Pagina == paginas.back()) break;
            paginas.push_back(m->Pagina);
        }
        return paginas;
    }
    // Every notice the forms of this test were given, in order.
    std::vector<plataforma::Aviso> Avisos() const {
        // Earlier forms' notices come first, then the current model's, so indices follow the order
        // in which they were raised.
        std::vector<plataforma::Aviso> r = mVistos;
        r.insert(r.end(), m->Avisos.begin(), m->Avisos.end());
        return r;
    }
    // Only the texts, used mostly to name the first notice in a failure message.
    std::vector<std::string> Mensajes() const {
        std::vector<std::string> r;
        for (const auto& a : Avisos()) r.push_back(a.texto);
        return r;
    }

    // The block outlives each model, since Nuevo only replaces m.
    ParametrosGeneracion p;
    std::unique_ptr<ModeloAsistente> m;
    std::deque<bool> respuestas;              // the question's answers: true "Aceptar"
    std::vector<plataforma::Aviso> preguntas; // the questions asked

private:
    std::vector<plataforma::Aviso> mVistos; // the notices of the forms made before m
};

// Each case chooses ICT and an item first, then the case's type. The MATV and SMATV rows thus
// check that a leftover ICT item adds no page. Among these cases, page 5 appears only for ICT item
// 2 and page 8 only for ICT item 1.
TEST_F(Asistente, PaginasQueSeMuestranParaCadaTipoDeInstalacion) {
    struct Caso {
        int tipo, item;
        std::vector<int> adelante;
    };
    const Caso casos[] = {
        {kInstalacionMATV, 0, {0, 1, 2, 3, 4, 6, 7, 9}},
        {kInstalacionSMATV, 2, {0, 1, 2, 3, 4, 6, 7, 9}}, // "Paut" left chosen: not for SMATV
        {kInstalacionICT, 0, {0, 1, 2, 3, 4, 6, 7, 9}},
        {kInstalacionICT, 1, {0, 1, 2, 3, 4, 6, 7, 8, 9}},
        {kInstalacionICT, 2, {0, 1, 2, 3, 4, 5, 6, 7, 9}},
    };
    for (const Caso& c : casos) {
        Nuevo();
        m->ElegirTipo(kInstalacionICT);
        m->ElegirICT(c.item);
        m->ElegirTipo(c.tipo);
        EXPECT_EQ(Recorrer(), c.adelante) << c.tipo << "/" << c.item;
        // The last press in Recorrer finished the wizard, so the button reads Finalizar.
        EXPECT_EQ(m->Boton, ModeloAsistente::kFinalizar);
        EXPECT_TRUE(m->Finalizado);
    }
}

// Seven presses from page 0 follow the MATV path 0,1,2,3,4,6,7,9. Going back must skip the same
// hidden pages: 9 to 7 passes over 8, and 7 to 6 to 4 passes over 5.
TEST_F(Asistente, VolverAtrasSaltaLasMismasPaginas) {
    m->ElegirTipo(kInstalacionMATV);
    for (int i = 0; i < 7; ++i) m->Siguiente();
    ASSERT_EQ(m->Pagina, 9);
    m->Atras();
    EXPECT_EQ(m->Pagina, 7);
    // Leaving the last page turns the button back from Finalizar.
    EXPECT_EQ(m->Boton, ModeloAsistente::kSiguiente);
    m->Atras();
    m->Atras();
    EXPECT_EQ(m->Pagina, 4);
    // The caption is the one of the page landed on before the skip.
    EXPECT_EQ(m->Titulo, "Generación de Esquemas. Página 6 de 10");
}

// With no type chosen, the same seven presses still reach page 9. The last press does not finish,
// though: it sends the form to page 1 with one information notice.
TEST_F(Asistente, TerminarSinTipoVuelveALaPaginaUno) {
    for (int i = 0; i < 7; ++i) m->Siguiente();
    ASSERT_EQ(m->Pagina, 9);
    EXPECT_FALSE(m->Siguiente());
    EXPECT_FALSE(m->Finalizado);
    EXPECT_EQ(m->Pagina, 1);
    EXPECT_EQ(m->Titulo, "Generación de Esquemas. Página 1 de 10");
    EXPECT_EQ(m->Boton, ModeloAsistente::kSiguiente);
    EXPECT_EQ(Avisos(), (std::vector<plataforma::Aviso>{{"Deberá definir el tipo de esquema",
                                                         "¡¡¡ Atención !!!",
                                                         plataforma::IconoAviso::Informacion}}));
}

// Item 3 asks before it is taken. With "Cancelar" the choice returns to item 0 and
// DerivRegusrVisible stays true; with "Aceptar" item 3 holds and that grid is hidden. The question
// goes through Confirmar, not into the notices.
TEST_F(Asistente, TomasDoblesPreguntanAntesYCancelarEligeConmutadoresDeUnaSalida) {
    m->ElegirTipo(kInstalacionICT);
    // Each answer is queued before the call that asks for it.
    respuestas.push_back(false);
    m->ElegirICT(3);
    EXPECT_EQ(m->ItemICT, 0);
    EXPECT_TRUE(m->DerivRegusrVisible);
    respuestas.push_back(true);
    m->ElegirICT(3);
    EXPECT_EQ(m->ItemICT, 3);
    EXPECT_FALSE(m->DerivRegusrVisible);
    const plataforma::Aviso pregunta{
        "Pulse Aceptar para seleccionar tomas dobles.\nEsta opción NO SE RECOMIENDA.",
        "Tomas Dobles", plataforma::IconoAviso::Aviso};
    EXPECT_EQ(preguntas, (std::vector<plataforma::Aviso>{pregunta, pregunta}));
    EXPECT_TRUE(Avisos().empty());
}

// The splitter item sets the riser limit to item plus one. Item 3 allows 4; item 2 lowers the
// maximum to 3 and clamps the chosen 4 to 3; item 0 leaves one riser with the choice disabled.
TEST_F(Asistente, LaEleccionDeRepartidorLimitaLasBajantes) {
    EXPECT_FALSE(m->BajantesHabilitado);
    EXPECT_EQ(m->MaxBajantes, 1);
    m->ElegirRepartidor(3);
    m->ElegirBajantes(4);
    EXPECT_EQ(m->Bajantes, 4);
    m->ElegirRepartidor(2);
    EXPECT_EQ(m->MaxBajantes, 3);
    EXPECT_EQ(m->Bajantes, 3);
    m->ElegirRepartidor(0);
    EXPECT_EQ(m->Bajantes, 1);
    EXPECT_FALSE(m->BajantesHabilitado);
}

// A terminator list is enabled for each splitter output beyond the risers in use, that is, outputs
// bajantes+1 to ways. For example, 2 risers on 4 ways enable lists 3 and 4; equal counts enable
// none and hide the lists.
TEST_F(Asistente, ListasDeTerminadoresDeLasBajantesQueFaltan) {
    struct Caso {
        int bajantes, ways;
        std::vector<int> habilitadas;
    };
    const Caso casos[] = {{3, 4, {4}},    {2, 3, {3}},       {2, 4, {3, 4}}, {1, 2, {2}},
                          {1, 3, {2, 3}}, {1, 4, {2, 3, 4}}, {2, 2, {}},     {1, 1, {}}};
    for (const Caso& c : casos) {
        Nuevo();
        // The splitter item is the number of ways minus one, as in the riser test above.
        m->ElegirRepartidor(c.ways - 1);
        m->ElegirBajantes(c.bajantes);
        m->HabilitarTerminadores();
        std::vector<int> habilitadas;
        for (int k = 1; k <= 4; ++k) {
            if (m->Terminadores[k].Habilitada) {
                habilitadas.push_back(k);
                EXPECT_EQ(m->Terminadores[k].Texto(), "3401");
            }
        }
        EXPECT_EQ(habilitadas, c.habilitadas) << c.bajantes << " de " << c.ways;
        EXPECT_EQ(m->TerminadoresVisibles, !c.habilitadas.empty());
    }
}

// With ICT item 2, a two-way splitter and two risers, the tap outputs of risers 1 and 2 decide the
// item count of the splitter list after the user access points, and the "(Max. 3)" mark. Two and
// two give four items. In these cases a 4 on either riser brings the mark; 4 and 3 give one item
// plus the mark.
TEST_F(Asistente, ListaDeRepartidoresTrasLosPautSigueALosDerivadores) {
    struct Caso {
        std::vector<const char*> salidas;
        std::size_t items;
        bool max3;
    };
    const Caso casos[] = {{{"2", "2"}, 4, false},
                          {{"3", "2"}, 1, false},
                          {{"4", "2"}, 2, true},
                          {{"2", "4"}, 2, true},
                          {{"4", "3"}, 1, true}};
    for (const Caso& c : casos) {
        Nuevo();
        m->ElegirTipo(kInstalacionICT);
        m->ElegirICT(2);
        m->ElegirRepartidor(1);
        m->ElegirBajantes(2);
        // The tap-output cells are numbered from 1, one per riser.
        for (std::size_t k = 0; k < c.salidas.size(); ++k) m->SgSalidas[k + 1] = c.salidas[k];
        // The list's item is picked before page 5 is reached. The counts are read there, after
        // leaving page 4 has taken its values.
        m->ElegirRepartidorPaut(0);
        while (m->Pagina < 5) m->Siguiente();
        ASSERT_EQ(m->Pagina, 5);
        EXPECT_EQ(m->ItemsRepartidorPaut.size(), c.items) << c.salidas[0] << c.salidas[1];
        EXPECT_EQ(m->LbTomasSerie.find("(Max. 3)") != std::string::npos, c.max3);
    }
}

// Validar checks one cell and may rewrite it. An empty length becomes "0" and passes, and an empty
// or zero outlet count becomes "1". A tap-output count of "5" is rejected and reset to "2"; other
// bad values stay as typed. Each rejection adds exactly one warning titled "Valor no valido".
TEST_F(Asistente, LosValidadoresNormalizanORechazanUnaCelda) {
    struct Caso {
        Control control;
        const char* texto;
        bool valido;
        const char* queda;
        const char* mensaje;
    };
    const Caso casos[] = {
        {Control::SgBajante, "", true, "0", nullptr},
        {Control::SgBajante, "-1", false, "-1", "La longitud debe ser positiva"},
        {Control::SgBajante, "1.5", false, "1.5",
         "La longitud del cable deberá constar exclusivamente de dígitos"},
        {Control::SgPlantas, "16", false, "16", "El número de plantas deberá estar entre 1 y 15"},
        {Control::SgPlantas, "0", false, "0", "El número de plantas deberá estar entre 1 y 15"},
        {Control::SgSalidas, "5", false, "2", "Los derivadores deberán tener 2, 3 o 4 salidas"},
        {Control::SgSalidasConmutador, "x", false, "x",
         "En número de salidas deberá constar exclusivamente de dígitos"},
        {Control::SgSalidasConmutador, "5", false, "5", "Salidas de los conmutadores entre 1 y 4"},
        {Control::SgBaj, "", true, "1", nullptr},
        {Control::SgBaj, "0", true, "1", nullptr},
        {Control::SgBaj, "6", false, "6", "Solo se podrán poner un máximo de 5 tomas"},
    };
    for (const Caso& c : casos) {
        Nuevo();
        // A four-way splitter with four risers keeps column 2 of every grid among the cells in
        // use.
        m->ElegirRepartidor(3);
        m->ElegirBajantes(4);
        if (c.control == Control::SgSalidasConmutador) { // shown with four-output switches
            m->ElegirTipo(kInstalacionICT);
            m->ElegirICT(1);
        }
        // Column 2 is used. For SgBaj the first index, 1, is the number passed to Validar below,
        // as row 3 is in the outlet-limit test.
        std::string* celda = nullptr;
        switch (c.control) {
        case Control::SgBajante:
            celda = &m->SgBajante[2];
            break;
        case Control::SgPlantas:
            celda = &m->SgPlantas[2];
            break;
        case Control::SgSalidas:
            celda = &m->SgSalidas[2];
            break;
        case Control::SgSalidasConmutador:
            celda = &m->SgSalidasConmutador[2];
            break;
        default:
            celda = &m->SgBaj[1][2];
            break;
        }
        *celda = c.texto;
        // Notices are counted before the call, so the check below sees exactly what Validar added.
        const std::size_t antes = Avisos().size();
        EXPECT_EQ(m->Validar(c.control, 1), c.valido) << c.texto;
        EXPECT_EQ(*celda, c.queda) << c.texto;
        if (c.mensaje) {
            ASSERT_EQ(Avisos().size(), antes + 1) << c.texto;
            EXPECT_EQ(Avisos().back(), (plataforma::Aviso{c.mensaje, "Valor no valido",
                                                          plataforma::IconoAviso::Aviso}))
                << c.texto;
        } else {
            EXPECT_EQ(Avisos().size(), antes) << c.texto;
        }
    }
}

// The outlet limit per tap output follows the installation: 5 for MATV and for ICT item 2, 4 for
// ICT items 0 and 1. The limit is accepted, one more is rejected, and LbTomasSerie shows "(Max.
// n)" with that limit.
TEST_F(Asistente, ElLimiteDeTomasSigueALaInstalacion) {
    struct Caso {
        int tipo, item, maximo;
    };
    for (const Caso& c : {Caso{kInstalacionMATV, 0, 5}, Caso{kInstalacionICT, 0, 4},
                          Caso{kInstalacionICT, 1, 4}, Caso{kInstalacionICT, 2, 5}}) {
        Nuevo();
        m->ElegirRepartidor(3);
        m->ElegirBajantes(4);
        m->ElegirTipo(kInstalacionICT);
        m->ElegirICT(c.item);
        m->ElegirTipo(c.tipo);
        // Row 3 is in use because four risers were chosen; its first cell gets the limit.
        m->SgBaj[3][1] = std::to_string(c.maximo);
        EXPECT_TRUE(m->Validar(Control::SgBaj, 3));
        m->SgBaj[3][1] = std::to_string(c.maximo + 1);
        EXPECT_FALSE(m->Validar(Control::SgBaj, 3));
        EXPECT_NE(m->LbTomasSerie.find("(Max. " + std::to_string(c.maximo) + ")"),
                  std::string::npos);
    }
}

// A full ICT run with four-output switches and three of four risers in use, checking where each
// cell lands in the block.
TEST_F(Asistente, LasRespuestasSeCopianAlBloque) {
    m->ElegirTipo(kInstalacionICT);
    m->ElegirICT(1);
    // Only the reference before the first blank reaches CableRef.
    m->Cable = "CX2 cable interior";
    m->ElegirRepartidor(3);
    m->ElegirBajantes(3);
    m->EdCabRep = "2.5";
    // Index 0 is unused. Riser 4's values are filled in although only three risers are in use.
    const char* salidas[] = {"", "2", "3", "4", "2"};
    const char* plantas[] = {"", "12", "12", "8", "3"};
    for (int k = 1; k <= 4; ++k) {
        m->SgSalidas[k] = salidas[k];
        m->SgPlantas[k] = plantas[k];
        m->SgBajante[k] = std::to_string(10 + k);
        m->SgCable[k] = std::to_string(20 + k);
        m->SgCableTomas[k] = std::to_string(30 + k);
        // Two cells per riser: the odd one goes to MetrosRegistroIzq, the even one to
        // MetrosRegistroDch. Riser 2 reads cells 3 and 4, giving 42 and 52.
        m->sgDerivRegusr[2 * k - 1] = std::to_string(40 + k);
        m->sgDerivRegusr[2 * k] = std::to_string(50 + k);
        m->SgSalidasConmutador[k] = std::to_string(k);
        for (int j = 1; j <= 4; ++j) {
            m->SgBaj[k][j] = std::to_string(j);
            // sgSalRepPaut and cableSalConm take the output first and the riser second. For
            // example, cableSalConm[4][1] = 401 reaches MetrosConmutador[4][1].
            m->sgSalRepPaut[j][k] = std::to_string(10 * j + k);
            m->cableSalConm[j][k] = std::to_string(100 * j + k);
        }
    }
    // Presses go on until the model reports it has finished, up to 20.
    for (int i = 0; i < 20 && !m->Finalizado; ++i) m->Siguiente();
    // The first notice, if any, tells why the run stopped.
    ASSERT_TRUE(m->Finalizado) << (Mensajes().empty() ? "" : Mensajes()[0]);
    EXPECT_EQ(p.TipoInstalacion, kInstalacionICT);
    EXPECT_EQ(p.TipoICT, kICTConmutadores4);
    EXPECT_EQ(p.CableRef, "CX2");
    EXPECT_EQ(p.Repartidor, kClaseR4);
    EXPECT_EQ(p.NumBajantes, 3);
    EXPECT_EQ(p.MetrosCabecera, 2); // halves to even
    // Riser 2's three-output tap gets class D4, while SalidasDerivador keeps 3.
    EXPECT_EQ(p.ClaseDerivador[1], kClaseD2);
    EXPECT_EQ(p.ClaseDerivador[2], kClaseD4);
    EXPECT_EQ(p.SalidasDerivador[2], 3);
    EXPECT_EQ(p.SalidasDerivador[3], 4);
    // Floors: 12 stays on two-output taps, becomes 10 on four-output taps with four-output
    // switches.
    EXPECT_EQ(p.Plantas[1], 12);
    EXPECT_EQ(p.Plantas[2], 10);
    EXPECT_EQ(m->SgPlantas[2], "10");
    EXPECT_EQ(p.Plantas[3], 8);
    // Outlets: two cells on two-output taps; on three-output ones the third visible cell feeds
    // the output drawn as the fourth.
    EXPECT_EQ(p.TomasSerie[1][1], 1);
    EXPECT_EQ(p.TomasSerie[1][2], 2);
    EXPECT_EQ(p.TomasSerie[1][3], 1); // untouched
    EXPECT_EQ(p.TomasSerie[2][3], 0);
    EXPECT_EQ(p.TomasSerie[2][4], 3);
    EXPECT_EQ(p.TomasSerie[3][4], 4);
    // Lengths are copied riser by riser: SgBajante[3] = 13, SgCable[2] = 22, SgCableTomas[1] = 31.
    EXPECT_EQ(p.MetrosBajante[3], 13);
    EXPECT_EQ(p.MetrosPlanta[2], 22);
    EXPECT_EQ(p.MetrosToma[1], 31);
    EXPECT_EQ(p.MetrosRegistroIzq[2], 42);
    EXPECT_EQ(p.MetrosRegistroDch[2], 52);
    EXPECT_EQ(p.MetrosPaut[3][2], 1); // page 5 is not shown: its cells are not copied
    EXPECT_EQ(p.MetrosConmutador[4][1], 401);
    EXPECT_EQ(p.SalidasConmutador[3], 3);
    // Four-output switches take every list; the missing riser's list kept its reference.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(p.Terminador[k], "3401") << k;
    // Riser 4 is missing: its values are not copied.
    EXPECT_EQ(p.MetrosBajante[4], 1);
}

// With MATV the leftover ICT item 1 is not copied. Here 14 floors on four-output taps stay 14,
// whereas ICT with four-output switches lowered 12 to 10.
TEST_F(Asistente, MatvIgnoraLaEleccionIctQueQuedoMarcada) {
    m->ElegirTipo(kInstalacionICT);
    m->ElegirICT(1);
    m->ElegirTipo(kInstalacionMATV);
    m->SgSalidas[1] = "4";
    m->SgPlantas[1] = "14";
    for (int i = 0; i < 20 && !m->Finalizado; ++i) m->Siguiente();
    ASSERT_TRUE(m->Finalizado);
    EXPECT_EQ(p.TipoICT, 0);
    EXPECT_EQ(p.Plantas[1], 14);
}

// A second model on the same block shows the first run's cells and choices again, but starts with
// no type and ICT item 0. The block itself is reset, apart from MetrosConmutador.
TEST_F(Asistente, UnaSegundaVezMuestraLasRespuestasAnterioresPeroNoElTipo) {
    m->ElegirTipo(kInstalacionSMATV);
    m->ElegirRepartidor(1);
    m->ElegirBajantes(2);
    m->SgPlantas[2] = "7";
    m->SgBaj[2][1] = "3";
    // Written straight into the block, not through a cell, to see that the reset keeps it.
    p.MetrosConmutador[2][2] = 9;
    for (int i = 0; i < 20 && !m->Finalizado; ++i) m->Siguiente();
    ASSERT_TRUE(m->Finalizado);
    // Set after the run, so only the next start can clear it.
    p.ContadorTomas = 30;

    // Nuevo does not call InicializacionGenerador, so the resets seen below on p come from
    // building or starting the new model.
    Nuevo();
    EXPECT_EQ(m->Tipo, 0);
    EXPECT_EQ(m->ItemICT, 0);
    EXPECT_EQ(m->SgPlantas[2], "7");
    EXPECT_EQ(m->SgBaj[2][1], "3");
    EXPECT_EQ(m->Bajantes, 2);
    EXPECT_EQ(m->ItemRepartidor, 1);
    // The block itself starts again, but for its kept fields.
    EXPECT_EQ(p.TipoInstalacion, 0);
    EXPECT_EQ(p.Plantas[2], 1);
    EXPECT_EQ(p.ContadorTomas, 0);
    EXPECT_EQ(p.MetrosConmutador[2][2], 9);
}

// An empty cable text stops every press at page 2, and its notice is the last one raised.
TEST_F(Asistente, UnaReferenciaDeCableVaciaSeRechaza) {
    m->ElegirTipo(kInstalacionMATV);
    m->Cable = "";
    for (int i = 0; i < 8; ++i) m->Siguiente();
    EXPECT_FALSE(m->Finalizado);
    EXPECT_EQ(m->Pagina, 2);
    ASSERT_FALSE(Mensajes().empty());
    EXPECT_EQ(Mensajes().back(), "Deberá elegir la referencia del cable");
}

// A reference picked in a terminator list reaches the block, whatever page checks run after it.
TEST_F(Asistente, ElTerminadorElegidoLlegaAlBloque) {
    // listas holds the terminator lists each case expects to be enabled on page 7.
    struct Caso {
        const char* que;
        int tipo, itemICT, repartidor, bajantes;
        const char* salidas1; // riser 1's tap outputs
        std::vector<int> listas;
    };
    const Caso casos[] = {
        {"bajantes que faltan", kInstalacionMATV, 0, 2, 1, "2", {2, 3}},
        {"bajantes que faltan, R4", kInstalacionSMATV, 0, 3, 2, "2", {3, 4}},
        {"derivador de 3 salidas", kInstalacionMATV, 0, 0, 1, "3", {1}},
        {"conmutadores de 4 salidas", kInstalacionICT, 1, 1, 2, "2", {1, 2}},
    };
    for (const Caso& c : casos) {
        Nuevo();
        m->ElegirTipo(kInstalacionICT);
        m->ElegirICT(c.itemICT);
        m->ElegirTipo(c.tipo);
        m->ElegirRepartidor(c.repartidor);
        m->ElegirBajantes(c.bajantes);
        m->SgSalidas[1] = c.salidas1;
        while (m->Pagina < 7) ASSERT_FALSE(m->Siguiente()) << c.que;
        ASSERT_EQ(m->Pagina, 7) << c.que;
        m->SgSalidasConmutador[1] = "2"; // typed, then the grid is left
        // Leaving the grid runs its check. The lists must still be enabled afterwards, and the
        // choices made next must survive the page checks of the remaining presses.
        ASSERT_TRUE(m->Validar(Control::SgSalidasConmutador));
        for (int k : c.listas) {
            ASSERT_TRUE(m->Terminadores[k].Habilitada) << c.que << " " << k;
            // Item 1 of a list is "3402", so each chosen list must reach the block as that
            // reference.
            m->ElegirTerminador(k, 1);
        }
        for (int i = 0; i < 5 && !m->Finalizado; ++i) m->Siguiente();
        ASSERT_TRUE(m->Finalizado) << c.que;
        for (int k : c.listas) EXPECT_EQ(p.Terminador[k], "3402") << c.que << " " << k;
    }
}

// The "(Max. 3)" of four-output taps after user access points lasts while that choice stands.
TEST_F(Asistente, ElLimiteDeTresTomasCaeAlCambiarLaInstalacion) {
    // Each case starts from ICT item 2 with a four-output tap on riser 1, where the label reads
    // "(Max. 3)". It applies one change, then checks the new limit both in the label and in
    // Validar.
    struct Caso {
        const char* que;
        std::function<void(ModeloAsistente&)> cambio;
        int maximo;
    };
    const Caso casos[] = {
        {"MATV", [](ModeloAsistente& a) { a.ElegirTipo(kInstalacionMATV); }, 5},
        {"conmutadores", [](ModeloAsistente& a) { a.ElegirICT(0); }, 4},
        {"conmutadores de 4", [](ModeloAsistente& a) { a.ElegirICT(1); }, 4},
        {"derivadores de 2",
         [](ModeloAsistente& a) {
             a.SgSalidas[1] = "2";
             // Going back to page 4 and forward again reads the tap outputs once more as that page
             // is left.
             a.Atras();
             a.Siguiente();
         },
         5},
        {"sin cambio", [](ModeloAsistente&) {}, 3},
    };
    for (const Caso& c : casos) {
        Nuevo();
        m->ElegirTipo(kInstalacionICT);
        m->ElegirICT(2);
        m->SgSalidas[1] = "4";
        while (m->Pagina < 5) m->Siguiente();
        ASSERT_NE(m->LbTomasSerie.find("(Max. 3)"), std::string::npos);
        c.cambio(*m);
        EXPECT_NE(m->LbTomasSerie.find("(Max. " + std::to_string(c.maximo) + ")"),
                  std::string::npos)
            << c.que << ": " << m->LbTomasSerie;
        // The limit must be enforced, not just shown: the limit value passes and one above it
        // fails.
        m->SgBaj[1][1] = std::to_string(c.maximo);
        EXPECT_TRUE(m->Validar(Control::SgBaj, 1)) << c.que;
        m->SgBaj[1][1] = std::to_string(c.maximo + 1);
        EXPECT_FALSE(m->Validar(Control::SgBaj, 1)) << c.que;
    }
}

// Blanks, tabs and line ends around a typed value are not part of it: the answers are those of
// the bare values.
TEST_F(Asistente, LosBordesEnBlancoDeUnValorNoCambianLasRespuestas) {
    // borde is a copy per case; the "" case is the bare run the others must match.
    for (const std::string borde : {"", " ", "\t", "\r\n", " \t\n"}) {
        // The same border goes on both sides of the value.
        const auto con = [&borde](const std::string& v) { return borde + v + borde; };
        Nuevo();
        m->ElegirTipo(kInstalacionICT);
        m->ElegirICT(1);
        m->Cable = con("CX2 cable interior");
        m->ElegirRepartidor(3);
        m->ElegirBajantes(3);
        m->EdCabRep = con("4");
        const char* salidas[] = {"", "3", "4", "2", "2"};
        for (int k = 1; k <= 4; ++k) {
            m->SgSalidas[k] = con(salidas[k]);
            m->SgPlantas[k] = con("3");
            m->SgBajante[k] = con(std::to_string(10 + k));
            m->SgCable[k] = con(std::to_string(20 + k));
            m->SgCableTomas[k] = con(std::to_string(30 + k));
            m->sgDerivRegusr[2 * k - 1] = con("1");
            m->sgDerivRegusr[2 * k] = con("2");
            m->SgSalidasConmutador[k] = con("2");
            for (int j = 1; j <= 4; ++j) {
                m->SgBaj[k][j] = con("1");
                m->cableSalConm[j][k] = con("5");
            }
        }
        for (int i = 0; i < 20 && !m->Finalizado; ++i) m->Siguiente();
        // The border is printed in hex so blanks, tabs and line ends can be read in a failure
        // message; the bare case prints empty.
        const std::string caso = QByteArray::fromStdString(borde).toHex().toStdString();
        ASSERT_TRUE(m->Finalizado) << caso << ": " << (Mensajes().empty() ? "" : Mensajes()[0]);
        // For example, "\tCX2 cable interior\t" still gives "CX2", and " 4 " still gives 4 m.
        EXPECT_EQ(p.CableRef, "CX2") << caso;
        EXPECT_EQ(p.MetrosCabecera, 4) << caso;
        EXPECT_EQ(p.SalidasDerivador[1], 3) << caso;
        EXPECT_EQ(p.SalidasDerivador[2], 4) << caso;
        EXPECT_EQ(p.Plantas[2], 3) << caso;
    }
}

// Every field is checked on its own page: "Siguiente >" stays there and says why; nothing of
// the block changes.
TEST_F(Asistente, CadaCampoSeCompruebaEnSuPagina) {
    // The limit is 999999999 m. "1000000000", one more, is rejected, as are the longer values
    // below.
    constexpr char kDigitos[] = "La longitud del cable deberá constar exclusivamente de dígitos";
    constexpr char kPositiva[] = "La longitud debe ser positiva";
    constexpr char kLarga[] = "La longitud del cable no puede pasar de 999999999 m";
    struct Caso {
        // pagina is where the bad value is put; itemICT decides whether pages 5 and 8 are shown.
        int pagina, itemICT;
        std::function<void(ModeloAsistente&)> poner;
        const char* mensaje;
    };
    const Caso casos[] = {
        {2, 0, [](ModeloAsistente& a) { a.Cable = "ZZZZZ"; },
         "La referencia del cable no está en el catálogo"},
        {2, 0, [](ModeloAsistente& a) { a.Cable = " "; }, "Deberá elegir la referencia del cable"},
        {3, 0, [](ModeloAsistente& a) { a.EdCabRep = "99999999999"; }, kLarga},
        {3, 0, [](ModeloAsistente& a) { a.EdCabRep = "-1"; }, kPositiva},
        {3, 0, [](ModeloAsistente& a) { a.EdCabRep = "x"; }, kDigitos},
        {3, 0, [](ModeloAsistente& a) { a.SgBajante[4] = "1000000000"; }, kLarga},
        {3, 0, [](ModeloAsistente& a) { a.SgBajante[1] = "1.5"; }, kDigitos},
        {4, 0, [](ModeloAsistente& a) { a.SgPlantas[2] = "16"; },
         "El número de plantas deberá estar entre 1 y 15"},
        {4, 0, [](ModeloAsistente& a) { a.SgCable[3] = "-2"; }, kPositiva},
        {4, 0, [](ModeloAsistente& a) { a.SgCable[3] = "99999999999"; }, kLarga},
        {4, 0, [](ModeloAsistente& a) { a.SgSalidas[1] = "5"; },
         "Los derivadores deberán tener 2, 3 o 4 salidas"},
        {5, 2, [](ModeloAsistente& a) { a.sgSalRepPaut[3][2] = "y"; }, kDigitos},
        {5, 2, [](ModeloAsistente& a) { a.sgSalRepPaut[1][1] = "12345678901"; }, kLarga},
        {6, 0, [](ModeloAsistente& a) { a.SgBaj[2][1] = "5"; },
         "Solo se podrán poner un máximo de 4 tomas"},
        {6, 0, [](ModeloAsistente& a) { a.SgBaj[4][4] = "x"; }, kDigitos},
        {7, 0, [](ModeloAsistente& a) { a.SgCableTomas[1] = "-1"; }, kPositiva},
        {7, 0, [](ModeloAsistente& a) { a.sgDerivRegusr[8] = "1e3"; }, kDigitos},
        {7, 0, [](ModeloAsistente& a) { a.sgDerivRegusr[3] = "9999999999"; }, kLarga},
        {7, 1, [](ModeloAsistente& a) { a.SgSalidasConmutador[4] = "5"; },
         "Salidas de los conmutadores entre 1 y 4"},
        {8, 1, [](ModeloAsistente& a) { a.cableSalConm[4][1] = "-3"; }, kPositiva},
        {8, 1, [](ModeloAsistente& a) { a.cableSalConm[2][2] = "99999999999"; }, kLarga},
    };
    for (const Caso& c : casos) {
        Nuevo();
        m->ElegirTipo(kInstalacionICT);
        m->ElegirICT(c.itemICT);
        // Four risers on four-output taps (two-output ones before the user access points'
        // four-way splitter): every cell the cases spoil is shown.
        m->ElegirRepartidor(3);
        m->ElegirBajantes(4);
        // Item 2 gets two-output taps; the others get four-output taps.
        for (int k = 1; k <= 4; ++k) m->SgSalidas[k] = c.itemICT == 2 ? "2" : "4";
        while (m->Pagina < c.pagina) ASSERT_FALSE(m->Siguiente()) << c.mensaje;
        ASSERT_EQ(m->Pagina, c.pagina) << c.mensaje;
        // Splitter item 3 is chosen on page 5, so the sgSalRepPaut rows the cases spoil are shown.
        if (c.pagina == 5) m->ElegirRepartidorPaut(3);
        c.poner(*m);
        const std::size_t antes = Avisos().size();
        // Siguiente returns false and the page stays. The first notice raised by this press
        // carries the case's message, and TipoInstalacion still being Ninguna shows nothing was
        // copied.
        EXPECT_FALSE(m->Siguiente()) << c.mensaje;
        EXPECT_EQ(m->Pagina, c.pagina) << c.mensaje;
        ASSERT_GT(Avisos().size(), antes) << c.mensaje;
        // Only the first new notice is checked; more may follow it.
        EXPECT_EQ(Avisos()[antes].texto, c.mensaje);
        EXPECT_EQ(p.TipoInstalacion, kInstalacionNinguna) << c.mensaje;
    }
}

// A value spoilt after its page was left is found again by "Finalizar", which shows that page
// and leaves the block as it was.
TEST_F(Asistente, FinalizarConUnValorMaloVuelveASuPaginaSinTocarElBloque) {
    // MATV reaches page 9, where the press is Finalizar. The head-end length is then spoilt, so
    // the failing check belongs to page 3.
    m->ElegirTipo(kInstalacionMATV);
    while (m->Pagina < 9) m->Siguiente();
    m->EdCabRep = "99999999999";
    EXPECT_FALSE(m->Siguiente());
    EXPECT_FALSE(m->Finalizado);
    EXPECT_EQ(m->Pagina, 3);
    EXPECT_EQ(m->Titulo, "Generación de Esquemas. Página 4 de 10");
    EXPECT_EQ(p.TipoInstalacion, kInstalacionNinguna);
    // MetrosCabecera keeps 1, its value before this run.
    EXPECT_EQ(p.MetrosCabecera, 1);
}

// What an earlier run left in the cells the user cannot see (risers not in use, tap outputs not
// used, rows and pages not shown) is neither checked nor copied: on every page of every
// installation those cells hold junk, "Siguiente >" never refuses, and the block ends as in a
// run without it.
TEST_F(Asistente, LasCeldasOcultasNoSeCompruebanNiSeCopian) {
    struct Caso {
        int tipo, itemICT, repartidor, bajantes;
        const char* salidas;
        int repartidorPaut;
    };
    // The cases are 6 type/item pairs times 10 splitter/riser pairs times 3 tap-output counts. ICT
    // item 2 also takes four Paut items, so 5 times 30 plus 120 gives 270 cases.
    std::vector<Caso> casos;
    const std::pair<int, int> tipos[] = {{kInstalacionMATV, 0}, {kInstalacionSMATV, 0},
                                         {kInstalacionICT, 0},  {kInstalacionICT, 1},
                                         {kInstalacionICT, 2},  {kInstalacionICT, 3}};
    for (const auto& [tipo, item] : tipos)
        for (int repartidor = 0; repartidor <= 3; ++repartidor)
            for (int bajantes = 1; bajantes <= repartidor + 1; ++bajantes)
                for (const char* salidas : {"2", "3", "4"})
                    for (int paut = 0; paut <= (item == 2 && tipo == kInstalacionICT ? 3 : 0);
                         ++paut)
                        casos.push_back({tipo, item, repartidor, bajantes, salidas, paut});

    // Filled once, in the first run, and reused in the second, so both runs put the same values in
    // the cells shown.
    std::vector<std::string> celdas; // as the first run found them, for both runs
    // The first run (basura false) records the cells and rewrites only the shown ones with them.
    // The second puts "x" in every hidden cell before each press. The lambda returns whether the
    // wizard ended.
    const auto recorrer = [&](const Caso& c, bool basura) {
        Nuevo();
        if (c.itemICT == 3) // "Otras opciones" asks on its choice and on the type's
            for (int i = 0; i < 2; ++i) respuestas.push_back(true);
        m->ElegirTipo(kInstalacionICT);
        m->ElegirICT(c.itemICT);
        m->ElegirTipo(c.tipo);
        m->ElegirRepartidor(c.repartidor);
        m->ElegirBajantes(c.bajantes);
        // Only the risers in use get the tap outputs.
        for (int k = 1; k <= c.bajantes; ++k) m->SgSalidas[k] = c.salidas;
        // Every page shows the cells as the first run found them (a cell shown later, when a
        // choice shows its row, has its value); in the second run every hidden cell holds
        // junk.
        if (!basura) {
            celdas.clear();
            // Rejillas gives each grid's control and row. The snapshot walks them in the same
            // order as the loop below, so index n matches.
            for (const auto& r : ModeloAsistente::Rejillas())
                for (int i = 1; i <= ModeloAsistente::NumCeldas(r.control); ++i)
                    celdas.push_back(m->Celda(r.control, r.n, i));
        }
        for (int i = 0; i < 20 && !m->Finalizado; ++i) {
            // The Paut choice is made whenever page 5 is on, before its cells are written.
            if (m->Pagina == 5) m->ElegirRepartidorPaut(c.repartidorPaut);
            std::size_t n = 0;
            for (const auto& r : ModeloAsistente::Rejillas())
                for (int celda = 1; celda <= ModeloAsistente::NumCeldas(r.control); ++celda) {
                    // Visibility is read again before each press, since it follows the current
                    // page and choices.
                    const bool visible = celda <= m->ColumnasVisibles(r.control, r.n);
                    if (visible || basura)
                        m->Celda(r.control, r.n, celda) = visible ? celdas[n] : "x";
                    ++n;
                }
            const int pagina = m->Pagina;
            // A press that returns false without moving was refused. One that returns false but
            // changes page, as when Finalizar sends the form back, keeps the loop going.
            if (!m->Siguiente() && m->Pagina == pagina) break;
        }
        return m->Finalizado;
    };
    for (const Caso& c : casos) {
        const std::string que = std::to_string(c.tipo) + "/" + std::to_string(c.itemICT) + " R" +
                                std::to_string(c.repartidor + 1) + " " +
                                std::to_string(c.bajantes) + " bajantes, " + c.salidas +
                                " salidas, paut " + std::to_string(c.repartidorPaut);
        const std::size_t inicio = Avisos().size();
        ASSERT_TRUE(recorrer(c, false)) << que;
        // The block after the clean run, kept to compare with the junk run.
        const ParametrosGeneracion limpio = p;
        const std::size_t antes = Avisos().size();
        ASSERT_TRUE(recorrer(c, true))
            << que << ": " << (Avisos().empty() ? "" : Avisos().back().texto);
        // The junk run must raise as many notices as the clean one, so hidden cells add none.
        EXPECT_EQ(Avisos().size() - antes, antes - inicio) << que;
        EXPECT_TRUE(p == limpio) << que;
    }
}

// The run the audit saw: five outlets per output on four risers, then one riser of an ICT
// whose outlet grids take four at most.
TEST_F(Asistente, UnaSegundaVezConMenosBajantesNoSeQuedaEnLaPaginaDeTomas) {
    // First run: MATV, four risers on four-output taps, and five outlets on every output, which
    // MATV accepts.
    m->ElegirTipo(kInstalacionMATV);
    m->ElegirRepartidor(3);
    m->ElegirBajantes(4);
    for (int k = 1; k <= 4; ++k) {
        m->SgSalidas[k] = "4";
        for (int j = 1; j <= 4; ++j) m->SgBaj[k][j] = "5";
    }
    for (int i = 0; i < 20 && !m->Finalizado; ++i) m->Siguiente();
    ASSERT_TRUE(m->Finalizado);

    // Second run: ICT item 0 with one riser of two outputs, where the outlet limit is 4. The old
    // 5s stay in the cells of the risers no longer in use.
    Nuevo();
    m->ElegirTipo(kInstalacionICT);
    m->ElegirICT(0);
    m->ElegirRepartidor(0);
    m->SgSalidas[1] = "2";
    while (m->Pagina < 6) ASSERT_FALSE(m->Siguiente());
    ASSERT_EQ(m->Pagina, 6);
    ASSERT_NE(m->LbTomasSerie.find("(Max. 4)"), std::string::npos);
    m->SgBaj[1][1] = m->SgBaj[1][2] = "4";
    // False here means not finished: the press moved on to page 7.
    EXPECT_FALSE(m->Siguiente());
    EXPECT_EQ(m->Pagina, 7);
    // The streamed text is built only when the check fails, and then the list has a first element.
    EXPECT_TRUE(Mensajes().empty()) << Mensajes()[0];
    for (int i = 0; i < 5 && !m->Finalizado; ++i) m->Siguiente();
    ASSERT_TRUE(m->Finalizado);
    // The riser in use carries the new 4.
    EXPECT_EQ(p.TomasSerie[1][1], 4);
    EXPECT_EQ(p.TomasSerie[2][1], 1); // the hidden riser's five stay out of the block
}

} // namespace
