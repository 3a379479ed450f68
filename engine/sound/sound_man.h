// Sound manager: music, voices and sound effects.
#pragma once
#include "platform/sys/window.h"

class CSoundMan {
public:
    CSoundMan();
    ~CSoundMan();
    int Create(plat::HWND hwnd);
};

extern CSoundMan* g_pSoundMan;
