#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstddef>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;

namespace lurrin {

class Form1;
class MultiLineEdit;
class SingleLineEdit;
class StatusPanels;

// The main window: three input boxes, the composed meta tags and the buttons that make,
// clear and copy them.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void enterMenuBar();
    void buildInputs(QWidget* client);
    void buildOutputGroup(QWidget* client);
    void buildButtons(QWidget* client);
    void buildTabOrder();
    // Code units in the three input boxes: how much text a whole-text step goes through.
    std::size_t inputUnits() const;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void mnuHelpAbout_Click();
    void mnuInfo_Click();
    void Form_Unload();
    void saveGeometrySettings();
    void closeIfAskedDuringStep();

    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    MultiLineEdit* Text1 = nullptr;
    SingleLineEdit* Text2 = nullptr;
    SingleLineEdit* Text3 = nullptr;
    SingleLineEdit* Text4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QStatusBar* StatusB = nullptr;
    StatusPanels* panels_ = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpAbout = nullptr;
    QAction* mnuInfo = nullptr;
    QPointer<Form1> informationWindow_;

    // Set once Exit is confirmed: the program then ends without the closing work.
    bool endingWithoutUnload_ = false;
    bool closeAskedDuringStep_ = false;
};

}  // namespace lurrin
