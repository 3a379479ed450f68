#include "platform/sys/message_box.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <vector>

#include "platform/sys/text_wrap.h"
#include "platform/sys/utf8.h"
#include "platform/sys/window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace plat {

namespace {

MessageBoxCapture* g_capture = nullptr;

void Show(const char* title, const std::string& told, const std::string& shown, BoxIcon icon) {
    std::fprintf(stderr, "%s: %s\n", title, told.c_str());
    if (g_capture != nullptr) g_capture->boxes.push_back({title, told});
    if (GetVideoMode() == VideoMode::Null) return;
    // SDL shows a box also before its video is up (a fault found before the window opens);
    // without a display the box fails and stderr has said it all.
    Uint32 flags = icon == BoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(flags, title, shown.c_str(), nullptr);
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The core fonts SDL's box asks the X server for.
constexpr char kBoxFonts[] = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

// In the child: the locale and the font set the box takes, and every line measured in it. A
// character the fonts cannot draw is measured as no glyph at all (the C locale), or as the
// several Latin glyphs of its bytes in another encoding (no font for it).
bool DrawsInThisProcess(std::string_view text) {
    std::setlocale(LC_ALL, "");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    char** missing = nullptr;
    int missingCount = 0;
    char* fallback = nullptr;
    XFontSet fonts = XCreateFontSet(display, kBoxFonts, &missing, &missingCount, &fallback);
    if (missing != nullptr) XFreeStringList(missing);
    bool draws = fonts != nullptr;
    size_t start = 0;
    while (draws && start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        size_t chars = 0;
        for (size_t i = 0; i < line.size(); ++chars) {
            char32_t c = 0;
            i += DecodeUtf8Char(reinterpret_cast<const unsigned char*>(line.data()), line.size(), i, &c);
        }
        // Room for twice the characters, so that a line measured as more glyphs than it has
        // characters is seen as such.
        std::vector<XRectangle> ink(2 * chars), logical(2 * chars);
        XRectangle inkAll, logicalAll;
        int glyphs = 0;
        const Status measured = Xutf8TextPerCharExtents(fonts, line.data(), static_cast<int>(line.size()), ink.data(),
                                                        logical.data(), static_cast<int>(2 * chars), &glyphs,
                                                        &inkAll, &logicalAll);
        draws = measured != 0 && glyphs == static_cast<int>(chars);
        for (int k = 0; draws && k < glyphs; ++k) draws = logical[k].width > 0;
    }
    if (fonts != nullptr) XFreeFontSet(display, fonts);
    XCloseDisplay(display);
    return draws;
}
#endif

}  // namespace

MessageBoxCapture::MessageBoxCapture() : m_pPrev(g_capture) { g_capture = this; }
MessageBoxCapture::~MessageBoxCapture() { g_capture = m_pPrev; }

void ShowMessageBox(const char* title, const char* text, BoxIcon icon) { Show(title, text, text, icon); }

std::string StopBoxText(const BoxText& text) {
    const std::string english = WrapText(text.english, kBoxColumns);
    if (text.japanese.empty()) return english;
    return WrapText(text.japanese, kBoxColumns) + "\n\n" + english;
}

void ShowStopBox(const char* title, const BoxText& text, BoxIcon icon) {
    const std::string both = StopBoxText(text);
    // Only what the box draws is asked for, and only when there is a box to show.
    const bool japanese = GetVideoMode() != VideoMode::Null && !text.japanese.empty() &&
                          MessageBoxDraws(WrapText(text.japanese, kBoxColumns));
    Show(title, both, japanese ? both : WrapText(text.english, kBoxColumns), icon);
}

bool MessageBoxDraws(std::string_view text) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The box sets the user's locale for itself in a process of its own; so does this.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // A display that does not answer ends the child, even where the launcher has the alarm
        // ignored or blocked (both are inherited through exec and fork).
        std::signal(SIGALRM, SIG_DFL);
        sigset_t alarmOnly;
        sigemptyset(&alarmOnly);
        sigaddset(&alarmOnly, SIGALRM);
        sigprocmask(SIG_UNBLOCK, &alarmOnly, nullptr);
        alarm(10);
        _exit(DrawsInThisProcess(text) ? 0 : 1);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
    (void)text;
    return false;
#endif
}

}  // namespace plat
