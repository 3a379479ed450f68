/*
 * Sends debug text to stderr and to a chain of DebugCapture objects. Each new capture links itself
 * in front of the one before it under one global mutex. Each captured text is also handed on to
 * every older capture, so nested captures all see it. Writing to stderr can be switched off on its
 * own.
 */
#include "platform/sys/debug_output.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace plat {

namespace {
std::mutex g_outMutex;
std::atomic<bool> g_echo{true};
DebugCapture* g_capture = nullptr;  // guarded by g_outMutex
}  // namespace

struct DebugCapture::Impl {
    std::vector<std::string> texts;
};

void DebugOutput(const char* text) {
    if (text == nullptr) return;
    std::lock_guard<std::mutex> lock(g_outMutex);
    // Add is called here with g_outMutex held, which is why Add takes no lock itself.
    if (g_capture != nullptr) g_capture->Add(text);
    if (g_echo.load()) {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

// Returns the setting it had before, so a caller can put it back afterwards.
bool SetDebugEcho(bool on) { return g_echo.exchange(on); }

DebugCapture::DebugCapture() : m_pImpl(new Impl) {
    std::lock_guard<std::mutex> lock(g_outMutex);
    m_pPrev = g_capture;
    g_capture = this;
}

DebugCapture::~DebugCapture() {
    {
        std::lock_guard<std::mutex> lock(g_outMutex);
        // The previous capture is restored only while this one is still the newest in the chain.
        if (g_capture == this) g_capture = m_pPrev;
    }
    delete m_pImpl;
}

void DebugCapture::Add(const char* text) {
    m_pImpl->texts.emplace_back(text);
    if (m_pPrev != nullptr) m_pPrev->Add(text);
}

std::vector<std::string> DebugCapture::Texts() const {
    std::lock_guard<std::mutex> lock(g_outMutex);
    return m_pImpl->texts;
}

std::string DebugCapture::All() const {
    std::lock_guard<std::mutex> lock(g_outMutex);
    std::string all;
    for (const auto& t : m_pImpl->texts) all += t;
    return all;
}

bool DebugCapture::Contains(const std::string& needle) const {
    return All().find(needle) != std::string::npos;
}

void DebugCapture::Clear() {
    std::lock_guard<std::mutex> lock(g_outMutex);
    m_pImpl->texts.clear();
}

}  // namespace plat
