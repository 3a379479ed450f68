// Where the credits roll finds its pictures: the texture of each timed picture and its cell,
// shared by the roll and by the generator that draws the textures.
#pragma once

namespace credits_layout {

constexpr int kPictures = 139;
constexpr int kCellW = 250, kCellH = 48;

struct Run {
    int first, texture;
};
// Pictures by texture: the first index of each run and the number of its "endingNN.dds".
constexpr Run kRuns[] = {{0, 3},   {20, 4},   {38, 5},   {44, 6},   {50, 7},   {56, 8},   {62, 9},  {68, 10},
                         {84, 1},  {85, 11},  {93, 12},  {109, 13}, {125, 12}, {127, 13}, {129, 14}, {135, 2},
                         {138, 15}};

constexpr int TextureNumber(int i) {
    int t = 0;
    for (const Run& r : kRuns)
        if (i >= r.first) t = r.texture;
    return i >= 0 && i < kPictures ? t : 0;
}

// The cell of picture i in its texture (u, v of the top-left texel). Cells are 250 x 48 in
// two columns, counted per texture; textures 1 and 2 also hold the scrolling strips, so their
// pictures sit in the right column below them.
constexpr void Cell(int i, int* u, int* v) {
    const int t = TextureNumber(i);
    int n = 0;  // pictures of the same texture before this one
    for (int k = 0; k < i; ++k)
        if (TextureNumber(k) == t) ++n;
    if (t == 1) {
        *u = 257;
        *v = 341 + 50 * n;
    } else if (t == 2) {
        *u = 257;
        *v = 1 + 50 * n;
    } else {
        *u = 1 + 256 * (n % 2);
        *v = 1 + 50 * (n / 2);
    }
}

}  // namespace credits_layout
