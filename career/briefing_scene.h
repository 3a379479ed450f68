// The briefing before every lesson flight: it settles the lesson and the instructor, opens the
// lesson's book (a model whose pages turn by animation), plays the instructor's introduction and
// on decide starts the flight through the loading screen.
#pragma once
#include <string>

#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

class CGeomManEntry;

// The names of a lesson's briefing (lesson 0 and numbers outside 1..25 use lesson 1's).
std::string BriefingBookModel(int lesson);
std::string BriefingBookAnimation(int lesson);
std::string BriefingIntroduction(int lesson, int instructor);

// The animation time of a page position (0 closed .. 5).
float BriefingPageTime(int page);

class CObjScn1001 : public CObjScene {
public:
    static constexpr int kBarPieces = 5;
    static constexpr int kButtons = 4;

    explicit CObjScn1001(void* pParam = nullptr);
    ~CObjScn1001() override;

    int Create() override;
    int UpdateProc() override;
    int Render() override;

    int m_iLesson = 1;
    int m_iAnim = -1;
    int m_iPage = 0;
    int m_bTurning = 0;
    int m_bVoiceStarted = 0;
    CSpriteItem m_Wallpaper;
    CSpriteItem m_Bar[kBarPieces];
    CSpriteItem m_Button[kButtons];

    // The book model, or null when the lesson has none (the briefing goes on without it).
    CGeomManEntry* Book() const;

private:
    void TurnTo(int page);
    void AdvanceBook();
    void DrawBook();
    void StartFlight();

    std::string m_BookName;
};
