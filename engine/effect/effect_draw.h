// Free drawing functions for the world's weather and light effects and the sun-glare test:
// a camera-facing square, rain streaks around the camera, a full-screen tint and a test
// whether a mesh hides a direction from the camera. Textures and most render states are the
// caller's.
#pragma once
#include <cstdint>

#include "engine/model/geom_data.h"
#include "platform/gfx/device.h"

constexpr int RAIN_STREAKS = 100;
constexpr int RAIN_VERTICES = RAIN_STREAKS * 6;
constexpr uint32_t MODEL_FVF = gfx::FVF_XYZ | gfx::FVF_NORMAL | gfx::FVF_TEX1;   // 0x112

// A size x size square facing the camera, centred on (x, y, z) taken through the world
// transform. 1.
int DrawBillboard(float x, float y, float z, float size);
// Fills 600 vertices with 100 random streaks of rain around the origin. 1.
int BuildRainQuads(CBsoVertex* vertices, float width);
// Draws the streaks centred on the camera. 1.
int DrawRainQuads(const CBsoVertex* vertices);
// Covers the view with rgb at the given alpha. The result of the last transform set.
gfx::HRESULT DrawTintOverlay(uint32_t rgb, float alpha);
// 1 when a triangle of the mesh lies across the direction from the camera (the mesh's world
// transform given), else 0. Counts are checked against the buffers and indices against the
// vertices: a triangle that does not fit is skipped.
int TestMeshPointHiddenBuffers(gfx::VertexBuffer* vb, int vertexCount, gfx::IndexBuffer* ib, int indexCount,
                               const dx::Vector3* direction, const gfx::Matrix* world);
