// The results sheet after every lesson flight: it applies the flight to the career, chooses
// the instructor's comment and one piece of advice, shows the sheet, plays the comment and goes
// on by itself to the logbook page, the save screen or game over.
#pragma once
#include <string>

#include "career/flight_results.h"
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

class CNumberDisplay;
namespace dx {
class Font;
}

// The comment of the last flight ("" when none) and the advice chosen for it (0: none).
extern char g_DebriefVoice[64];
extern int g_AdviceIndex;
extern dx::Font* g_pDebriefFont;

// The comment for a lesson flight: by score band and instructor, and for the licence lessons
// the licence comments; drawn from the game's generator.
std::string ChooseDebriefVoice(int lesson, int score, int instructor);
// The advice with the largest counter (the lowest index on a tie; 0 when all are 0).
int ChooseAdviceIndex();
// The advice text as UTF-8 (the texts are kept in Shift-JIS); empty when it cannot be converted.
std::string AdviceTextUtf8(int index);

class CObjScn1010 : public CObjScene {
public:
    static constexpr int kFramePieces = 26;
    static constexpr int kFixedPictures = 16;
    static constexpr int kCategories = 5;

    explicit CObjScn1010(void* pParam = nullptr);
    ~CObjScn1010() override;

    int Create() override;
    int UpdateProc() override;
    int Render() override;

    int m_bPassed = 0;
    int m_bCareerComplete = 0;
    int m_bGameOver = 0;
    int m_bAborted = 0;

    CSpriteItem m_Wallpaper;
    CSpriteItem m_Frame[kFramePieces];
    int m_iFrameCount = 0;
    CSpriteItem m_Fixed[kFixedPictures];
    int m_iFixedCount = 0;
    CSpriteItem m_CategoryLabel[kCategories];
    CSpriteItem m_Slash[kCategories];
    CSpriteItem m_CourseLabel;
    CSpriteItem m_LessonTitle;
    CNumberDisplay* m_pCategoryScore[kCategories] = {};
    CNumberDisplay* m_pCategoryMax[kCategories] = {};
    CNumberDisplay* m_pSubject = nullptr;
    CNumberDisplay* m_pPassMark = nullptr;
    CNumberDisplay* m_pTotal = nullptr;
    CSpriteItem m_AdviceFrame;
    CSpriteItem m_AdviceHeading;
    std::string m_AdviceUtf8;

private:
    void BuildSheet();
    void DrawAdvice();
    // The top of the advice box in the 640x480 screen.
    int AdviceTop() const;
};
