#pragma once

#include <QColor>
#include <QLabel>
#include <optional>

namespace lurrin {

// The contrast ratio of two colours as WCAG 2 measures it, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// A label whose text has a colour of its own, chosen for the light window background that
// the windows were designed on. On a background that it cannot be read on, as a dark theme
// gives, it brings that light background with it, behind its text alone, so that a label
// that overlaps another covers no more of it than its own text does.
class FixedColourLabel : public QLabel {
    Q_OBJECT
public:
    // The light background the text was designed on.
    static constexpr QRgb kDesignedBackground = qRgb(240, 240, 240);
    // Below this contrast with the window's background the designed background is drawn.
    static constexpr double kReadableContrast = 4.5;

    FixedColourLabel(const QString& text, const QColor& colour, QWidget* parent = nullptr);

    // Where its text is drawn, in its own coordinates.
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label of the designed windows, named `name`: plain text from the top left, in the theme's
// text colour or, given `colour`, a FixedColourLabel in that one.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text,
                  std::optional<QColor> colour = std::nullopt);

}  // namespace lurrin
