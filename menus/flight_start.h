// The creation record a menu hands (inside a SceneParam) to the loading screen of a flight.
#pragma once
#include "menus/scene.h"

// A new flight-start record on g_GameEnv.FlightStat with the play mode and the scene after the
// flight, or null when it cannot be made. The flight scene that receives it deletes it.
void* NewFlightStart(int playMode, int returnScene);
// Deletes a record that never reached a flight scene.
void DeleteFlightStart(void* rec);
// Deletes a scene parameter no scene took over, with the flight record it carries (null: nothing).
void DeleteSceneParam(SceneParam* param);
// Leaves the scene for a loading screen before a flight (the demo's, or the one of every other
// flight), with a new record {play mode, the aircraft type of FlightStat, return scene} for the
// flight scene. Every screen that starts a flight goes this way. 1, or 0 when the record or the
// screen could not be made: nothing is then left allocated and the scene stays as it was.
int StartFlightThroughLoading(CObjScene& from, int playMode, int returnScene,
                              int loadingScene = SCENE_LOADING_FLIGHT);
