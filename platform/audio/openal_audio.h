// The OpenAL Soft backend (internal to the sound library).
#pragma once
#include "platform/audio/audiolib.h"

namespace plat::audio {

// Opens the default output device. Null when there is none (no device, or only OpenAL Soft's
// "No Output" device).
AudioSystem* CreateOpenALSystem();
void DestroyOpenALSystem(AudioSystem* system);

}  // namespace plat::audio
