// Being asked to end from outside: SIGTERM, SIGINT and SIGHUP close the game the way its
// window's close button does, so the ordered shutdown (and its log) runs in every video mode,
// with or without a display.
#pragma once

namespace plat {

// Installs the handlers. The handler only notes the signal and writes to a pipe; a watcher
// thread reading that pipe wakes the message loop, and the loop turns the request into
// WM_CLOSE for the game window (once the window exists). Calling it again does nothing.
void InstallExitSignals();
// Puts the default actions back and stops the watcher.
void RemoveExitSignals();

// The signal number of a close request not yet taken (0 when none), and takes it.
int TakeExitRequest();

}  // namespace plat
