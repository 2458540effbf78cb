#pragma once

#include <QObject>
#include <array>

class QLabel;
class QTimer;
class QStatusBar;

namespace lurrin {

// The three panels of the main window's status bar: a stretching text panel, then the date
// and the time in the system locale's short formats, kept current by one timer that wakes
// when the minute changes.
class StatusPanels : public QObject {
    Q_OBJECT
public:
    explicit StatusPanels(QStatusBar* bar);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Counted from 1, left to right.
    QLabel* panel(int index) const { return panels_.at(static_cast<std::size_t>(index - 1)); }

private:
    void showCurrentDateAndTime();
    void layOut();

    QStatusBar* bar_;

    std::array<QLabel*, 3> panels_{};
    QTimer* minuteTimer_;
};

}  // namespace lurrin
