// The credits roll: three groups of text strips scroll up the left of the screen while timed
// pictures fade in and out beside them, at full music volume.
#pragma once
#include <cstdint>

#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

class CObjScn1202 : public CObjScene {
public:
    static constexpr int kStripsA = 25, kStripsB = 16, kStripsC = 22;
    static constexpr int kPictures = 139;
    static constexpr int kRollFrames = 11340;
    static constexpr float kScrollStep = 0.37883f;
    static constexpr float kScrollEnd = -3600.0f;

    explicit CObjScn1202(void* pParam = nullptr);
    ~CObjScn1202() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    // The timetable of the pictures in units of 6 frames, closed by a start of 999999.
    struct Timing {
        int iStart, iLength, iFadeIn, iFadeOut;
    };
    // Row i of the timetable (i = kPictures gives the closing sentinel).
    static Timing TimingOf(int i);

    CSpriteItem m_StripA[kStripsA];
    CSpriteItem m_StripB[kStripsB];
    CSpriteItem m_StripC[kStripsC];
    CSpriteItem m_Picture[kPictures];
    int m_iFrame = 0;
    float m_fScroll = 480.0f;
    uint8_t m_byScrollPhase = 0;
    int m_iNextShow = 0;
    int m_iNextHide = 0;
    uint8_t m_byPicState[kPictures] = {};   // 0 waiting, 1 fading in, 2 shown, 3 fading out, 4 gone
    uint8_t m_byFadeLength[kPictures] = {};
    uint8_t m_byFadeCount[kPictures] = {};
    float m_fSavedMusicVolume = 1.0f;

private:
    void Roll();
};

// The texture of timed picture i of the credits.
const char* CreditsPictureTexture(int i);
