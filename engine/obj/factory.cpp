#include "engine/obj/factory.h"

#include <new>

#include "engine/obj/fade.h"
#include "engine/obj/obj_man.h"
#include "engine/obj/render_queue.h"
#include "engine/util/debug.h"
#include "menus/boot_scene.h"

namespace {

template <typename T>
CObj* Make(void* pParam) {
    return new (std::nothrow) T(pParam);
}

}  // namespace

CObj* CreateObject(int iObjID, void* pParam) {
    CObj* obj = nullptr;
    switch (iObjID) {
        case OBJID_BOOT_SCENE: obj = Make<CObjScn0101>(pParam); break;
        case OBJID_FADE: obj = Make<CObjFade>(pParam); break;
        default:
            DebugPrintf("*** CreateObject() : Undefined Object ID = %d . \n", iObjID);
            return nullptr;
    }
    if (obj != nullptr) obj->m_iObjID = iObjID;
    return obj;
}

CObjMain::CObjMain(void*) {}

int CObjMain::Create() {
    DebugOutputString("*** CObjMain::Create() : Started. \n");
    m_bUpdate = 1;
    m_bSpare1 = m_bSpare2 = m_bSpare3 = 0;
    CObj* boot = CreateObject(OBJID_BOOT_SCENE, nullptr);
    if (g_pObjMan != nullptr && g_pObjMan->AddObjectReq(boot, 1, nullptr, 1) < 0) delete boot;
    DebugOutputString("*** CObjMain::Create() : Completed. \n");
    return 1;
}

int CObjMain::AddRender() {
    QueueMainRender(this, 2);
    return 1;
}
