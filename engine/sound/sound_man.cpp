#include "engine/sound/sound_man.h"

CSoundMan* g_pSoundMan = nullptr;

CSoundMan::CSoundMan() {}
CSoundMan::~CSoundMan() {}
int CSoundMan::Create(plat::HWND) { return 1; }
