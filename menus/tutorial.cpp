/*
 * Builds and plays the tutorial's twenty pages. CTutorialData expands the per-page scripts into
 * textures, step counts, cells and durations at construction. CTutorial owns that data, a page
 * counter, a narration player and the confirmation pictures, and rebuilds the page sprites
 * whenever ShowPage is given a new page. On each update the owning scene calls UpdateProc to step
 * the diagrams, the narration and the appear and input-lock countdowns, then calls Render. Page
 * turns go through TurnTo, which stops the voice, rebuilds the page and queues its narration, and
 * the end state runs 0 (browsing), 1 (asking to leave) and 2 (leaving, after Exit).
 */
#include "menus/tutorial.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/sound/sound_man.h"
#include "engine/sprite/sprite_anime.h"
#include "engine/tex/tex_man.h"
#include "menus/scene.h"
#include "state/text_codec.h"

CTutorial* g_Tutorial = nullptr;
int g_TutorialReturnId = 0;

namespace {

// The first diagram's cells and the frames of each step, pages 1 to 12.
struct Script {
    const char* cells;
    const char* durations;
};
// Each cells string lists one diagram cell per step, and the durations string gives the matching
// step lengths. ParseScript reads exactly kScriptSteps[page] fields from both, so a string shorter
// than that count yields 0 for the missing steps.
constexpr Script kScripts[12] = {
    {"0,1,2,3,4,4,4,4,4,4,4,4,4,4,3,2,1,0,5,6,7,8,8,8,8,8,8,8,8,8,8,7,6,5",
     "6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6"},
    {"0,1,2,3,4,4,4,4,4,4,4,4,4,4,3,2,1,0,5,6,7,8,8,8,8,8,8,8,8,8,8,7,6,5",
     "6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6"},
    {"0,1,2,3,4,4,4,4,4,4,4,4,4,4,3,2,1,0,5,6,7,8,8,8,8,8,8,8,8,8,8,7,6,5",
     "6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6"},
    {"0,0,0,0,1,2,2,2,2,3,4,4,4,4,5,6,6,6,6,5,4,4,4,4,3,2,2,2,2,1",
     "24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24,24"},
    {"0,0,0,0,0,0,0,1,2,3,4,5,6,7,8,8,8,8,8,8,8,7,6,5,4,3,2,1",
     "12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12"},
    {"0,1,2,3,4,5,6,7,7,7,7,8,8,8",
     "12,12,12,12,12,12,12,12,12,12,12,12,12,12"},
    {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,2,3,4,5,6,7,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8,7,6,5,4,3,2,1",
     "6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6"},
    {"0,0,0,0,0,0,0,0,0,0,1,2,3,4,5,6,7,8,8,8,8,8,8,8,8,8,8,7,6,5,4,3,2,1",
     "12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12"},
    {"0,0,0,0,0,0,0,0,0,0,0,0,0,1,2,3,4,5,6,7,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8,7,6,5,4,3,2,1,0,0",
     "6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6,6"},
    {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,2,3,4,5,6,7,0,1,2,3,4,5,6,7,0,1,2,3,4,5,6,7,0,1,2,3,4,5,6,7,0,1,2,3,4,5,6,7,8,8,8,8,8,8,8,8,8,8,8,8,8,8,8",
     "3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3"},
    {"0,0,0,0,0,1,1,1,1,1",
     "24,24,24,24,24,24,24,24,24,24"},
    {"0,0,0,0,0,0,0,0,0,1,2,3,3,3,3,3,2,1,0,0,0,0,0,4,5,6,6,6,6,6,5,4,0,0,0,0,0,7,8,8,8,8,8,7,0",
     "12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12,12"},
};
// Step counts of the twelve scripts above, in the same order; each must stay within
// CTutorialData::kMaxSteps (80), and the longest here is page 10 with 69.
constexpr int kScriptSteps[12] = {34, 34, 34, 30, 28, 14, 44, 34, 44, 69, 10, 45};

// Pages 13 to 20: two steps of 30 frames, cells 2 and 5 above, 8 and 8 below.
constexpr const char* kInstrumentCells[2] = {"2,5", "8,8"};
constexpr const char* kInstrumentDurations = "30,30";

struct Narration {
    const char* main;
    const char* extra;
};
constexpr Narration kNarration[CTutorial::kPages] = {
    {"Media\\DATA\\TUT_FL_AR.WAV", "Media\\DATA\\TUT_FL_OP.WAV"},
    {"Media\\DATA\\TUT_FL_EL.WAV", nullptr},
    {"Media\\DATA\\TUT_FL_RUD.WAV", nullptr},
    {"Media\\DATA\\TUT_FL_FLP.WAV", nullptr},
    {"Media\\DATA\\TUT_FL_GE.WAV", nullptr},
    {"Media\\DATA\\TUT_FL_BR.WAV", nullptr},
    {"Media\\DATA\\TUT_FL_SP.WAV", nullptr},
    {"Media\\DATA\\TUT_FL_REV.WAV", nullptr},
    {"Media\\DATA\\TUT_FL_TH.WAV", nullptr},
    {"Media\\DATA\\TUT_FL_EG.WAV", nullptr},
    {"Media\\DATA\\TUT_VEW_CH.WAV", nullptr},
    {"Media\\DATA\\TUT_VIEW_LR.WAV", nullptr},
    {"Media\\DATA\\TUT_IP_SP.WAV", "Media\\DATA\\TUT_IP_OP.WAV"},
    {"Media\\DATA\\TUT_IP_ADI.WAV", nullptr},
    {"Media\\DATA\\TUT_IP_ALT.WAV", nullptr},
    {"Media\\DATA\\TUT_IP_HDG.WAV", nullptr},
    {"Media\\DATA\\TUT_IP_VS.WAV", nullptr},
    {"Media\\DATA\\TUT_IP_EG.WAV", nullptr},
    {"Media\\DATA\\TUT_IP_ILS.WAV", nullptr},
    {"Media\\DATA\\TUT_IP_VOR.WAV", nullptr},
};

// Besides being page 1's slide, this texture supplies the full-screen background of every page and
// both confirmation pictures.
constexpr const char* kFirstSlide = "T01_00.DDS";
constexpr int kTexSize = 512;
// Side of one diagram cell on screen; the two diagrams sit at y 55 and 225, exactly one cell
// apart.
constexpr int kCell = 170;

// Fills out[0..count) with the fields of text in order, so out must hold count ints.
void ParseScript(const char* text, int count, int* out) {
    for (int i = 0; i < count; ++i) out[i] = CTutorialData::ParseField(text, i);
}

void PlayVoice(const char* file) {
    if (g_pSoundMan != nullptr) g_pSoundMan->PlayVoice(file);
}

void StopVoice() {
    if (g_pSoundMan != nullptr) g_pSoundMan->StopVoice();
}

// A named sprite of the screen cut from a 512 x 512 texture.
CgmNamedSprite* NewNamedSprite(const char* tex, int x, int y, int w, int h, int u, int v, int uR = -1, int vB = -1) {
    // Returns null when allocation fails; every drawing path for these sprites checks for null
    // first.
    CgmNamedSprite* s = new (std::nothrow) CgmNamedSprite;
    if (s == nullptr) return nullptr;
    s->LoadTexture(tex);
    s->SetTextureName(tex, kTexSize, kTexSize);
    s->SetRect(x, y, w, h, u, v, uR, vB);
    s->CreateBuffer();
    return s;
}

}  // namespace

