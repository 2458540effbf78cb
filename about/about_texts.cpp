/*
 * Joins constants into the two texts that the About window shows, afresh at each call and keeping
 * no state; version numbers 3, 0 and 12 give "Version 3.0.12".
 */
#include "about/about_texts.h"

#include <string_view>

#include "text/decimal.h"
#include "version/build_info.h"

namespace lurrin {

std::u16string versionText() {
    return u"Version " + decimalText(kVersionMajor) + u"." + decimalText(kVersionMinor) + u"." +
           decimalText(kVersionRevision);
}

std::u16string disclaimerText() {
    std::u16string text(u"For Help Check Out ");
    text.append(kMakerWebAddress);
    text.append(u" - Any problems or improvements then email ");
    text.append(kMakerContactEmail);
    return text;
}

}  // namespace lurrin
