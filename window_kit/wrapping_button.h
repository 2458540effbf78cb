#pragma once

#include "window_kit/access_key_button.h"

namespace lurrin {

// A command button whose caption wraps at word boundaries when it is wider than the button,
// so that long captions fit the narrow buttons of the layout. Its text and access key work
// as those of any AccessKeyButton.
class WrappingButton : public AccessKeyButton {
    Q_OBJECT
public:
    explicit WrappingButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lurrin
