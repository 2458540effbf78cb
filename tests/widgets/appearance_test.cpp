// How the windows look under a dark palette and with larger window fonts, measured from what
// they draw: the contrast of every text with the background around it, and every text inside
// its control. With LURRIN_SCREENSHOTS set to a folder, the windows are saved there as well.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "about/frmAbout.h"
#include "app/frmSplash.h"
#include "case_name.h"
#include "info_window/Form1.h"
#include "logic/fake_registry.h"
#include "logic/fake_services.h"
#include "main_window/frmMain.h"
#include "text_edit/widgets/single_line/single_line_edit.h"
#include "widget_test_support.h"
#include "window_kit/fixed_colour_label.h"
#include "window_kit/window_placement.h"

namespace lurrin {
namespace {

using testing_support::TemporarySettings;

// The windows, each as a user sees it: the main window after Generate, so that the output
// group shows too.
class Windows {
public:
    Windows() {
        frmAbout::setPlatformFactory([this] {
            return SysInfoServices{testing_support::borrowed(registry_),
                                   testing_support::borrowed(launcher_),
                                   testing_support::borrowed(files_), u"/msinfo32"};
        });
        splash_ = std::make_unique<frmSplash>();
        splash_->findChild<QTimer*>("Timer1")->stop();
        main_ = std::make_unique<frmMain>();
        main_->findChild<SingleLineEdit*>("Text3")->setText(QStringLiteral("Ostwick Pottery"));
        main_->findChild<QPushButton*>("Command1")->click();
        info_ = std::make_unique<Form1>();
        about_ = std::make_unique<frmAbout>(main_.get());
        for (QWidget* window : all()) {
            window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
    }
    ~Windows() { frmAbout::setPlatformFactory(&SysInfoServices::ofThisSystem); }

    std::vector<QWidget*> all() const {
        return {splash_.get(), main_.get(), info_.get(), about_.get()};
    }

private:
    testing_support::FakeRegistry registry_;
    testing_support::FakeLauncher launcher_;
    testing_support::FakeFiles files_;
    std::unique_ptr<frmSplash> splash_;
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<Form1> info_;
    std::unique_ptr<frmAbout> about_;
};

void saveScreenshot(QWidget* window, const QString& suffix) {
    const QString folder = qEnvironmentVariable("LURRIN_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + window->objectName() + suffix + ".png");
}

QString caption(const QWidget* control) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(control)) text = label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) text = button->text();
    return text;
}

// Where a label or button draws its caption, in its own coordinates, as its style lays it out.
QRect captionArea(const QWidget* control) {
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    return control->contentsRect();
}

int textFlags(const QWidget* control) {
    if (control->inherits("lurrin::WrappingButton")) {
        // These buttons wrap their captions, as the narrow buttons of the layout need.
        return Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    }
    if (qobject_cast<const QPushButton*>(control)) return Qt::AlignCenter | Qt::TextShowMnemonic;
    auto* label = qobject_cast<const QLabel*>(control);
    return static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
}

// Where the caption's ink falls, in the control's coordinates, when it is laid out in the
// control's caption area as the control lays it out but nothing clips it: drawn alone into a
// picture as tall as it needs, and placed at the top of the area or centred in it.
QRect captionInk(const QWidget* control) {
    const QRect area = captionArea(control);
    const int flags = textFlags(control);
    const QFontMetrics metrics = control->fontMetrics();
    const QRect block = metrics.boundingRect(QRect(0, 0, area.width(), 100000),
                                             flags & ~Qt::AlignVertical_Mask, caption(control));
    const int margin = metrics.height();
    QImage picture(area.width() + 2 * margin, block.height() + 2 * margin,
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setFont(control->font());
        painter.setPen(Qt::black);
        painter.drawText(QRect(margin, margin, area.width(), block.height()),
                         flags & ~Qt::AlignVertical_Mask, caption(control));
    }
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    const int blockTop =
        flags & Qt::AlignVCenter ? area.top() + (area.height() - block.height()) / 2 : area.top();
    return QRect(QPoint(area.left() + left - margin, blockTop + top - margin),
                 QPoint(area.left() + right - margin, blockTop + bottom - margin));
}

// Every visible label and button with a caption, in every window.
std::vector<QWidget*> captionedControls(QWidget* window) {
    std::vector<QWidget*> controls;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // The About window is the main window's child, but a window of its own.
        if (child->window() != window) continue;
        if (!child->isVisibleTo(window) || caption(child).isEmpty()) continue;
        if (qobject_cast<QLabel*>(child) || qobject_cast<QPushButton*>(child)) {
            controls.push_back(child);
        }
    }
    return controls;
}

