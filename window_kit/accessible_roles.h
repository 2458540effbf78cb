#pragma once

namespace lurrin {

// Roles that Qt's own interfaces give wrongly here: a window made from a plain QWidget is a
// frame, not a filler, and an EtchedLine is a separator. Called by each window; installed once.
void installWindowAccessibility();

}  // namespace lurrin
