// Where the registration screen's own pictures lie in "03-03.dds", beside the cells whose places
// are fixed: the colour patches of the card, the panel and the help bar, the card's labels and
// the help strips. The data generator draws them at these places.
#pragma once

namespace registration_atlas {

struct Cell {
    int u, v, w, h;
};

// 4 x 4 colour patches, stretched.
constexpr Cell kCardPatch = {482, 2, 4, 4};
constexpr Cell kPanelPatch = {490, 2, 4, 4};
constexpr Cell kEdgePatch = {498, 2, 4, 4};
constexpr Cell kHelpPatch = {506, 2, 4, 4};

// Card labels, 16 high, on row 393; with where each is drawn.
struct Label {
    Cell cell;
    int x, y;
};
constexpr Label kCardLabels[15] = {
    {{0, 393, 48, 16}, 320, 119},     // registration date
    {{48, 393, 16, 16}, 437, 119},    // year
    {{64, 393, 16, 16}, 489, 119},    // month
    {{80, 393, 16, 16}, 537, 119},    // day
    {{96, 393, 32, 16}, 102, 160},    // name
    {{128, 393, 112, 16}, 100, 228},  // name plate
    {{240, 393, 64, 16}, 267, 228},   // birth date
    {{304, 393, 32, 16}, 505, 228},   // sex
    {{336, 393, 32, 16}, 180, 313},   // height
    {{368, 393, 32, 16}, 427, 313},   // weight
    {{400, 393, 24, 16}, 270, 342},   // cm
    {{424, 393, 24, 16}, 517, 342},   // kg
    {{448, 393, 8, 16}, 242, 342},    // decimal point of the height
    {{448, 393, 8, 16}, 489, 342},    // decimal point of the weight
    {{456, 393, 48, 16}, 60, 84},     // pilot card heading
};

// The help strips: eight pieces for the character pages, four for the end tab, eight for the
// profile.
constexpr int kPageHelpV = 252;
constexpr int kPageHelpW = 60;
constexpr int kEndHelpV = 409;
constexpr int kEndHelpW = 100;
constexpr int kProfileHelpV = 359;
constexpr int kProfileHelpW = 60;

}  // namespace registration_atlas
