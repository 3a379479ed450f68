#include "engine/input/input_man.h"

CInputMan* g_pInputMan = nullptr;

CInputMan::CInputMan() {}
CInputMan::~CInputMan() {}
int CInputMan::Create(plat::HWND) { return 1; }
int CInputMan::Update() { return 1; }
