// The page after a career lesson's results: the logbook with the line just written, shown for
// ten seconds without input, then the save screen.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

class CLogbookList;

class CObjScn1011 : public CObjScene {
public:
    explicit CObjScn1011(void* pParam = nullptr);
    ~CObjScn1011() override;

    int Create() override;
    int UpdateProc() override;
    int Render() override;

    int m_iFirstRow = 0;
    CSpriteItem m_Wallpaper;
    CSpriteItem m_Shade;
    CLogbookList* m_pList = nullptr;
};
