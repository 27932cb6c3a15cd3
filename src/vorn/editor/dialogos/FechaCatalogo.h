#pragma once
// Dates of the schematic catalogue: stored as "AAAA-MM-DD", shown in the program's short date
// format "d/M/yyyy"; today's date for a new or opened schematic.

#include "plataforma/datos/Valor.h"

#include <QDate>
#include <QString>
#include <chrono>

namespace vorn {

inline QString FechaCorta(const plataforma::datos::Valor& valor) {
    const QDate d = QDate::fromString(QString::fromStdString(valor.comoTexto()), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("d/M/yyyy")) : QString();
}

inline std::chrono::year_month_day Hoy() {
    const QDate hoy = QDate::currentDate();
    return std::chrono::year_month_day{std::chrono::year{hoy.year()},
                                       std::chrono::month{static_cast<unsigned>(hoy.month())},
                                       std::chrono::day{static_cast<unsigned>(hoy.day())}};
}

inline plataforma::datos::Valor FechaHoy() {
    return plataforma::datos::Valor::fecha(Hoy());
}

} // namespace vorn
