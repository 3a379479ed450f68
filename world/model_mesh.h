// What the zone and ground builders read from a loaded model: every surface's name, flags,
// frame, stored vertex positions and 16-bit index list, and every frame's name and world
// matrix. Taking this snapshot once lets the zone list and the ground tables be built from the
// same read of the model, and lets tests describe a model without writing a file.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/util/matrix.h"
#include "platform/d3dx/dxmath.h"

class CGeomData;

struct CMeshFrame {
    char szName[33] = {};  // terminated
    dx::Matrix mWorld;     // the frame's world matrix within the model
};

struct CMeshSurface {
    char szName[16] = {};  // as stored: not necessarily terminated inside the 16
    uint32_t dwFlags = 0;
    int iFrame = -1;
    std::vector<dx::Vector3> vPositions;  // stored order
    std::vector<uint16_t> wIndices;       // empty: no index list
};

struct CModelMesh {
    std::vector<CMeshFrame> frames;
    std::vector<CMeshSurface> surfaces;

    // The world matrix of a surface's frame; the identity for a frame the model lacks.
    dx::Matrix FrameWorld(int frame) const;
    // The frame's name, or "" for a frame the model lacks.
    const char* FrameName(int frame) const;
};

// Brings the model's frame matrices up to date and copies its frames and surfaces, reading the
// vertex and index data again from the model's file. A surface whose data cannot be read is
// logged and kept without positions (as are the surfaces after it). Returns 1, or 0 for a
// model without surfaces or whose data could not all be read.
int LoadModelMesh(CGeomData* model, CModelMesh* out);

// The 4x4 of a CMatrix as a dx::Matrix (both in row-vector order, translation in 12 to 14).
dx::Matrix ToDxMatrix(const CMatrix& m);
