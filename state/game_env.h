// The one global game environment shared by scenes and game objects.
#pragma once
#include "engine/input/key_bind.h"
#include "engine/util/vec.h"

class CGameEnv {
public:
    int iFadeSpeed = 0;
    CKeyBindTable KeyBind;

    // Start values given by the application at start-up.
    void SetDefaults();
};

extern CGameEnv g_GameEnv;
