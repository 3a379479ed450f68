// The airfield tables, one maker per file.
#pragma once
#include "tools/worldgen/world_layout.h"

namespace worldgen {

Airfield MakeShc();  // airfields_shc.cpp
Airfield MakeMic();  // airfields_others.cpp
Airfield MakeTrc();
Airfield MakeIsc();
Airfield MakeHtc();

}  // namespace worldgen
