/*
 * Destroying a dynamic object frees its command list and warns if it is still flagged for
 * rendering.
 */
#include "engine/obj/obj.h"

#include "engine/util/debug.h"

CObjDyn::~CObjDyn() {
    if (m_bRenderFlag != 0) DebugPrintf("*** CObjDyn::~CObjDyn() : ERROR : m_bRenderFlag wqs ON, in destructor. \n");
    delete m_pCommandList;
    m_pCommandList = nullptr;
}
