#include "lessons/scenario01.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

#include "engine/util/debug.h"
#include "engine/util/vec.h"
#include "lessons/lesson_host.h"
#include "lessons/lesson_scores.h"
#include "state/game_env.h"
#include "world/area.h"

int g_iTaxiTimer = 0;
int g_iTaxiStopCount = 0;

namespace {

constexpr int kFail = CScenario::kSubStepFailed;
constexpr int kDone = CScenario::kSubStepCompleted;

// What a step does each frame. Most rows are one of the step patterns: a voice and the wait for
// it, a hold-still test, a route zone test, a reminder, a heading prompt, a branch on one
// reading. The few steps that do several things at once have an operation of their own.
enum class Op {
    Nop,          // -> next
    Begin,        // freeze, clear the frame count and the taxi counters -> next
    Wait,         // Wait(n) -> next
    WaitArm,      // arms Wait(n) and goes on in the same frame -> next
    Complete,     // Wait(60), then the lesson is completed
    Failed,       // Wait(60), then the lesson has failed
    Voice,        // PlayVoice -> next
    VoiceMW,      // PlayVoiceMW -> next
    VoiceEnd,     // stays while a voice plays -> next
    VoiceFail,    // the failure's voice, its advice marked -> failure step at once
    FailEnd,      // stays while a voice plays, then Wait(n), then the advice marked -> failure
    CountUntil,   // counts n frames -> next (count reset); the condition -> alt (wins)
    HoldStill,    // n frames without moving -> next; moving -> alt
    Branch,       // condition -> next, else alt (alt may be the step itself: it stays)
    Remind,       // a penalised reminder of the block -> next
    RemindJudge,  // after the third reminder the block's advice fails the lesson; else -> next
    HdgPrompt,    // an unpenalised heading prompt -> next
    HdgJudge,     // after the third prompt advice 11 fails the lesson; else -> next
    Corridor,     // outside the zone -> alt; a rationed hint -> next; else -> alt2
    MoveCount,    // n frames standing -> next (count reset); moving -> alt; hurry -> alt2
    MoveReached,  // the count has reached n -> next (not reset); moving -> alt
    VoiceByHeading,  // the turn instruction, or the one for a wrong heading -> next
    SpeedLadder,  // above f -> next; above f2 -> alt; else stays
    RunwayEntry,  // steps 791 and 841: the runway reached (or the stop), the taxi-speed rule
    RunwayStop,
    PowerCut,     // on the runway and rolling: a reminder of the block -> next; else the failure
    LeaveRunway,  // step 1121
    ParkEntry,    // step 1251
};

enum class Cond {
    None,
    EnginesRunning,
    EnginesStopped,
    SpeedBelow,    // < f
    SpeedAtLeast,  // >= f
    FlapFirstDetent,
    ThrottleAbove,   // > f
    ThrottleAtMost,  // <= f
    BrakeOn,
    InAny,        // the marked position in any of the row's zones
    RouteZ1,
    RouteZ2,
    RouteZ3,
    RunwayClear,  // on the runway and in none of the zones beside it
    HeadingSouth,       // > 125 or < -145
    HeadingOffLineUp,   // <= -25 or >= -5
    HeadingOffRun,      // <= -100 or >= 80
    HeadingOffPark,     // <= 35 or >= 125
};

// Actions of a transition (or of every frame of a step, or of entering a step).
enum : unsigned {
    kRetry0 = 1u << 0,
    kFrame0 = 1u << 1,
    kMark = 1u << 2,
    kFreezeOn = 1u << 3,
    kFreezeOff = 1u << 4,
    kArm2 = 1u << 5,
    kDisarm2 = 1u << 6,
    kArm5 = 1u << 7,
    kDisarm5 = 1u << 8,
    kTaxiCounters0 = 1u << 9,  // g_iTaxiTimer and g_iTaxiStopCount to 0
    kTimer120 = 1u << 10,
    kTimer360 = 1u << 11,
    kTick = 1u << 12,          // g_iTaxiTimer += 1
};

// The reminder blocks: three voices, the advice they feed and fail, and how they count.
struct Block {
    const char* voices[3];
    int advice;
    bool quiet;        // starts only when no voice plays
    bool stopCounter;  // counts with g_iTaxiStopCount instead of m_iRetryCount
};

enum BlockId { A, B, C, D, D2, E, F, RWY, G, I, J, T2STP, PWA, PW, L, X01, HDG, M, N, P, kBlockCount };

const Block kBlocks[kBlockCount] = {
    {{"X001A1.wav", "X001A2.wav", "X001A3.wav"}, 1, false, false},
    {{"X001B1.wav", "X001B2.wav", "X001B3.wav"}, 2, false, false},
    {{"X001C1.wav", "X001C2.wav", "X001C3.wav"}, 2, false, false},
    {{"X001D1.wav", "X001D2.wav", "X001D3.wav"}, 3, false, false},
    {{"X001D1.wav", "X001D1.wav", "X001D3.wav"}, 3, false, false},
    {{"X001E1.wav", "X001E2.wav", "X001E3.wav"}, 4, false, false},
    {{"X001F1.wav", "X001F2.wav", "X001F3.wav"}, 5, false, false},
    {{"FL001_RWY1.wav", "FL001_RWY2.wav", "FL001_RWY3.wav"}, 6, false, false},
    {{"X001G1.wav", "X001G2.wav", "X001G3.wav"}, 7, false, false},
    {{"X001I1.wav", "X001I2.wav", "X001I3.wav"}, 8, true, false},
    {{"X001J1.wav", "X001J2.wav", "X001J3.wav"}, 9, true, false},
    {{"FL001_T2STP1.wav", "FL001_T2STP2.wav", "FL001_T2STP3.wav"}, 3, false, true},
    {{"FL001_PW_A.wav", "FL001_PW_B.wav", "FL001_PW_C.wav"}, 11, false, false},
    {{"FL001_PW1.wav", "FL001_PW2.wav", "FL001_PW3.wav"}, 10, false, false},
    {{"X001L1.wav", "X001L2.wav", "X001L3.wav"}, 4, false, false},
    {{"FL001_X01.wav", "FL001_X01.wav", "X001E3.wav"}, 4, false, false},
    {{"FL001_HDG1.wav", "FL001_HDG2.wav", "FL001_HDG3.wav"}, 12, false, false},
    {{"X001M1.wav", "X001M2.wav", "X001M3.wav"}, 11, false, false},
    {{"X001N1.wav", "X001N2.wav", "X001N3.wav"}, 13, false, false},
    {{"X001P1.wav", "X001P2.wav", "X001P3.wav"}, 14, false, false},
};

struct Row {
    int step = 0;
    Op op = Op::Nop;
    int next = -1, alt = -1, alt2 = -1;
    unsigned pre = 0;      // every frame the step runs, before its operation
    unsigned onNext = 0;   // leaving through next
    unsigned onAlt = 0;    // leaving through alt (or alt2)
    unsigned onEnter = 0;  // entering this step from anywhere
    Cond cond = Cond::None;
    float f = 0.0f, f2 = 0.0f;
    int n = 0, n2 = 0;
    const char* voice = nullptr;
    const char* zones[3] = {};
    int block = -1;
};

constexpr const char* kOffRoute = "FL001_07000.wav";
constexpr const char* kNotAsTold = "FL001_T321.wav";

// ---- the table, written as the step tables read ----

class Script {
public:
    std::vector<Row> rows;

