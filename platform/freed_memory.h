#pragma once

namespace lurrin::platform {

// Gives the memory that the program has freed back to the system. The C library may keep freed
// blocks for later use, and after a long text has come and gone that can be a hundred megabytes
// the program no longer uses but still holds.
void returnFreedMemory();

}  // namespace lurrin::platform
