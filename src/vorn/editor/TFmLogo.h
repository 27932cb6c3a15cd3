#pragma once
// The splash of vorn. Being the first window made, its Arrancar runs the start-up: regional
// settings, the pause while the splash shows, the results window and the main window, and
// the tear-down once the main window has closed.

#include <QStringList>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

class QLabel;

namespace plataforma::instancia {
class InstanciaUnica;
}

namespace vorn {

struct ContextoConfiguracion;
class TFmPrincipal;

class TFmLogo : public QWidget {
    Q_OBJECT
public:
    // How long the splash shows before the main window is built.
    static constexpr std::chrono::milliseconds kEspera{1296};
    using Espera = std::function<void(std::chrono::milliseconds)>;

    TFmLogo(ContextoConfiguracion& ctx, plataforma::instancia::InstanciaUnica& guardia,
            QWidget* padre = nullptr);
    ~TFmLogo() override;

    // Replaces the pause (tests); by default the thread sleeps, handling no window messages.
    void PonerEspera(Espera espera) { mEspera = std::move(espera); }
    // Runs before the main window is shown (tests drive the window from here).
    void AlCrearPrincipal(std::function<void(TFmPrincipal&)> f) {
        mAlCrearPrincipal = std::move(f);
    }

    // The start-up; returns once the main window has closed, or at once in a second instance.
    void Arrancar();
    // The steps Arrancar ran, in order.
    const QStringList& Pasos() const { return mPasos; }

private:
    ContextoConfiguracion& mCtx;
    plataforma::instancia::InstanciaUnica& mGuardia;
    Espera mEspera;
    std::function<void(TFmPrincipal&)> mAlCrearPrincipal;
    QLabel* mLabel1 = nullptr;
    QStringList mPasos;
};

} // namespace vorn