// ---- data ----

int CTutorialData::ParseField(const char* text, int n) {
    // Walks past n commas. For example, ParseField("12,5,30", 2) passes two commas and returns 30,
    // while n = 3 finds no third comma and returns 0.
    if (text == nullptr) return 0;
    const char* p = text;
    for (int i = 0; i < n; ++i) {
        p = std::strchr(p, ',');
        if (p == nullptr) return 0;
        ++p;
    }
    // A field that starts with a sign, a space or the end of the string reads as 0, so negative
    // values cannot be expressed.
    if (*p < '0' || *p > '9') return 0;
    int v = 0;
    while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
    return v;
}

// Pages 1–12 get their slide in slot 0 and a separate diagram texture in slot 1, leaving slot 2
// empty so that ShowPage builds only one diagram. Pages 13–20 fill both diagram slots.
CTutorialData::CTutorialData() {
    for (int p = 0; p < kPages; ++p) {
        std::snprintf(szTexture[p][0], sizeof szTexture[p][0], "T%02d_00.DDS", p + 1);
        // For these pages iSteps[p][1] stays 0, because the second diagram has no texture.
        if (p < 12) {
            std::snprintf(szTexture[p][1], sizeof szTexture[p][1], "T%02d_01.DDS", p + 1);
            iSteps[p][0] = kScriptSteps[p];
            ParseScript(kScripts[p].cells, iSteps[p][0], iCells[p][0]);
            ParseScript(kScripts[p].durations, iSteps[p][0], iDurations[p][0]);
        } else {
            // The instrument pages cut both diagrams from their own slide.
            CopyNarrow(szTexture[p][1], sizeof szTexture[p][1], szTexture[p][0]);
            CopyNarrow(szTexture[p][2], sizeof szTexture[p][2], szTexture[p][0]);
            for (int d = 0; d < 2; ++d) {
                iSteps[p][d] = 2;
                ParseScript(kInstrumentCells[d], 2, iCells[p][d]);
                ParseScript(kInstrumentDurations, 2, iDurations[p][d]);
            }
        }
    }
}

