#include "menus/flight_start.h"

#include <new>

#include "flightscene/scene_flight.h"
#include "state/game_env.h"

void* NewFlightStart(int playMode, int returnScene) {
    CFlightStartRec* rec = new (std::nothrow) CFlightStartRec;
    if (rec == nullptr) return nullptr;
    rec->pFlightStat = &g_GameEnv.FlightStat;
    rec->iPlayMode = playMode;
    rec->iPlaneType = g_GameEnv.FlightStat.iPlaneType;
    rec->iReturnScene = returnScene;
    return rec;
}

void DeleteFlightStart(void* rec) { delete static_cast<CFlightStartRec*>(rec); }