    Row& Add(int step, Op op, int next) {
        Row r;
        r.step = step;
        r.op = op;
        r.next = next;
        rows.push_back(r);
        return rows.back();
    }
    Row& Nop(int step, int next, unsigned onNext = 0) {
        Row& r = Add(step, Op::Nop, next);
        r.onNext = onNext;
        return r;
    }
    Row& Wait(int step, int n, int next, unsigned onNext = 0) {
        Row& r = Add(step, Op::Wait, next);
        r.n = n;
        r.onNext = onNext;
        return r;
    }
    Row& Voice(int step, const char* name, int next) {
        Row& r = Add(step, Op::Voice, next);
        r.voice = name;
        return r;
    }
    Row& VoiceEnd(int step, int next, unsigned onNext = 0) {
        Row& r = Add(step, Op::VoiceEnd, next);
        r.onNext = onNext;
        return r;
    }
    // A voice step and the step that waits for it.
    void Say(int step, int endStep, const char* name, int next, unsigned onNext = 0) {
        Voice(step, name, endStep);
        VoiceEnd(endStep, next, onNext);
    }
    Row& Branch(int step, Cond c, int yes, int no, unsigned onYes = 0, unsigned onNo = 0) {
        Row& r = Add(step, Op::Branch, yes);
        r.cond = c;
        r.alt = no;
        r.onNext = onYes;
        r.onAlt = onNo;
        return r;
    }
    Row& InZones(int step, std::initializer_list<const char*> zones, int yes, int no, unsigned onYes = 0,
                 unsigned onNo = 0) {
        Row& r = Branch(step, Cond::InAny, yes, no, onYes, onNo);
        int i = 0;
        for (const char* z : zones) r.zones[i++] = z;
        r.pre |= kMark;
        return r;
    }
    Row& CountUntil(int step, int n, int limitNext, Cond c, int condNext, unsigned onCond = 0) {
        Row& r = Add(step, Op::CountUntil, limitNext);
        r.n = n;
        r.cond = c;
        r.alt = condNext;
        r.onAlt = onCond;
        return r;
    }
    Row& Fail(int step, const char* voice, int advice) {
        Row& r = Add(step, Op::VoiceFail, kFail);
        r.voice = voice;
        r.n2 = advice;
        return r;
    }
    Row& FailEnd(int step, int wait, int advice) {
        Row& r = Add(step, Op::FailEnd, kFail);
        r.n = wait;
        r.n2 = advice;
        return r;
    }
    // A voice that ends in the failure step once it has been spoken.
    void FailAfterVoice(int voiceStep, int endStep, const char* voice, int wait, int advice) {
        Voice(voiceStep, voice, endStep);
        FailEnd(endStep, wait, advice);
    }

