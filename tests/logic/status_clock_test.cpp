/*
 * Checks two helpers of a clock without seconds: hoursAndMinutesFormat cuts the seconds out of a
 * time format, and millisecondsToNextMinute gives the wait until the shown time changes.
 */
#include "main_window/status_clock.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace lurrin {
namespace {

struct FormatCase {
    const char* name;
    std::u16string localeFormat;
    std::u16string shown;
    friend void PrintTo(const FormatCase& row, std::ostream* out) { *out << row.name; }
};

class HoursAndMinutes : public testing::TestWithParam<FormatCase> {};

// The separator before the seconds goes with them, and so do milliseconds: HH.mm.ss.zzz becomes
// HH.mm. An AM/PM mark after them stays, and letters inside quotes are literal text, so 'ss' is
// kept.
TEST_P(HoursAndMinutes, DropSecondsOnly) {
    EXPECT_EQ(hoursAndMinutesFormat(GetParam().localeFormat), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, HoursAndMinutes,
                         testing::Values(FormatCase{"CLocale", u"HH:mm:ss", u"HH:mm"},
                                         FormatCase{"DotAfterAmPm", u"AP h.mm.ss", u"AP h.mm"},
                                         FormatCase{"CommaSeparator", u"HH,mm,ss", u"HH,mm"},
                                         FormatCase{"NoSeparator", u"HHmmss", u"HHmm"},
                                         FormatCase{"AlreadyShort", u"h:mm AP", u"h:mm AP"},
                                         FormatCase{"SecondsBeforeAmPm", u"h:mm:ss AP", u"h:mm AP"},
                                         FormatCase{"Milliseconds", u"HH.mm.ss.zzz", u"HH.mm"},
                                         FormatCase{"QuotedLiteralKept", u"H 'h' mm 'ss'",
                                                    u"H 'h' mm 'ss'"}),
                         CaseName());

TEST(MillisecondsToNextMinute, WakesRightAfterTheMinuteChanges) {
    // On the exact minute the wait is a full 60000, not 0, which would wake the clock again at
    // once.
    EXPECT_EQ(millisecondsToNextMinute(0), 60000);
    EXPECT_EQ(millisecondsToNextMinute(59999), 1);
    // The argument counts milliseconds from midnight: this is 23:59:30, so 30000 remain until the
    // day ends.
    EXPECT_EQ(millisecondsToNextMinute(23 * 3600000 + 59 * 60000 + 30000), 30000);
}

}  // namespace
}  // namespace lurrin
