// The pre-loader's way into the texture and model managers of the graphics manager.
#pragma once
#include "engine/loader/load_thread.h"

class CManagerLoadTarget : public ILoadTarget {
public:
    void LoadTexture(const char* name) override;
    void LoadModel(const char* name) override;
};