    // Reminder block: the penalised voice, the wait for it, the judgement (after the third the
    // lesson fails), and an optional pause; steps[3] < 0 means no pause.
    void Reminder(BlockId b, const int (&steps)[4], int back, unsigned onJudge = 0, int pause = 0,
                  unsigned pre = 0) {
        Row& r = Add(steps[0], Op::Remind, steps[1]);
        r.block = b;
        r.pre = pre;
        VoiceEnd(steps[1], steps[2]).pre = pre;
        Row& j = Add(steps[2], Op::RemindJudge, steps[3] >= 0 ? steps[3] : back);
        j.block = b;
        j.onNext = onJudge;
        j.pre = pre;
        if (steps[3] >= 0) Wait(steps[3], pause, back);
    }
    // Heading prompt: the voice by the prompt count, the wait for it, the judgement, the pause.
    void HeadingPrompt(const int (&steps)[4], int pause, int back, unsigned onFail = 0) {
        Add(steps[0], Op::HdgPrompt, steps[1]);
        VoiceEnd(steps[1], steps[2]);
        Row& j = Add(steps[2], Op::HdgJudge, steps[3]);
        j.onAlt = onFail;
        Wait(steps[3], pause, back);
    }
    // Hold-still test of n frames below the speed limit.
    Row& HoldStill(int step, int n, float speedLimit, int held, int moved) {
        Row& r = Add(step, Op::HoldStill, held);
        r.n = n;
        r.f = speedLimit;
        r.alt = moved;
        return r;
    }
    // Route zone test: on the route -> the reminder; off it the off-route voice and the failure.
    void RouteTest(int step, Cond set, int onRoute, int offVoice, int offEnd) {
        Row& r = Branch(step, set, onRoute, offVoice);
        r.pre |= kMark;
        FailAfterVoice(offVoice, offEnd, kOffRoute, 60, 2);
    }
    // An explanation while the aircraft must stand still: its lead-in steps, the voice, a
    // hold-still test whose moved branch runs the route test and then reminder block C.
    struct Explanation {
        int lead[2];      // lead-in steps (0 = unused); a lead-in with wait > 0 waits
        int leadWait;
        int voiceStep, endStep;
        const char* voice;
        int hold, zone, off1, off2;
        int remind[4];
        int held;
    };
    void Explain(const Explanation& e, Cond set) {
        if (e.lead[0] != 0) Nop(e.lead[0], e.lead[1] != 0 ? e.lead[1] : e.voiceStep);
        if (e.lead[1] != 0) {
            if (e.leadWait > 0) Wait(e.lead[1], e.leadWait, e.voiceStep);
            else Nop(e.lead[1], e.voiceStep);
        }
        Say(e.voiceStep, e.endStep, e.voice, e.hold, kRetry0 | kFrame0 | kMark);
        HoldStill(e.hold, 8, 0.15f, e.held, e.zone);
        RouteTest(e.zone, set, e.remind[0], e.off1, e.off2);
        Reminder(C, e.remind, e.hold, kMark, 90);
    }
    // Runway test: on the runway and clear of the zones beside it -> next; else the failure.
    void RunwayTest(int step, int pass, int next, int fail1, int fail2) {
        Row& r = Branch(step, Cond::RunwayClear, pass, fail1, 0, kRetry0);
        r.pre |= kMark;
        if (pass != next) Nop(pass, next);
        FailAfterVoice(fail1, fail2, kNotAsTold, 0, 4);
    }
    // Brake failure: the voice, 30 frames, the end of the voice, advice 28.
    void BrakeFailure(int s1, int s2, int s3) {
        Voice(s1, kNotAsTold, s2);
        Wait(s2, 30, s3);
        FailEnd(s3, 0, 28);
    }
    Row& Corridor(int step, const char* zone, const char* hint, int threshold, int resetTo, int outside,
                  int hintNext, int onLine) {
        Row& r = Add(step, Op::Corridor, hintNext);
        r.zones[0] = zone;
        r.voice = hint;
        r.n = threshold;
        r.n2 = resetTo;
        r.alt = outside;
        r.alt2 = onLine;
        r.pre = kTick;
        return r;
    }
    // One leg of the run: runway, heading and brake tests while the speed builds up.
    // base: runway test (base + 1 passes on to base + 5, base + 2 and + 3 fail); base + 5 the
    // heading test with its prompt from base + 6; brake1 - 1 the brake test, brake1 its failure.
    void RunLeg(int base, int brake1, int next) {
        RunwayTest(base, base + 1, base + 5, base + 2, base + 3);
        Branch(base + 5, Cond::HeadingOffRun, base + 6, brake1 - 1, 0, kRetry0);
        HeadingPrompt({base + 6, base + 7, base + 8, base + 9}, 90, base);
        Branch(brake1 - 1, Cond::BrakeOn, brake1, next);
        BrakeFailure(brake1, brake1 + 1, brake1 + 2);
    }
    // One roll-out prompt and its tests (15000 to 15290 and the same shifted by 300 and 600).
    void RollOut(int base, std::initializer_list<const char*> exits, int exitNext, int done) {
        RunwayTest(base, base + 10, base + 20, base + 50, base + 60);
        InZones(base + 20, exits, base + 70, base + 100, kRetry0, kRetry0 | kFrame0);
        Say(base + 70, base + 80, "FL001_017.wav", exitNext, kRetry0);
        Row& m = Add(base + 100, Op::MoveReached, base + 110);
        m.n = 8;
        m.alt = base + 190;
        Reminder(D2, {base + 110, base + 120, base + 130, -1}, base + 100);
        Nop(base + 190, base + 200, kRetry0 | kFrame0);
        Branch(base + 200, Cond::HeadingOffRun, base + 210, base + 290, 0, kRetry0);
        HeadingPrompt({base + 210, base + 220, base + 230, base + 240}, 90, base + 200, kRetry0);
        Nop(base + 290, done);
    }
};

std::vector<Row> BuildScript() {
    Script s;

    // ---- engine start and the first hold ----
    s.Add(0, Op::Begin, 10);
    s.Wait(10, 30, 11);
    s.Say(11, 12, "FL001_001.wav", 13, kRetry0);
    s.Say(13, 14, "FL001_002.wav", 20, kRetry0 | kFrame0 | kFreezeOff);
    s.CountUntil(20, 150, 21, Cond::EnginesRunning, 130);
    s.Reminder(A, {21, 22, 23, -1}, 20);
    s.Wait(130, 60, 131);
    s.Say(131, 132, "FL001_003.wav", 140, kRetry0 | kFrame0 | kMark);
    s.HoldStill(140, 90, 1.0f, 149, 9750);
    s.RouteTest(9750, Cond::RouteZ1, 141, 9760, 9770);
    s.Reminder(B, {141, 142, 143, 144}, 140, kMark, 150);
    s.Nop(149, 8100);

    // ---- five explanations at the stand ----
    const Script::Explanation stand[5] = {
        {{8100, 0}, 0, 8110, 8120, "FL001_004_1.wav", 8130, 9500, 9510, 9520, {8140, 8150, 8160, 8170}, 8190},
        {{8190, 8200}, 0, 8210, 8220, "FL001_004_2.wav", 8230, 9550, 9560, 9570, {8240, 8250, 8260, 8270}, 8290},
        {{8290, 8300}, 60, 8310, 8320, "FL001_004_3.wav", 8330, 9600, 9610, 9620, {8340, 8350, 8360, 8370}, 8390},
        {{8390, 8400}, 0, 8410, 8420, "FL001_004_4.wav", 8430, 9650, 9660, 9670, {8440, 8450, 8460, 8470}, 8490},
        {{8490, 8500}, 0, 8510, 8520, "FL001_004_5.wav", 8530, 9700, 9710, 9720, {8540, 8550, 8560, 8570}, 8590},
    };
    for (const auto& e : stand) s.Explain(e, Cond::RouteZ1);
    s.Nop(8590, 10000);

    // ---- start taxiing along the outbound line ----
    s.Nop(10000, 10010);
    s.Say(10010, 10020, "FL001_005.wav", 10030, kRetry0 | kFrame0 | kMark);
    s.Wait(10030, 30, 10050);
    s.InZones(10050, {"SHC01107", "SHC00002"}, 10200, 10060, 0, kTimer120);
    s.InZones(10060, {"SHC07010"}, 10080, 10061).pre |= kTick;
    s.Corridor(10061, "SHC07011", "FL001_07011.wav", 120, 60, 10065, 10062, 10080);
    s.VoiceEnd(10062, 10080);
    s.Corridor(10065, "SHC07012", "FL001_07012.wav", 60, 0, 10070, 10066, 10080);
    s.VoiceEnd(10066, 10080);
    s.Fail(10070, kOffRoute, 12);
    {
        Row& r = s.Add(10080, Op::MoveCount, 10100);
        r.n = 90;
        r.alt = 10190;
        r.pre = kTick;
    }
    s.Reminder(D, {10100, 10110, 10120, 10130}, 10050, kMark, 90);
    s.InZones(10190, {"SHC01107", "SHC00002"}, 10200, 10060).pre |= kTick;
    s.Nop(10200, 10210);
    s.InZones(10210, {"SHC01107"}, 10220, 10400);
    // At the end of the line: the turn onto the taxiway; a wrong reminder block exit would leave
    // the lesson waiting in silence, so block E comes back to its heading test.
    s.Add(10220, Op::VoiceByHeading, 10230);
    s.VoiceEnd(10230, 10240, kRetry0 | kMark);
    s.Wait(10240, 300, 10300);
    s.Branch(10300, Cond::HeadingSouth, 10390, 10310);
    s.Reminder(E, {10310, 10320, 10330, 10340}, 10300, 0, 90);
    s.Nop(10390, 410).pre = kArm2;
    s.VoiceEnd(10400, 10410, kRetry0 | kMark);
    s.InZones(10410, {"SHC00002"}, 10420, 10200);
    s.Add(10420, Op::VoiceByHeading, 10430);
    s.VoiceEnd(10430, 10440, kRetry0 | kMark);
    s.Wait(10440, 300, 10500);
    s.Branch(10500, Cond::HeadingSouth, 10590, 10510);
    s.Reminder(E, {10510, 10520, 10530, 10540}, 10500, 0, 90);
    s.Nop(10590, 410).pre = kArm2;

    // ---- onto the taxiway and to the stop line ----
    s.Nop(410, 411, kRetry0);
    s.Branch(411, Cond::HeadingSouth, 425, 420, kRetry0);
    s.HeadingPrompt({420, 421, 422, 423}, 150, 411);
    s.Nop(425, 430);
    s.InZones(430, {"SHC07102"}, 450, 410);
    s.Voice(450, "FL001_008.wav", 451).pre = kDisarm2;
    s.VoiceEnd(451, 500, kRetry0 | kTaxiCounters0);
    s.Nop(500, 505).pre = kTick;
    s.InZones(505, {"SHC02002"}, 540, 510, kRetry0, kRetry0 | kFrame0).pre |= kTick;
    {
        Row& r = s.Add(510, Op::MoveCount, 511);
        r.n = 60;
        r.alt = 520;
        r.alt2 = 515;
        r.pre = kTick;
    }
    s.Reminder(D2, {511, 512, 513, 514}, 510, 0, 150);
    s.Reminder(T2STP, {515, 516, 517, 518}, 510, 0, 150);
    s.Nop(520, 530).pre = kTick;
    {
        // The position marked in 505: off the taxiway and the runway the lesson ends.
        Row& r = s.Branch(530, Cond::InAny, 500, 535);
        r.zones[0] = "SHC00002";
        r.zones[1] = "SHC00003";
        r.pre = kTick;
    }
    s.FailAfterVoice(535, 536, kNotAsTold, 0, 47);
    s.Wait(540, 60, 541, kFrame0 | kRetry0);
    s.CountUntil(541, 150, 542, Cond::SpeedBelow, 550).f = 0.15f;
    s.Reminder(F, {542, 543, 544, -1}, 541, kFrame0);
    s.Nop(550, 551, kRetry0);
    s.InZones(551, {"SHC00003"}, 552, 560);
    s.Reminder(RWY, {552, 553, 554, 555}, 551, 0, 300);
    s.Nop(560, 561, kRetry0);
    s.InZones(561, {"SHC02002"}, 580, 562);
    s.Reminder(F, {562, 563, 564, 565}, 561, 0, 300);
    s.Wait(580, 60, 581).pre = kFreezeOn;
    s.Say(581, 582, "FL001_009.wav", 583, kFreezeOff | kRetry0);
    s.Wait(583, 60, 630);

    // ---- flaps ----
    s.Nop(630, 631, kRetry0 | kFrame0);
    s.CountUntil(631, 150, 632, Cond::FlapFirstDetent, 11000);
    s.Reminder(G, {632, 633, 634, -1}, 631);

    // ---- four explanations at the stop line ----
    const Script::Explanation line[4] = {
        {{11000, 0}, 0, 11010, 11020, "FL001_010_1.wav", 11030, 11050, 11060, 11070, {11100, 11110, 11120, 11130}, 11190},
        {{11190, 11200}, 0, 11210, 11220, "FL001_010_2.wav", 11230, 11250, 11260, 11270, {11300, 11310, 11320, 11330}, 11390},
        {{11390, 11400}, 60, 11410, 11420, "FL001_010_3.wav", 11430, 11450, 11460, 11470, {11500, 11510, 11520, 11530}, 11590},
        {{11590, 11600}, 0, 11610, 11620, "FL001_010_4.wav", 11630, 11650, 11660, 11670, {11700, 11710, 11720, 11730}, 11790},
    };
    for (const auto& e : line) s.Explain(e, Cond::RouteZ2);
    s.Nop(11790, 720);

    // ---- onto the runway, stop and line up ----
    s.Nop(720, 721);
    s.Say(721, 722, "FL001_011.wav", 790, kRetry0);
    s.Nop(790, 791, kRetry0 | kFrame0 | kTimer360);
    {
        Row& r = s.Add(791, Op::RunwayEntry, 792);
        r.alt = 840;
        r.onAlt = kRetry0;
    }
    s.Reminder(I, {792, 793, 794, -1}, 791, 0, 0, kTick);
    s.Wait(840, 60, 841, kFrame0 | kRetry0);
    {
        Row& r = s.Add(841, Op::RunwayStop, 842);
        r.alt = 850;
        r.onAlt = kRetry0;
    }
    s.Reminder(J, {842, 843, 844, -1}, 841, 0, 0, kTick);
    s.Branch(850, Cond::HeadingOffLineUp, 851, 859);
    s.HeadingPrompt({851, 852, 853, 854}, 150, 850);
    s.Nop(859, 870);

    // ---- power and the run ----
    s.Wait(870, 150, 871);
    s.Say(871, 872, "FL001_012.wav", 880, kRetry0 | kMark);
    s.Wait(880, 60, 881);
    s.Branch(881, Cond::ThrottleAbove, 889, 882).f = 0.92f;
    s.Reminder(PWA, {882, 883, 884, 885}, 881, 0, 150);
    s.Nop(889, 920);
    s.Nop(920, 925).pre = kArm5;
    s.RunLeg(925, 941, 950);
    s.Branch(950, Cond::SpeedBelow, 925, 951).f = 36.0f;
    {
        Row& r = s.Add(951, Op::SpeedLadder, 970);
        r.f = 47.0f;
        r.f2 = 37.0f;
        r.alt = 952;
    }
    s.Add(952, Op::VoiceMW, 953).voice = "FL001_013.wav";
    s.Wait(953, 30, 954);
    s.VoiceEnd(954, 955);
    s.RunLeg(955, 966, 970);
    s.Branch(970, Cond::SpeedBelow, 955, 971).f = 46.0f;
    {
        Row& r = s.Add(971, Op::SpeedLadder, 990);
        r.f = 55.0f;
        r.f2 = 47.0f;
        r.alt = 972;
    }
    s.Add(972, Op::VoiceMW, 973).voice = "FL001_014.wav";
    s.Wait(973, 30, 974);
    s.VoiceEnd(974, 975);
    s.RunLeg(975, 986, 990);
    s.Branch(990, Cond::SpeedBelow, 975, 991).f = 79.0f;
    s.Branch(991, Cond::SpeedAtLeast, 992, 991).f = 80.0f;
    s.Voice(992, "FL001_015.wav", 993).pre = kDisarm5;
    s.VoiceEnd(993, 3000, kRetry0 | kMark);

    // ---- cut the power ----
    s.Wait(3000, 90, 3010);
    s.Branch(3010, Cond::ThrottleAtMost, 3090, 3050).f = 0.1f;
    {
        Row& r = s.Add(3050, Op::PowerCut, 3060);
        r.block = PW;
    }
    s.VoiceEnd(3060, 3070);
    s.Add(3070, Op::RemindJudge, 3080).block = PW;
    s.Wait(3080, 90, 3010);
    s.Nop(3090, 1000);
    s.Nop(1000, 12000);

    // ---- roll out to an exit ----
    s.Nop(12000, 12010);
    s.Say(12010, 12020, "FL001_016_1.wav", 15000, kRetry0 | kMark);
    s.RollOut(15000, {"SHC03005"}, 12100, 12100);
    s.Nop(12100, 12110);
    s.Say(12110, 12120, "FL001_016_2.wav", 15300, kRetry0 | kMark);
    s.RollOut(15300, {"SHC03005"}, 12200, 12200);
    s.Nop(12200, 12210);
    s.Say(12210, 12220, "FL001_016_3.wav", 15600, kRetry0 | kMark);
    s.RollOut(15600, {"SHC03004", "SHC03005"}, 1120, 15600);

    // ---- off the runway, back along the return line, stop at the stand ----
    s.Nop(1120, 1121, kRetry0 | kFrame0);
    {
        Row& r = s.Add(1121, Op::LeaveRunway, 1122);
        r.alt = 1150;
        r.onAlt = kArm2 | kRetry0;
    }
    s.Reminder(L, {1122, 1123, 1124, -1}, 1121);
    s.Nop(1150, 1151, kRetry0 | kFrame0);
    {
        Row& r = s.CountUntil(1151, 300, 1154, Cond::InAny, 1152, kRetry0);
        r.zones[0] = "SHC02004";
        r.zones[1] = "SHC02005";
        r.pre = kMark;
    }
    s.Say(1152, 1153, "FL001_X01.wav", 4100, kRetry0);
    s.Reminder(X01, {1154, 1155, 1156, -1}, 1151);
    s.Wait(4100, 450, 4110);
    s.Branch(4110, Cond::HeadingSouth, 4190, 4120);
    s.Reminder(HDG, {4120, 4130, 4140, 4150}, 4160, 0, 150);
    s.Nop(4160, 4110);
    s.Nop(4190, 1170);
    s.InZones(1170, {"SHC07005"}, 1171, 1175);
    s.Nop(1175, 4110);
    s.Say(1171, 1172, "FL001_018.wav", 1230, kRetry0);
    s.Nop(1230, 1250);
    s.Nop(1250, 1251, kFrame0 | kRetry0);
    {
        Row& r = s.Add(1251, Op::ParkEntry, 4000);
        r.alt = 20000;
        r.onAlt = kRetry0;
    }
    s.Branch(4000, Cond::HeadingOffPark, 4010, 20000, 0, kRetry0 | kFrame0 | kTimer120 | kDisarm2);
    s.Reminder(M, {4010, 4011, 4012, -1}, 1251);
    s.InZones(20000, {"SHC01001"}, 1260, 20010);
    s.InZones(20010, {"SHC07013"}, 20100, 20020).pre |= kTick;
    s.Corridor(20020, "SHC07014", "FL001_07011.wav", 120, 60, 20040, 20030, 20100);
    s.VoiceEnd(20030, 20100);
    s.Corridor(20040, "SHC07015", "FL001_07012.wav", 60, 0, 20060, 20050, 20100);
    s.VoiceEnd(20050, 20100);
    s.Fail(20060, kOffRoute, 12);
    {
        Row& r = s.Add(20100, Op::MoveCount, 20200);
        r.n = 90;
        r.alt = 20290;
        r.pre = kTick;
    }
    s.Reminder(D2, {20200, 20210, 20220, 20230}, 20000, kMark, 90);
    s.InZones(20290, {"SHC01001"}, 1260, 20000, kDisarm2).pre |= kTick;
    // The pilot stops here as told: the taxi-speed check must not be left armed to fail a
    // standing aircraft, whichever way the parking area was reached.
    s.Wait(1260, 60, 1261).onEnter = kDisarm2;
    s.Say(1261, 1262, "FL001_019.wav", 1263);
    s.Wait(1263, 300, 1290, kRetry0 | kFrame0);
    s.CountUntil(1290, 150, 1291, Cond::SpeedBelow, 13000).f = 0.15f;
    s.Reminder(N, {1291, 1292, 1293, -1}, 1290);

    // ---- three explanations at the stand ----
    const Script::Explanation park[3] = {
        {{13000, 0}, 0, 13010, 13020, "FL001_020_1.wav", 13030, 13050, 13060, 13070, {13100, 13110, 13120, 13130}, 13190},
        {{13190, 13200}, 0, 13210, 13220, "FL001_020_2.wav", 13230, 13250, 13260, 13270, {13300, 13310, 13320, 13330}, 13390},
        {{13390, 13400}, 60, 13410, 13420, "FL001_020_3.wav", 13430, 13450, 13460, 13470, {13500, 13510, 13520, 13530}, 13590},
    };
    for (const auto& e : park) s.Explain(e, Cond::RouteZ3);
    s.Nop(13590, 1420);

    // ---- shut-down and release ----
    s.Nop(1420, 1421);
    s.Say(1421, 1422, "FL001_021.wav", 1450, kRetry0 | kFrame0);
    s.CountUntil(1450, 150, 1451, Cond::EnginesStopped, 1459);
    s.Reminder(P, {1451, 1452, 1453, -1}, 1450);
    s.Nop(1459, 1480);
    s.Wait(1480, 60, 1481).pre = kFreezeOn;
    s.Say(1481, 1482, "FL001_022.wav", 1483, kFreezeOff | kRetry0);
    s.Add(1483, Op::WaitArm, kDone).n = 150;
    s.Add(kDone, Op::Complete, kDone);
    s.Add(kFail, Op::Failed, kFail);

    std::sort(s.rows.begin(), s.rows.end(), [](const Row& a, const Row& b) { return a.step < b.step; });
    return s.rows;
}

const std::vector<Row>& Table() {
    static const std::vector<Row> rows = BuildScript();
    return rows;
}

const Row* FindRow(int step) {
    const std::vector<Row>& rows = Table();
    auto it = std::lower_bound(rows.begin(), rows.end(), step, [](const Row& r, int s) { return r.step < s; });
    return (it != rows.end() && it->step == step) ? &*it : nullptr;
}

bool InAnyZone(const char* const (&zones)[3], const float (&p)[3]) {
    const CVec3 v(p[0], p[1], p[2]);
    for (const char* z : zones)
        if (z != nullptr && IsInArea(z, v)) return true;
    return false;
}

bool InZone(const char* zone, const float (&p)[3]) { return IsInArea(zone, CVec3(p[0], p[1], p[2])) != 0; }

bool Airborne() {
    CLessonHost& host = LessonHost();
    return host.HasFlightModel() && host.GetAirState() == 1;
}

}  // namespace

