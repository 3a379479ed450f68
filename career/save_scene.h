// The screen that closes every lesson flight and free flight: the flight-record table, the
// choice of the next scene, the career reset after the last lesson, the liveries earned by
// flight time, the offer to keep and to watch the flight's replay, and the writing of the
// progress record and the pilot's slot.
#pragma once
#include <memory>

#include "engine/sprite/sprite_anime.h"
#include "menus/popup_windows.h"
#include "menus/scene.h"

class CRecordTable;
class CPopupSaveA;
class CPopupSaveB;

// The replay of the last flight may be saved and watched.
extern int g_bReplayOffered;
// The scene after the save screen, chosen on the first visit after a flight and kept while
// its replay is watched.
extern int g_SaveNextScene;
// Set while a replay started from the save screen runs: the visit after it keeps the choice.
extern int g_bSaveReplayRunning;

class CObjScn1012 : public CObjScene {
public:
    static constexpr int kBarPieces = 5;
    static constexpr int kButtons = 4;
    static constexpr int kBoxPieces = 9;
    static constexpr int kBoxPictures = 7;

    explicit CObjScn1012(void* pParam = nullptr);
    ~CObjScn1012() override;

    int Create() override;
    int UpdateProc() override;
    int Render() override;

    // The next scene, the career reset and the flight-time liveries (state 30).
    void Decide();

    int m_bPassed = 0;
    int m_bAskSave = 0;
    CSpriteItem m_Shade;
    CSpriteItem m_Wallpaper;
    CSpriteItem m_Bar[kBarPieces];
    CSpriteItem m_Button[kButtons];
    CSpriteItem m_Box[kBoxPieces];
    CSpriteItem m_BoxPicture[kBoxPictures];
    CSpriteItem m_Notice[2];
    std::unique_ptr<CRecordTable> m_pTable;
    // The caution windows; the third tells the player a save failed, until decide.
    CPopupSaveA* m_pSaveA = nullptr;
    CPopupSaveB* m_pSaveB = nullptr;
    CSaveFailedCaution m_SaveC;

private:
    // False when the progress record or the pilot's slot could not be written.
    bool WriteSaves();
    void StartReplay();
    void ShowSaveFailed(int next);
};
