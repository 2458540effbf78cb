#pragma once

#include <QWidget>
#include <vector>

#include "msinfo32/system_summary.h"

class QPushButton;
class QTableWidget;

namespace lurrin::msinfo {

// The "System Information" window: the summary as a read-only table, and a button to close.
class SummaryWindow : public QWidget {
    Q_OBJECT

public:
    explicit SummaryWindow(const std::vector<SummaryRow>& rows = systemSummary(),
                           QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }
    QPushButton* closeButton() const { return closeButton_; }

private:
    QTableWidget* table_;
    QPushButton* closeButton_;
};

}  // namespace lurrin::msinfo
