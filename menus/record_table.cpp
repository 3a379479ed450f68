/*
 * Builds and draws the pilot record table. It has a frame, a grid, labels, unit marks and number
 * displays for day, night and total flying time of four groups and their sum, and counts of
 * takeoffs, landings and crashes. Create sets up every sprite from the tables below, reads the
 * values once from g_GameStat and calls Place. SetPos moves everything that follows the origin and
 * calls Place too. Place sets the rule and the number displays, and Render draws the frame first
 * and the numbers last.
 */
#include "menus/record_table.h"

#include <algorithm>

#include "menus/scene.h"
#include "state/game_stat.h"

namespace {

constexpr const char* kFrameTex = "09-00.dds";  // 256 x 256
constexpr const char* kTableTex = "09-01.dds";  // 512 x 512

// A piece: place (screen or offset), size, inclusive texel rectangle.
struct Piece {
    // uR and vB are inclusive, so a piece whose uL equals uR stretches one texel column across its
    // whole width.
    int x, y, w, h, uL, vT, uR, vB;
};

// The frame stands at fixed screen places around the table at (83, 93); only the rule moves
// with the origin.
constexpr Piece kFrame[CRecordTable::kFramePieces] = {
    {83, 93, 4, 4, 228, 70, 231, 73},      {83, 391, 4, 4, 228, 90, 231, 93},
    {553, 93, 4, 4, 238, 70, 241, 73},     {553, 391, 4, 4, 238, 90, 241, 93},
    {83, 95, 4, 298, 228, 73, 231, 90},    {553, 95, 4, 298, 238, 73, 241, 90},
    {85, 93, 470, 4, 231, 70, 238, 73},    {85, 391, 470, 4, 231, 90, 238, 93},
    {85, 95, 470, 298, 50, 130, 50, 130},  {4, 50, 468, 3, 268, 77, 272, 78},
};
// The index of the rule in kFrame. The pieces before it are absolute screen places.
constexpr int kFixedFramePieces = 9;

// The four corner marks (hidden), then the grid; every grid line stretches one texel.
constexpr Piece kLineCells[CRecordTable::kLines] = {
    {7, 67, 5, 5, 266, 77, 270, 81},     {7, 231, 5, 5, 266, 82, 270, 86},
    {463, 67, 5, 5, 271, 77, 275, 81},   {463, 231, 5, 5, 271, 82, 275, 86},
    {7, 67, 462, 3, 272, 509, 272, 509}, {9, 94, 458, 5, 272, 509, 272, 509},
    {9, 123, 458, 3, 272, 509, 272, 509}, {9, 150, 458, 3, 272, 509, 272, 509},
    {9, 177, 458, 3, 272, 509, 272, 509}, {9, 204, 458, 5, 272, 509, 272, 509},
    {7, 233, 462, 3, 272, 509, 272, 509}, {7, 69, 3, 165, 272, 509, 272, 509},
    {256, 69, 3, 165, 272, 509, 272, 509}, {466, 69, 3, 165, 272, 509, 272, 509},
    {149, 69, 5, 165, 272, 509, 272, 509}, {360, 69, 5, 165, 272, 509, 272, 509},
};

// Offset, size, texel origin.
struct Cell {
    int x, y, w, h, u, v;
};
constexpr Cell kLabelCells[CRecordTable::kLabels] = {
    {147, 17, 178, 28, 118, 0},                                  // title
    {12, 99, 75, 24, 0, 29},    {12, 126, 75, 24, 75, 29},       // groups 0 and 1
    {12, 153, 75, 24, 150, 29}, {12, 179, 136, 25, 296, 0},      // groups 2 and 3
    {41, 209, 25, 24, 410, 26}, {91, 209, 25, 24, 435, 26},      // sum row
    {166, 70, 24, 24, 225, 28}, {216, 70, 24, 24, 273, 28},      // column headings
    {270, 70, 24, 24, 249, 28}, {320, 70, 24, 24, 273, 28},
    {381, 70, 25, 24, 410, 26}, {421, 70, 25, 24, 435, 26},
    {23, 240, 51, 24, 1, 53},   {23, 270, 50, 23, 50, 54},       // count labels
    {73, 240, 49, 23, 100, 54}, {73, 270, 49, 24, 100, 53},
    {312, 270, 49, 24, 149, 53},
    {185, 242, 21, 22, 408, 76}, {185, 272, 21, 22, 408, 76},    // count units
    {424, 272, 21, 22, 408, 76},
};

// Per column: the number's x and digits, the mark's x and cell.
struct Column {
    int numberX, digits, markX, markW, markU, markV;
};
constexpr Column kColumnCells[CRecordTable::kColumns] = {
    {153, 5, 213, 8, 503, 50}, {221, 2, 245, 10, 503, 59}, {257, 5, 317, 8, 503, 50},
    {325, 2, 349, 10, 503, 59}, {363, 5, 423, 8, 503, 50}, {431, 2, 455, 10, 503, 59},
};
constexpr int kMarkH = 8;

// Rows 0 to 3 are the groups, 27 pixels apart (102, 129, 156, 183). Row 4, the sum, sits at 212,
// below the thicker rule. Marks sit 12 pixels below their numbers.
int RowNumberY(int row) { return row < 4 ? 102 + 27 * row : 212; }
int RowMarkY(int row) { return row < 4 ? 114 + 27 * row : 224; }

constexpr int kCountX[CRecordTable::kCounts] = {135, 135, 374};
constexpr int kCountY[CRecordTable::kCounts] = {243, 273, 273};
constexpr int kCountDigits = 4;

// Clamping into 0..kMaxShown in 64 bits before narrowing keeps a negative or oversized total from
// wrapping in the int display.
int Shown(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, CRecordTable::kMaxShown)); }

