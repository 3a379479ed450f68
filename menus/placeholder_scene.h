// Stands in for the career screens not built yet: it shows nothing but the fade, keeps its id
// as the current scene and goes back to the title on decide, so a path into it never leaves
// the game without a scene.
#pragma once
#include "menus/scene.h"

class CObjScenePlaceholder : public CObjScene {
public:
    explicit CObjScenePlaceholder(void* pParam = nullptr);
    int Create() override;
    int UpdateProc() override;
};

// The ids the placeholder is registered under.
extern const int kPlaceholderSceneIds[6];
