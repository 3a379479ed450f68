// The base of every menu and career scene: the menu commands from the keyboard, the polled
// fades, the hand-over to the next scene by id, the shared caution notice and the quit request.
#pragma once
#include "engine/obj/factory.h"
#include "engine/obj/obj.h"

class CPopupNotice;
class CgmSprite;
class CSpriteItem;
namespace dx {
class Font;
}

// The scene to change to when ChangeScene is given id 0.
extern int g_NextSceneId;
// The running scene (each scene's Create writes its own id) and the one before it.
extern int g_CurrentSceneId;
extern int g_PrevSceneId;
// The shared caution notice and whether the base Render draws it.
extern CPopupNotice* g_OverlayPopup;
extern int g_OverlayVisible;

// Menu command codes of the keyboard.
enum MenuCommand : int {
    MENU_DECIDE_PAD = 1,
    MENU_CANCEL_PAD = 2,
    MENU_DECIDE = 3,
    MENU_CANCEL = 4,
    MENU_X = 5,
    MENU_U = 6,
    MENU_KEY1_HELD = 7,
    MENU_Q_HELD = 8,
    MENU_KEY1 = 11,
    MENU_Q = 12,
    MENU_KEY8 = 15,
    MENU_KEY9 = 16,
    MENU_UP_HELD = 17,
    MENU_DOWN_HELD = 18,
    MENU_LEFT_HELD = 19,
    MENU_RIGHT_HELD = 20,
    MENU_UP = 21,
    MENU_DOWN = 22,
    MENU_LEFT = 23,
    MENU_RIGHT = 24,
    MENU_UP_PAD = 45,
    MENU_DOWN_PAD = 46,
    MENU_LEFT_PAD = 47,
    MENU_RIGHT_PAD = 48,
    MENU_KEY8_HELD = 55,
    MENU_KEY9_HELD = 56,
    MENU_YES = 61,
    MENU_NO = 62,
    MENU_S = 71,
    MENU_ENTER = 72,
    MENU_D = 73,
    MENU_L = 74,
};

// Cues of the menu sound bank (slot 0) every scene shares.
enum MenuCue : int { CUE_STEP = 1, CUE_VALUE = 2, CUE_DECIDE = 7, CUE_CANCEL = 8, CUE_CURSOR = 11 };
constexpr int kMenuSoundSlot = 0;

// Scene ids.
enum SceneId : int {
    SCENE_BOOT = 3,
    SCENE_LOGO = 4,
    SCENE_TITLE = 5,
    SCENE_STILL = 6,
    SCENE_LOAD_GAME = 9,
    SCENE_PROLOGUE = 12,
    SCENE_NAME_INTRO = 13,
    SCENE_REGISTRATION = 14,
    SCENE_TUTORIAL_INTRO = 16,
    SCENE_TUTORIAL = 17,
    SCENE_TUTORIAL_END = 18,
    SCENE_MAIN_MENU = 19,
    SCENE_OPTIONS = 20,
    SCENE_FREE_FLIGHT = 26,
    SCENE_AFTER_FREE_FLIGHT = 28,
    SCENE_BRIEFING = 39,
    SCENE_DEBRIEFING = 42,
    SCENE_LOGBOOK_PAGE = 43,
    SCENE_SAVE = 44,
    SCENE_LESSON_MENU = 31,
    SCENE_LICENCE = 48,
    SCENE_ALL_LESSONS_DONE = 49,
    SCENE_BONUS = 50,
    SCENE_BONUS_DONE = 51,
    SCENE_GAME_OVER_A = 52,
    SCENE_GAME_OVER = 53,
    SCENE_ENDING = 54,
    SCENE_CREDITS = 55,
    SCENE_CLOSING = 56,
    SCENE_CLOSING_STILL = 58,
    SCENE_PRACTICE_MENU = 60,
    SCENE_LOADING_FLIGHT = 91,
    SCENE_LOADING_MENU = 92,
    SCENE_LOADING_DEMO = 93,
    SCENE_LOADING_PROLOGUE = 94,
};

class CObjScene : public CObjDyn {
public:
    explicit CObjScene(void* pParam = nullptr);
    // Deletes the shared caution notice: the next scene makes a new one.
    ~CObjScene() override;

    int Create() override;
    int GetInput(CCommandList* pList) override;
    int AddRender() override;
    int Render() override;

    // Creates the scene of the id (id 0: g_NextSceneId) with the parameter as the new main
    // object and deletes this one at the end of the step; 1. pParam is null or a SceneParam made
    // with new, and it is taken on every path: the new scene owns it once made, and a change
    // that cannot happen deletes it (with the flight record it carries). Then this scene stays,
    // in the state it was in, and 0 is returned: a scene that calls again every step is logged
    // once.
    int ChangeScene(int iNextID, void* pParam);
    // Polled waits on the screen fader: 1 when the fade is complete.
    int FadeOut();
    int FadeIn();
    // The Render of the still-picture scenes: their first own member, the background.
    int RenderBackground();
    // Ends the program: the game tick closes the window after this step.
    static void QuitGame();
    int GetSaveDataNum();
    int GetReplayDataNum();

    // Fills the list with the menu codes of the keys' edge states (key codes as the input
    // manager keeps them); the list keeps at most its capacity less one.
    static void MapMenuKeys(const unsigned char* keyState, CCommandList* pList);
    // Whether the scene's command list holds the code this step.
    int HasCommand(int iCode) const;
    // Plays a cue of the menu bank.
    static void PlayMenuSound(int iCue);

    int m_iState = 0;
    int m_iCount = 0;

protected:
    // Logs that the hand-over to g_NextSceneId cannot happen now ("could not be <why>"): once,
    // however many steps in a row the scene tries again.
    void RefuseChange(const char* why);

    // The background of a still-picture scene, drawn by RenderBackground.
    CSpriteItem* m_pBackground = nullptr;

private:
    int m_iRefusedStep = -2;  // the object manager's step of the last refused hand-over
};

// Sets up a sprite of the 640 x 480 screen cut from a texture the manager holds (loaded when
// it is not): position, size, texel origin (the texel extent is the size).
void SetupMenuSprite(CSpriteItem& s, const char* tex, int texW, int texH, int x, int y, int w, int h, int u, int v,
                     int alphaBlend, int visible);
// A picture cut at its own size from an atlas, in a window larger than 640 x 480: its texel
// rectangle keeps half a texel inside the cell. Magnified with linear filtering, the edge
// pixels would otherwise blend in the texels beyond the cell, the next picture's, which show
// as thin strokes along the picture. At 640 x 480 nothing changes.
void KeepSpriteInCell(CgmSprite& s);
// The window's width in pixels, 640 before there is one: the 640 x 480 screen is scaled to it.
int MenuScreenWidth();
// The screens' Gothic face, bold and antialiased, at a font height (positive: the cell,
// negative: the character, in pixels); null without a device or when it cannot be made.
dx::Font* CreateMenuFont(int height);
// Loads a texture into the texture manager (nothing without one).
void LoadMenuTexture(const char* name);
void UnloadMenuTexture(const char* name);
