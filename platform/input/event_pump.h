// Called by the window system's event pump (on the thread that pumps events), right after it
// has pumped: the input takes its snapshot of the keyboard and controller there.
#pragma once

namespace plat {
void InputSnapshotOnEventPump();
}  // namespace plat

namespace plat {
// At the end of the program, before SDL quits: closes the controller the input holds.
void InputCloseOnQuit();
}  // namespace plat
