// The tutorial's three scenes: the spoken introduction over the background flight, the page
// viewer, and the spoken closing before the main menu.
#pragma once
#include "menus/scene.h"

// The introduction (16) and the closing (18) share their steps; they differ in the voice, the
// pauses and the scene that follows.
class CObjScnTutorialSpoken : public CObjScene {
public:
    CObjScnTutorialSpoken(int sceneId, int pauseSteps, const char* voice);
    int Create() override;
    int UpdateProc() override;

    int m_iSceneId;
    int m_iPauseSteps;
    const char* m_pszVoice;
    int m_iFrame = 0;
    int m_iPause = 0;

protected:
    virtual void HandOver() = 0;
};

class CObjScn0305 : public CObjScnTutorialSpoken {
public:
    explicit CObjScn0305(void* pParam = nullptr);

protected:
    void HandOver() override;
};

class CObjScn0307 : public CObjScnTutorialSpoken {
public:
    explicit CObjScn0307(void* pParam = nullptr);

protected:
    void HandOver() override;
};

class CObjScn0306 : public CObjScene {
public:
    explicit CObjScn0306(void* pParam = nullptr);
    ~CObjScn0306() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;
};
