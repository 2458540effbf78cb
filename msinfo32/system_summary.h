#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lurrin::msinfo {

// One line of the summary: what is shown, and its value as text.
using SummaryRow = std::pair<QString, QString>;

inline constexpr std::string_view kUnknown = "Unknown";

// The parsers take a /proc file's whole text, so they can be tried on samples; each returns
// nothing when the field is missing or unreadable.

// The first processor's "model name" from /proc/cpuinfo.
std::optional<std::string> parseCpuModel(std::string_view cpuinfo);
// A field of /proc/meminfo such as "MemTotal", in kibibytes.
std::optional<std::uint64_t> parseMemInfo(std::string_view meminfo, std::string_view field);
// The whole seconds since boot, the first number of /proc/uptime.
std::optional<std::uint64_t> parseUptime(std::string_view uptime);

// "512.0 MiB" below one gibibyte, "15.6 GiB" from there on.
std::string formatMemory(std::optional<std::uint64_t> kibibytes);
// "3 days, 4 hours, 5 minutes", leaving out leading units that are zero.
std::string formatUptime(std::optional<std::uint64_t> seconds);

// What the summary is made from, gathered apart from the building so that a system lacking
// any of it can be tried.
struct SystemFacts {
    QString productName;
    QString kernelType;
    QString kernelVersion;
    QString hostName;
    std::optional<std::string> cpuinfo;
    std::optional<std::string> meminfo;
    std::optional<std::string> uptime;
    unsigned logicalCpus = 0;  // 0 when not known
    std::optional<std::pair<int, int>> screenSize;
};

// Reads the running system; needs a QGuiApplication for the screen.
SystemFacts currentSystemFacts();

// The rows in the order shown; anything missing reads "Unknown".
std::vector<SummaryRow> summaryRows(const SystemFacts& facts);

inline std::vector<SummaryRow> systemSummary() {
    return summaryRows(currentSystemFacts());
}

}  // namespace lurrin::msinfo
