/*
 * Cuts a command line into a program and its arguments by moving one index forward through the
 * text. The program is read without backslash rules, the arguments with them.
 * splitWindowsCommandLine gives a single split; readingsOfCommandLine lists the candidate programs
 * of an unquoted line with blanks, and otherwise falls back on that single split.
 */
#include "platform/linux/command_line_split.h"

namespace lurrin::platform {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

void skipBlanks(std::u16string_view text, std::size_t& at) {
    while (at < text.size() && isBlank(text[at])) ++at;
}

// Backslashes are ordinary characters here, so a quoted folder path ending in one still closes at
// the next quote. Without a closing quote the program takes the rest of the line. The index is
// left just past the token.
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
        // For a\\"b c" the two backslashes become one and the quote opens quoting, so the blank is
        // kept and the argument is a\b c.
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
            // The backslashes may have run up to the end or to an unquoted blank, neither of which
            // belongs to the argument.
            if (at < text.size() && (quoted || !isBlank(text[at]))) argument.push_back(text[at++]);
        }
    }
    return argument;
}

std::vector<std::u16string> argumentsFrom(std::u16string_view text, std::size_t at) {
    std::vector<std::u16string> arguments;
    // Blanks are skipped before each test, so trailing ones add no argument, while a bare pair of
    // quotes adds an empty one.
    for (skipBlanks(text, at); at < text.size(); skipBlanks(text, at)) {
        arguments.push_back(argumentToken(text, at));
    }
    return arguments;
}

}  // namespace

std::vector<std::u16string> splitWindowsCommandLine(std::u16string_view commandLine) {
    std::vector<std::u16string> tokens;
    std::size_t at = 0;
    skipBlanks(commandLine, at);
    if (at == commandLine.size()) return tokens;
    tokens.push_back(programToken(commandLine, at));
    for (std::u16string& argument : argumentsFrom(commandLine, at)) {
        tokens.push_back(std::move(argument));
    }
    return tokens;
}

std::vector<CommandLineReading> readingsOfCommandLine(std::u16string_view commandLine) {
    std::vector<CommandLineReading> readings;
    std::size_t start = 0;
    skipBlanks(commandLine, start);
    if (start == commandLine.size()) return readings;
    if (commandLine[start] != u'"') {
        std::size_t end = commandLine.size();
        while (isBlank(commandLine[end - 1])) --end;
        for (std::size_t at = start + 1; at < end; ++at) {
            // Only the first blank of a run ends a candidate. "a b  c" gives "a" with b and c,
            // then "a b" with c, then the whole line with no arguments.
            if (isBlank(commandLine[at]) && !isBlank(commandLine[at - 1])) {
                readings.push_back({std::u16string(commandLine.substr(start, at - start)),
                                    argumentsFrom(commandLine, at)});
            }
        }
        if (!readings.empty()) {
            readings.push_back({std::u16string(commandLine.substr(start, end - start)), {}});
            return readings;
        }
    }
    // The line is known not to be blank, so there is a first token to take.
    std::vector<std::u16string> tokens = splitWindowsCommandLine(commandLine);
    readings.push_back({std::move(tokens.front()), {tokens.begin() + 1, tokens.end()}});
    return readings;
}

}  // namespace lurrin::platform
