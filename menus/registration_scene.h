// The pilot registration screen: a pilot name typed on four character pages, a profile of nine
// items, then the new pilot's progress record and pilot slot are written.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "engine/sprite/text_widgets.h"
#include "menus/name_entry.h"
#include "menus/pilot_profile.h"
#include "menus/popup_windows.h"
#include "menus/scene.h"

class CObjScn0303 : public CObjScene {
public:
    // Why a new pilot cannot be made (shown as a notice before any entry).
    enum Refusal : int {
        REFUSE_NONE = 0,
        REFUSE_UNREADABLE = 1,   // the pilot file exists but cannot be read: it is kept as it is
        REFUSE_FULL = 2,         // every pilot number 1 to 99 is taken
    };
    enum Direction : int { DIR_LEFT = 0, DIR_RIGHT = 1, DIR_UP = 2, DIR_DOWN = 3 };
    static constexpr int kCardLabels = 15;
    static constexpr int kPageHelp = 8;
    static constexpr int kEndHelp = 4;
    static constexpr int kProfileHelp = 8;

    explicit CObjScn0303(void* pParam = nullptr);
    ~CObjScn0303() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    // Name entry.
    int m_iPage = 0;
    int m_iColumn = 0;
    int m_iRow = 0;
    char16_t m_szName[name_entry::kNameUnits] = {};
    int m_iNameLen = 0;
    int m_iCaretAlpha = 128;
    int m_bCaretRising = 0;
    int m_iRepeatPhase[4] = {};
    int m_iRepeatCount[4] = {};

    // Profile.
    int m_iPilotNo = 0;
    pilot_profile::Profile m_Profile;
    int m_iItem = 0;

    int m_iRefusal = REFUSE_NONE;
    // Whether the pilot file may be written: it was read, or there is none yet.
    int m_bMayWritePilotFile = 0;
    int m_iNextScene = SCENE_TUTORIAL_INTRO;
    // The profile step has begun (the name entry is over); the confirm window is open.
    int m_bProfile = 0;
    int m_bConfirm = 0;

    // Sprites and widgets.
    CSpriteItem m_Wall;
    CSpriteItem m_Dim;
    CSpriteItem m_Card;
    CSpriteItem m_CardEdge;
    CSpriteItem m_Panel;
    CSpriteItem m_PanelEdge;
    CSpriteItem m_CardLabel[kCardLabels];
    CSpriteItem m_NumberPlate[2];
    CNumberDisplay m_PilotNo{4};
    CNumberDisplay m_Year{4};
    CNumberDisplay m_Month{2};
    CNumberDisplay m_Day{2};
    CTextLine m_NameLine{18};
    CSpriteItem m_Glyph[name_entry::kRows * name_entry::kColumns];
    CSpriteItem m_GridCursor;
    CSpriteItem m_Caret;
    CSpriteItem m_Tab[5];
    CSpriteItem m_ReadyPlate;
    CSpriteItem m_EmptyPlate;
    CSpriteItem m_HelpBar;
    CSpriteItem m_PageHelp[kPageHelp];
    CSpriteItem m_EndHelp[kEndHelp];
    CSpriteItem m_ProfileHelp[kProfileHelp];  // keys and what they do while the profile is asked
    // Profile widgets.
    CSpriteItem m_Plate;
    CSpriteItem m_Sex;
    CNumberDisplay m_BirthYear{4};
    CNumberDisplay m_BirthMonth{2};
    CNumberDisplay m_BirthDay{2};
    CNumberDisplay m_Height{3};
    CNumberDisplay m_HeightTenths{1};
    CNumberDisplay m_Weight{3};
    CNumberDisplay m_WeightTenths{1};
    CSpriteItem m_Highlight;
    CSpriteItem m_Marker;
    // Confirm window.
    CSpriteItem m_ConfirmFrame[6];
    CSpriteItem m_Question;
    CSpriteItem m_ButtonIcon[2];
    CSpriteItem m_ButtonLabel[2];
    CSpriteItem m_Incomplete[2];

    CPopupSaveA* m_pSaveA = nullptr;
    CPopupSaveB* m_pSaveB = nullptr;
    CPopupWindow* m_pRefusalNotice = nullptr;
    // The new pilot's files could not be written: the player is told why before the game goes
    // on without them.
    CSaveFailedCaution m_SaveFailed;

private:
    void WorkOutPilotNumber();
    void StampRegistrationTime();
    void BuildSprites();
    void NameEntryStep();
    void EnterCharacter();
    void RebuildNameLine();
    void ShowPage();
    void MoveCursor(int dir);
    void AutoRepeat(int dir, void (CObjScn0303::*move)(int));
    void NameEntryDisplay();
    void ProfileStep();
    void ProfileValue(int dir);
    void ProfileDisplay();
    void ConfirmContents();
    // 1 when both files were written.
    int SavePilot();
    void ShowGlyphs();
};

// The save name of a pilot: the number in two digits, "_" and the name, zero-filled.
void MakeSaveName(char16_t (&out)[128], int pilotNo, const char16_t* name, int nameUnits);