// ---- page counter ----

CTutorialPageCounter::CTutorialPageCounter(int count) : iCount(count), iHighest(count - 1) {}

// Advances and returns 1 only below iHighest (count - 1, which is 19 for twenty pages); at the
// last page it returns 0 and TurnTo is skipped.
int CTutorialPageCounter::Next() {
    if (iCurrent >= iHighest) return 0;
    ++iCurrent;
    return 1;
}

// Mirror of Next: returns 0 at iLowest (0), so the first page cannot be turned back.
int CTutorialPageCounter::Prev() {
    if (iCurrent <= iLowest) return 0;
    --iCurrent;
    return 1;
}

// ---- narration ----

void CTutorialVoice::Clear() {
    szFirst[0] = 0;
    szSecond[0] = 0;
    iFirstDelay = 0;
    iSecondState = 0;
}

// extra goes to szFirst and plays once the start delay has run out; main goes to szSecond and
// waits for iFirstDelay to count down. When extra is null, iFirstDelay is left as it was, so
// callers Clear first.
void CTutorialVoice::Set(const char* main, const char* extra, int delay) {
    if (extra != nullptr) {
        CopyNarrow(szFirst, sizeof szFirst, extra);
        // Adds the remaining start delay to the gap. At construction iStartDelay is 120, so
        // iFirstDelay = 120 + 780 + 1 = 901: extra plays on update 120 and main on update 902.
        // After the start delay has expired it is -1, so a later Set gives 780: extra plays on the
        // next update and main on update 781.
        iFirstDelay = iStartDelay + delay + 1;
    }
    if (main != nullptr) {
        CopyNarrow(szSecond, sizeof szSecond, main);
        iSecondState = 0;
    }
}

// Called only while the page is being browsed (see CTutorial::UpdateProc), so both countdowns halt
// during the appear animation and the confirmation.
void CTutorialVoice::Update() {
    if (iStartDelay > 0) --iStartDelay;
    // Latches iStartDelay at -1 once it has expired, so it never counts again and adds nothing to
    // later Set calls.
    if (iStartDelay <= 0) {
        iStartDelay = -1;
        if (szFirst[0] != 0) {
            PlayVoice(szFirst);
            szFirst[0] = 0;
        }
    }
    // While the gap before the main voice is still running, return before main can start; the
    // extra voice above is not held up by this.
    if (iFirstDelay > 0) {
        --iFirstDelay;
        return;
    }
    // iSecondState -1 marks main as played so it is not restarted on every update; a new Set with
    // main resets it to 0.
    if (szSecond[0] != 0 && iSecondState >= 0) {
        PlayVoice(szSecond);
        iSecondState = -1;
    }
}

// ---- confirmation ----

CTutorialConfirm::CTutorialConfirm() {
    // Both pictures are cut side by side from the first slide's texture, 141 x 91 each, starting
    // at texture rows 3 and 95.
    pPicture[0] = NewNamedSprite(kFirstSlide, 180, 177, 141, 91, 345, 3);
    pPicture[1] = NewNamedSprite(kFirstSlide, 320, 177, 141, 91, 345, 95);
}

CTutorialConfirm::~CTutorialConfirm() {
    delete pPicture[0];
    delete pPicture[1];
}

void CTutorialConfirm::Draw() {
    for (CgmNamedSprite* p : pPicture)
        if (p != nullptr) p->Draw();
}

// ---- page player ----

