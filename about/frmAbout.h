#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace lurrin {

// The About window: the logo, the title and version, and the way to System Information.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner);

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
};

}  // namespace lurrin
