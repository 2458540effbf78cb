#pragma once

#include <string_view>

#include "window_kit/message_box_style.h"

namespace lurrin {

// The modal message box, as the logic sees it: a prompt, a button style and a title in, the
// pressed button out. An empty title shows the application title.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MessageButton show(std::u16string_view prompt, int style,
                               std::u16string_view title) = 0;
};

}  // namespace lurrin
