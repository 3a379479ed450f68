#include "menus/popup_windows.h"

#include <new>

#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"
#include "menus/widgets.h"

namespace {

constexpr const char* kCaution = "caution.dds";
constexpr int kCautionSize = 512;
constexpr int kLineH = 16;

// The answer line six windows close with, and the heading of the first two main-menu windows.
constexpr PopupLine kAnswer = {64, 0, 240, 194, 80};

constexpr PopupLine At(PopupLine l, int y) { return {l.x, y, l.w, l.u, l.v}; }

constexpr PopupLayout kNotice = {62, 178, 516, 52, 127, 0, 0, 127, 1, {{185, 196, 270, 0, 224}}};
constexpr PopupLayout kSaveA = {62, 178, 516, 36, 0, 0, 0, 127, 2, {{64, 180, 240, 0, 304}, At(kAnswer, 196)}};
constexpr PopupLayout kSaveB = {
    62, 178, 516, 52, 0, 0, 0, 127, 3, {{64, 180, 285, 210, 256}, {64, 196, 420, 0, 320}, At(kAnswer, 212)}};
// The save that failed, why, the question, and the answer line. The reason line shows one of the
// reason cells below.
constexpr int kReasonW = 448;
constexpr PopupLayout kSaveC = {62,  178, 516, 68, 0, 0, 0, 127, 4,
                                {{64, 180, 195, 240, 304},
                                 {64, 196, kReasonW, 0, 272},
                                 {64, 212, kReasonW, 0, 288},
                                 At(kAnswer, 228)}};
// Why a save failed, a cell each: the folder cannot be written, the disk is full, the file is
// beyond the system's size limit, the folder is gone, the pilot's replays are all taken, anything
// else.
struct ReasonCell {
    plat::SaveFailure why;
    int u, v;
};
constexpr ReasonCell kReasonCells[] = {
    {plat::SaveFailure::FolderNotWritable, 0, 16}, {plat::SaveFailure::DiskFull, 0, 32},
    {plat::SaveFailure::TooLarge, 0, 160},         {plat::SaveFailure::NoFolder, 0, 240},
    {plat::SaveFailure::NoFreeName, 0, 480},       {plat::SaveFailure::Other, 0, 272},
};
constexpr PopupLayout kLoad = {62, 178, 516, 36, 0, 0, 0, 127, 2, {{64, 180, 240, 0, 336}, At(kAnswer, 196)}};
// The replay that cannot be played, why, and Y to go back to the list: it asks nothing, so it
// closes with the line that says what Y does.
constexpr PopupLayout kReplay = {
    62, 178, 516, 52, 0, 0, 0, 127, 3, {{64, 180, 195, 240, 336}, {64, 196, kReasonW, 0, 464}, {64, 212, 194, 0, 80}}};
constexpr PopupLayout kMenuA = {62,  178, 516, 84, 0, 0, 0, 127, 5,
                                {{64, 180, 149, 0, 0},
                                 {64, 196, 345, 0, 176},
                                 {64, 212, 448, 0, 192},
                                 {64, 228, 435, 0, 208},
                                 At(kAnswer, 244)}};
constexpr PopupLayout kMenuB = {62,  178, 516, 100, 0, 0, 0, 127, 7,
                                {{64, 180, 149, 0, 0},
                                 {64, 196, 434, 0, 48},
                                 {64, 212, 420, 0, 384},
                                 {64, 228, 242, 0, 64},
                                 {334, 228, 227, 270, 64},
                                 {64, 244, 194, 0, 80},
                                 {64, 260, 375, 0, 96}}};
// The pilot file is damaged (or cannot be opened: the first line's other cell), it is kept in the
// save folder, moving it out lets a new pilot register; Y goes on.
constexpr PopupLine kPilotFileUnreadable = {64, 180, kReasonW, 0, 352};
constexpr PopupLayout kPilotFileDamaged = {62,  178, 516, 68, 0, 0, 0, 127, 4,
                                           {{64, 180, kReasonW, 0, 128},
                                            {64, 196, kReasonW, 0, 144},
                                            {64, 212, kReasonW, 0, 368},
                                            {64, 228, 194, 0, 80}}};
// Every pilot number is taken: the file is full, moving it out lets a new pilot register; Y goes on.
constexpr PopupLayout kPilotFileFull = {
    62, 178, 516, 52, 0, 0, 0, 127, 3, {{64, 180, kReasonW, 0, 496}, {64, 196, kReasonW, 0, 368}, {64, 212, 194, 0, 80}}};
constexpr PopupLayout kMenuC = {62, 278, 516, 40, 0, 0, 0, 127, 2, {{64, 280, 466, 0, 400}, {64, 296, 380, 0, 448}}};
constexpr PopupLayout kMenuD = {62, 278, 516, 40, 0, 0, 0, 127, 2, {{64, 280, 473, 0, 112}, {64, 296, 245, 149, 0}}};

CSpriteItem* NewSprite() { return new (std::nothrow) CSpriteItem(0); }

}  // namespace

CPopupWindow::~CPopupWindow() {
    delete pBackdrop;
    delete pFrame;
    delete pPanel;
    for (CSpriteItem*& l : pLine) {
        delete l;
        l = nullptr;
    }
    pBackdrop = pFrame = pPanel = nullptr;
}

