// The screen after a free flight that names it as its return scene: the pilot's flight record,
// the flight again as a replay, and on leaving the question whether to keep that replay.
#pragma once
#include <memory>

#include "engine/sprite/sprite_anime.h"
#include "menus/popup_windows.h"
#include "menus/record_table.h"
#include "menus/scene.h"

class CObjScn0703 : public CObjScene {
public:
    explicit CObjScn0703(void* pParam = nullptr);
    ~CObjScn0703() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    int m_bAskSave = 0;
    // The replay could not be saved: the failed-save notice stays until the player goes on.
    int m_bSaveFailed = 0;

    CSpriteItem m_Dim;
    CSpriteItem m_Wall;
    CSpriteItem m_Bar[5];
    CSpriteItem m_Button[4];
    CSpriteItem m_BoxFrame[9];
    CSpriteItem m_BoxPicture[7];
    std::unique_ptr<CRecordTable> m_pTable;
    CSaveFailedCaution m_SaveFailed;

private:
    void WatchAgain();
};