CTutorial::CTutorial() {
    pData = new (std::nothrow) CTutorialData;
    pCounter = new (std::nothrow) CTutorialPageCounter(kPages);
    if (pCounter != nullptr) {
        // Puts the counter at iStart (0), so the player begins on the first page.
        pCounter->Reset();
        iPage = pCounter->Get();
    }
    pConfirm = new (std::nothrow) CTutorialConfirm;
    for (int p = 0; p < kPages; ++p) {
        // Each page's paths share one 128-byte row: main occupies bytes 0–63 and extra starts at
        // byte 64. Pages without extra keep a zero byte there, which TurnTo reads as having no
        // extra.
        CopyNarrow(szNarration[p], 64, kNarration[p].main);
        if (kNarration[p].extra != nullptr) CopyNarrow(szNarration[p] + 64, 64, kNarration[p].extra);
    }
    pVoice = new (std::nothrow) CTutorialVoice;
    if (pVoice != nullptr) {
        // Queues page 1's narration here, because the scene shows page 1 with ShowPage rather than
        // TurnTo. Clearing the extra straight afterwards keeps it from playing again when page 1
        // is revisited.
        pVoice->Set(szNarration[0], szNarration[0] + 64, 780);
        szNarration[0][64] = 0;
    }
    pDimmer = new (std::nothrow) CSpriteItem(0);
    if (pDimmer != nullptr) {
        // A full-screen 640 x 480 quad tinted black at alpha 127, drawn over the page once the
        // confirmation begins.
        SetupMenuSprite(*pDimmer, nullptr, 0, 0, 0, 0, 640, 480, 0, 0, 1, 1);
        pDimmer->SetColor(0, 0, 0, 127);
    }
}

CTutorial::~CTutorial() {
    delete pData;
    delete pCounter;
    delete pDimmer;
    delete pConfirm;
    DeletePageSprites();
    delete pVoice;
    // The pictures go back with the viewer: those of the pages it showed (and the first
    // slide, which the confirmation cuts from). Pages never shown were never loaded.
    if (CTexMan* tm = GetTexMan()) {
        char name[32];
        for (int p = 0; p < kPages; ++p) {
            for (int picture = 0; picture < (p < 12 ? 2 : 1); ++picture) {
                std::snprintf(name, sizeof name, "T%02d_%02d.DDS", p + 1, picture);
                if (tm->Holds(name)) tm->UnloadFree(name);
            }
        }
    }
}

void CTutorial::DeletePageSprites() {
    delete pBackground;
    delete pSlide;
    delete pDiagram[0];
    delete pDiagram[1];
    delete pCaption[0];
    delete pCaption[1];
    // Resetting these to null means a later ShowPage or the destructor never deletes the same
    // sprites twice.
    pBackground = pSlide = pCaption[0] = pCaption[1] = nullptr;
    pDiagram[0] = pDiagram[1] = nullptr;
}

void CTutorial::ShowPage(int page) {
    // Asking for the page already shown keeps its sprites and the diagrams' current steps.
    if (page == iShownPage) return;
    // The page is recorded before the range check, so an out-of-range page leaves the screen empty
    // until a different page is requested.
    iShownPage = page;
    DeletePageSprites();
    if (pData == nullptr || page < 0 || page >= kPages) return;
    // A single texel of the first slide fills the screen.
    pBackground = NewNamedSprite(kFirstSlide, 0, 0, 640, 480, 10, 350, 10, 350);
    const char* slide = pData->szTexture[page][0];
    if (slide[0] != 0) {
        // The slide occupies the texture's top-left 340 x 340. The two caption strips come from
        // rows 344 and 427 of the same texture and sit side by side below the slide at y 399.
        pSlide = NewNamedSprite(slide, 65, 55, 340, 340, 1, 1);
        pCaption[0] = NewNamedSprite(slide, 0, 399, 321, 82, 2, 344);
        pCaption[1] = NewNamedSprite(slide, 320, 399, 321, 82, 2, 427);
    }
    // Slot d + 1 holds diagram d's texture; an empty name (slot 2 on pages 1–12) leaves
    // pDiagram[d] null.
    for (int d = 0; d < 2; ++d) {
        const char* tex = pData->szTexture[page][d + 1];
        if (tex[0] == 0) continue;
        CgmSpriteAnime* a = new (std::nothrow) CgmSpriteAnime;
        if (a == nullptr) continue;
        a->LoadTexture(tex);
        a->SetTextureInfo(tex, kTexSize, kTexSize);
        a->SetRect(408, d == 0 ? 55 : 225, kCell, kCell, 1, 1);
        a->SetFrames(pData->iSteps[page][d], pData->iCells[page][d], pData->iDurations[page][d], 1);
        // Every time a page is shown, its diagrams restart from their first step.
        a->ResetStep();
        pDiagram[d] = a;
    }
}

