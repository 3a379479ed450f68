// The creation record a menu hands (inside a SceneParam) to the loading screen of a flight.
#pragma once

// A new flight-start record on g_GameEnv.FlightStat with the play mode and the scene after the
// flight, or null when it cannot be made. The flight scene that receives it deletes it.
void* NewFlightStart(int playMode, int returnScene);
// Deletes a record that never reached a flight scene.
void DeleteFlightStart(void* rec);
