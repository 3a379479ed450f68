// The cloud layer of the flight's weather and the backdrop at the horizon.
#pragma once
#include "engine/graph/vb.h"
#include "engine/obj/frame.h"
#include "engine/obj/obj.h"
#include "platform/gfx/types.h"

struct CloudLayerRec {
    float fBase;
    float fThickness;
};

extern const CloudLayerRec g_CloudLayerTable[12];
extern const char* const g_CloudTextureTable[18];
// The altitude the layer functions compare with (the aircraft writes it every step).
extern float g_fReferenceAltitude;

// Where the reference altitude lies in the layer: 0 below (or without a layer), 1 above.
float GetCloudLayerPosition();
// 1 in the middle three quarters of the layer, fading to 0 over an eighth beyond each face.
float GetInCloudFactor();
// 1 until the top eighth of the layer, then down to 0 at its top.
float GetCloudShadeFactor();

class CObjCloud01;
extern CObjCloud01* g_pCloud01;

class CObjCloud01 : public CObjDyn {
public:
    static constexpr int kSheets = 12;
    static constexpr int kSheetVertices = 81;
    static constexpr int kIndices = 178;

    // pParam: the creation record, a block made with new uint8_t[] that this object frees.
    explicit CObjCloud01(void* pParam = nullptr);
    ~CObjCloud01() override;
    int Create() override;
    int AddRender() override;
    int Render() override;

    CNamedFrame* m_pFrame = nullptr;
    CgmVB* m_pMesh = nullptr;
    int m_iLayerCount = 0;
    float m_fSheetHeight[kSheets] = {};
    gfx::Material m_Material[kSheets];
    float m_vPos[2] = {0.0f, 0.0f};
};

class CObjCloudBack : public CObjDyn {
public:
    CObjCloudBack() {}
    ~CObjCloudBack() override;
    int Create() override;
    int AddRender() override;
    int Render() override;

    CgmVB* m_pWall = nullptr;
    CgmVB* m_pBand = nullptr;
};
