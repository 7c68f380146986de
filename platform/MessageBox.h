#pragma once

namespace platform {

// Stands in for a modal message box: writes "title: message" as one line to
// standard error and returns at once. Null texts print as empty.
void MessageBox(const char* message, const char* title);

} // namespace platform
