/*
 * Lays out the six record-book pages from the progress record in g_GameStat. Each page's Create
 * adds its sprites, digit displays, dots and name label to the page's PageLayout at fixed screen
 * positions, and keeps pointers to the elements that show profile or date values. Pages 3 and 5
 * share the licence-front builder, where a card number picks the title strip and the issue-date
 * entry. Pages 4 and 6 share the back builder and then add rating rows. Dates come from the
 * RecordDates entries; the birth date comes from Profile words 2 to 4.
 */
#include "career/record_pages.h"

#include "engine/sprite/sprite_anime.h"
#include "engine/sprite/text_widgets.h"
#include "state/game_stat.h"

namespace {

constexpr const char* kAtlas = "09-05.dds";
constexpr const char* kCard = "licence0.dds";
constexpr const char* kStrips = "licence1.dds";

struct Ymd {
    int year, month, day;
};

// A date entry is read by its first, second and fourth words.
Ymd DateEntry(int entry) {
    // An entry outside 0 to 11 yields a zero year, month and day, so the caller still gets three
    // displays.
    if (entry < 0 || entry >= 12) return {0, 0, 0};
    const SYSTEMTIME& t = g_GameStat.RecordDates[entry];
    return {t.wYear, t.wMonth, t.wDay};
}

// Adds year, month and day displays of digit type D on one row y, at three x positions: four
// digits for the year, two each for month and day, all with Digits' default blankZeros of 1.
template <class D>
PageDate<D> AddDate(PageLayout& l, const Ymd& d, int x0, int x1, int x2, int y) {
    PageDate<D> out;
    out.pYear = l.Digits<D>(4, x0, y, d.year);
    out.pMonth = l.Digits<D>(2, x1, y, d.month);
    out.pDay = l.Digits<D>(2, x2, y, d.day);
    return out;
}

// Profile words 2, 3 and 4 are read as year, month and day; page 1 shows the same words through
// number displays.
Ymd Birth() { return {g_GameStat.Profile[2], g_GameStat.Profile[3], g_GameStat.Profile[4]}; }

// RegionCell turns Profile[0] into the texel corner of its cell, which is drawn at its full 96 x
// 25 size with alpha flag 1.
CSpriteItem* AddRegion(PageLayout& l, int x, int y) {
    int u = 0, v = 0;
    RegionCell(g_GameStat.Profile[0], &u, &v);
    return l.Sprite(kAtlas, x, y, 96, 25, u, v, 1);
}

}  // namespace

void CRecordPage1::Create() {
    PageLayout& l = m_Layout;
    // The frame is a panel, six horizontal rules, two side edges and three short dividers, each
    // drawn with alpha 0 from a small texel range given by the u,v and uR,vB arguments.
    l.Sprite(kAtlas, 92, 116, 456, 240, 500, 10, 0, 501, 10);
    for (int y : {114, 130, 200, 270, 340, 356}) l.Sprite(kAtlas, 90, y, 460, 2, 499, 13, 0, 502, 14);
    l.Sprite(kAtlas, 90, 114, 2, 244, 503, 8, 0, 504, 14);
    l.Sprite(kAtlas, 548, 114, 2, 244, 503, 8, 0, 504, 14);
    l.Sprite(kAtlas, 240, 201, 2, 70, 503, 8, 0, 504, 14);
    l.Sprite(kAtlas, 466, 201, 2, 70, 503, 8, 0, 504, 14);
    l.Sprite(kAtlas, 319, 271, 2, 70, 503, 8, 0, 504, 14);
    struct Cut {
        int x, y, w, h, u, v;
    };
    const Cut cuts[] = {
        // captions
        {98, 135, 47, 24, 192, 454}, {98, 205, 48, 24, 239, 454}, {247, 206, 95, 24, 287, 454},
        {476, 205, 48, 24, 382, 454}, {99, 275, 48, 24, 430, 454}, {326, 275, 49, 24, 326, 204},
        // date marks
        {339, 244, 19, 19, 446, 45}, {387, 245, 16, 18, 496, 18}, {438, 245, 13, 18, 496, 37},
        // decimal points
        {242, 328, 5, 4, 465, 60}, {471, 328, 5, 4, 465, 60},
        // unit marks
        {270, 322, 30, 12, 446, 65}, {499, 316, 26, 22, 419, 206},
    };
    for (const Cut& c : cuts) l.Sprite(kAtlas, c.x, c.y, c.w, c.h, c.u, c.v, 1);
    l.Name(102, 169);
    m_pRegion = AddRegion(l, 130, 239);
    // Any nonzero Profile[1] takes the mark at u 397; zero takes the one at u 375.
    m_pSex = l.Sprite(kAtlas, 500, 240, 22, 23, g_GameStat.Profile[1] != 0 ? 397 : 375, 205, 1);
    const int* p = g_GameStat.Profile;
    m_pBirth[0] = l.Number(4, 287, 243, p[2]);
    m_pBirth[1] = l.Number(2, 361, 243, p[3]);
    m_pBirth[2] = l.Number(2, 409, 243, p[4]);
    // Height and weight are each split into a three-digit whole part and a one-digit part, which
    // sits after the decimal-point cuts at x 242 and 471.
    m_pHeight[0] = l.Number(3, 202, 313, p[5]);
    m_pHeight[1] = l.Number(1, 254, 313, p[6]);
    m_pWeight[0] = l.Number(3, 432, 313, p[7]);
    m_pWeight[1] = l.Number(1, 483, 313, p[8]);
}

