// Small helpers the world's drawing code shares.
#pragma once
#include "platform/gfx/device.h"

// The graphics manager's device, or null.
gfx::Device* WorldDevice();
// The device texture loaded under this file name, or null when it is not loaded.
gfx::Texture* WorldTexture(const char* name);
// Loads a texture through the texture manager (nothing without one).
void WorldLoadTexture(const char* name);
void WorldUnloadTexture(const char* name);
// 0xAARRGGBB from a colour of four floats, each clamped to 0..1, x 255, + 0.5, truncated.
gfx::COLOR WorldColourFactor(const float colour[4]);
// The camera position: the translation of the inverse view matrix.
dx::Vector3 WorldEyeFromView(const gfx::Matrix& view);
// The view matrix with its translation removed.
gfx::Matrix WorldViewWithoutTranslation(const gfx::Matrix& view);
