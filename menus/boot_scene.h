// The first two scenes of every run: the boot screen (menu sound bank, the background loader of
// the common flight data, three captions with fades) and the publisher logo, which resets the
// sound and controller options and waits for that loader before it leads to the title.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

class CObjScn0101 : public CObjScene {
public:
    explicit CObjScn0101(void* pParam = nullptr);
    ~CObjScn0101() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    CSpriteItem m_Background;
    CSpriteItem m_Caption[3];
};

class CObjScn0102 : public CObjScene {
public:
    explicit CObjScn0102(void* pParam = nullptr);
    ~CObjScn0102() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    CSpriteItem m_Logo;
};

// The 24 names the boot screen hands to its loader.
extern const char* const kBootList[24];