std::string where(const QWidget* control) {
    return control->window()->objectName().toStdString() + "." +
           control->objectName().toStdString() + " \"" + caption(control).toStdString() + "\"";
}

// ---- dark palette ------------------------------------------------------------------------------

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Base, QColor(0x1b, 0x1b, 0x1b));
    dark.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::ToolTipBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ToolTipText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The text's contrast with its local background: the commonest colour in the area where the
// text is drawn is taken as the background, and the pixel that stands out most from it as the
// text's colour, which the stems of the glyphs reach.
double measuredContrast(const QImage& picture, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y)];
    }
    if (counts.empty()) return 0;
    QRgb background = counts.begin()->first;
    for (const auto& [colour, count] : counts) {
        if (count > counts[background]) background = colour;
    }
    double strongest = 1;
    for (const auto& [colour, count] : counts) {
        strongest = std::max(strongest, contrastRatio(QColor(colour), QColor(background)));
    }
    return strongest;
}

// Where in the window the control's text is: its caption's own extent, so that the background
// is the one right behind the letters.
QRect textExtentInWindow(const QWidget* control) {
    QRect extent;
    if (auto* fixed = qobject_cast<const FixedColourLabel*>(control)) {
        extent = fixed->textRect();
    } else {
        const QRect area = captionArea(control);
        extent = control->fontMetrics()
                     .boundingRect(area, textFlags(control), caption(control))
                     .intersected(area);
    }
    return QRect(control->mapTo(control->window(), extent.topLeft()), extent.size());
}

class DarkPalette : public testing::Test {
protected:
    void SetUp() override {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }
    TemporarySettings settings;
};

TEST_F(DarkPalette, EveryTextStandsOutFromItsBackgroundByAtLeast4Point5To1) {
    Windows windows;
    int measured = 0;
    for (QWidget* window : windows.all()) {
        saveScreenshot(window, QStringLiteral("-dark"));
        const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double pixelRatio = picture.devicePixelRatio();
        for (QWidget* control : captionedControls(window)) {
            const QRect extent = textExtentInWindow(control);
            const QRect inPicture(QPointF(extent.topLeft()).toPoint() * pixelRatio,
                                  extent.size() * pixelRatio);
            const double contrast = measuredContrast(picture, inPicture);
            EXPECT_GE(contrast, 4.5)
                << where(control) << " in " << inPicture.x() << "," << inPicture.y() << " "
                << inPicture.width() << "x" << inPicture.height();
            ++measured;
        }
    }
    EXPECT_GT(measured, 20) << "too few texts were found to measure";
}

TEST_F(DarkPalette, TheBoxesTextIsReadableToo) {
    Windows windows;
    for (QWidget* window : windows.all()) {
        const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const char* name : {"Text1", "Text3"}) {
            auto* box = window->findChild<QWidget*>(name);
            if (!box || !box->isVisibleTo(window)) continue;
            QRect area = box->contentsRect().adjusted(4, 2, -4, -2);
            area = QRect(box->mapTo(window, area.topLeft()), area.size())
                       .intersected(
                           QRect(box->mapTo(window, QPoint(0, 0)), QSize(box->width() - 20, 24)));
            EXPECT_GE(measuredContrast(picture, area), 4.5)
                << window->objectName().toStdString() << "." << name;
        }
    }
}

// ---- window fonts from 8 to 14 pt ----------------------------------------------------------

void setWindowPoints(double points) {
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    QApplication::setFont(font);
}

class WindowFont : public testing::TestWithParam<double> {
protected:
    void SetUp() override { setWindowPoints(GetParam()); }
    void TearDown() override { QApplication::setFont(original_); }
    TemporarySettings settings{TemporarySettings::RegistryKey::Emptied};

private:
    QFont original_ = QApplication::font();
};

TEST_P(WindowFont, NoTextIsClippedByItsControlOrItsWindow) {
    Windows windows;
    int measured = 0;
    for (QWidget* window : windows.all()) {
        saveScreenshot(window, QStringLiteral("-%1pt").arg(GetParam()));
        for (QWidget* control : captionedControls(window)) {
            const QRect ink = captionInk(control);
            ASSERT_FALSE(ink.isEmpty()) << where(control);
            // A button's caption keeps a pixel clear of the frame, inside the style's contents
            // rectangle; a label's may use the whole label.
            const QRect shown = qobject_cast<QPushButton*>(control)
                                    ? captionArea(control).adjusted(1, 1, -1, -1)
                                    : control->rect();
            EXPECT_GE(ink.top(), shown.top()) << where(control) << " is cut off at the top";
            EXPECT_LE(ink.bottom(), shown.bottom()) << where(control) << " is cut off below";
            EXPECT_GE(ink.left(), shown.left()) << where(control) << " is cut off at the left";
            EXPECT_LE(ink.right(), shown.right()) << where(control) << " is cut off at the right";
            // Nor may the window or a frame cut the control off where its text is.
            const QRect inParent(control->mapToParent(ink.topLeft()), ink.size());
            EXPECT_TRUE(control->parentWidget()->rect().contains(inParent))
                << where(control) << " reaches out of "
                << control->parentWidget()->objectName().toStdString();
            ++measured;
        }
    }
    EXPECT_GT(measured, 20) << "too few texts were found to measure";
}

