#pragma once

#include <cstdint>
#include <string>

#include "base/Duration.h"

namespace holdfast {

// Rounds to the nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfToEven(double value);
float roundHalfToEven(float value);

// General format of a single: at most 7 significant digits, no trailing zeros or trailing point,
// exponent form ("1E+08", "1E-05") once the exponent reaches 7 or falls below -4.
std::string formatSingle(float value);
// General format of a double: the same with at most 15 significant digits (exponent form from 15).
std::string formatDouble(double value);

// The coin balance of the main screen: plain up to 100,000, then rounded thousands with a small "K",
// above 100,000,000 rounded millions with a small "M".
std::string formatCoins(std::uint32_t money);
// A run's resource count: plain up to 10,000, then unrounded thousands ("12.345" and a small "K"),
// above 10,000,000 unrounded millions with a small "M".
std::string formatResources(int resource);
// A duration's total seconds with their tenths, as "4.9" or "5".
std::string formatSeconds(Duration time);
// Remaining booster time followed by a small "s"; empty once the booster has run out.
std::string formatBoosterTime(Duration left);
// Remaining event time followed by a small "S"; empty when no event runs.
std::string formatEventTime(Duration left);
// A booster stock: "×" and the count.
std::string formatStock(std::uint32_t count);

}  // namespace holdfast
