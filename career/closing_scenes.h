// The short scenes at the end of a career run: the completed course, the announced and the
// finished bonus lesson, the two farewells of a game over, the credits and the closing
// pictures. None takes input but the credits (while the career has just been completed) and
// the still picture.
#pragma once

#include "engine/sprite/sprite_anime.h"
#include "menus/popup_windows.h"
#include "menus/scene.h"


// A scene spoken over the background flight: it starts the flight, fades in, waits, speaks,
// waits and hands over, ending the flight on its way out.
class CSpokenScene : public CObjScene {
public:
    struct Script {
        int iSceneId;
        const char* pszName;       // for the log lines
        const char* pszTexture;    // the veil's texture, or null: no veil
        int iPlaneKind;
        const char* pszVoice;
        int iWaitAfter;            // frames after the voice
        int iNext;
    };
    CSpokenScene(const Script& script);
    ~CSpokenScene() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    const Script& m_Script;
    CSpriteItem* m_pVeil = nullptr;
    int m_iFrame = 0;
};

class CObjScn1031 : public CSpokenScene {
public:
    explicit CObjScn1031(void* pParam = nullptr);
};
class CObjScn1032 : public CSpokenScene {
public:
    explicit CObjScn1032(void* pParam = nullptr);
};
class CObjScn1033 : public CSpokenScene {
public:
    explicit CObjScn1033(void* pParam = nullptr);
};

// A game over: the pilot's record is saved, then the farewell over the background flight, then
// back to the publisher's logo. A save that failed shows the failed-save caution once the
// screen has faded in, and the farewell waits for decide.
class CGameOverScene : public CObjScene {
public:
    struct Script {
        int iSceneId;
        const char* pszName;
        const char* pszVoice[2];   // male, female
        int iFrames[2];
    };
    // The state that shows the failed-save caution and waits for decide.
    static constexpr int kCautionState = 12;

    CGameOverScene(const Script& script);
    ~CGameOverScene() override;
    int Create() override;
    int UpdateProc() override;
    // The background flight draws itself; the scene draws only the caution, while it shows.
    int Render() override;

    const Script& m_Script;
    int m_iFrame = 0;
    // 0: the male instructor's file. Nothing sets it otherwise: the farewell is always his.
    int m_iVoiceVariant = 0;
    // Made only when the save failed; shown from the fade-in until decide.
    CSaveFailedCaution m_SaveFailed;
    int m_bCautionDone = 0;
};

class CObjScn1101 : public CGameOverScene {
public:
    explicit CObjScn1101(void* pParam = nullptr);
};
class CObjScn1102 : public CGameOverScene {
public:
    explicit CObjScn1102(void* pParam = nullptr);
};

// The closing picture after the ending certificate, and the still picture no scene reaches.
class CObjScn1203 : public CObjScene {
public:
    explicit CObjScn1203(void* pParam = nullptr);
    ~CObjScn1203() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override { return RenderBackground(); }
};

class CObjScn1301 : public CObjScene {
public:
    explicit CObjScn1301(void* pParam = nullptr);
    ~CObjScn1301() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override { return RenderBackground(); }
};
