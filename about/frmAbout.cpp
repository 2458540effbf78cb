/*
 * Builds the fixed-size, modal About dialog and connects its two buttons. The constructor takes
 * its platform services from a replaceable factory, creates the child widgets, then lets Form_Load
 * fill in the title and version before the window is placed. OK accepts the dialog; the other
 * button passes the stored services and a message box service to the free function StartSysInfo,
 * which does the launching and reports failures.
 */
#include "about/frmAbout.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "about/about_texts.h"
#include "build_info.h"
#include "window_kit/access_key_button.h"
#include "window_kit/etched_line.h"
#include "window_kit/fixed_colour_label.h"
#include "window_kit/loaded_windows.h"
#include "window_kit/message_box.h"
#include "window_kit/pictures.h"
#include "window_kit/qt_text.h"
#include "window_kit/window_placement.h"

namespace lurrin {

namespace {

// QFrame draws a WinPanel frame two pixels wide on each side whatever its line width, so this
// changes only together with the frame style in buildPicture.
constexpr int kPictureBorderPixels = 2;

// Returns a reference to the one factory the windows share, so that setPlatformFactory can assign
// through it. Being a local static, it is initialised at first use.
frmAbout::PlatformFactory& platformFactory() {
    static frmAbout::PlatformFactory factory = &SysInfoServices::ofThisSystem;
    return factory;
}

}  // namespace

// Affects only windows constructed afterwards, since each calls the factory once and keeps the
// result. An empty function would make the next construction throw std::bad_function_call.
void frmAbout::setPlatformFactory(PlatformFactory factory) {
    platformFactory() = std::move(factory);
}

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      services_(platformFactory()()) {
    setObjectName("frmAbout");
    setWindowTitle(QStringLiteral("About Lurrin"));
    setWindowIcon(appIcon());
    setModal(true);
    setFixedSize(layoutPixels(5475), layoutPixels(4515));
    LoadedWindows::instance().add(this);

    buildPicture();
    buildTexts();
    buildSeparator();
    buildButtons();
    // Must follow buildTexts, because it writes through the label pointers set there.
    Form_Load();
    // Placed here, not by QDialog, which centres on the owner's client area.
    if (owner) {
        // The owner may be a child widget, so its top-level window is the one centred on.
        centreOnOwner(this, owner->window());
    } else {
        centreOnScreen(this);
    }
}

void frmAbout::buildPicture() {
    // Sized to the logo and its sunken border, on light grey.
    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // Without this the child label would not paint its Window colour, and the grey set below would
    // not show.
    picIcon->setAutoFillBackground(true);
    QPalette palette = picIcon->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    picIcon->setPalette(palette);
    const QPixmap logo = logoPicture(this);
    picIcon->setPixmap(logo);
    picIcon->setAccessibleName(logoName());
    picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Undoes the pixmap's device pixel ratio: a logo 200 pixels wide at ratio 2 counts as 100, and
    // the label becomes 100 + 2 * 2 = 104 wide.
    const QSize natural = logo.deviceIndependentSize().toSize();
    picIcon->setGeometry(layoutPixels(360), 0, natural.width() + 2 * kPictureBorderPixels,
                         natural.height() + 2 * kPictureBorderPixels);
}

void frmAbout::buildTexts() {
    lblTitle = makeLabel(this, "lblTitle", QString(), Qt::black);
    placeAtTwips(lblTitle, 360, 1080, 3885, 480);
    lblVersion = makeLabel(this, "lblVersion", QString());
    placeAtTwips(lblVersion, 360, 1680, 3885, 225);

    lblDescription = makeLabel(this, "lblDescription",
                               QStringLiteral("Improve your web site on search engines by having "
                                              "meta tags. This program will do all the hard work "
                                              "for you."),
                               Qt::black);
    lblDescription->setWordWrap(true);
    placeAtTwips(lblDescription, 360, 2040, 3885, 1170);

    lblDisclaimer = makeLabel(this, "lblDisclaimer", toQString(disclaimerText()), Qt::black);
    lblDisclaimer->setWordWrap(true);
    placeAtTwips(lblDisclaimer, 15, 3465, 3870, 825);
}

void frmAbout::buildSeparator() {
    // Both lines of the etched groove: the dark grey one from (-15, 3270) to (5210, 3270) one
    // pixel above the white one from (0, 3285) to (5210, 3285).
    auto* Line1 = new EtchedLine(this);
    Line1->setObjectName("Line1");
    const int left = layoutPixels(-15);
    // The + 1 counts both end columns: ends at -1 and 347 make 349 columns.
    Line1->setGeometry(left, layoutPixels(3270), layoutPixels(5210) - left + 1, 3);
}

void frmAbout::buildButtons() {
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    placeAtTwips(cmdOK, 4005, 3465, 1260, 345);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    cmdSysInfo = new AccessKeyButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    placeAtTwips(cmdSysInfo, 4020, 3915, 1245, 345);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    setTabOrder(cmdOK, cmdSysInfo);
    cmdOK->setFocus();
}

void frmAbout::Form_Load() {
    // Both labels are filled before the description is set, which reads their texts back.
    lblVersion->setText(toQString(versionText()));
    lblTitle->setText(toQString(kApplicationTitle));
    // Orca reads a dialog's labels only where they hold three words or more, so the title and
    // the version are read from the dialog's description.
    setAccessibleDescription(lblTitle->text() + QStringLiteral(". ") + lblVersion->text());
    for (QLabel* label : {lblDescription, lblDisclaimer}) fitWrappedText(label);
}

void frmAbout::cmdOK_Click() {
    accept();
}

void frmAbout::cmdSysInfo_Click() {
    StartSysInfo();
}

void frmAbout::StartSysInfo() {
    QtMessageBoxService messages(this);
    // Qualified, because the plain name would find this member, which takes no arguments.
    lurrin::StartSysInfo(services_, messages);
}

}  // namespace lurrin
