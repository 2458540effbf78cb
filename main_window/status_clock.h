#pragma once

#include <string>
#include <string_view>

namespace lurrin {

inline constexpr int kMillisecondsPerMinute = 60 * 1000;

// How long until the clock panels next need a new text; they show minutes, so one wake-up a
// minute, right after the minute changes, keeps them current.
constexpr int millisecondsToNextMinute(int millisecondsSinceMidnight) {
    return kMillisecondsPerMinute - millisecondsSinceMidnight % kMillisecondsPerMinute;
}

// The time panel shows hours and minutes in the locale's own order and separators, but some
// locales' short time format carries seconds ("HH:mm:ss"). This removes the seconds and
// anything finer, each with the separator before it. Quoted literals are kept as they are.
std::u16string hoursAndMinutesFormat(std::u16string_view timeFormat);

}  // namespace lurrin
