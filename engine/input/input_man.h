// Input manager: keyboard and controller states, read once per game step.
#pragma once
#include "platform/sys/window.h"

class CInputMan {
public:
    CInputMan();
    ~CInputMan();
    int Create(plat::HWND hwnd);
    // Reads the devices and updates the key edge states. Called once per step.
    int Update();
};

extern CInputMan* g_pInputMan;
