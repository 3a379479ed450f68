// Error boxes: a message box when there is a display, stderr otherwise.
#pragma once

namespace plat {

enum class BoxIcon { Error, Warning };
void ShowMessageBox(const char* title, const char* text, BoxIcon icon);

}  // namespace plat
