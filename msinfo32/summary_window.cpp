#include "msinfo32/summary_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lurrin::msinfo {

SummaryWindow::SummaryWindow(const std::vector<SummaryRow>& rows, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName("SummaryWindow");
    setWindowTitle(QStringLiteral("System Information"));
    resize(520, 360);

    table_ = new QTableWidget(static_cast<int>(rows.size()), 2, this);
    table_->setObjectName("summaryTable");
    table_->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Value")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto& [item, value] = rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < 2; ++column) {
            auto* cell = new QTableWidgetItem(column == 0 ? item : value);
            // Selectable so a value can be copied, but never editable: this only reports.
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            table_->setItem(row, column, cell);
        }
    }
    // The names get the width they need plus a margin, and stay draggable; the values take the
    // rest of the window.
    QHeaderView* header = table_->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(true);
    table_->resizeColumnToContents(0);
    table_->setColumnWidth(0, table_->columnWidth(0) + 16);
    table_->resizeRowsToContents();

    closeButton_ = new QPushButton(QStringLiteral("&Close"), this);
    closeButton_->setObjectName("closeButton");
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    // Starting on the button keeps a focus frame off the first cell, and Enter closes at once.
    closeButton_->setFocus();
}

}  // namespace lurrin::msinfo
