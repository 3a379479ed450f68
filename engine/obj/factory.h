// Objects are made by number: the object factory and the root object.
#pragma once
#include "engine/obj/obj.h"

// Creation parameter of a scene change: the scene to create next and its payload.
struct SceneParam {
    int iNextID = 0;
    void* pNext = nullptr;
};

// Makes the object of the id (not registered), or null for an id that names no class.
CObj* CreateObject(int iObjID, void* pParam);

// Makes one object class: a new object from the creation parameter, or null.
using ObjectMaker = CObj* (*)(void* pParam);
// Each module registers the classes it defines before the first scene starts; the table is
// the factory's. A later registration of the same id replaces the earlier one. Returns 1, or
// 0 for a null maker.
int RegisterObjectClass(int iObjID, ObjectMaker make);

template <typename T>
CObj* MakeObject(void* pParam);

// Well-known object ids.
enum : int {
    OBJID_BOOT_SCENE = 3,
    OBJID_FLIGHT_SCENE = 952,
    OBJID_BACKGROUND_FLIGHT = 953,
    OBJID_FADE = 991,
};

// The root object made at start-up: it starts the first scene.
class CObjMain : public CObjDyn {
public:
    explicit CObjMain(void* pParam = nullptr);
    int Create() override;
    int UpdateProc() override { return 1; }
    int AddRender() override;
    int Render() override { return 1; }

    CVec3 m_vMain;
    void* m_pPtr0 = nullptr;
    void* m_pPtr1 = nullptr;
};

#include <new>

template <typename T>
CObj* MakeObject(void* pParam) {
    return new (std::nothrow) T(pParam);
}
