// The main menu: career lessons, lesson practice, free flight, replays, options and back to
// the title, with up to sixteen progress pictures that appear as the career advances, the L key
// for the tutorial, and a key combination that opens the EX aircraft once the career is done.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "menus/popup_windows.h"
#include "menus/scene.h"

class CPopupMenuA;
class CPopupMenuB;
class CPopupMenuC;
class CPopupMenuD;

// The item to highlight on the next visit.
extern int g_MainMenuCursor;
// The saves whose failure the player has been told of at the main menu (1 the progress record,
// 2 the pilot file): a save that keeps failing the same way is told once, not at every visit.
// A save that works clears its bit; leaving for the title clears them all.
extern int g_MainMenuToldSaveFailures;

class CObjScn0401 : public CObjScene {
public:
    static constexpr int kItems = 6;
    static constexpr int kPictures = 16;

    explicit CObjScn0401(void* pParam = nullptr);
    ~CObjScn0401() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    // The item a move leads to from an item (dir 0 up, 1 down, 2 left, 3 right).
    static int MoveTarget(int from, int dir, int open1, int open2);
    // Whether progress picture i shows for this record.
    static int PictureShown(int i, const class CGameStat& stat);

    int m_iCursor = 0;
    int m_bConfirm = 0;
    unsigned char m_bGlide = 0;

    CSpriteItem m_Dim;
    CSpriteItem m_Veil;
    CSpriteItem m_Wall;
    CSpriteItem m_Cursor;
    CSpriteItem m_Label[kItems];
    CSpriteItem m_Marker[kItems];
    CSpriteItem m_Shade[2];
    CSpriteItem m_Confirm[2];
    CSpriteItem m_HelpFrame[5];
    CSpriteItem m_Help[4];
    CPopupMenuB* m_pPopupB = nullptr;
    CPopupMenuC* m_pPopupC = nullptr;
    CPopupMenuD* m_pPopupD = nullptr;
    CPopupMenuA* m_pPopupA = nullptr;
    // The save screen's caution: a save here failed. Shown until decide.
    CSaveFailedCaution m_SaveFailed;
    // A failed save waits to be told once the menu has faded in.
    int m_bTellSaveFailed = 0;
    CSpriteItem m_Picture[kPictures];
    int m_bPicture[kPictures] = {};

private:
    void BuildSprites();
    void MenuStep();
    void HandOver();
    void StartGlide();
    void PlaceCursor();
    void CheckExUnlock(int exKeys);
    void LeaveScene();
    // Both saves; a failure the player has not been told of yet is logged and its caution
    // made to wait (m_bTellSaveFailed). Play goes on either way.
    void SaveAndTell();
    // Shows the caution, then the menu goes on in state next.
    void ShowSaveFailed(int next);
};

// The pilot's record and pilot file written together: the saves that failed (1 the progress
// record, 2 the pilot file), 0 when both were written.
int SaveBothRecords();
