#include "menus/popup_windows.h"

#include <new>
#include <unordered_map>

#include "engine/sprite/sprite_anime.h"
#include "engine/util/debug.h"
#include "menus/scene.h"
#include "menus/widgets.h"
#include "platform/d3dx/font.h"
#include "platform/sys/text_wrap.h"
#include "platform/sys/utf8.h"
#include "state/game_stat.h"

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
// The line that says Y goes on, closing the windows that ask nothing.
constexpr PopupLine kGoOn = {64, 0, 194, 0, 80};
// The save that failed, why, and Y to go on. The reason line shows one of the reason cells
// below, or gives way to lines written with the font.
constexpr int kReasonW = 448;
constexpr PopupLayout kSaveC = {
    62, 178, 516, 52, 0, 0, 0, 127, 3, {{64, 180, 195, 240, 304}, {64, 196, kReasonW, 0, 272}, At(kGoOn, 212)}};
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
// The reasons that name the save folder, in the words of their cells, around the folder.
struct FolderWords {
    plat::SaveFailure why;
    std::u32string_view before, after;
};
constexpr FolderWords kFolderWords[] = {
    {plat::SaveFailure::FolderNotWritable, U"セーブフォルダ（", U"）に書き込めません"},
    {plat::SaveFailure::NoFolder, U"セーブフォルダ（", U"）が見つかりません"},
};
// The written lines are set as the cells are: white, 14 pixels high, from 2 pixels inside the line.
constexpr int kWrittenPx = 14;
constexpr int kWrittenInset = 2;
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

// Greedy lines of at most width pixels; see BreakFolderWords.
std::vector<std::u32string> BreakLines(const std::u32string& text, const std::vector<int>& adv, int width) {
    std::vector<std::u32string> lines;
    const size_t n = text.size();
    size_t b = 0;
    while (b < n) {
        size_t e = b;
        int w = 0;
        while (e < n && (e == b || w + adv[e] <= width)) w += adv[e++];
        if (e < n) {
            size_t cut = e;
            int run = 0;
            for (size_t k = b; k < e; ++k) {
                run += adv[k];
                if (text[k] == U'/' && 2 * run >= width) cut = k + 1;
            }
            while (cut > b + 1 && plat::NoLineStartsWith(text[cut])) --cut;
            e = cut;
        }
        lines.push_back(text.substr(b, e - b));
        b = e;
    }
    return lines;
}

}  // namespace

std::vector<std::u32string> BreakFolderWords(std::u32string_view before, std::u32string_view folder,
                                             std::u32string_view after, const std::function<int(char32_t)>& advance,
                                             int width, int maxLines) {
    // The words with the folder's first `drop` characters given up to the mark.
    auto words = [&](size_t drop) {
        std::u32string t(before);
        if (drop > 0) t += U'…';
        t += folder.substr(drop);
        t += after;
        return t;
    };
    auto lines = [&](const std::u32string& t) {
        std::vector<int> adv(t.size());
        for (size_t i = 0; i < t.size(); ++i) adv[i] = advance(t[i]);
        return BreakLines(t, adv, width);
    };
    std::vector<std::u32string> out = lines(words(0));
    if (maxLines < 1 || static_cast<int>(out.size()) <= maxLines) return out;
    if (folder.empty()) {
        out.resize(static_cast<size_t>(maxLines));
        return out;
    }
    // Nothing fits before the words are no wider than the lines together: the search starts there.
    long total = advance(U'…');
    for (char32_t c : before) total += advance(c);
    for (char32_t c : folder) total += advance(c);
    for (char32_t c : after) total += advance(c);
    const long room = long{maxLines} * width;
    size_t drop = 1;
    total -= advance(folder[0]);
    while (drop < folder.size() && total > room) total -= advance(folder[drop++]);
    for (; drop <= folder.size(); ++drop) {
        out = lines(words(drop));
        if (static_cast<int>(out.size()) <= maxLines) break;
    }
    // The cut is read better at the start of a part of the folder, when one begins near it.
    const size_t part = folder.find(U'/', drop);
    if (drop < folder.size() && part != std::u32string_view::npos && part - drop <= 12) {
        std::vector<std::u32string> atPart = lines(words(part));
        if (static_cast<int>(atPart.size()) <= maxLines) out = std::move(atPart);
    }
    if (static_cast<int>(out.size()) > maxLines) out.resize(static_cast<size_t>(maxLines));
    return out;
}

void CPopupWindow::DeleteElements() {
    delete pBackdrop;
    delete pFrame;
    delete pPanel;
    for (CSpriteItem*& l : pLine) {
        delete l;
        l = nullptr;
    }
    pBackdrop = pFrame = pPanel = nullptr;
}

CPopupWindow::~CPopupWindow() { DeleteElements(); }

