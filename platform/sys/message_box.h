// Error boxes: the text always goes to stderr, and a message box shows it when there is a display.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class BoxIcon { Error, Warning };
void ShowMessageBox(const char* title, const char* text, BoxIcon icon);

// A message told in both of the game's languages: Japanese, then the same in English.
struct BoxText {
    std::string japanese, english;
    bool empty() const { return japanese.empty() && english.empty(); }
};

// How wide the lines of a box that stops the game may be, in display columns (a Japanese
// character takes two). The system's box draws with the X server's core fonts, a Latin
// character 7 pixels wide and a Japanese one 17: 64 columns with the box's margins fit a
// 640-pixel screen.
inline constexpr size_t kBoxColumns = 64;

// The text of a box that stops the game: each language broken into lines of kBoxColumns, the
// Japanese first, an empty line between.
std::string StopBoxText(const BoxText& text);
// Shows a box that stops the game (the data missing, a second copy running). stderr gets
// StopBoxText; the box shows it too where it can draw the Japanese (MessageBoxDraws), and the
// English lines alone elsewhere.
void ShowStopBox(const char* title, const BoxText& text, BoxIcon icon);

// Whether the system's message box would draw every character of a UTF-8 text, one line after
// another, on this session's display. It draws with the X server's core fonts, in the user's
// locale: in the C locale Japanese lines come out empty, and without a Japanese font for the
// locale as rows of Latin letters. The box's own query is made again, in a child process, as
// the box makes it (the locale it sets is the whole process's): false when there is no display,
// or when the display does not answer within 10 seconds. The child calls into Xlib after the
// fork, so the check runs before the game starts its threads (a box that stops the game is
// shown before any starts).
bool MessageBoxDraws(std::string_view text);

// For tests: every box shown while one lives (its title and text, as stderr has it), display
// or not.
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