// Hours and minutes of a minute count.
void Split(int64_t minutes, int* out) {
    // 135 minutes gives 2 hours and 15 minutes. Since the input is not negative, the minutes stay
    // under 60 and only the hours can reach the clamp.
    out[0] = Shown(minutes / 60);
    out[1] = Shown(minutes % 60);
}

}  // namespace

CRecordTable::Values CRecordTable::ValuesOf(const CGameStat& stat) {
    Values v;
    int64_t sumDay = 0, sumNight = 0;
    for (int g = 0; g < 4; ++g) {
        // Negative stored minutes count as zero, so they cannot lower the sums.
        const int64_t day = std::max(stat.iDayMinutes[g], 0);
        const int64_t night = std::max(stat.iNightMinutes[g], 0);
        // The columns pair hours with minutes: 0 and 1 are day, 2 and 3 night, 4 and 5 day plus
        // night.
        Split(day, &v.time[g][0]);
        Split(night, &v.time[g][2]);
        Split(day + night, &v.time[g][4]);
        sumDay += day;
        sumNight += night;
    }
    // Row 4 sums the four groups in 64 bits before splitting, so a large total cannot overflow
    // int.
    Split(sumDay, &v.time[4][0]);
    Split(sumNight, &v.time[4][2]);
    Split(sumDay + sumNight, &v.time[4][4]);
    v.counts[0] = Shown(stat.iTotalTakeoffs);
    v.counts[1] = Shown(stat.iTotalLandings);
    v.counts[2] = Shown(stat.iTotalCrashes);
    return v;
}

CRecordTable::CRecordTable() {
    // The time displays are stored row by row at r * kColumns + c. Each takes its column's digit
    // count: 5 for hours, 2 for minutes.
    for (int i = 0; i < kRows * kColumns; ++i) m_pTime[i] = std::make_unique<CNumberDisplay>(kColumnCells[i % kColumns].digits);
    for (auto& c : m_pCount) c = std::make_unique<CNumberDisplay>(kCountDigits);
}

