#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "case_name.h"
#include "msinfo32/summary_window.h"
#include "msinfo32/system_summary.h"
#include "support/runtime_folder.h"

namespace lurrin::msinfo {
namespace {

// Shares its signature with the three wrappers below, so that a case can hold any of them as a
// plain function pointer. An absent model becomes kUnknown here, whereas the other three hand the
// parser's result straight to the formatter.
std::string cpuModel(std::string_view text) {
    return parseCpuModel(text).value_or(std::string(kUnknown));
}
std::string totalMemory(std::string_view text) {
    return formatMemory(parseMemInfo(text, "MemTotal"));
}
std::string availableMemory(std::string_view text) {
    return formatMemory(parseMemInfo(text, "MemAvailable"));
}
std::string uptime(std::string_view text) {
    return formatUptime(parseUptime(text));
}

struct ProcCase {
    const char* name;
    std::string (*shown)(std::string_view);
    const char* text;
    const char* expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
    // message instead of the struct's bytes.
    friend void PrintTo(const ProcCase& r, std::ostream* o) { *o << r.name; }
};

class ProcText : public testing::TestWithParam<ProcCase> {};

TEST_P(ProcText, ReadsAsShown) {
    EXPECT_EQ(GetParam().shown(GetParam().text), GetParam().expected);
}

// In kB: 16318480 / 1048576 is 15.56, shown as 15.6 GiB, and 524288 / 1024 is exactly 512.0 MiB.
constexpr const char* kMemInfo =
    "MemTotal:       16318480 kB\n"
    "MemFree:         1020304 kB\n"
    "MemAvailable:     524288 kB\n"
    "HugePages_Total:       0\n";

// The processor text has a "model" line before "model name", so a match on the prefix alone would
// give 158. 1048575 kB is 1023.999 MiB, which would round to 1024.0 MiB, so the unit must step up
// to 1.0 GiB. Uptime drops leftover seconds: 273906 is 3 days (259200) + 4 hours (14400) + 5
// minutes (300) with 6 seconds left, and 90119.99 stays at 1 minute despite 59.99 seconds over.
// Zero minutes are still shown after hours.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcText,
    testing::Values(
        ProcCase{"CpuFirstProcessor", cpuModel,
                 "processor\t: 0\nmodel\t\t: 158\nmodel name\t: Intel(R) Core(TM) i7-8700 CPU\n"
                 "\nprocessor\t: 1\nmodel name\t: Other\n",
                 "Intel(R) Core(TM) i7-8700 CPU"},
        ProcCase{"CpuWithoutModelName", cpuModel, "processor\t: 0\nCPU part\t: 0xd08\n", "Unknown"},
        ProcCase{"CpuEmptyModelName", cpuModel, "model name\t:\n", "Unknown"},
        ProcCase{"MemTotalInGiB", totalMemory, kMemInfo, "15.6 GiB"},
        ProcCase{"MemAvailableInMiB", availableMemory, kMemInfo, "512.0 MiB"},
        ProcCase{"MemJustUnderGiBRoundsToGiB", totalMemory, "MemTotal: 1048575 kB", "1.0 GiB"},
        ProcCase{"MemFractionOfMiB", totalMemory, "MemTotal: 1536 kB\n", "1.5 MiB"},
        ProcCase{"MemAvailableMissing", availableMemory, "MemTotal: 1536 kB\nMemFree: 1 kB\n",
                 "Unknown"},
        ProcCase{"MemNotANumber", totalMemory, "MemTotal: lots kB\n", "Unknown"},
        ProcCase{"MemOtherUnit", totalMemory, "MemTotal: 1536 MB\n", "Unknown"},
        ProcCase{"UptimeAllUnits", uptime, "273906.47 1000000.00\n", "3 days, 4 hours, 5 minutes"},
        ProcCase{"UptimeSingular", uptime, "90119.99 1.00\n", "1 day, 1 hour, 1 minute"},
        ProcCase{"UptimeNoDays", uptime, "7200.00 1.00\n", "2 hours, 0 minutes"},
        ProcCase{"UptimeMinutesOnly", uptime, "125.00 10.00\n", "2 minutes"},
        ProcCase{"UptimeEmpty", uptime, "", "Unknown"},
        ProcCase{"UptimeNegative", uptime, "-5.00 1.00\n", "Unknown"},
        ProcCase{"UptimeGarbage", uptime, "12x 1.00\n", "Unknown"}),
    CaseName());

// The labels in display order; both row tests and the window test compare against this one list,
// so a new or moved row must be changed here too.
const QStringList kItems{"OS Name",
                         "Kernel",
                         "System Name",
                         "Processor",
                         "Logical Processors",
                         "Total Physical Memory",
                         "Available Physical Memory",
                         "Uptime",
                         "Screen Size"};

// Picks one side of the rows, the values if `values` is true and the labels otherwise, keeping
// their order.
QStringList column(const std::vector<SummaryRow>& rows, bool values) {
    QStringList texts;
    for (const auto& [item, value] : rows) texts << (values ? value : item);
    return texts;
}

TEST(SummaryRows, ShowEveryFactInOrder) {
    SystemFacts facts;
    facts.productName = "Debian GNU/Linux 12 (bookworm)";
    facts.kernelType = "linux";
    facts.kernelVersion = "6.1.0-18-amd64";
    facts.hostName = "desk";
    facts.cpuinfo = "model name\t: AMD EPYC\n";
    facts.meminfo = kMemInfo;
    facts.uptime = "125.00 10.00\n";
    facts.logicalCpus = 8;
    facts.screenSize = std::pair{1280, 1024};
    const std::vector<SummaryRow> rows = summaryRows(facts);
    EXPECT_EQ(column(rows, false), kItems);
    EXPECT_EQ(column(rows, true),
              QStringList({"Debian GNU/Linux 12 (bookworm)", "linux 6.1.0-18-amd64", "desk",
                           "AMD EPYC", "8", "15.6 GiB", "512.0 MiB", "2 minutes",
                           QStringLiteral("1280 \u00D7 1024")}));
}

// Default facts must still give the full set of rows, so missing data changes a value to Unknown
// and never drops its row.
TEST(SummaryRows, ReadUnknownWhereNothingIsKnown) {
    const std::vector<SummaryRow> rows = summaryRows(SystemFacts{});
    EXPECT_EQ(column(rows, false), kItems);
    EXPECT_EQ(column(rows, true), QStringList(kItems.size(), "Unknown"));
}

TEST(SummaryWindowTest, ListsTheSummaryReadOnlyAndClosesWithTheButton) {
    SummaryWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "System Information");

    QTableWidget* table = window.table();
    ASSERT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Item");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Value");
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    // Fatal on a mismatch, because the loop below indexes kItems by table row.
    ASSERT_EQ(table->rowCount(), kItems.size());
    for (int row = 0; row < table->rowCount(); ++row) {
        EXPECT_EQ(table->item(row, 0)->text(), kItems[row]);
        // Only checked for being non-empty, so the test does not depend on a particular machine's
        // values.
        EXPECT_FALSE(table->item(row, 1)->text().isEmpty()) << kItems[row].toStdString();
        for (int col = 0; col < 2; ++col) {
            const Qt::ItemFlags flags = table->item(row, col)->flags();
            EXPECT_FALSE(flags & Qt::ItemIsEditable) << row << ',' << col;
            EXPECT_TRUE(flags & Qt::ItemIsSelectable) << row << ',' << col;
        }
    }

    EXPECT_EQ(window.closeButton()->text(), "&Close");
    // The click is delivered before this call returns, so the window must be hidden without
    // another turn of the event loop.
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace lurrin::msinfo

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display; CTest asks for the list at build time.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    lurrin::testing_support::chooseRuntimeFolder(QStringLiteral(LURRIN_TEST_RUNTIME));
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
