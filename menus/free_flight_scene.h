// The free-flight set-up: the player picks an airfield, an aircraft (and its variants), a time
// of day and the flight's music from what the career has opened; the day's weather is drawn
// when the screen opens. A confirmed choice starts the free flight through the loading screen.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

class CGameStat;

class CObjScn0701 : public CObjScene {
public:
    static constexpr int kRows = 4;
    static constexpr int kAirfields = 5;
    static constexpr int kPlaneKinds = 6;
    static constexpr int kTimes = 4;
    static constexpr int kMusicChoices = 7;
    static constexpr int kCloudLevels = 12;
    static constexpr int kCursorX = 81;
    static constexpr int kCursorY0 = 285;
    static constexpr int kRowPitch = 26;
    enum Mark : int { MARK_EX = 0, MARK_LIVERY14 = 1, MARK_LIVERY13 = 2, MARK_LIVERY12 = 3, kMarks = 4 };

    explicit CObjScn0701(void* pParam = nullptr);
    ~CObjScn0701() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    // The next entry of a list of count entries from value in the direction (+1 or -1) that
    // is open; after one full cycle without one, the value it started from.
    static int NextOpen(const int* open, int count, int value, int direction);
    // The aircraft type after key 9 (direction +1) or key 8 (-1) from the variant shown (0:
    // the standard aircraft) of the kind.
    static int NextVariant(const CGameStat& stat, int kind, int variant, int direction);
    // Whether the kind has a variant the pilot may fly.
    static int HasOpenVariant(const CGameStat& stat, int kind);
    // The wind of a level of the day's weather: direction in degrees and speed in m/s.
    static void WindOf(int level, float* direction, float* speed);
    // A weather of the day drawn from the game's random numbers.
    static int DrawCloudLevel();

    int m_iRow = 0;
    int m_iLocation = 0;
    int m_iPlaneKind = 0;
    int m_iVariant = 0;
    int m_iTimeOfDay = 1;
    int m_iWeather = 0;  // the music choice 0..6
    int m_iCloudLevel = 0;
    int m_bConfirm = 0;
    int m_bGo = 1;
    int m_bVariantKeys = 0;
    int m_bGlide = 0;

    CSpriteItem m_Wall;
    CSpriteItem m_Picture;
    CSpriteItem m_PictureFrame[4];
    CSpriteItem m_AirfieldPlate[kAirfields];
    CSpriteItem m_Cursor;
    CSpriteItem m_ValuePlate[kRows];
    CSpriteItem m_VariantIndicator;
    CSpriteItem m_Mark[kMarks];
    CSpriteItem m_LimitDigit[2];
    CSpriteItem m_Report[3];
    CSpriteItem m_Dim;
    CSpriteItem m_ConfirmFrame[9];
    CSpriteItem m_ConfirmText[2];
    CSpriteItem m_ConfirmButton[2];
    CSpriteItem m_ConfirmLabel[2];
    CSpriteItem m_HelpFrame[5];
    CSpriteItem m_Help[8];

private:
    void TakeCommand(int code);
    void StepValue(int direction);
    void StepVariant(int direction);
    void ShowValues();
    void ShowMarks();
    void StartFlight();
};
