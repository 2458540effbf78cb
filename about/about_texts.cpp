#include "about/about_texts.h"

#include <string_view>

#include "build_info.h"

namespace lurrin {

namespace {

std::u16string decimal(int value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace

std::u16string versionText() {
    return u"Version " + decimal(kVersionMajor) + u"." + decimal(kVersionMinor) + u"." +
           decimal(kVersionRevision);
}

std::u16string disclaimerText() {
    std::u16string text(u"For Help Check Out ");
    text.append(kMakerWebAddress);
    text.append(u" - Any problems or improvements then email ");
    text.append(kMakerContactEmail);
    return text;
}

}  // namespace lurrin
