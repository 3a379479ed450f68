// The sea: one flat disc under the camera, scaled with its height, its texture fixed in the
// world. Drawn first in the world's frame, under the land.
#pragma once
#include "engine/graph/vb.h"

constexpr int SEA_VERTICES = 101;
constexpr int SEA_INDICES = 220;

// The disc's scale for a camera height: |y| x 0.0075, held to 0.1 .. 3.
float SeaScale(float eyeY);

class CSeaGrid {
public:
    CSeaGrid() = default;
    ~CSeaGrid();
    CSeaGrid(const CSeaGrid&) = delete;
    CSeaGrid& operator=(const CSeaGrid&) = delete;

    int Create();
    int Render(int unused);

    CgmVB* m_pDisc = nullptr;
};
