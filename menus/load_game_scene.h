// The load-game screen: the pilots of the pilot file in a scrolling list of six rows; decide
// loads the pilot (its record, its controller preset and its volumes) and goes on through the
// menu loading screen to the main menu; D then decide deletes one; cancel returns to the title.
// A pilot file that cannot be read is told as damaged (or as one that cannot be opened) and kept,
// and the screen returns to the title.
#pragma once
#include <memory>
#include <vector>

#include "engine/input/controller_def.h"
#include "engine/sprite/sprite_anime.h"
#include "engine/sprite/text_widgets.h"
#include "menus/popup_windows.h"
#include "menus/scene.h"
#include "state/player_save.h"

class CObjScn0211 : public CObjScene {
public:
    static constexpr int kVisibleRows = 6;
    static constexpr int kDeletePieces = 9;

    struct Entry {
        char szName[260];
        char16_t wszName[128];
    };
    struct Row {
        CNumberDisplay Number{4};
        CTextLine Name{18};
    };

    explicit CObjScn0211(void* pParam = nullptr);
    ~CObjScn0211() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    // Reads the pilot file and fills the list and the rows from its top.
    void BuildList();

    int m_iRow = 0;
    int m_iScroll = 0;
    int m_iPilotCount = 0;
    int m_iVisibleRows = kVisibleRows;
    int m_bDeletePending = 0;
    int m_bGlide = 0;
    // The pilot file is there but could not be read: the notice says so and the screen leaves.
    int m_bFileDamaged = 0;

    std::vector<Entry> m_Entries;
    std::unique_ptr<CPilotList> m_pSlots;
    Row m_Rows[kVisibleRows];
    CPopupLoad m_Notice;
    CPopupPilotFileDamaged m_DamagedNotice;
    std::unique_ptr<CControllerDef> m_pControllerDef;

    CSpriteItem m_Background;
    CSpriteItem m_DimAbove;
    CSpriteItem m_DimBelow;
    CSpriteItem m_NoData;
    CSpriteItem m_HeadingLeft;
    CSpriteItem m_HeadingRight;
    CSpriteItem m_Cursor;
    CSpriteItem m_ArrowUp;
    CSpriteItem m_ArrowDown;
    CSpriteItem m_HelpBox[5];
    CSpriteItem m_Help[6];
    CSpriteItem m_HelpAlone[2];
    CSpriteItem m_Delete[kDeletePieces];

private:
    void BuildSprites();
    // The commands of state 11, in list order.
    void ReadCommands();
    // 1 when the pilot was loaded; 0 after the notice was put up.
    int LoadPilot(int index);
    void DeletePilot(int index);
    void RefreshRows();
    void PlaceCursor();
    void StartGlide();
    void ArmDelete();
};