TEST_P(WindowFont, TheLayoutGrowsWithTheFontAndStaysAsDesignedUpTo9Points) {
    Windows windows;
    const double scale = std::max(1.0, GetParam() / 9.0);
    EXPECT_DOUBLE_EQ(layoutScale(), scale);
    for (QWidget* window : windows.all()) {
        auto* button = window->findChild<QPushButton*>("Command1");
        if (window->objectName() != "frmMain" || !button) continue;
        // Generate, at (9240, 1440) and 975 x 615 twips.
        EXPECT_NEAR(button->x(), 616 * scale, 1);
        EXPECT_NEAR(button->width(), 65 * scale, 1);
        // Taller by a few pixels where its wrapped caption needs them, clear of Exit below.
        EXPECT_GE(button->height(), 41 * scale - 1);
        EXPECT_LE(button->height(), 41 * scale + 6);
        EXPECT_LT(button->geometry().bottom(),
                  window->findChild<QPushButton*>("Command2")->geometry().top());
    }
}

// A text with a font of its own grows with its control, as fixed point sizes grow with the
// logical DPI on Windows: its height against its control's width, measured at 9 pt and here.
TEST_P(WindowFont, EveryFontOfItsOwnGrowsWithItsControl) {
    struct Measure {
        double textHeight;
        double controlWidth;
    };
    using Measures = std::map<std::string, Measure>;
    const auto measure = [] {
        Measures measures;
        Windows windows;
        for (QWidget* window : windows.all()) {
            for (QWidget* control : window->findChildren<QWidget*>()) {
                if (control->window() != window || !control->testAttribute(Qt::WA_SetFont)) {
                    continue;
                }
                const std::string name =
                    window->objectName().toStdString() + "." + control->objectName().toStdString();
                // The information text takes the window font's size itself.
                if (name == "Form1.Text1") continue;
                measures[name] = {QFontMetricsF(control->font()).height(),
                                  double(control->width())};
            }
        }
        return measures;
    };
    const Measures here = measure();
    setWindowPoints(9);
    const Measures designed = measure();
    ASSERT_EQ(here.size(), designed.size());
    EXPECT_GE(here.size(), 15u) << "too few fonts of their own were found";
    for (const auto& [name, measured] : here) {
        const Measure& at9 = designed.at(name);
        const double controlGrowth = measured.controlWidth / at9.controlWidth;
        EXPECT_NEAR(measured.textHeight / at9.textHeight, controlGrowth, 0.08 * controlGrowth)
            << name << ": text " << at9.textHeight << " -> " << measured.textHeight
            << " px, control " << at9.controlWidth << " -> " << measured.controlWidth << " px";
    }
}

// A window larger than the work area keeps its title bar and left edge in it, where the user
// and the keyboard reach them; one that fits is centred on it.
TEST_P(WindowFont, AWindowLargerThanTheWorkAreaOpensAtItsTopLeft) {
    Windows windows;
    int placed = 0;
    for (QWidget* window : windows.all()) {
        if (window->objectName() != "frmMain" && window->objectName() != "frmSplash") continue;
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_GE(frame.top(), area.top());
        EXPECT_GE(frame.left(), area.left());
        if (frame.height() <= area.height()) {
            EXPECT_NEAR(frame.center().y(), area.center().y(), 1);
        } else {
            EXPECT_EQ(frame.top(), area.top());
        }
        if (frame.width() <= area.width()) {
            EXPECT_NEAR(frame.center().x(), area.center().x(), 1);
        } else {
            EXPECT_EQ(frame.left(), area.left());
        }
        ++placed;
    }
    EXPECT_EQ(placed, 2);
}

// The saved frame is in the twips of the designed layout, whatever the font made of it.
TEST_P(WindowFont, TheSavedWidthIsInTheDesignedTwips) {
    QPointer<frmMain> main = new frmMain;
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    const int frameWidth = main->frameGeometry().width() - main->width();
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(main.isNull());
    const int width = settings.stored()->value(QStringLiteral("Settings/MainWidth")).toInt();
    const double designed = 10725 + frameWidth * 15 / std::max(1.0, GetParam() / 9.0);
    EXPECT_NEAR(width, designed, 15) << "saved " << width;
}