CScenario01::CScenario01() = default;
CScenario01::~CScenario01() = default;

int CScenario01::HasStep(int step) { return FindRow(step) != nullptr ? 1 : 0; }
int CScenario01::StepCount() { return static_cast<int>(Table().size()); }

int CScenario01::Init() {
    CFlightStat& fs = g_GameEnv.FlightStat;
    fs.bAirStart = 0;
    fs.iLocation = 0;
    fs.iTimeOfDay = GetLessonTimeOfDay(1);
    fs.iCloudLevel = GetLessonCloudLevel(1);
    fs.SetWind(0.0f, 0.0f);
    fs.iWeatherSel = 10;
    LessonHost().SetBgmRequest(1);
    m_iInstructor = fs.iInstructor;
    m_iPlaneClass = 0;
    for (int n : {0, 2, 4, 5, 6}) g_CheckEnable[n] = 1;
    fs.vStartPos = CVec3(40253.0546875f, 8.650006f, -1174.3434f);
    fs.vStartDir = CVec3(256.0f, 0.0f, 0.0f);
    fs.fGroundLevel = 7.6f;
    fs.bInitControls = 1;
    fs.bEngineOn = 0;
    fs.fThrottle = 0.0f;
    fs.bGearUp = 0;
    fs.iFlapPos = 0;
    return 1;
}

