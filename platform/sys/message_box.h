// Error boxes: the text always goes to stderr, and a message box shows it when there is a display.
#pragma once
#include <string>
#include <vector>

namespace plat {

enum class BoxIcon { Error, Warning };
void ShowMessageBox(const char* title, const char* text, BoxIcon icon);

// For tests: every box shown while one lives (its title and text), display or not.
class MessageBoxCapture {
public:
    struct Box {
        std::string title, text;
    };
    MessageBoxCapture();
    ~MessageBoxCapture();
    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

    std::vector<Box> boxes;

private:
    MessageBoxCapture* m_pPrev;
};

}  // namespace plat
