// Lesson 1, ground handling: engine start at the stand, the taxi out along the marked line to
// the stop line, flaps, line-up, a run on the runway to 80 kt, the roll-out to an exit, the taxi
// back to the stand and the shut-down. Its script is some four hundred numbered steps built from
// a handful of step patterns, so it is kept as a table of rows (one per step) that a small
// interpreter runs, rather than as hand-written cases.
#pragma once
#include "lessons/scenario.h"

class CLessonSlots;

class CScenario01 : public CScenario {
public:
    CScenario01();
    ~CScenario01() override;

    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;

    // The aircraft position marked when an instruction ends or a reminder was given.
    float m_fMarkPos[3] = {};
    // The step last written to the trace.
    int m_iLastStatus = -1;

    // The interpreter's view of the table, for the tests: 1 when the step number has a row.
    static int HasStep(int step);
    // Number of rows in the script.
    static int StepCount();

private:
    // Runs the row of the current step; 0 to go on with the frame, 1 or -1 to end it at once.
    int RunStep();
    void Mark();
    // Leaves the current step for target, applying the transition's actions and the target's
    // entry actions.
    void Go(int target, unsigned actions);
    void Apply(unsigned actions);
};

// The frame timer of the taxi phases and the prompts to hurry on the way to the stop line.
extern int g_iTaxiTimer;
extern int g_iTaxiStopCount;

// The lesson-1 object for the flight scene's lesson link.
CLessonSlots* MakeScenario01();
