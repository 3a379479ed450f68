// The practice menu: the lessons of one of three courses, to be flown again as practice. Before
// the career is completed only the lessons passed are listed; afterwards every lesson of the
// course. Each row shows the lesson's place in its course, its title and the best score.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "engine/sprite/text_widgets.h"
#include "menus/scene.h"

// One row of the practice list. (The name of the lesson-table row is taken by the progress
// record, hence this one's.)
class CPracticeRow {
public:
    CPracticeRow() = default;
    ~CPracticeRow();
    CPracticeRow(const CPracticeRow&) = delete;
    CPracticeRow& operator=(const CPracticeRow&) = delete;

    // Builds the row's pieces for row index i, hidden.
    void Build(int row);
    int SetNumber(int lesson);
    int Show(int visible);
    void Render();

    CSpriteItem* m_pMarkFrame = nullptr;
    CNumberDisplay* m_pMark = nullptr;
    CSpriteItem* m_pLabel = nullptr;
    CSpriteItem* m_pTitle = nullptr;
    CNumberDisplay* m_pBest = nullptr;
    int m_iRow = 0;
    int m_iLesson = 0;
};

class CObjScn1401 : public CObjScene {
public:
    static constexpr int kRows = 8;
    static constexpr int kCursorX = 96;
    static constexpr int kCursorTop = 153;
    static constexpr int kRowPitch = 27;

    explicit CObjScn1401(void* pParam = nullptr);
    ~CObjScn1401() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    CSpriteItem* m_pBackground2 = nullptr;
    CSpriteItem* m_pFrame[16] = {};
    CSpriteItem* m_pHeader[6] = {};   // title, left arrow, right arrow, course tab, two list arrows
    CSpriteItem* m_pCaption[2] = {};
    CPracticeRow m_Row[kRows];
    CSpriteItem* m_pCursor = nullptr;
    CSpriteItem* m_pBar[5] = {};
    CSpriteItem* m_pHelp[8] = {};
    int m_iCourse = 0;
    int m_iCursorRow = 0;
    int m_iRowCount = 0;   // rows in use
    int m_iFirstLesson = 1;
    int m_iLastLesson = 10;
    int m_bSliding = 0;

    // Row r of a course's full list (every career lesson of the course), 0 beyond it.
    static int LessonOfRow(int course, int row);
    // The lesson's place in its course list.
    static int Mark(int lesson);

private:
    void FillList();
    void ChangeCourse(int course);
    void StartSlide();
    void PlaceCursor();
    void MenuStep();
};
