/*
 * Registers this object under a scene id; when created it only records that id in a global that a
 * test can read back.
 */
#include "tests/support/placeholder_scene.h"

#include "engine/obj/factory.h"
#include "engine/util/debug.h"

int g_iPlaceholderSceneId = 0;

CObjScenePlaceholder::CObjScenePlaceholder(void*) {}

int CObjScenePlaceholder::Create() {
    // Each Create overwrites this, so only the most recently created scene's id remains.
    g_iPlaceholderSceneId = m_iObjID;
    DebugPrintf("*** CObjScenePlaceholder::Create() : a stand-in for scene %d. \n", m_iObjID);
    return 1;
}

void RegisterPlaceholderScene(int iObjID) { RegisterObjectClass(iObjID, &MakeObject<CObjScenePlaceholder>); }
