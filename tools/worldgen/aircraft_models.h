// The aircraft the generator writes: models, liveries, part animations and sound banks.
#pragma once
#include "tools/worldgen/worldgen.h"

namespace worldgen {

// The engine-sound bank of a family (slots 1 to 10, or 2 to 11 for the B777), or null.
const char* FamilyBankName(int family);

}  // namespace worldgen
