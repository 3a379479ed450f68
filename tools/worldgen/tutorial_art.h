// The tutorial's twenty pages as the generator sets them into "T01_00.DDS" … "T20_00.DDS" and
// "T01_01.DDS" … "T12_01.DDS": each page's title, the keys it shows, its captions and, for the
// instrument pages, the part of the cockpit's panel it is about and where its second diagram
// shows that part on the cockpit screen.
#pragma once
#include "panel/panel_parts.h"

namespace worldgen {

constexpr int kTutorialPages = 20;
constexpr int kFirstInstrumentPage = 12;   // pages 13 to 20 on screen

struct TutorialPage {
    const char* title;
    const char* keys;         // key-tops split at spaces; empty on a page no key works
    const char* caption[4];   // two lines for each of the two caption strips
    int part;                 // the PanelPart of an instrument page, -1 on a control page
};
extern const TutorialPage kTutorialPageText[kTutorialPages];

// The second diagram of an instrument page is cell 8 of its slide texture (170 x 170 texels at
// (341, 341)); it shows the cockpit screen a quarter of its size at this place of the cell,
// the page's part framed in the highlight colour just outside its rectangle.
constexpr int kScreenInCellX = 5, kScreenInCellY = 24;
constexpr int kScreenShrink = 4;
constexpr int kHighlightGap = 2, kHighlightWidth = 2;
constexpr unsigned char kHighlightRgb[3] = {255, 150, 40};

}  // namespace worldgen
