// The climbing and descending turns of the lessons: a climbing right turn through a sequence of
// headings, a level segment, a descending left turn and a final straight and level segment,
// with reminders when bank, climb or descent are missing and a guard against low altitude.
#pragma once
#include "lessons/scenario.h"

class ScenarioTurn : public CScenario {
public:
    ScenarioTurn();
    ~ScenarioTurn() override;

    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;

    // The lesson whose voices the turn speaks (11 or 15; others stay silent and do not deduct).
    // Owners give their class's own number, whatever lesson number the settings hold.
    void SetLessonNo(int lesson) { m_iLessonNo = lesson; }

    int m_iLastStatus = -1;
    int m_iLessonNo = 0;

private:
    void Step();
    bool VoiceDone() { return !IsVoicePlaying(); }
    bool SpeakingLesson() const { return m_iLessonNo == 11 || m_iLessonNo == 15; }
    void Instruction(int step);
    void Reminder(char set, int advice);
    void HeadingReminder(bool advice);
    void Verdict(int advice, int retry);
    // Counts a watch of n frames: true when it has run out (the count is reset).
    bool WatchDone(int n);
    // The guard against low altitude: false when it fired.
    bool AltitudeGuard(bool below);
};