CRecordTable::~CRecordTable() = default;

int CRecordTable::Create() {
    for (int i = 0; i < kFramePieces; ++i) {
        const Piece& p = kFrame[i];
        // The rule's texels lie beyond the 256 texels of the frame's picture; they are the
        // table picture's, beside the corner marks of the same colour.
        const bool rule = i == kFixedFramePieces;
        SetupMenuSprite(m_Frame[i], rule ? kTableTex : kFrameTex, rule ? 512 : 256, rule ? 512 : 256, p.x, p.y, p.w,
                        p.h, p.uL, p.vT, 0, 1);
        m_Frame[i].SetUVRect(p.uL, p.vT, p.uR, p.vB);
    }
    for (int i = 0; i < kLines; ++i) {
        const Piece& p = kLineCells[i];
        // The last argument is 0 only for the four corner marks, the hidden ones, and 1 for every
        // grid line.
        SetupMenuSprite(m_Line[i], kTableTex, 512, 512, iX + p.x, iY + p.y, p.w, p.h, p.uL, p.vT, 1,
                        i < kCornerMarks ? 0 : 1);
        m_Line[i].SetUVRect(p.uL, p.vT, p.uR, p.vB);
    }
    for (int i = 0; i < kLabels; ++i) {
        const Cell& c = kLabelCells[i];
        SetupMenuSprite(m_Label[i], kTableTex, 512, 512, iX + c.x, iY + c.y, c.w, c.h, c.u, c.v, 1, 1);
        KeepSpriteInCell(m_Label[i]);
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const Column& col = kColumnCells[c];
            SetupMenuSprite(m_Unit[r * kColumns + c], kTableTex, 512, 512, iX + col.markX, iY + RowMarkY(r), col.markW,
                            kMarkH, col.markU, col.markV, 1, 1);
            KeepSpriteInCell(m_Unit[r * kColumns + c]);
        }
    // The statistics are read only here, so the table shows them as they stood when Create ran.
    const Values v = ValuesOf(g_GameStat);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) Time(r, c).m_iValue = v.time[r][c];
    for (int i = 0; i < kCounts; ++i) Count(i).m_iValue = v.counts[i];
    // Create laid the rule at its bare offset (4, 50). Place moves it to the origin along with the
    // number displays.
    Place();
    return 1;
}

int CRecordTable::SetPos(int x, int y) {
    iX = x;
    iY = y;
    // The frame pieces are not touched here because they are fixed screen places. The rule and the
    // numbers follow through Place.
    for (int i = 0; i < kLines; ++i) m_Line[i].SetPos(x + kLineCells[i].x, y + kLineCells[i].y);
    for (int i = 0; i < kLabels; ++i) m_Label[i].SetPos(x + kLabelCells[i].x, y + kLabelCells[i].y);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) m_Unit[r * kColumns + c].SetPos(x + kColumnCells[c].markX, y + RowMarkY(r));
    Place();
    return 1;
}

// The number displays at the origin, rebuilt with their stored values.
void CRecordTable::Place() {
    const Piece& rule = kFrame[kFixedFramePieces];
    m_Frame[kFixedFramePieces].SetPos(iX + rule.x, iY + rule.y);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) Time(r, c).SetPos(iX + kColumnCells[c].numberX, iY + RowNumberY(r));
    for (int i = 0; i < kCounts; ++i) Count(i).SetPos(iX + kCountX[i], iY + kCountY[i]);
}

int CRecordTable::Render() {
    // Later calls draw over earlier ones, so the numbers come last and lie above the grid and
    // labels.
    for (CSpriteItem& s : m_Frame) s.Render();
    for (CSpriteItem& s : m_Line) s.Render();
    for (CSpriteItem& s : m_Label) s.Render();
    for (CSpriteItem& s : m_Unit) s.Render();
    for (auto& t : m_pTime) t->Render();
    for (auto& c : m_pCount) c->Render();
    return 1;
}
