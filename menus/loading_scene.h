// The loading screens between a scene and a heavy one: a loading picture with a progress ring
// of 20 segments and a turning icon while the background loader loads two lists of textures
// and models; before a flight they also load the aircraft's sound banks and model, then hand
// over to the object they were given.
#pragma once
#include <string>
#include <vector>

#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

class CLoadThread;
class CFlightStat;

// The one loader thread a menu scene may have running (the boot scene's outlives it).
extern CLoadThread* g_pLoadThread;

// One row of the aircraft table, by aircraft kind.
struct LoadingAircraft {
    const char* model;
    const char* nightTexture;  // a loader entry, or null
};
// The row of a kind; a kind outside the table (a bad save or replay header) takes row 0.
const LoadingAircraft& LoadingAircraftRow(int kind);

// The loader lists of a loading screen for the flight settings: the first list (built when
// loading starts) and the second (fixed per screen; for 91 by lesson or other flight).
std::vector<std::string> LoadingFirstList(int sceneId, const CFlightStat& stat);
std::vector<std::string> LoadingSecondList(int sceneId, const CFlightStat& stat);

class CObjLoadingScene : public CObjScene {
public:
    static constexpr int kSegments = 20;

    CObjLoadingScene(int sceneId, void* pParam);
    ~CObjLoadingScene() override;

    int Create() override;
    int UpdateProc() override;
    int Render() override;

    int iNextID = 0;
    void* pNext = nullptr;
    int m_iTotal = 0;
    int m_iShown = 0;

    // The ring segments shown (0..20) and the number row shown, for tests.
    int ShownSegments() const;
    int NumberRow() const;
    float Angle() const { return m_rfAngle; }

private:
    // Starts the flight with the record it was given and leaves.
    void HandOverToFlight();
    void StartLoader(const std::vector<std::string>& list);
    // 1 when the loader in g_pLoadThread is done (or there is none); the thread is then deleted.
    int LoaderFinished();
    void UpdateProgress();
    void TurnIcon();

    int m_iSceneId;
    float& m_rfAngle;  // kept per screen class for the life of the program
    CSpriteItem m_Background;
    CSpriteItem m_Caption;
    CSpriteItem m_Segment[kSegments];
    CSpriteItem m_Number;
    CSpriteItem m_LowerCaption;
    CSpriteItem m_RingFrame;
    CSpriteItem m_Icon;
};

class CObjScn0001 : public CObjLoadingScene {
public:
    explicit CObjScn0001(void* pParam = nullptr) : CObjLoadingScene(SCENE_LOADING_FLIGHT, pParam) {}
};
class CObjScn0002 : public CObjLoadingScene {
public:
    explicit CObjScn0002(void* pParam = nullptr) : CObjLoadingScene(SCENE_LOADING_MENU, pParam) {}
};
class CObjScn0003 : public CObjLoadingScene {
public:
    explicit CObjScn0003(void* pParam = nullptr) : CObjLoadingScene(SCENE_LOADING_DEMO, pParam) {}
};
class CObjScn0004 : public CObjLoadingScene {
public:
    explicit CObjScn0004(void* pParam = nullptr) : CObjLoadingScene(SCENE_LOADING_PROLOGUE, pParam) {}
};
