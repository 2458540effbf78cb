/*
 * Copies a time format character by character, dropping unquoted seconds fields and a separator
 * already written before them.
 */
#include "main_window/status_clock.h"

namespace lurrin {

namespace {

bool isSecondsField(char16_t c) {
    return c == u's' || c == u'z';
}
bool isSeparator(char16_t c) {
    return c == u':' || c == u'.' || c == u',';
}

}  // namespace

std::u16string hoursAndMinutesFormat(std::u16string_view timeFormat) {
    std::u16string out;
    bool quoted = false;
    for (char16_t c : timeFormat) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && isSecondsField(c)) {
            // For "HH:mm:ss" the first s removes the colon; the second finds m last and removes
            // nothing, leaving "HH:mm".
            if (!out.empty() && isSeparator(out.back())) out.pop_back();
            continue;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace lurrin