int CPopupWindow::Create() {
    const PopupLayout& L = m_Layout;
    if ((pBackdrop = NewSprite()) != nullptr) {
        SetupMenuSprite(*pBackdrop, nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1, 1);
        pBackdrop->SetColor(L.veilR, L.veilG, L.veilB, L.veilA);
        pBackdrop->CreateBuffer();
    }
    if ((pFrame = NewSprite()) != nullptr) {
        SetupMenuSprite(*pFrame, kCaution, kCautionSize, kCautionSize, L.frameX, L.frameY, L.frameW, L.frameH, 0, 0, 0, 1);
        pFrame->SetUVRect(499, 115, 508, 124);
    }
    if ((pPanel = NewSprite()) != nullptr) {
        SetupMenuSprite(*pPanel, kCaution, kCautionSize, kCautionSize, L.frameX + 2, L.frameY + 2, L.frameW - 4,
                        L.frameH - 4, 0, 0, 0, 1);
        pPanel->SetUVRect(485, 115, 494, 124);
    }
    for (int i = 0; i < L.lineCount && i < kMaxLines; ++i) {
        const PopupLine& l = L.lines[i];
        if ((pLine[i] = NewSprite()) != nullptr)
            SetupMenuSprite(*pLine[i], kCaution, kCautionSize, kCautionSize, l.x, l.y, l.w, kLineH, l.u, l.v, 1, 1);
    }
    bCreated = 1;
    return 1;
}

void CPopupWindow::SetLineCell(int i, int u, int v) {
    if (i >= 0 && i < kMaxLines && pLine[i] != nullptr) pLine[i]->SetUV(u, v);
}

void CPopupWindow::DrawElements() {
    if (pBackdrop != nullptr) pBackdrop->Render();
    if (pFrame != nullptr) pFrame->Render();
    if (pPanel != nullptr) pPanel->Render();
    for (CSpriteItem* l : pLine)
        if (l != nullptr) l->Render();
}

int CPopupWindow::Draw() {
    if (bVisible == 0) return 1;
    DrawElements();
    return 1;
}

CPopupNotice::CPopupNotice() : CPopupWindow(kNotice) {}
int CPopupNotice::Draw() {
    DrawElements();
    return 1;
}

CPopupSaveA::CPopupSaveA() : CPopupWindow(kSaveA) {}
CPopupSaveB::CPopupSaveB() : CPopupWindow(kSaveB) {}
CPopupSaveC::CPopupSaveC() : CPopupWindow(kSaveC) {}
CPopupLoad::CPopupLoad() : CPopupWindow(kLoad) {}
CPopupReplay::CPopupReplay() : CPopupWindow(kReplay) {}
CPopupPilotFileDamaged::CPopupPilotFileDamaged() : CPopupWindow(kPilotFileDamaged) {}

void CPopupPilotFileDamaged::SetUnreadable(bool unreadable) {
    m_bUnreadable = unreadable;
    const PopupLine& first = unreadable ? kPilotFileUnreadable : kPilotFileDamaged.lines[0];
    SetLineCell(0, first.u, first.v);
}
CPopupPilotFileFull::CPopupPilotFileFull() : CPopupWindow(kPilotFileFull) {}
CPopupMenuA::CPopupMenuA() : CPopupWindow(kMenuA) {}
CPopupMenuC::CPopupMenuC() : CPopupWindow(kMenuC) {}
CPopupMenuD::CPopupMenuD() : CPopupWindow(kMenuD) {}

CSaveFailedCaution::~CSaveFailedCaution() {
    delete pWindow;
    pWindow = nullptr;
}

void CSaveFailedCaution::Create() {
    if (pWindow != nullptr) return;
    pWindow = new (std::nothrow) CPopupSaveC;
    if (pWindow == nullptr) return;
    pWindow->bVisible = 0;
    pWindow->Create();
}

int CSaveFailedCaution::Show(int next, int waitState) {
    m_Reason = plat::LastSaveFailure();
    if (pWindow == nullptr) return next;
    const plat::SaveFailure told = m_Reason == plat::SaveFailure::None ? plat::SaveFailure::Other : m_Reason;
    for (const ReasonCell& c : kReasonCells)
        if (c.why == told) pWindow->SetLineCell(1, c.u, c.v);
    pWindow->bVisible = 1;
    m_iNext = next;
    return waitState;
}

void CSaveFailedCaution::Wait(bool decide, int& state) {
    if (!decide) return;
    CObjScene::PlayMenuSound(CUE_DECIDE);
    Hide();
    state = m_iNext;
}

void CSaveFailedCaution::Hide() {
    if (pWindow != nullptr) pWindow->bVisible = 0;
}

void CSaveFailedCaution::Draw() {
    if (pWindow != nullptr) pWindow->Draw();
}

CPopupMenuB::CPopupMenuB() : CPopupWindow(kMenuB) {}

CPopupMenuB::~CPopupMenuB() {
    delete pNumber;
    pNumber = nullptr;
}

int CPopupMenuB::Create() {
    CPopupWindow::Create();
    pNumber = new (std::nothrow) CNumberField(3);
    if (pNumber != nullptr) {
        pNumber->iX = 310;
        pNumber->iY = 228;
        pNumber->iValue = iValue;
        pNumber->Create();
    }
    return 1;
}

int CPopupMenuB::Draw() {
    if (bVisible == 0) return 1;
    DrawElements();
    if (pNumber != nullptr)
        for (int i = 0; i < pNumber->iDigits; ++i) pNumber->Digit(i).Render();
    return 1;
}
