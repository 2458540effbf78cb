/*
 * Gathers facts about the running system and turns them into labelled text rows.
 * currentSystemFacts does the reading, keeping the /proc files as raw text; summaryRows then
 * parses and formats that text without touching the system. A file that cannot be read, a missing
 * field and a malformed number all become an empty optional, which ends up as the "Unknown" text
 * instead of an error.
 */
#include "msinfo32/system_summary.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <charconv>
#include <thread>

namespace lurrin::msinfo {
namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    // Blank-only text must stop here: substr throws when its start is npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The value after the colon of the first "key : value" line with this key.
std::optional<std::string_view> valueOf(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        // On a last line without a newline, end is npos: substr takes all that is left, and the
        // next step empties text, which ends the loop.
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto colon = line.find(':');
        // The whole trimmed key must match, so "MemTotal" does not find "MemTotalExtra". Only the
        // first colon splits the line, so a value may hold colons itself.
        if (colon != std::string_view::npos && trimmed(line.substr(0, colon)) == key) {
            return trimmed(line.substr(colon + 1));
        }
    }
    return std::nullopt;
}

// A leading unsigned number and what follows it; nothing if there is no number or it overflows.
std::optional<std::pair<std::uint64_t, std::string_view>> leadingNumber(std::string_view text) {
    std::uint64_t value = 0;
    // from_chars skips no blanks and takes no sign for an unsigned type, so callers pass text that
    // is already trimmed.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) return std::nullopt;
    return std::pair{value, text.substr(static_cast<std::size_t>(end - text.data()))};
}

std::string oneDecimal(double value) {
    // Large enough for the callers here: the highest 64-bit count of kibibytes, shown in GiB,
    // takes 16 characters.
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

std::string counted(std::uint64_t count, std::string_view unit) {
    std::string text = std::to_string(count) + ' ' + std::string(unit);
    // Zero takes the plural too: "0 minutes", "1 minute", "2 minutes".
    if (count != 1) text += 's';
    return text;
}

QString orUnknown(const QString& text) {
    return text.isEmpty() ? QString::fromUtf8(kUnknown) : text;
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Tells a file that cannot be opened (nothing) from one that is empty (an empty string); the
// parsers turn the latter into nothing as well.
std::optional<std::string> readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    return file.readAll().toStdString();
}

}  // namespace

std::optional<std::string> parseCpuModel(std::string_view cpuinfo) {
    const auto model = valueOf(cpuinfo, "model name");
    // An empty name counts as missing, so the row reads "Unknown" and not blank.
    if (!model || model->empty()) return std::nullopt;
    return std::string(*model);
}

std::optional<std::uint64_t> parseMemInfo(std::string_view meminfo, std::string_view field) {
    const auto value = valueOf(meminfo, field);
    if (!value) return std::nullopt;
    // "16384 kB" splits into 16384 and " kB". A bare number passes the check below as well and is
    // taken as kibibytes.
    const auto number = leadingNumber(*value);
    // Every sized field is in kB; anything else after the number means the line is not one.
    if (!number || (trimmed(number->second) != "kB" && !trimmed(number->second).empty())) {
        return std::nullopt;
    }
    return number->first;
}

std::optional<std::uint64_t> parseUptime(std::string_view uptime) {
    const auto number = leadingNumber(trimmed(uptime));
    if (!number) return std::nullopt;
    const std::string_view rest = number->second;
    // "93784.21 5000.00" gives 93784, the fraction being dropped, while "12abc" is refused because
    // its number runs into other text.
    if (!rest.empty() && rest.front() != '.' && rest.front() != ' ') return std::nullopt;
    return number->first;
}

std::string formatMemory(std::optional<std::uint64_t> kibibytes) {
    if (!kibibytes) return std::string(kUnknown);
    const double mebibytes = static_cast<double>(*kibibytes) / 1024.0;
    // Switch where one decimal of MiB would round up to 1024.0.
    if (mebibytes < 1023.95) return oneDecimal(mebibytes) + " MiB";
    return oneDecimal(mebibytes / 1024.0) + " GiB";
}

