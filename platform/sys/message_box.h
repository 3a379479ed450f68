// Error boxes: the text always goes to stderr, and a message box shows it when there is a display.
#pragma once

namespace plat {

enum class BoxIcon { Error, Warning };
void ShowMessageBox(const char* title, const char* text, BoxIcon icon);

}  // namespace plat
