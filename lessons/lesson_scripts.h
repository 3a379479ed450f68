// The numbered lesson scripts 2 to 25: the take-off lessons (2, 4, 5, 16, 17, 18), the landing
// lessons (12, 13, 19, 20, 25), the turn lessons (3, 10, 11, 15) and lesson 24. Each sets the
// start of its parts, speaks its instructions, waits on the pilot, and runs the flight-phase
// scripts that fly and grade the take-offs, landings and turns.
#pragma once
#include "lessons/scenario.h"

class ScenarioTakeoff;
class ScenarioLanding;
class ScenarioLevelTurn;
class ScenarioTurn;

// The lesson object for a lesson number; numbers without a class of their own get lesson 15's.
// Lesson 1 is not made here. Null when memory runs out.
CScenario* MakeNumberedLesson(int lesson);

// ---- take-off lessons ----

class CScenario02 : public CScenario {
public:
    CScenario02();
    ~CScenario02() override;
    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;
    ScenarioTakeoff* m_pTakeoff = nullptr;
};

// Lessons 4, 5 and 16 fly one script: flaps, take-off, a checkpoint restart in the air, and a
// landing; the differences between them are data.
struct TakeoffLandingSpec;

class CTakeoffLandingLesson : public CScenario {
public:
    explicit CTakeoffLandingLesson(const TakeoffLandingSpec& spec);
    ~CTakeoffLandingLesson() override;
    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;
    ScenarioTakeoff* m_pTakeoff = nullptr;
    ScenarioLanding* m_pLanding = nullptr;

private:
    const TakeoffLandingSpec& m_Spec;
};

class CScenario04 : public CTakeoffLandingLesson {
public:
    CScenario04();
};
class CScenario05 : public CTakeoffLandingLesson {
public:
    CScenario05();
};
class CScenario16 : public CTakeoffLandingLesson {
public:
    CScenario16();
};

// Lessons 17 (rejected take-off) and 18 (engine failure after lift-off).
class CJetExerciseLesson : public CScenario {
public:
    explicit CJetExerciseLesson(int lesson);
    ~CJetExerciseLesson() override;
    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;
    ScenarioTakeoff* m_pTakeoff = nullptr;

private:
    int m_iLesson;
};

class CScenario17 : public CJetExerciseLesson {
public:
    CScenario17() : CJetExerciseLesson(17) {}
};
class CScenario18 : public CJetExerciseLesson {
public:
    CScenario18() : CJetExerciseLesson(18) {}
};

// ---- landing lessons: a touch-and-go circuit, a checkpoint, a full-stop circuit ----

struct LandingLessonSpec;

class CLandingLesson : public CScenario {
public:
    explicit CLandingLesson(const LandingLessonSpec& spec);
    ~CLandingLesson() override;
    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;
    ScenarioLanding* m_pLanding = nullptr;

private:
    const LandingLessonSpec& m_Spec;
};

class CScenario12 : public CLandingLesson {
public:
    CScenario12();
};
class CScenario13 : public CLandingLesson {
public:
    CScenario13();
};
class CScenario19 : public CLandingLesson {
public:
    CScenario19();
};
class CScenario20 : public CLandingLesson {
public:
    CScenario20();
};
class CScenario25 : public CLandingLesson {
public:
    CScenario25();
};

// ---- turn lessons ----

// Lessons 3 (level turns) and 11 (climbing and descending turns): one turn phase in the air.
class CTurnOnlyLesson : public CScenario {
public:
    explicit CTurnOnlyLesson(int lesson);
    ~CTurnOnlyLesson() override;
    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;
    ScenarioLevelTurn* m_pLevelTurn = nullptr;  // lesson 3
    ScenarioTurn* m_pTurn = nullptr;            // lesson 11

private:
    int m_iLesson;
};

class CScenario03 : public CTurnOnlyLesson {
public:
    CScenario03() : CTurnOnlyLesson(3) {}
};
class CScenario11 : public CTurnOnlyLesson {
public:
    CScenario11() : CTurnOnlyLesson(11) {}
};

// Lessons 10 and 15: take-off, a restart at 2,000 ft for the turns, a restart at 1,000 ft for
// the approach and landing.
class CThreePartLesson : public CScenario {
public:
    explicit CThreePartLesson(int lesson);
    ~CThreePartLesson() override;
    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;
    ScenarioTakeoff* m_pTakeoff = nullptr;
    ScenarioLanding* m_pLanding = nullptr;
    ScenarioLevelTurn* m_pLevelTurn = nullptr;  // lesson 10
    ScenarioTurn* m_pTurn = nullptr;            // lesson 15

private:
    int m_iLesson;
};

class CScenario10 : public CThreePartLesson {
public:
    CScenario10() : CThreePartLesson(10) {}
};
class CScenario15 : public CThreePartLesson {
public:
    CScenario15() : CThreePartLesson(15) {}
};

// ---- lesson 24: a rejected take-off, a take-off with an engine failure, a landing ----

class CScenario24 : public CScenario {
public:
    CScenario24();
    ~CScenario24() override;
    int Init() override;
    int Start() override;
    int Update() override;
    int Tally() override;
    ScenarioTakeoff* m_pTakeoff = nullptr;
    ScenarioLanding* m_pLanding = nullptr;
};
