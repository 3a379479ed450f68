#include "state/game_env.h"

CGameEnv g_GameEnv;

void CGameEnv::SetDefaults() { iFadeSpeed = 8; }