std::string formatUptime(std::optional<std::uint64_t> seconds) {
    if (!seconds) return std::string(kUnknown);
    // Left-over seconds are dropped first. 93784 seconds are 1563 minutes: 1 day, 26 % 24 = 2
    // hours and 3 minutes.
    const std::uint64_t totalMinutes = *seconds / 60;
    const std::uint64_t days = totalMinutes / (24 * 60);
    const std::uint64_t hours = totalMinutes / 60 % 24;
    const std::uint64_t minutes = totalMinutes % 60;
    std::string text;
    if (days > 0) text = counted(days, "day") + ", ";
    // Once days are shown, hours are too, even at zero: "1 day, 0 hours, 5 minutes". Minutes are
    // added in every case, so the text is never empty.
    if (days > 0 || hours > 0) text += counted(hours, "hour") + ", ";
    return text + counted(minutes, "minute");
}

SystemFacts currentSystemFacts() {
    SystemFacts facts;
    facts.productName = QSysInfo::prettyProductName();
    facts.kernelType = QSysInfo::kernelType();
    facts.kernelVersion = QSysInfo::kernelVersion();
    facts.hostName = QSysInfo::machineHostName();
    facts.cpuinfo = readText(QStringLiteral("/proc/cpuinfo"));
    facts.meminfo = readText(QStringLiteral("/proc/meminfo"));
    facts.uptime = readText(QStringLiteral("/proc/uptime"));
    facts.logicalCpus = std::thread::hardware_concurrency();
    // Without a primary screen the size stays unset, which summaryRows shows as unknown.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->geometry().size();
        facts.screenSize = std::pair{size.width(), size.height()};
    }
    return facts;
}

std::vector<SummaryRow> summaryRows(const SystemFacts& facts) {
    const QString unknown = QString::fromUtf8(kUnknown);
    // Runs a parser only on text that was read, so a missing file and a missing field give the
    // same empty result.
    const auto parsed = [](const std::optional<std::string>& text, auto parse) {
        return text ? parse(*text) : std::nullopt;
    };

    const auto cpuModel = parsed(facts.cpuinfo, parseCpuModel);
    const auto memory = [&](std::string_view field) {
        const auto kib = parsed(
            facts.meminfo, [field](std::string_view text) { return parseMemInfo(text, field); });
        return fromUtf8(formatMemory(kib));
    };
    QString screen = unknown;
    // A size with a zero or negative side counts as unknown.
    if (facts.screenSize && facts.screenSize->first > 0 && facts.screenSize->second > 0) {
        screen = QStringLiteral("%1 \u00D7 %2")
                     .arg(facts.screenSize->first)
                     .arg(facts.screenSize->second);
    }

    // The kernel row joins type and version with a space and trims the result: one missing part
    // leaves no stray blank, and two missing parts leave an empty text that orUnknown replaces.
    return {
        {QStringLiteral("OS Name"), orUnknown(facts.productName)},
        {QStringLiteral("Kernel"),
         orUnknown(QStringList{facts.kernelType, facts.kernelVersion}.join(' ').trimmed())},
        {QStringLiteral("System Name"), orUnknown(facts.hostName)},
        {QStringLiteral("Processor"), cpuModel ? fromUtf8(*cpuModel) : unknown},
        {QStringLiteral("Logical Processors"),
         facts.logicalCpus > 0 ? QString::number(facts.logicalCpus) : unknown},
        {QStringLiteral("Total Physical Memory"), memory("MemTotal")},
        {QStringLiteral("Available Physical Memory"), memory("MemAvailable")},
        {QStringLiteral("Uptime"), fromUtf8(formatUptime(parsed(facts.uptime, parseUptime)))},
        {QStringLiteral("Screen Size"), screen},
    };
}

}  // namespace lurrin::msinfo
