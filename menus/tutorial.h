// The tutorial's page player: twenty illustrated pages, each a slide, one or two small animated
// diagrams and two caption strips, with spoken narration; left and right turn the pages and
// decide asks before leaving.
#pragma once

class CgmNamedSprite;
class CgmSpriteAnime;
class CSpriteItem;

// The pages' textures and the frame scripts of their diagrams.
class CTutorialData {
public:
    static constexpr int kPages = 20;
    static constexpr int kMaxSteps = 80;

    CTutorialData();

    char szTexture[kPages][4][32] = {};
    int iSteps[kPages][2] = {};
    int iCells[kPages][2][kMaxSteps] = {};
    int iDurations[kPages][2][kMaxSteps] = {};

    // The n-th field (from 0) of a comma-separated list of decimal numbers: 0 for a field that
    // does not begin with a digit or does not exist.
    static int ParseField(const char* text, int n);
};

class CTutorialPageCounter {
public:
    explicit CTutorialPageCounter(int count);
    void Reset() { iCurrent = iStart; }
    int Next();
    int Prev();
    int Get() const { return iCurrent; }

    int iCount;
    int iLowest = 0;
    int iHighest;
    int iStart = 0;
    int iCurrent = 0;
};

// Plays a page's narration: an optional first voice after a delay, then the main one.
class CTutorialVoice {
public:
    void Clear();
    // main or extra may be null (not given).
    void Set(const char* main, const char* extra, int delay);
    void Update();

    char szFirst[64] = {};
    int iFirstDelay = 0;
    char szSecond[64] = {};
    int iSecondState = 0;   // 0 pending, -1 played
    int iStartDelay = 120;
};

// The two pictures of the end confirmation.
class CTutorialConfirm {
public:
    CTutorialConfirm();
    ~CTutorialConfirm();
    CTutorialConfirm(const CTutorialConfirm&) = delete;
    CTutorialConfirm& operator=(const CTutorialConfirm&) = delete;
    void Draw();

    CgmNamedSprite* pPicture[2] = {};
};

class CTutorial {
public:
    static constexpr int kPages = CTutorialData::kPages;
    static constexpr int kAppearSteps = 30;
    static constexpr int kInputLockSteps = 90;

    CTutorial();
    ~CTutorial();
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    void ShowPage(int page);
    void UpdateProc();
    void Render();
    void NextPage();
    void PrevPage();
    int GetEndState() const { return iEndState; }
    void Decide();
    void Cancel();
    void Exit();

    CgmNamedSprite* pBackground = nullptr;
    CgmNamedSprite* pSlide = nullptr;
    CgmSpriteAnime* pDiagram[2] = {};
    CgmNamedSprite* pCaption[2] = {};
    CSpriteItem* pDimmer = nullptr;
    CTutorialPageCounter* pCounter = nullptr;
    CTutorialData* pData = nullptr;
    CTutorialConfirm* pConfirm = nullptr;
    CTutorialVoice* pVoice = nullptr;
    char szNarration[kPages][128] = {};   // main in the first 64 bytes, extra in the second
    int iPage = 0;
    int iShownPage = -1;
    int iSoundPage = -1;
    int iEndState = 0;
    int iInputLock = kInputLockSteps;
    int iAppear = kAppearSteps;
    int bVoiceOn = 1;

private:
    void DeletePageSprites();
    void PageTurnSound();
    // After a page turn: stop the voice, show the page, sound it and set its narration.
    void TurnTo(bool forward);
};

// The running viewer's page player, or null.
extern CTutorial* g_Tutorial;
// The scene the viewer leaves to; 0: the tutorial's closing scene.
extern int g_TutorialReturnId;
