#pragma once

#include <string>
#include <string_view>

#include "base/Duration.h"

namespace holdfast {

// Writes a duration with a custom pattern, such as the free-coins countdown's "h\hmm" (1h05) and
// "mm\m" (59m). Pattern letters, each repeated to give the number of digits:
//   d to dddddddd   whole days, zero-padded to the letter count
//   h, hh           hours of the day (0-23); h has no leading zero, hh always two digits
//   m, mm           minutes of the hour;  s, ss  seconds of the minute
//   f to fffffff    tenths to ticks of the second, truncated;  F to FFFFFFF  the same, trailing zeros dropped
// A backslash makes the next character literal, text between ' or " quotes is literal, and % may
// precede a letter. No sign is written: a negative duration shows as its magnitude. Any other
// character, a letter repeated too often, a trailing backslash or an open quote throws
// std::invalid_argument.
std::string formatDuration(Duration duration, std::string_view pattern);

}  // namespace holdfast
