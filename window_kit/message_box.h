#pragma once

#include <string_view>

#include "window_kit/message_box_service.h"
#include "window_kit/message_box_style.h"

class QWidget;

namespace lurrin {

// The modal message box: a prompt, a button style and a title in, the pressed button out.
// An empty title shows the application title.
MessageButton showMessageBox(QWidget* parent, std::u16string_view prompt, int style,
                             std::u16string_view title = {});

// The same box for the logic, owned by a window.
class QtMessageBoxService : public MessageBoxService {
public:
    explicit QtMessageBoxService(QWidget* parent) : parent_(parent) {}
    MessageButton show(std::u16string_view prompt, int style, std::u16string_view title) override {
        return showMessageBox(parent_, prompt, style, title);
    }

private:
    QWidget* parent_;
};

}  // namespace lurrin