void CRecordPage2::Create() {
    PageLayout& l = m_Layout;
    l.Sprite(kStrips, 97, 115, 445, 256, 1, 1, 0);
    // The slot number is built with blankZeros 0, while the dates keep the default of 1.
    m_pNumber = l.Digits<CDigitDisplayL>(4, 137, 126, g_GameStat.iPlayerSlot, 0);
    l.Name(139, 219);
    m_pRegion = AddRegion(l, 401, 266);
    m_Birth = AddDate<CDigitDisplayM>(l, Birth(), 382, 443, 486, 249);
    m_Issue = AddDate<CDigitDisplayM>(l, DateEntry(1), 249, 310, 353, 345);
}

void CLicenceFrontPage::Build(int card) {
    PageLayout& l = m_Layout;
    l.Sprite(kCard, 91, 115, 458, 243, 1, 1, 1);
    // Card 1 takes the title strip at v 447 and its issue date from entry 2. Any other card takes
    // v 479 and entry 3.
    m_pTitle = l.Sprite(kStrips, 101, 125, 219, 31, 124, card == 1 ? 447 : 479, 0);
    m_pNumber = l.Digits<CDigitDisplayL>(4, 376, 126, g_GameStat.iPlayerSlot, 0);
    l.Name(149, 189);
    AddRegion(l, 401, 236);
    m_Birth = AddDate<CDigitDisplayM>(l, Birth(), 382, 443, 486, 219);
    m_Issue = AddDate<CDigitDisplayM>(l, DateEntry(card == 1 ? 2 : 3), 128, 189, 232, 314);
}

void CLicenceBackPage::BuildBack(int issueEntry) {
    PageLayout& l = m_Layout;
    // The back face is the card texture's second half from v 245 and sits 10 pixels lower than the
    // front; the number and name move down with it.
    l.Sprite(kCard, 91, 125, 458, 243, 1, 245, 1);
    m_pNumber = l.Digits<CDigitDisplayL>(4, 376, 171, g_GameStat.iPlayerSlot, 0);
    l.Name(149, 204);
    m_Issue = AddDate<CDigitDisplayM>(l, DateEntry(issueEntry), 356, 417, 460, 138);
}

void CLicenceBackPage::AddRating(int row, int dateEntry) {
    PageLayout& l = m_Layout;
    // Each rating row lies 15 pixels below the previous one, both on screen and in the strip
    // texture. Row 2, for example, draws texels from v 436 at y 281 and its date at y 283.
    const int dy = 15 * row;
    l.Sprite(kStrips, 114, 251 + dy, 121, 14, 1, 406 + dy, 0);
    m_Rating[row] = AddDate<CDigitDisplayS>(l, DateEntry(dateEntry), 416, 460, 486, 253 + dy);
    l.Dot(452, 261 + dy);
    l.Dot(478, 261 + dy);
    // Setting bit row records the row as drawn, so adding row 3 sets the value 8.
    m_iRowsShown |= 1 << row;
}

void CRecordPage4::Create() {
    // This is the back of card 1: issue entry 2 and a single rating row dated by the same entry.
    BuildBack(2);
    AddRating(0, 2);
}

void CRecordPage6::Create() {
    BuildBack(3);
    // Rows 0 to 2 take their date from entry 3, the card's issue date; rows 3 to 6 take entries 4
    // to 7.
    static constexpr int kRowDates[kRows] = {3, 3, 3, 4, 5, 6, 7};
    const int mask = m_Licence.GetMask();
    // Only rows whose bit is set in the licence mask are added, each at its own offset. A mask of
    // 9 adds rows 0 and 3 at dy 0 and 45 and leaves the rows between empty.
    for (int k = 0; k < kRows; ++k)
        if ((mask & (1 << k)) != 0) AddRating(k, kRowDates[k]);
}
