// The boot scene, the first scene the root object starts.
#pragma once
#include "menus/scene.h"

class CObjScn0101 : public CObjScene {
public:
    explicit CObjScn0101(void* pParam = nullptr);
    int Create() override;
};
