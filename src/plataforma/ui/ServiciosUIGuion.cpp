/*
 * Scripted user-interface services for tests. Each call is recorded, message boxes in mMensajes
 * and other calls in mLlamadas as a kind, title, text and number, and answered from queues the
 * test filled in advance. A call with no answer goes to inesperado, which writes to standard error
 * and throws ModalInesperado. Dialogs go to a driver built by the factory set with
 * ponerFabricaConductor, and that driver asks tomarManejador for the handler. GuionInstalado
 * installs a fresh script for its lifetime and puts the previous services back when destroyed.
 */
#include "plataforma/ui/ServiciosUIGuion.h"

#include <cstdio>

namespace plataforma::ui {

namespace {

FabricaConductor& fabrica() {
    static FabricaConductor f;
    return f;
}

} // namespace

void ponerFabricaConductor(FabricaConductor f) {
    fabrica() = std::move(f);
}

// The factory is read when the script is built, so ponerFabricaConductor must run first. With no
// factory, mConductor stays empty and ejecutar fails through inesperado.
ServiciosUIGuion::ServiciosUIGuion() {
    if (fabrica()) mConductor = fabrica()(*this);
}

ServiciosUIGuion::~ServiciosUIGuion() = default;

void ServiciosUIGuion::inesperado(const QString& que) {
    const QString texto = QStringLiteral("Modal inesperado: ") + que;
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    throw ModalInesperado(texto.toStdString());
}

std::vector<ServiciosUIGuion::Llamada> ServiciosUIGuion::llamadas(const QString& que) const {
    std::vector<Llamada> r;
    for (const auto& l : mLlamadas) {
        if (l.que == que) {
            r.push_back(l);
        }
    }
    return r;
}

int ServiciosUIGuion::respuestasPendientes() const {
    // Counts every unused queued answer, one-shot handlers included. A test can check that it is
    // zero to see that its script was used up.
    int n = int(mRespuestas.size() + mTextos.size() + mFicheros.size() + mColores.size());
    for (const auto& cola : mUnaVez) {
        n += int(cola.size());
    }
    return n;
}

void ServiciosUIGuion::olvidar() {
    mMensajes.clear();
    mLlamadas.clear();
    mDialogos.clear();
    mCopiados.clear();
    mImagenes = 0;
    // The cursor peak is reset to the current nesting level, not to zero, so a cursor still on is
    // counted.
    mMaximoCursor = mNivelCursor;
}

Boton ServiciosUIGuion::mensaje(const Mensaje& m) {
    Mensaje visto = m;
    if (visto.titulo.isEmpty()) {
        visto.titulo = tituloAplicacion();
    }
    if (visto.botones == BtNinguno) {
        visto.botones = BtAceptar;
    }
    mMensajes.push_back(visto);
    if (mAlMostrarMensaje) mAlMostrarMensaje(visto);
    // A queued answer is used first, but only if the box offers that button. For example,
    // answering BtSi to a box with only Aceptar is an unexpected modal.
    if (!mRespuestas.empty()) {
        const Boton r = mRespuestas.front();
        mRespuestas.pop_front();
        if ((visto.botones & r) == 0) {
            inesperado(QStringLiteral("respuesta %1 no ofrecida en \"%2\"")
                           .arg(unsigned(r))
                           .arg(visto.texto));
        }
        return r;
    }
    // A box with a single button asks nothing.
    const unsigned b = visto.botones;
    // b & (b - 1) clears the lowest set bit, so zero means a single button. BtAceptar|BtCancelar
    // is 3, and 3 & 2 = 2, so it needs an answer. BtAceptar alone is 1, and 1 & 0 = 0, so 1 is
    // returned as the answer. A zero botones was already turned into BtAceptar above.
    if ((b & (b - 1)) == 0) {
        return Boton(b);
    }
    // inesperado always throws, so no value is returned past this point.
    inesperado(QStringLiteral("mensaje \"%1\" (%2) sin respuesta").arg(visto.texto, visto.titulo));
}

std::optional<QString> ServiciosUIGuion::pedirTexto(const QString& titulo, const QString& etiqueta,
                                                    const QString& inicial) {
    mLlamadas.push_back(
        {QStringLiteral("texto"), titulo, etiqueta + QLatin1Char('|') + inicial, 0});
    if (mTextos.empty()) {
        inesperado(QStringLiteral("caja de texto \"%1\" sin respuesta").arg(titulo));
    }
    auto r = mTextos.front();
    mTextos.pop_front();
    return r;
}

std::optional<QString> ServiciosUIGuion::siguienteFichero(const QString& que, const QString& titulo,
                                                          const QString& dir) {
    mLlamadas.push_back({que, titulo, dir, 0});
    if (mFicheros.empty()) {
        inesperado(QStringLiteral("diálogo de fichero \"%1\" sin respuesta").arg(titulo));
    }
    auto r = mFicheros.front();
    mFicheros.pop_front();
    return r;
}

std::optional<QString> ServiciosUIGuion::abrirFichero(const QString& titulo, const QString& dir,
                                                      const QString& /*filtro*/) {
    return siguienteFichero(QStringLiteral("abrir"), titulo, dir);
}

std::optional<QString> ServiciosUIGuion::guardarFichero(const QString& titulo, const QString& dir,
                                                        const QString& /*filtro*/) {
    return siguienteFichero(QStringLiteral("guardar"), titulo, dir);
}

std::optional<QColor> ServiciosUIGuion::elegirColor(const QColor& inicial) {
    mLlamadas.push_back({QStringLiteral("color"), {}, inicial.name(), 0});
    if (mColores.empty()) {
        inesperado(QStringLiteral("diálogo de color sin respuesta"));
    }
    auto r = mColores.front();
    mColores.pop_front();
    return r;
}

int ServiciosUIGuion::ejecutar(QDialog& dialogo) {
    if (!mConductor) {
        inesperado(QStringLiteral("diálogo sin biblioteca de ventanas que lo muestre"));
    }
    return mConductor->ejecutar(dialogo);
}

ServiciosUIGuion::Manejador ServiciosUIGuion::tomarManejador(const QString& nombre,
                                                             const QString& clase,
                                                             const QString& titulo) {
    const QString visto = nombre.isEmpty() ? clase : nombre;
    mDialogos << visto;
    mLlamadas.push_back({QStringLiteral("dialogo"), titulo, visto, 0});
    // The object name is tried before the class name, and empty keys are skipped. For each key, a
    // queued one-shot handler wins over a fixed one, so a test can override a dialog's usual
    // handler once.
    for (const QString& clave : {nombre, clase}) {
        if (clave.isEmpty()) {
            continue;
        }
        auto cola = mUnaVez.find(clave);
        if (cola != mUnaVez.end() && !cola->empty()) {
            Manejador manejador = std::move(cola->front());
            cola->pop_front();
            return manejador;
        }
        auto fijo = mManejadores.find(clave);
        if (fijo != mManejadores.end()) {
            // A fixed handler is copied and stays registered for later dialogs.
            return *fijo;
        }
    }
    inesperado(QStringLiteral("diálogo %1 (%2) sin manejador").arg(visto, titulo));
}

// False unless the test allowed foreign modals, and on false VigiaModales stops the process.
bool ServiciosUIGuion::anotarModalAjeno(const QString& que) {
    if (!mTolerarAjenos) return false;
    mAjenos << que;
    return true;
}

void ServiciosUIGuion::cursorEspera(bool activo) {
    // Each true raises the nesting level and each false lowers it. mMaximoCursor keeps the highest
    // level reached since the last olvidar.
    mNivelCursor += activo ? 1 : -1;
    if (mNivelCursor > mMaximoCursor) {
        mMaximoCursor = mNivelCursor;
    }
}

void ServiciosUIGuion::copiarTexto(const QString& texto) {
    mCopiados << texto;
}

void ServiciosUIGuion::copiarImagen(const QImage& /*imagen*/) {
    ++mImagenes;
}

bool ServiciosUIGuion::iniciarPrograma(const QString& programa, bool maximizado) {
    mLlamadas.push_back({QStringLiteral("programa"), {}, programa, maximizado ? 1 : 0});
    return mResultadoPrograma;
}

bool ServiciosUIGuion::abrirDocumento(const QString& ruta) {
    mLlamadas.push_back({QStringLiteral("documento"), {}, ruta, 0});
    return true;
}

bool ServiciosUIGuion::abrirDireccion(const QString& url) {
    mLlamadas.push_back({QStringLiteral("direccion"), {}, url, 0});
    return true;
}

void ServiciosUIGuion::abrirAyuda(const QString& ficheroAyuda, int contexto) {
    mLlamadas.push_back({QStringLiteral("ayuda"), {}, ficheroAyuda, contexto});
}

GuionInstalado::GuionInstalado() {
    auto guion = std::make_unique<ServiciosUIGuion>();
    mGuion = guion.get();
    // The services that were in force are kept so that the destructor can reinstall them.
    mPrevios = instalar(std::move(guion));
}

GuionInstalado::~GuionInstalado() {
    instalar(std::move(mPrevios));
}

} // namespace plataforma::ui
