/*
 * Hands each loader entry to the texture or model manager's PreloadFile, and does nothing when
 * that manager is absent.
 */
#include "engine/loader/manager_target.h"

#include "engine/model/geom_man.h"
#include "engine/tex/tex_man.h"

void CManagerLoadTarget::LoadTexture(const char* name) {
    if (CTexMan* tex = GetTexMan()) tex->PreloadFile(name);
}

void CManagerLoadTarget::LoadModel(const char* name) {
    if (CGeomMan* geom = GetGeomMan()) geom->PreloadFile(name);
}
