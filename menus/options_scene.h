// The options: the controller preset, the graphics effects, the three volumes in ten steps and
// a music test. Changes take effect at once; leaving applies the preset and writes both saves.
#pragma once
#include <memory>

#include "engine/input/controller_def.h"
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

class CObjScn0501 : public CObjScene {
public:
    static constexpr int kRows = 6;
    static constexpr int kTracks = 13;
    static constexpr int kLabelPieces = 1;
    static constexpr int kHighlightPieces = 6;

    explicit CObjScn0501(void* pParam = nullptr);
    ~CObjScn0501() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    // The volume a level stands for, and the level shown for a volume (the nearest, so that
    // every level comes back as itself; a volume out of range shows the nearest end).
    static float LevelVolume(int level);
    static int VolumeLevel(float volume);

    int m_iRow = 0;
    int m_bEntered = 0;
    int m_iPreset = 0;
    int m_iMusicLevel = 0;
    int m_iSeLevel = 0;
    int m_iVoiceLevel = 0;
    int m_bEffects = 0;
    int m_iTrack = 0;
    int m_bGlide = 0;
    // Which volumes the player changed here: only those are written back.
    int m_bVolumeChanged[3] = {};
    std::unique_ptr<CControllerDef> m_pControllerDef;

    CSpriteItem m_Wall;
    CSpriteItem m_HelpFrame[5];
    CSpriteItem m_Help[6];
    CSpriteItem m_Label[kRows];
    CSpriteItem m_Highlight[kRows][kHighlightPieces];
    CSpriteItem m_Cursor;
    CSpriteItem m_PresetPlate;
    CSpriteItem m_Bar[3];
    CSpriteItem m_BarFrame[3][2];
    CSpriteItem m_EffectsPlate;
    CSpriteItem m_TrackPlate;

    // The voice samples of the voice row: 0 off, 1 start, 2 running; and the sample step.
    static int s_iSampleState;
    static int s_iSampleStep;

private:
    void BuildSprites();
    void ReadCommands();
    void MoveRow(int row);
    void OpenRow();
    void ChangeValue(int delta);
    void ChangeVolume(int which, int* level, int delta);
    void ShowValues();
    void RunSamples();
    int* Level(int which);
};
