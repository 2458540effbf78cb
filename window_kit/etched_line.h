#pragma once

#include <QWidget>

namespace lurrin {

// An etched separator: a dark grey line of one pixel above a white line of two, the white one
// starting a pixel further right. One widget for both, so that a screen reader finds one
// separator instead of two blank areas.
class EtchedLine : public QWidget {
    Q_OBJECT
public:
    explicit EtchedLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lurrin