void CPopupWindow::SetLayout(const PopupLayout& layout) {
    m_Layout = layout;
    if (bCreated == 0) return;
    DeleteElements();
    Create();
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

void CPopupSaveC::ShowReasonCell(int u, int v) {
    if (m_iWritten != 0) {
        m_iWritten = 0;
        SetLayout(kSaveC);
    }
    SetLineCell(1, u, v);
}

void CPopupSaveC::MakeRoomForWrittenLines(int n) {
    n = n < 1 ? 1 : n > kMaxWrittenLines ? kMaxWrittenLines : n;
    if (n == m_iWritten) return;
    m_iWritten = n;
    PopupLayout l = kSaveC;
    l.frameH = kSaveC.frameH + kLineH * (n - 1);
    l.lineCount = 2;
    l.lines[1] = At(kGoOn, kSaveC.lines[2].y + kLineH * (n - 1));
    l.lines[2] = {};
    SetLayout(l);
}

PopupLine CPopupSaveC::WrittenLine(int i) {
    const PopupLine& reason = kSaveC.lines[1];
    return {reason.x + kWrittenInset, reason.y + kLineH * i, reason.w - 2 * kWrittenInset, 0, 0};
}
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
    if (m_pFont != nullptr) m_pFont->Release();
    m_pFont = nullptr;
}

void CSaveFailedCaution::Create() {
    if (pWindow != nullptr) return;
    pWindow = new (std::nothrow) CPopupSaveC;
    if (pWindow == nullptr) return;
    pWindow->bVisible = 0;
    pWindow->Create();
}

int CSaveFailedCaution::Show(int next, int waitState) {
    const plat::SaveFailureInfo info = plat::LastSaveFailureInfo();
    m_Reason = info.why;
    m_Written.clear();
    if (pWindow == nullptr) return next;
    plat::SaveFailure told = m_Reason == plat::SaveFailure::None ? plat::SaveFailure::Other : m_Reason;
    // The cells name the save folder; a save that a link led elsewhere names where it went.
    for (const FolderWords& w : kFolderWords) {
        if (w.why != told || info.folder.empty() || plat::IsSameFolder(info.folder, plat::ResolvePath(kSaveFolder)))
            continue;
        if (!WriteFolderReason(w.before, info.folder, w.after)) {
            DebugOutputString("*** CSaveFailedCaution::Show() : no font for the folder; the notice names none. \n");
            told = plat::SaveFailure::Other;
        }
    }
    if (!m_Written.empty()) {
        pWindow->MakeRoomForWrittenLines(static_cast<int>(m_Written.size()));
    } else {
        for (const ReasonCell& c : kReasonCells)
            if (c.why == told) pWindow->ShowReasonCell(c.u, c.v);
    }
    pWindow->bVisible = 1;
    m_iNext = next;
    return waitState;
}

bool CSaveFailedCaution::WriteFolderReason(std::u32string_view before, const std::string& folder,
                                           std::u32string_view after) {
    m_Written.clear();
    // As the cells are set: a character height.
    if (m_pFont == nullptr) m_pFont = CreateMenuFont(-(kWrittenPx * MenuScreenWidth() / 640));
    if (m_pFont == nullptr) return false;
    std::unordered_map<char32_t, int> widths;
    auto advance = [&](char32_t c) {
        auto it = widths.find(c);
        if (it != widths.end()) return it->second;
        std::string s;
        plat::AppendUtf8(s, c);
        gfx::Rect rc;
        m_pFont->DrawText(s.c_str(), static_cast<int32_t>(s.size()), &rc, dx::DT_CALCRECT | dx::DT_SINGLELINE, 0xFFFFFFFFu);
        return widths[c] = rc.right - rc.left;
    };
    const std::u32string name = m_pFont->Decode(folder.data(), static_cast<int32_t>(folder.size()));
    const int width = CPopupSaveC::WrittenLine(0).w * MenuScreenWidth() / 640;
    for (const std::u32string& line : BreakFolderWords(before, name, after, advance, width, CPopupSaveC::kMaxWrittenLines)) {
        std::string text;
        for (char32_t c : line) plat::AppendUtf8(text, c);
        m_Written.push_back(std::move(text));
    }
    return !m_Written.empty();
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
    if (pWindow == nullptr) return;
    pWindow->Draw();
    if (pWindow->bVisible == 0 || m_Written.empty() || m_pFont == nullptr) return;
    const int sw = MenuScreenWidth();
    auto scaled = [sw](int v) { return static_cast<int32_t>(v * sw / 640); };
    m_pFont->Begin();
    for (size_t i = 0; i < m_Written.size(); ++i) {
        const PopupLine l = CPopupSaveC::WrittenLine(static_cast<int>(i));
        gfx::Rect rc;
        rc.left = scaled(l.x);
        rc.top = scaled(l.y);
        rc.right = scaled(l.x + l.w);
        rc.bottom = scaled(l.y + kLineH);
        m_pFont->DrawText(m_Written[i].c_str(), static_cast<int32_t>(m_Written[i].size()), &rc,
                          dx::DT_SINGLELINE | dx::DT_NOCLIP, 0xFFFFFFFFu);
    }
    m_pFont->End();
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
