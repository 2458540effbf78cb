#include "window_kit/message_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "build_info.h"
#include "platform/native_window.h"
#include "window_kit/qt_text.h"

namespace lurrin {

namespace {

QMessageBox::StandardButton standardButton(MessageButton button) {
    switch (button) {
        case MessageButton::Ok:
            return QMessageBox::Ok;
        case MessageButton::Cancel:
            return QMessageBox::Cancel;
        case MessageButton::Abort:
            return QMessageBox::Abort;
        case MessageButton::Retry:
            return QMessageBox::Retry;
        case MessageButton::Ignore:
            return QMessageBox::Ignore;
        case MessageButton::Yes:
            return QMessageBox::Yes;
        case MessageButton::No:
            return QMessageBox::No;
    }
    // Reached only by a value that is none of the enumerators.
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Where the style has neither Cancel nor OK, Esc and the close box answer nothing, as in a
// Windows message box; a QMessageBox would answer both with its No or Abort button. Where the
// system can, the close box is greyed as well; it stays in the title bar, since without it an
// X window manager would offer minimize and maximize.
class StyledMessageBox : public QMessageBox {
public:
    StyledMessageBox(QWidget* parent, bool escapeAnswers)
        : QMessageBox(parent), escapeAnswers_(escapeAnswers) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        // Before the window is on the screen, so that it is never shown with the close box lit.
        if (!escapeAnswers_) platform::greyCloseButton(winId());
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!escapeAnswers_ && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!escapeAnswers_) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool escapeAnswers_;
};

}  // namespace

MessageButton showMessageBox(QWidget* parent, std::u16string_view prompt, int style,
                             std::u16string_view title) {
    const MessageBoxStyle decoded = decodeMessageBoxStyle(style);

    StyledMessageBox box(parent, decoded.escapeButton.has_value());
    box.setObjectName("MessageBox");
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(toQString(title.empty() ? kApplicationTitle : title));
    box.setTextFormat(Qt::PlainText);
    box.setText(toQString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.setIcon(standardIcon(decoded.icon));
    for (MessageButton button : decoded.buttons) {
        QPushButton* added = box.addButton(standardButton(button));
        if (button == decoded.defaultButton) box.setDefaultButton(added);
        if (button == decoded.escapeButton) box.setEscapeButton(added);
    }
    box.exec();

    for (MessageButton button : decoded.buttons) {
        if (box.clickedButton() == box.button(standardButton(button))) return button;
    }
    // Closed without a button, by Esc or the close box: the button that answers them.
    return decoded.escapeButton.value_or(decoded.buttons.back());
}

}  // namespace lurrin
