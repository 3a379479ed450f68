/*
 * Fills a flight-start record with the current start mode and the given aircraft kind, makes the
 * background flight object from it and registers it with the object manager. Returns 1 on success,
 * or 0 after freeing whatever was made.
 */
#include "menus/background_flight.h"

#include <new>

#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "engine/util/debug.h"
#include "flightscene/scene_flight.h"
#include "state/game_env.h"

int StartBackgroundFlight(int kind) {
    CFlightStartRec* rec = new (std::nothrow) CFlightStartRec;
    if (rec == nullptr) return 0;
    rec->iPlayMode = g_GameEnv.iStartMode;
    rec->iPlaneType = kind;
    rec->iReturnScene = 0;
    // The flight takes the record over, also when it cannot be registered.
    CObj* obj = CreateObject(OBJID_BACKGROUND_FLIGHT, rec);
    if (obj == nullptr) {
        delete rec;
        DebugPrintf("*** StartBackgroundFlight() : the background flight could not be made. \n");
        return 0;
    }
    if (g_pObjMan == nullptr || g_pObjMan->AddObjectReq(obj, 0, nullptr, 1) < 0) {
        // Deleting the object is enough, because by now it owns the record.
        delete obj;
        return 0;
    }
    return 1;
}
