// The unpiloted flight some screens run behind themselves.
#pragma once

// Starts the background flight showing the aircraft kind, as an ordinary object beside the
// screen; it runs until g_FlightEnd.bEndRequest is set. 0 when it could not be made.
int StartBackgroundFlight(int kind);
