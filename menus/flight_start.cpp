/*
 * Creates, hands over and frees the flight-start record that travels inside a SceneParam through
 * the loading screen to the flight scene.
 */
#include "menus/flight_start.h"

#include <new>

#include "engine/obj/factory.h"
#include "flightscene/scene_flight.h"
#include "state/game_env.h"

void* NewFlightStart(int playMode, int returnScene) {
    CFlightStartRec* rec = new (std::nothrow) CFlightStartRec;
    if (rec == nullptr) return nullptr;
    // The record points at the global FlightStat rather than holding its own copy.
    rec->pFlightStat = &g_GameEnv.FlightStat;
    rec->iPlayMode = playMode;
    rec->iPlaneType = g_GameEnv.FlightStat.iPlaneType;
    rec->iReturnScene = returnScene;
    return rec;
}

void DeleteFlightStart(void* rec) { delete static_cast<CFlightStartRec*>(rec); }

void DeleteSceneParam(SceneParam* param) {
    if (param == nullptr) return;
    // Only a parameter bound for the flight scene carries a flight record, so any other
    // parameter's pNext is left alone.
    if (param->iNextID == OBJID_FLIGHT_SCENE) DeleteFlightStart(param->pNext);
    delete param;
}

int StartFlightThroughLoading(CObjScene& from, int playMode, int returnScene, int loadingScene) {
    void* rec = NewFlightStart(playMode, returnScene);
    SceneParam* param = new (std::nothrow) SceneParam;
    // If either allocation fails, both are freed; passing null to DeleteFlightStart deletes
    // nothing.
    if (rec == nullptr || param == nullptr) {
        DeleteFlightStart(rec);
        delete param;
        return 0;
    }
    param->iNextID = OBJID_FLIGHT_SCENE;
    param->pNext = rec;
    return from.ChangeScene(loadingScene, param);
}