int CScenario01::Start() { return 1; }

int CScenario01::Tally() { return LessonTally(1); }

int CScenario01::Update() {
    const int r = RunStep();
    if (r != 0) return r;
    if (FinishSubFrame() != 0) return -1;
    if (m_iScenarioStatus != m_iLastStatus) {
        DebugTrace("################ CScenario01::m_iScenarioStatus = %d ################ \n", m_iScenarioStatus);
        m_iLastStatus = m_iScenarioStatus;
    }
    return 0;
}

void CScenario01::Mark() { GetPlanePos(&m_fMarkPos[0], &m_fMarkPos[1], &m_fMarkPos[2]); }

void CScenario01::Apply(unsigned a) {
    if (a == 0) return;
    if (a & kTick) ++g_iTaxiTimer;
    if (a & kMark) Mark();
    if (a & kRetry0) m_iRetryCount = 0;
    if (a & kFrame0) m_iFrameCount = 0;
    if (a & kFreezeOn) SetFreeze(1);
    if (a & kFreezeOff) SetFreeze(0);
    if (a & kArm2) m_bCheckActive[2] = 1;
    if (a & kDisarm2) DisarmCheck(2);
    if (a & kArm5) m_bCheckActive[5] = 1;
    if (a & kDisarm5) DisarmCheck(5);
    if (a & kTaxiCounters0) g_iTaxiTimer = g_iTaxiStopCount = 0;
    if (a & kTimer120) g_iTaxiTimer = 120;
    if (a & kTimer360) g_iTaxiTimer = 360;
}

