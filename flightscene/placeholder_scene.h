// A stand-in for the scenes a flight hands over to (title, replay list, debriefing, save screen
// and the others) until they are built: it only remembers which scene was asked for.
#pragma once
#include "engine/obj/obj.h"

class CObjScenePlaceholder : public CObjDyn {
public:
    explicit CObjScenePlaceholder(void* pParam = nullptr);
    int Create() override;
};

// The id of the last placeholder scene created (0 before any).
extern int g_iPlaceholderSceneId;

// Registers the placeholder under one scene id; each id is dropped once its scene exists.
void RegisterPlaceholderScene(int iObjID);
