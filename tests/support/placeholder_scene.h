// A stand-in for the scenes a flight hands over to (title, replay list, debriefing, save screen
// and the others), for tests that follow a flight to its hand-over only: it remembers which
// scene was asked for and does nothing else.
#pragma once
#include "engine/obj/obj.h"

class CObjScenePlaceholder : public CObjDyn {
public:
    explicit CObjScenePlaceholder(void* pParam = nullptr);
    int Create() override;
};

// The id of the last placeholder scene created (0 before any).
extern int g_iPlaceholderSceneId;

// Registers the placeholder under one scene id (the game's own registration puts the real
// scene back).
void RegisterPlaceholderScene(int iObjID);
