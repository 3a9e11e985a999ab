// The simple message dialog: the text, one OK button, the application title as caption,
// centred on the screen, modal.
#pragma once

#include <string>

namespace gui {

void ShowMessage(const std::string& text);

}  // namespace gui
