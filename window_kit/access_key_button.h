#pragma once

#include <QBasicTimer>
#include <QPushButton>

namespace lurrin {

// A command button whose access key clicks it at once, as on Windows: the key moves the focus
// to the button, and the click and its handler run while the key is handled, and the press shows
// for a moment afterwards. A QPushButton instead shows the press for 100 ms and clicks only then,
// so that every access key would cost a fixed 100 ms. A mouse click, Space and Enter work as in any
// QPushButton.
class AccessKeyButton : public QPushButton {
    Q_OBJECT
public:
    // How long the press shows, from the access key on; as long as QPushButton shows it.
    static constexpr int kPressShownMs = 100;

    explicit AccessKeyButton(const QString& text, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void clickAtOnce();
    void endShownPress();

    QBasicTimer pressShown_;
};

}  // namespace lurrin