INSTANTIATE_TEST_SUITE_P(Points, WindowFont, testing::Values(8.0, 9.0, 10.0, 11.0, 12.0, 14.0),
                         [](const testing::TestParamInfo<double>& row) {
                             return std::to_string(static_cast<int>(row.param)) + "pt";
                         });

// ---- where a label's text stands ---------------------------------------------------------------

// Where a label is taller than its text, the text stands at its top, as the windows were
// designed; the splash's product name, sized to its text, keeps it in the middle where a larger
// window font makes the label taller.
struct LabelTextCase {
    const char* name;
    const char* window;
    const char* label;
    double windowPoints;
    bool centred;
    friend void PrintTo(const LabelTextCase& row, std::ostream* out) { *out << row.name; }
};

class LabelText : public testing::TestWithParam<LabelTextCase> {
protected:
    void SetUp() override { setWindowPoints(GetParam().windowPoints); }
    void TearDown() override { QApplication::setFont(original_); }
    TemporarySettings settings;

private:
    QFont original_ = QApplication::font();
};

TEST_P(LabelText, StandsWhereTheDesignPutIt) {
    const LabelTextCase& row = GetParam();
    Windows windows;
    QLabel* label = nullptr;
    for (QWidget* window : windows.all()) {
        if (window->objectName() == QLatin1String(row.window)) {
            label = window->findChild<QLabel*>(QLatin1String(row.label));
        }
    }
    ASSERT_NE(label, nullptr);
    // The rows the text inks, against the colour of the label's bottom right corner.
    const QImage picture = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = picture.pixel(picture.width() - 1, picture.height() - 1);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == background) continue;
            if (top < 0) top = y;
            bottom = y;
            break;
        }
    }
    ASSERT_GE(top, 0) << "no text drawn";
    const int above = top;
    const int below = picture.height() - 1 - bottom;
    if (row.centred) {
        EXPECT_NEAR(above, below, 1) << "above " << above << ", below " << below;
    } else {
        EXPECT_LT(above + 2, below) << "above " << above << ", below " << below;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelText,
    testing::Values(LabelTextCase{"TitleHeading", "frmMain", "Label5", 9, false},
                    LabelTextCase{"OutputHeading", "frmMain", "Label9", 9, false},
                    LabelTextCase{"AboutDescription", "frmAbout", "lblDescription", 9, false},
                    LabelTextCase{"AboutVersion", "frmAbout", "lblVersion", 9, false},
                    LabelTextCase{"SplashSubtitle", "frmSplash", "Label2", 9, false},
                    LabelTextCase{"SplashProductAtTenPoints", "frmSplash", "lblCompanyProduct", 10,
                                  true}),
    CaseName());

// ---- fonts and pictures ------------------------------------------------------------------------

TEST(SplashFonts, TheWebAddressKeepsAHeavyFaceWhereArialBlackIsMissing) {
    frmSplash splash;
    splash.findChild<QTimer*>("Timer1")->stop();
    const QFontInfo shown(splash.findChild<QLabel*>("Label1")->font());
    if (shown.family() == QStringLiteral("Arial Black")) GTEST_SKIP() << "Arial Black is here";
    EXPECT_GE(shown.weight(), QFont::Bold) << shown.family().toStdString();
}

TEST(Pictures, TheWindowIconHasEveryDrawnSize) {
    TemporarySettings settings;
    frmMain main;
    const QList<QSize> sizes = main.windowIcon().availableSizes();
    for (const int size : {32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
    // The icon a window manager asks for at 64 px is the one drawn at 64, not an enlargement.
    const QImage at64 = main.windowIcon().pixmap(QSize(64, 64), 1.0).toImage();
    EXPECT_EQ(at64.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              QImage(QStringLiteral(":/lurrin-64.png"))
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// Run twice by CTest: at the ordinary scale and with QT_SCALE_FACTOR=2.
TEST(Pictures, TheLogoIsDrawnForTheScreensPixelRatioAtItsNaturalSize) {
    TemporarySettings settings;
    frmMain main;
    frmAbout about(&main);
    about.show();
    auto* picIcon = about.findChild<QLabel*>("picIcon");
    const QPixmap logo = picIcon->pixmap();
    const bool dense = about.devicePixelRatioF() > 1.0;
    EXPECT_EQ(logo.size(), dense ? QSize(444, 120) : QSize(222, 60));
    EXPECT_EQ(logo.deviceIndependentSize().toSize(), QSize(222, 60));
    EXPECT_EQ(picIcon->size(), QSize(226, 64));
}

}  // namespace
}  // namespace lurrin
