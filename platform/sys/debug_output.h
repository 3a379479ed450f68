// Debug output: where the game's log lines go (stderr), with a capture hook for tests.
#pragma once
#include <string>
#include <vector>

namespace plat {

// Writes one piece of log text as it stands (the caller supplies its own line ends).
void DebugOutput(const char* text);

// Turns echoing to stderr on or off (on by default). Returns the previous setting.
bool SetDebugEcho(bool on);

// Collects every piece of log text written while it lives (tests read the lines back).
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    std::vector<std::string> Texts() const;   // each DebugOutput call, in order
    std::string All() const;                  // everything, joined
    bool Contains(const std::string& needle) const;
    void Clear();

private:
    friend void DebugOutput(const char*);
    void Add(const char* text);
    struct Impl;
    Impl* m_pImpl;
    DebugCapture* m_pPrev;
};

}  // namespace plat
