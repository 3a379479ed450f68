// The level-turn phase of the lessons: after the instructor's explanation the pilot holds a
// right turn of at least 15 degrees bank through a full circle, rolls out and flies level, then
// does the same to the left, and is held again for the closing words.
#pragma once
#include "lessons/scenario.h"

// The instruction voices of the level turn by their voice number 005, 006, 008, 010, 011, 020,
// 021, 023, 025, 026, 027 (one set for every object; the owning lesson chooses it).
constexpr int kLevelTurnVoiceCount = 11;
extern char g_LevelTurnVoice[kLevelTurnVoiceCount][16];

class ScenarioLevelTurn : public CScenario {
public:
    ScenarioLevelTurn();
    ~ScenarioLevelTurn() override;

    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;

    // Lesson 3 speaks its own set; every other number the set of lesson 10. 1.
    int SetVoiceSet(int lesson);

    int m_iLastStatus = -1;

private:
    void Step();
    bool VoiceDone() { return !IsVoicePlaying(); }
    void PlaySetVoice(int number);
    void BankHold(bool outside, int reminder, int passed);
    void BankReminder(char set, int next);
    void LevelTest(float bankLimit, bool normalise, int levelReminder, int headingReminder, int passed);
    void LevelReminder(bool heading, int next);
};
