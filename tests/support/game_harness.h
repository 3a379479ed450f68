// Runs the real application frame headless, one game-thread wake at a time, on a test clock.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/sys/clock.h"

class GameHarness {
public:
    // args: the program's command line, as separate words.
    explicit GameHarness(std::vector<std::string> args = {"/FULLSCREEN", "0"});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Builds the application and opens its (null) window: managers, device, game thread.
    void Start();
    // One wake of the game thread (the tick under its lock, then its sleep on the test
    // clock), then the window messages that are waiting.
    void Cycle();
    // Wakes the thread until one more game step has run. False when none ran in 100 wakes.
    bool Step();
    // Hands every waiting window message to the window procedure.
    void PumpMessages();
    // Ends the scene that has the input focus (the boot scene in the first steps), as a loading
    // screen ends itself before the flight it starts: a flight started straight from a test must
    // not share the resources it resets with menu screens running beside it. Steps until the
    // scene is gone; false when there was none or it stayed.
    bool EndMainScene();
    // Closes the window as the close button would and runs the shutdown.
    void Close();

    bool QuitPosted() const { return m_bQuit; }
    int StepCount() const;
    plat::TestClock& Clock() { return m_Clock; }
    CXBoxSample& App() { return *m_pApp; }

private:
    plat::TestClock m_Clock;
    plat::ScopedClock m_ClockGuard{&m_Clock};
    std::unique_ptr<CXBoxSample> m_pApp;
    std::string m_CmdLine;
    bool m_bQuit = false;
    bool m_bStarted = false;
};