void CTutorial::UpdateProc() {
    if (iAppear == 0) {
        // Pages with one diagram have no second one to step.
        for (CgmSpriteAnime* a : pDiagram)
            if (a != nullptr) a->Update();
        // Narration only advances while browsing with the voice on. During the confirmation
        // iEndState is 1, so the narration countdowns pause there; after Exit, bVoiceOn is 0.
        if (bVoiceOn > 0 && iEndState == 0 && pVoice != nullptr) pVoice->Update();
    }
    // Both countdowns run on every update. iInputLock starts at 90 and holds off Decide and
    // Cancel, while iAppear restarts at 30 on each page turn.
    if (iInputLock > 0) --iInputLock;
    if (iAppear > 0) --iAppear;
}

void CTutorial::Render() {
    auto draw = [](CgmSprite* s) {
        if (s != nullptr) s->Draw();
    };
    auto drawAnime = [](CgmSpriteAnime* a) {
        if (a != nullptr) a->Draw();
    };
    if (iEndState == 0) {
        draw(pBackground);
        // Staggered entrance as iAppear counts down from 30: the slide appears after 17 updates
        // (iAppear 13), the first diagram after 24 (iAppear 6) and the second after all 30. The
        // background and captions show from the start.
        if (iAppear < 14) draw(pSlide);
        if (iAppear < 7) drawAnime(pDiagram[0]);
        if (iAppear <= 0) drawAnime(pDiagram[1]);
        draw(pCaption[0]);
        draw(pCaption[1]);
    } else {
        draw(pBackground);
        draw(pSlide);
        drawAnime(pDiagram[0]);
        drawAnime(pDiagram[1]);
        draw(pCaption[0]);
        draw(pCaption[1]);
        // Drawn after the whole page so it darkens everything beneath it, both while asking (1)
        // and while leaving (2).
        if (pDimmer != nullptr) pDimmer->Render();
    }
    // The confirmation pictures go above the dimmer and show only while asking; after Exit the
    // dimmed page stays on screen without them.
    if (iEndState == 1 && pConfirm != nullptr) pConfirm->Draw();
}

void CTutorial::PageTurnSound() {
    // Plays the page-turn cue once for each page reached, tracked by iSoundPage.
    if (iPage == iSoundPage) return;
    iSoundPage = iPage;
    CObjScene::PlayMenuSound(0);
}

// Reached only after pCounter has moved, so pCounter is non-null here and iPage takes the new
// page.
void CTutorial::TurnTo(bool forward) {
    StopVoice();
    iPage = pCounter->Get();
    PageTurnSound();
    ShowPage(iPage);
    if (pVoice != nullptr) {
        pVoice->Clear();
        char* main = szNarration[iPage];
        char* extra = szNarration[iPage] + 64;
        // The extra voice plays only on the first forward visit to a page. Erasing it from
        // szNarration makes later visits and any backward turn play main alone, and at once,
        // because Clear zeroed iFirstDelay.
        if (forward && extra[0] != 0) {
            pVoice->Set(main, extra, 780);
            extra[0] = 0;
        } else {
            pVoice->Set(main, nullptr, 0);
        }
    }
    // Restarts the staggered entrance; diagram stepping and narration wait until iAppear reaches
    // 0.
    iAppear = kAppearSteps;
}

void CTutorial::NextPage() {
    // Ignored while asking or leaving, and at the last page.
    if (iEndState != 0 || pCounter == nullptr || pCounter->Next() == 0) return;
    TurnTo(true);
}

void CTutorial::PrevPage() {
    if (iEndState != 0 || pCounter == nullptr || pCounter->Prev() == 0) return;
    TurnTo(false);
}

void CTutorial::Decide() {
    // Decide and Cancel are ignored for the first 90 updates after construction, but page turns
    // are not.
    if (iInputLock > 0) return;
    if (iEndState == 0) {
        CObjScene::PlayMenuSound(CUE_DECIDE);
        if (g_pSoundMan != nullptr) g_pSoundMan->PauseVoice();
    }
    // The guard stops the state at 1, so a repeated Decide cannot push it further.
    if (iEndState <= 0) ++iEndState;
}

void CTutorial::Cancel() {
    if (iInputLock > 0) return;
    // Backing out of the confirmation resumes the voice that Decide paused.
    if (iEndState == 1) {
        CObjScene::PlayMenuSound(CUE_CANCEL);
        if (g_pSoundMan != nullptr) g_pSoundMan->ResumeVoice();
    }
    // Steps 1 back to 0; the scene calls Cancel only in state 1.
    if (iEndState > 0) --iEndState;
}

// Stops the narration for good: with bVoiceOn at 0, UpdateProc never restarts it while the scene
// fades out.
void CTutorial::Exit() {
    StopVoice();
    iEndState = 2;
    bVoiceOn = 0;
}
