/*
 * Maps object ids to maker functions in a table built on first use and seeded with the fader.
 * CreateObject looks up the id, calls the maker and stamps the id on the result. The root object
 * CObjMain uses it to make the boot scene and hands that scene to the object manager as the main
 * object.
 */
#include "engine/obj/factory.h"

#include <map>

#include "engine/obj/fade.h"
#include "engine/obj/obj_man.h"
#include "engine/obj/render_queue.h"
#include "engine/util/debug.h"

namespace {

// The engine's own objects are in the table from the start; the game's modules add theirs.
std::map<int, ObjectMaker>& Classes() {
    // A function-local static exists as soon as it is first used, so registrations made during
    // other modules' static initialisation still find it.
    static std::map<int, ObjectMaker> table{{OBJID_FADE, &MakeObject<CObjFade>}};
    return table;
}

}  // namespace

int RegisterObjectClass(int iObjID, ObjectMaker make) {
    if (make == nullptr) return 0;
    Classes()[iObjID] = make;
    return 1;
}

CObj* CreateObject(int iObjID, void* pParam) {
    const auto& table = Classes();
    const auto it = table.find(iObjID);
    if (it == table.end()) {
        DebugPrintf("*** CreateObject() : Undefined Object ID = %d . \n", iObjID);
        return nullptr;
    }
    CObj* obj = it->second(pParam);
    // A maker that returns null leaves nothing to stamp, and the caller gets null.
    if (obj != nullptr) obj->m_iObjID = iObjID;
    return obj;
}

CObjMain::CObjMain(void*) {}

int CObjMain::Create() {
    DebugOutputString("*** CObjMain::Create() : Started. \n");
    m_bUpdate = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;
    CObj* boot = CreateObject(OBJID_BOOT_SCENE, nullptr);
    // A rejected object is deleted here; a null boot object is rejected too, and deleting null
    // does nothing.
    if (g_pObjMan != nullptr && g_pObjMan->AddObjectReq(boot, 1, nullptr, 1) < 0) delete boot;
    DebugOutputString("*** CObjMain::Create() : Completed. \n");
    return 1;
}

int CObjMain::AddRender() {
    QueueMainRender(this, 2);
    return 1;
}
