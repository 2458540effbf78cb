#include "platform/linux/command_line_split.h"

namespace lurrin::platform {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

void skipBlanks(std::u16string_view text, std::size_t& at) {
    while (at < text.size() && isBlank(text[at])) ++at;
}

std::u16string programToken(std::u16string_view text, std::size_t& at) {
    std::u16string program;
    if (at < text.size() && text[at] == u'"') {
        const std::size_t close = text.find(u'"', at + 1);
        const std::size_t end = close == std::u16string_view::npos ? text.size() : close;
        program.assign(text.substr(at + 1, end - at - 1));
        at = close == std::u16string_view::npos ? end : close + 1;
    } else {
        while (at < text.size() && !isBlank(text[at])) program.push_back(text[at++]);
    }
    return program;
}

// 2n backslashes before a quote are n backslashes and a quote that toggles quoting; 2n+1 are
// n backslashes and a literal quote; backslashes elsewhere are literal.
std::u16string argumentToken(std::u16string_view text, std::size_t& at) {
    std::u16string argument;
    bool quoted = false;
    while (at < text.size() && (quoted || !isBlank(text[at]))) {
        std::size_t backslashes = 0;
        while (at < text.size() && text[at] == u'\\') ++backslashes, ++at;
        if (at < text.size() && text[at] == u'"') {
            argument.append(backslashes / 2, u'\\');
            if (backslashes % 2 == 1) {
                argument.push_back(u'"');
            } else if (quoted && at + 1 < text.size() && text[at + 1] == u'"') {
                argument.push_back(u'"');  // "" inside quotes is a literal quote
                ++at;
            } else {
                quoted = !quoted;
            }
            ++at;
        } else {
            argument.append(backslashes, u'\\');
            if (at < text.size() && (quoted || !isBlank(text[at]))) argument.push_back(text[at++]);
        }
    }
    return argument;
}

}  // namespace

std::vector<std::u16string> splitWindowsCommandLine(std::u16string_view commandLine) {
    std::vector<std::u16string> tokens;
    std::size_t at = 0;
    skipBlanks(commandLine, at);
    if (at == commandLine.size()) return tokens;
    tokens.push_back(programToken(commandLine, at));
    for (skipBlanks(commandLine, at); at < commandLine.size(); skipBlanks(commandLine, at)) {
        tokens.push_back(argumentToken(commandLine, at));
    }
    return tokens;
}

}  // namespace lurrin::platform
