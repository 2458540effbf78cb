#pragma once

#include <QWidget>

class QGroupBox;
class QTimer;

namespace lurrin {

// The start-up window. It gives way to the main window after two seconds, on a key that
// makes a character, on a click on the bare frame, or on a close request.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrameContents();
    void dismiss();

    QGroupBox* Frame1 = nullptr;
    QTimer* Timer1 = nullptr;
    bool pressedOnBareFrame_ = false;
    bool dismissed_ = false;
};

}  // namespace lurrin
