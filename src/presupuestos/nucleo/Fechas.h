#pragma once
// The dates typed in the quotes program (a quote's date, an order's date): day/month/year as
// the program writes them ("15/3/2024", "01/12/2023"), the year in four digits. A year of fewer
// digits is refused rather than guessed: "15/3/24" is no date.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace presupuestos {

// The date of a text (blanks around it ignored); nullopt when it is not a valid date so written.
std::optional<std::chrono::year_month_day> LeerFecha(std::string_view texto);

// A date as the program shows it, day and month without leading zeros ("5/3/2024"); "" for none.
std::string TextoFecha(std::optional<std::chrono::year_month_day> fecha);

} // namespace presupuestos
