// The caution and confirmation windows of the menus: a veil over the screen, a frame, a panel
// and one to seven lines of text, every picture cut from "caution.dds". A window has no input:
// its scene shows it with bVisible, reads the answer from its own commands and draws it from
// its Render, after its own pictures.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/obj/popup.h"
#include "platform/sys/files.h"

class CSpriteItem;
class CNumberField;
namespace dx {
class Font;
}

// One line of a window: screen position, width (16 high) and texel origin.
struct PopupLine {
    int x, y, w, u, v;
};

// The fixed layout of one window class.
struct PopupLayout {
    int frameX, frameY, frameW, frameH;
    int veilR, veilG, veilB, veilA;
    int lineCount;
    PopupLine lines[7];
};

// The elements every window shares; the classes below differ in their layout only (and the
// number window in its number).
class CPopupWindow : public CPopup {
public:
    static constexpr int kMaxLines = 7;

    explicit CPopupWindow(const PopupLayout& layout) : m_Layout(layout) {}
    ~CPopupWindow() override;
    CPopupWindow(const CPopupWindow&) = delete;
    CPopupWindow& operator=(const CPopupWindow&) = delete;

    int Create() override;
    int Init(int a, int b) override { return CPopup::Init(a, b); }
    int Draw() override;

    CSpriteItem* pBackdrop = nullptr;
    CSpriteItem* pFrame = nullptr;
    CSpriteItem* pPanel = nullptr;
    CSpriteItem* pLine[kMaxLines] = {};

    const PopupLayout& Layout() const { return m_Layout; }

    // Shows another cell of the caution texture, of the same size, on line i: a window whose
    // line tells one of several things. Before Create it has nothing to change.
    void SetLineCell(int i, int u, int v);

protected:
    // Draws the elements whatever bVisible says.
    void DrawElements();
    // Lays the window out anew; a window already created is built again to it.
    void SetLayout(const PopupLayout& layout);

private:
    void DeleteElements();

    PopupLayout m_Layout;
};

// The shared notice of every menu scene: drawn whenever its owner asks.
class CPopupNotice : public CPopupWindow {
public:
    CPopupNotice();
    int Draw() override;
};

class CPopupSaveA : public CPopupWindow { public: CPopupSaveA(); };
class CPopupSaveB : public CPopupWindow { public: CPopupSaveB(); };
// The failed-save notice: the save that failed, why, and Y to go on; it asks nothing. Why is a
// cell of the caution texture, or lines its owner writes with a font between the first line and
// the last (a folder known only while the game runs).
class CPopupSaveC : public CPopupWindow {
public:
    static constexpr int kMaxWrittenLines = 4;

    CPopupSaveC();
    // Tells why with the cell at (u, v).
    void ShowReasonCell(int u, int v);
    // Makes room for n written lines (1 to kMaxWrittenLines) where the reason cell was.
    void MakeRoomForWrittenLines(int n);
    // Where written line i goes in the 640 x 480 screen: its text's left, top and width.
    static PopupLine WrittenLine(int i);

private:
    int m_iWritten = 0;
};
class CPopupLoad : public CPopupWindow { public: CPopupLoad(); };
class CPopupReplay : public CPopupWindow { public: CPopupReplay(); };
// The pilot file is there but cannot be taken: damaged, or not even to be opened. Either way it
// is kept in the save folder, and moving it out lets a new pilot register (load and
// registration).
class CPopupPilotFileDamaged : public CPopupWindow {
public:
    CPopupPilotFileDamaged();
    // Says the file cannot be opened (true) or is damaged (false, as built).
    void SetUnreadable(bool unreadable);
    bool IsUnreadable() const { return m_bUnreadable; }

private:
    bool m_bUnreadable = false;
};
// Every pilot number of the pilot file is taken; moving the file out lets a new pilot register
// (registration).
class CPopupPilotFileFull : public CPopupWindow { public: CPopupPilotFileFull(); };
class CPopupMenuA : public CPopupWindow { public: CPopupMenuA(); };
class CPopupMenuC : public CPopupWindow { public: CPopupMenuC(); };
class CPopupMenuD : public CPopupWindow { public: CPopupMenuD(); };

// The words of a reason that names a folder, broken into lines no wider than width pixels
// (advance gives a character's width): a line ends after a '/' where that leaves it at least
// half full, else before the character that would cross the edge, but never before a mark no
// line begins with (a closing bracket, punctuation, small kana). A folder that would take more than maxLines lines gives up its beginning to "…", so
// that its end, the part that tells it from its neighbours, is what is read.
std::vector<std::u32string> BreakFolderWords(std::u32string_view before, std::u32string_view folder,
                                             std::u32string_view after, const std::function<int(char32_t)>& advance,
                                             int width, int maxLines);

// The notice that a save failed, as every screen that saves shows it: the save screen's window
// with the reason of the failure, until decide (Y or Return); then the scene goes on in the
// state it chose. The save cannot be made again from here, so the notice offers nothing else
// and no other key answers it. A reason that names the save folder names the folder the save
// was written in when a link led it elsewhere.
class CSaveFailedCaution {
public:
    CSaveFailedCaution() = default;
    ~CSaveFailedCaution();
    CSaveFailedCaution(const CSaveFailedCaution&) = delete;
    CSaveFailedCaution& operator=(const CSaveFailedCaution&) = delete;

    // Builds the window, hidden.
    void Create();
    // Shows the window with the reason of the last failed save; next is the state to go on in
    // once the player has seen it. The state to wait in: waitState, or next at once when there
    // is no window.
    int Show(int next, int waitState);
    // One step of the wait: on decide the window is hidden, the decide cue plays and state
    // becomes the one to go on in.
    void Wait(bool decide, int& state);
    void Hide();
    void Draw();

    CPopupSaveC* pWindow = nullptr;
    // The reason the window tells (the one of the last Show).
    plat::SaveFailure Reason() const { return m_Reason; }
    // The reason as the window writes it, a line each (UTF-8), when it names a folder other than
    // the save folder; empty when a cell tells it.
    const std::vector<std::string>& WrittenReason() const { return m_Written; }

private:
    // Writes the reason with the folder into m_Written; false when there is no font to write it.
    bool WriteFolderReason(std::u32string_view before, const std::string& folder, std::u32string_view after);

    int m_iNext = 0;
    plat::SaveFailure m_Reason = plat::SaveFailure::None;
    std::vector<std::string> m_Written;
    dx::Font* m_pFont = nullptr;
};

// The main menu's window with a three-digit number between two pictures of its fourth row.
class CPopupMenuB : public CPopupWindow {
public:
    CPopupMenuB();
    ~CPopupMenuB() override;
    int Create() override;
    int Draw() override;

    int iValue = 0;
    CNumberField* pNumber = nullptr;
};