void CScenario01::Go(int target, unsigned actions) {
    Apply(actions);
    m_iScenarioStatus = target;
    if (const Row* r = FindRow(target)) Apply(r->onEnter);
}

namespace {

// Headings are read in -180..180; a reading that is not a number passes no gate.
bool Finite(float v) { return std::isfinite(v); }

}  // namespace

int CScenario01::RunStep() {
    const Row* row = FindRow(m_iScenarioStatus);
    if (row == nullptr) return 0;  // a step without a row does nothing
    const Row& r = *row;
    Apply(r.pre);
    CLessonHost& host = LessonHost();

    auto speed = [&]() { return static_cast<float>(GetSpeed()); };
    // Moved: faster than the limit or more than 5 m from the marked position.
    auto moved = [&](float limit) {
        float x, y, z;
        GetPlanePos(&x, &y, &z);
        const float dx = x - m_fMarkPos[0], dy = y - m_fMarkPos[1], dz = z - m_fMarkPos[2];
        return speed() > limit || std::sqrt(dx * dx + dy * dy + dz * dz) > 5.0f;
    };
    auto test = [&](Cond c) -> bool {
        const float h = GetHeading();
        switch (c) {
        case Cond::None: return false;
        case Cond::EnginesRunning: return AreEnginesRunning() != 0;
        case Cond::EnginesStopped: return AreEnginesRunning() != 1;
        case Cond::SpeedBelow: return speed() < r.f;
        case Cond::SpeedAtLeast: return speed() >= r.f;
        case Cond::FlapFirstDetent: {
            const int lever = host.GetFlapLever();
            return lever == 1 || lever == 2;
        }
        case Cond::ThrottleAbove: return GetThrottle() > r.f;
        case Cond::ThrottleAtMost: return GetThrottle() <= r.f;
        case Cond::BrakeOn: return host.GetBrakeInput() > 0.0f;
        case Cond::InAny: return InAnyZone(r.zones, m_fMarkPos);
        case Cond::RouteZ1:
            return (InZone("SHC07010", m_fMarkPos) || InZone("SHC07011", m_fMarkPos) ||
                    InZone("SHC07012", m_fMarkPos)) &&
                   InZone("SHC01007", m_fMarkPos);
        case Cond::RouteZ2:
            return InZone("SHC00002", m_fMarkPos) || InZone("SHC02002", m_fMarkPos) || InZone("SHC03002", m_fMarkPos);
        case Cond::RouteZ3:
            return (InZone("SHC07013", m_fMarkPos) || InZone("SHC07014", m_fMarkPos) ||
                    InZone("SHC07015", m_fMarkPos)) &&
                   InZone("SHC01001", m_fMarkPos);
        case Cond::RunwayClear:
            return InZone("SHC00003", m_fMarkPos) && !InZone("SHC02003", m_fMarkPos) &&
                   !InZone("SHC02002", m_fMarkPos) && !InZone("SHC03001", m_fMarkPos);
        case Cond::HeadingSouth: return Finite(h) && (h > 125.0f || h < -145.0f);
        case Cond::HeadingOffLineUp: return Finite(h) && (h <= -25.0f || h >= -5.0f);
        case Cond::HeadingOffRun: return Finite(h) && (h <= -100.0f || h >= 80.0f);
        case Cond::HeadingOffPark: return Finite(h) && (h <= 35.0f || h >= 125.0f);
        }
        return false;
    };
    // The taxi-speed rule of the runway entry and the stop on it; 1 when it failed the lesson.
    auto taxiSpeedRule = [&]() {
        if (IsVoicePlaying()) return false;
        const float s = speed();
        if (s > 30.0f) {
            PlayVoice("TAX_SPD_H.wav");
            MarkAdviceFailed(15);
            Go(kFail, 0);
            return true;
        }
        if (s > 25.0f) {
            if (g_iTaxiTimer > 180) {
                PlayVoice("TAX_SPD_G.wav");
                g_iTaxiTimer = 0;
            }
        } else if (s > 20.0f) {
            if (g_iTaxiTimer > 360) {
                PlayVoice("TAX_SPD_E.wav");
                g_iTaxiTimer = 180;
            }
        }
        return false;
    };
    auto remind = [&](const Block& b) {
        Penalize(0, b.advice, 1);
        // The n-th reminder of a block speaks its n-th voice.
        int& count = b.stopCounter ? g_iTaxiStopCount : m_iRetryCount;
        const int index = std::clamp(count, 0, 2);
        ++count;
        PlayVoice(b.voices[index]);
    };

    switch (r.op) {
    case Op::Nop:
        Go(r.next, r.onNext);
        break;
    case Op::Begin:
        SetFreeze(1);
        m_iFrameCount = 0;
        g_iTaxiTimer = 0;
        g_iTaxiStopCount = 0;
        Go(r.next, r.onNext);
        break;
    case Op::Wait:
        if (Wait(r.n) == 0) Go(r.next, r.onNext);
        break;
    case Op::WaitArm:
        Wait(r.n);
        Go(r.next, r.onNext);
        break;
    case Op::Complete:
        if (Wait(60) == 0) return 1;
        break;
    case Op::Failed:
        if (Wait(60) == 0) {
            SetAborted();
            return -1;
        }
        break;
    case Op::Voice:
        PlayVoice(r.voice);
        Go(r.next, r.onNext);
        break;
    case Op::VoiceMW:
        PlayVoiceMW(r.voice);
        Go(r.next, r.onNext);
        break;
    case Op::VoiceEnd:
        if (!IsVoicePlaying()) Go(r.next, r.onNext);
        break;
    case Op::VoiceFail:
        MarkAdviceFailed(r.n2);
        PlayVoice(r.voice);
        Go(kFail, 0);
        break;
    case Op::FailEnd:
        if (IsVoicePlaying()) break;
        if (r.n > 0 && Wait(r.n) != 0) break;
        MarkAdviceFailed(r.n2);
        Go(kFail, 0);
        break;
    case Op::CountUntil: {
        int target = -1;
        unsigned actions = 0;
        if (++m_iFrameCount >= r.n) {
            m_iFrameCount = 0;
            target = r.next;
            actions = r.onNext;
        }
        if (test(r.cond)) {
            target = r.alt;
            actions = r.onAlt;
        }
        if (target >= 0) Go(target, actions);
        break;
    }
    case Op::HoldStill:
        // The count is compared with the limit less half a frame: n test frames, then held.
        if (static_cast<float>(m_iFrameCount) > static_cast<float>(r.n) - 0.5f) {
            m_iFrameCount = 0;
            Go(r.next, r.onNext);
        } else {
            ++m_iFrameCount;
            if (moved(r.f)) Go(r.alt, r.onAlt);
        }
        break;
    case Op::Branch:
        if (test(r.cond)) Go(r.next, r.onNext);
        else if (r.alt != r.step) Go(r.alt, r.onAlt);
        break;
    case Op::Remind: {
        const Block& b = kBlocks[r.block];
        if (b.quiet && IsVoicePlaying()) break;
        remind(b);
        Go(r.next, r.onNext);
        break;
    }
    case Op::RemindJudge: {
        const Block& b = kBlocks[r.block];
        const int count = b.stopCounter ? g_iTaxiStopCount : m_iRetryCount;
        if (count >= 3) {
            MarkAdviceFailed(b.advice);
            Go(kFail, 0);
        } else {
            Go(r.next, r.onNext);
        }
        break;
    }
    case Op::HdgPrompt:
        ++m_iRetryCount;
        PlayHeadingVoice(m_iRetryCount);
        Go(r.next, r.onNext);
        break;
    case Op::HdgJudge:
        if (m_iRetryCount >= 3) {
            Apply(r.onAlt);
            MarkAdviceFailed(11);
            Go(kFail, 0);
        } else {
            Go(r.next, r.onNext);
        }
        break;
    case Op::Corridor:
        if (!InZone(r.zones[0], m_fMarkPos)) {
            Go(r.alt, r.onAlt);
        } else if (g_iTaxiTimer > r.n) {
            PlayVoice(r.voice);
            g_iTaxiTimer = r.n2;
            Go(r.next, r.onNext);
        } else {
            Go(r.alt2, 0);
        }
        break;
    case Op::MoveCount: {
        int target = -1;
        if (++m_iFrameCount >= r.n) {
            m_iFrameCount = 0;
            target = r.next;
        }
        if (moved(1.0f)) target = r.alt;
        // On the way to the stop line: too long on the way brings a prompt to hurry.
        if (r.alt2 >= 0 && g_iTaxiTimer > 900) {
            g_iTaxiTimer -= 300;
            target = r.alt2;
        }
        if (target >= 0) Go(target, 0);
        break;
    }
    case Op::MoveReached: {
        int target = -1;
        if (m_iFrameCount >= r.n) target = r.next;
        else ++m_iFrameCount;
        if (moved(1.0f)) target = r.alt;
        if (target >= 0) Go(target, 0);
        break;
    }
    case Op::VoiceByHeading: {
        const float h = GetHeading();
        PlayVoice((h <= -145.0f || h >= -55.0f) ? "FL001_X02.wav" : "FL001_006.wav");
        Go(r.next, r.onNext);
        break;
    }
    case Op::SpeedLadder: {
        const float s = speed();
        if (s > r.f) Go(r.next, r.onNext);
        else if (s > r.f2) Go(r.alt, r.onAlt);
        break;
    }
    case Op::RunwayEntry:
        ++m_iFrameCount;
        ++g_iTaxiTimer;
        if (m_iFrameCount >= 600) {
            m_iFrameCount = 0;
            Go(r.next, r.onNext);
            break;
        }
        Mark();
        if (InZone("SHC00003", m_fMarkPos)) Go(r.alt, r.onAlt);
        taxiSpeedRule();
        break;
    case Op::RunwayStop:
        ++m_iFrameCount;
        ++g_iTaxiTimer;
        if (m_iFrameCount >= 600) {
            m_iFrameCount = 0;
            Go(r.next, r.onNext);
            break;
        }
        if (speed() < 0.15f) Go(r.alt, r.onAlt);
        taxiSpeedRule();
        break;
    case Op::PowerCut: {
        float p[3];
        GetPlanePos(&p[0], &p[1], &p[2]);
        if (InZone("SHC00003", p) && !Airborne()) {
            remind(kBlocks[r.block]);
            Go(r.next, r.onNext);
        } else {
            PlayVoice(kNotAsTold);
            MarkAdviceFailed(10);
            Go(kFail, 0);
        }
        break;
    }
    case Op::LeaveRunway: {
        if (++m_iFrameCount >= 450) {
            m_iFrameCount = 0;
            Go(r.next, r.onNext);
        }
        Mark();
        if (InZone("SHC00002", m_fMarkPos)) Go(r.alt, r.onAlt);
        const float h = GetHeading();
        if (Airborne()) {
            PlayVoice(kNotAsTold);
            MarkAdviceFailed(10);
            Go(kFail, 0);
        } else if (Finite(h) && (h > 125.0f || h < -145.0f)) {
            PlayVoice(kNotAsTold);
            MarkAdviceFailed(11);
            Go(kFail, 0);
        }
        break;
    }
    case Op::ParkEntry:
        if (m_iFrameCount > 239) {
            m_iFrameCount = 0;
            Go(r.next, r.onNext);
        } else {
            ++m_iFrameCount;
            Mark();
            if (InZone("SHC00001", m_fMarkPos)) Go(r.alt, r.onAlt);
        }
        break;
    }
    return 0;
}

CLessonSlots* MakeScenario01() { return new (std::nothrow) CScenario01(); }
