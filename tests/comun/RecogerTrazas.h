#pragma once
// Collects the warnings logged while it lives, each as "category | text", and gives the previous
// message handler back on every way out, a failed assertion included.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace pruebas {

class RecogerTrazas {
public:
    RecogerTrazas() : mAnterior(qInstallMessageHandler(&Recoger)) { Lista().clear(); }
    ~RecogerTrazas() { qInstallMessageHandler(mAnterior); }
    RecogerTrazas(const RecogerTrazas&) = delete;
    RecogerTrazas& operator=(const RecogerTrazas&) = delete;

    const QStringList& Avisos() const { return Lista(); }

private:
    static QStringList& Lista() {
        static QStringList lista;
        return lista;
    }
    static void Recoger(QtMsgType tipo, const QMessageLogContext& ctx, const QString& texto) {
        if (tipo == QtWarningMsg)
            Lista() << QString::fromUtf8(ctx.category) + QStringLiteral(" | ") + texto;
    }

    QtMessageHandler mAnterior;
};

} // namespace pruebas
