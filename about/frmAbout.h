#pragma once

#include <QDialog>
#include <functional>

#include "about/start_sys_info.h"

class QLabel;
class QPushButton;

namespace lurrin {

// The About window: the logo, the title and version, and the way to System Information.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner);

    // Where each new About window gets its platform services; tests put fakes here.
    using PlatformFactory = std::function<SysInfoServices()>;
    static void setPlatformFactory(PlatformFactory factory);

private:
    void buildPicture();
    void buildTexts();
    void buildSeparator();
    void buildButtons();

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    SysInfoServices services_;
};

}  // namespace lurrin
