#include "aircraft/plane.h"

CObjPlane* g_pMyPlane = nullptr;
