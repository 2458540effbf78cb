#include "app/frmSplash.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "app/splash_keys.h"
#include "build_info.h"
#include "main_window/frmMain.h"
#include "platform/native_window.h"
#include "window_kit/accessible_roles.h"
#include "window_kit/fixed_colour_label.h"
#include "window_kit/loaded_windows.h"
#include "window_kit/pictures.h"
#include "window_kit/qt_text.h"
#include "window_kit/window_placement.h"

namespace lurrin {

namespace {

constexpr int kShowMilliseconds = 2000;

// The border of a fixed dialog without a caption, as Windows draws it around the client area:
// a raised edge of two lines and one line of the face colour, three pixels in all.
constexpr int kDialogFramePixels = 3;

QFont arial(qreal points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(layoutPoints(points));
    font.setBold(bold);
    return font;
}

// An auto-sized label keeps its left and top edges and takes the size of its text.
void placeAutoSized(QLabel* label, int left, int top) {
    label->move(layoutPixels(left), layoutPixels(top));
    label->adjustSize();
}

// The smoothed edge of a heavy face's first letter reaches a pixel or more left of its advance,
// where the label would cut it off: the label reaches as far left, its text staying in place.
void makeRoomForOverhang(QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty()) return;
    const int overhang = std::max(1, 1 - QFontMetrics(label->font()).leftBearing(text.front()));
    label->setContentsMargins(overhang, 0, 0, 0);
    label->setGeometry(label->geometry().adjusted(-overhang, 0, 0, 0));
}

// "Arial Black" where it is installed; elsewhere the heaviest face of Arial's metric twin that
// fontconfig has, rather than the regular weight it falls back to by name alone.
QFont arialBlack(qreal points) {
    QFont font(QStringLiteral("Arial Black"));
    font.setPointSizeF(layoutPoints(points));
    if (QFontInfo(font).family() != font.family()) {
        font.setFamilies({QStringLiteral("Arial")});
        font.setWeight(QFont::Black);
    }
    return font;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("frmSplash");
    installWindowAccessibility();
    // The splash has no caption; a screen reader names its frame by the program instead.
    setAccessibleName(toQString(kApplicationTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    // The splash closing is not the program ending: the main window follows it.
    setAttribute(Qt::WA_QuitOnClose, false);
    LoadedWindows::instance().add(this);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    placeAtTwips(Frame1, 120, 120, 7080, 4050);
    // The designed positions are in the client area, inside the border.
    Frame1->move(Frame1->pos() + QPoint(kDialogFramePixels, kDialogFramePixels));
    Frame1->installEventFilter(this);
    buildFrameContents();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    // A coarse timer may fire up to 5% early; the splash stays its full two seconds.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::dismiss);
    Timer1->start(kShowMilliseconds);

    setFixedSize(layoutPixels(7380) + 2 * kDialogFramePixels,
                 layoutPixels(4245) + 2 * kDialogFramePixels);
    centreOnScreen(this);
}

void frmSplash::buildFrameContents() {
    auto* Image1 = new QLabel(Frame1);
    Image1->setObjectName("Image1");
    Image1->setPixmap(logoPicture(this));
    Image1->setAccessibleName(logoName());
    placeAtTwips(Image1, 120, 240, 3330, 900);

    QLabel* lblCompanyProduct = makeLabel(Frame1, "lblCompanyProduct", QStringLiteral("Brisvel"));
    lblCompanyProduct->setFont(arial(18, true));
    // QLabel's own alignment: where a larger window font makes the label taller than its text,
    // the text stays in the middle.
    lblCompanyProduct->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placeAutoSized(lblCompanyProduct, 3840, 360);

    // Right-aligned and auto-sized: the text grows leftwards from the designed right edge.
    for (auto [name, text, points, left, top, width] :
         {std::tuple{"lblPlatform", "Windows 98", 15.75, 5025, 2340, 1830},
          std::tuple{"lblVersion", "Version 3.0", 12.0, 5580, 2700, 1275}}) {
        QLabel* label = makeLabel(Frame1, name, QString::fromLatin1(text));
        label->setFont(arial(points, true));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->adjustSize();
        label->move(layoutPixels(left + width) - label->width(), layoutPixels(top));
    }

    QLabel* Label2 =
        makeLabel(Frame1, "Label2",
                  QStringLiteral("Another Completely Free Software From The Ostwick Team."));
    Label2->setFont(arial(9, false));
    Label2->setWordWrap(true);
    placeAtTwips(Label2, 240, 1680, 4575, 1335);

    auto* Label1 = new QLabel(toQString(kMakerWebAddress), Frame1);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(arialBlack(9.75));
    placeAtTwips(Label1, 240, 3720, 6735, 255);
    makeRoomForOverhang(Label1);
}

void frmSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window manager gives a frameless splash no focus of its own accord, and a key press
    // must reach it. Asked once the window is on the screen: the show event comes before, and
    // Windows makes no hidden window the active one, where X11 waits until it is mapped.
    QMetaObject::invokeMethod(
        this,
        [this] {
            activateWindow();
            raise();
        },
        Qt::QueuedConnection);
}

bool frmSplash::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    // No taskbar button, and yet the focus as it shows, so that a key dismisses it at once.
    platform::ownByAHiddenWindowAsItShows(message);
    return QWidget::nativeEvent(eventType, message, result);
}

void frmSplash::paintEvent(QPaintEvent*) {
    // The window manager draws no frame around a splash, so the window draws its own, in the
    // system's colours of 3-D objects. Each ring's top and left lines stop one pixel short of
    // the far corners, which its bottom and right lines take, as on Windows.
    QPainter painter(this);
    const QPalette& colours = palette();
    const QColor topLeft[] = {colours.midlight().color(), colours.light().color(),
                              colours.button().color()};
    const QColor bottomRight[] = {colours.shadow().color(), colours.dark().color(),
                                  colours.button().color()};
    // Filled one pixel wide rather than stroked, so that they stay whole pixels at any scale.
    for (int ring = 0; ring < kDialogFramePixels; ++ring) {
        const QRect edge = rect().adjusted(ring, ring, -ring, -ring);
        painter.fillRect(edge.left(), edge.top(), 1, edge.height() - 1, topLeft[ring]);
        painter.fillRect(edge.left(), edge.top(), edge.width() - 1, 1, topLeft[ring]);
        painter.fillRect(edge.left(), edge.bottom(), edge.width(), 1, bottomRight[ring]);
        painter.fillRect(edge.right(), edge.top(), 1, edge.height(), bottomRight[ring]);
    }
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    const bool deleteKey = event->key() == Qt::Key_Delete;
    if (producesCharacter(toU16(event->text()), alt, deleteKey)) {
        dismiss();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void frmSplash::closeEvent(QCloseEvent* event) {
    dismiss();
    event->accept();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    // Qt passes a press that a label ignores up to the frame; only the frame's bare area counts.
    if (watched == Frame1 && (event->type() == QEvent::MouseButtonPress ||
                              event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint position = mouse->position().toPoint();
        const bool onBareFrame = Frame1->rect().contains(position) && !Frame1->childAt(position);
        if (event->type() == QEvent::MouseButtonPress) {
            pressedOnBareFrame_ = onBareFrame && mouse->button() == Qt::LeftButton;
        } else if (pressedOnBareFrame_ && onBareFrame && mouse->button() == Qt::LeftButton) {
            dismiss();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::dismiss() {
    if (dismissed_) return;
    dismissed_ = true;
    Timer1->stop();
    LoadedWindows::instance().remove(this);
    hide();
    deleteLater();
    (new frmMain)->show();
}

}  // namespace lurrin
