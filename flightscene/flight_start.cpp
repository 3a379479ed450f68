/*
 * Loads an aircraft kind's sound banks and model, then makes and registers the flight scene
 * object, which owns the start record from then on. StartFlight asks FlightSoundBank for every
 * slot from 1 to 12 and skips the slots that come back null.
 */
#include "flightscene/flight_start.h"

#include "aircraft/plane.h"
#include "engine/model/geom_man.h"
#include "engine/obj/factory.h"
#include "engine/obj/obj_man.h"
#include "engine/sound/sound_man.h"
#include "flightscene/my_ship.h"
#include "flightscene/scene_flight.h"
#include "state/game_env.h"

// Kinds 5 and 11 fill all twelve slots. Every other kind, including unlisted ones, uses one bank
// for slots 1..10, fills slot 11 and leaves slot 12 empty.
const char* FlightSoundBank(int planeType, int slot) {
    if (planeType == 5 || planeType == 11) {
        if (slot == 1) return "Media\\DATA\\Jb7.wb";
        if (slot >= 2 && slot <= 11) return "Media\\DATA\\Jb7eg.wb";
        if (slot == 12) return "Media\\DATA\\JSSMP.wb";
        return nullptr;
    }
    if (slot == 11) return "Media\\DATA\\JSSMP.wb";
    if (slot < 1 || slot > 10) return nullptr;
    switch (planeType) {
    case 1: case 7: return "Media\\DATA\\As.wb";
    case 2: case 8: case 14: return "Media\\DATA\\Jb4.wb";
    case 3: case 9: return "Media\\DATA\\Ac.wb";
    case 4: case 10: case 12: case 13: return "Media\\DATA\\Ay.wb";
    default: return "Media\\DATA\\Ab.wb";
    }
}

int StartFlight(CFlightStartRec* rec) {
    // A full object table is found before anything is loaded or made: the flight scene's
    // constructor already sets up the flight's shared state.
    if (g_pObjMan == nullptr || g_pObjMan->HasRoom() == 0) {
        delete rec;
        return -1;
    }
    const int kind = g_GameEnv.FlightStat.iPlaneType;
    if (g_pSoundMan != nullptr) {
        for (int slot = 1; slot <= 12; ++slot)
            if (const char* bank = FlightSoundBank(kind, slot)) g_pSoundMan->LoadSound(slot, bank);
    }
    if (CGeomMan* geom = GetGeomMan())
        if (const PlaneKindInfo* info = GetPlaneKindInfo(kind)) geom->NewLoad(info->szModel);
    // The scene takes rec; when creation fails, rec is still ours to delete.
    CObj* scene = CreateObject(OBJID_FLIGHT_SCENE, rec);
    if (scene == nullptr) {
        delete rec;
        return -1;
    }
    // A negative sequence is treated as failure, and the scene is deleted.
    const int seq = g_pObjMan->AddObjectReq(scene, 1, nullptr, 1);
    if (seq < 0) delete scene;  // with the record it took
    return seq;
}

void RegisterFlightSceneObjects() {
    RegisterObjectClass(OBJID_MY_SHIP, &MakeObject<CObjMyShip>);
    RegisterObjectClass(OBJID_FLIGHT_SCENE, &MakeObject<CObjSceneFlight>);
}
