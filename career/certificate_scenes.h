// The two certificates of the career: the pilot licence (after lesson 10, and its second form
// after lesson 15) and the certificate of the completed course that opens the ending. Each
// shows the pilot's name and the day it is shown, the instructor speaks, a stamp is pressed
// between his two lines, and the scene leaves by itself.
#pragma once
#include "engine/sprite/sprite_anime.h"
#include "engine/sprite/text_widgets.h"
#include "menus/scene.h"

// The certificate's sheet: frame, ornaments, name, date and stamp, shared by both scenes;
// the scene adds its own texts.
class CPilotNameLabel;

class CCertificateSheet {
public:
    CCertificateSheet() = default;
    ~CCertificateSheet();
    CCertificateSheet(const CCertificateSheet&) = delete;
    CCertificateSheet& operator=(const CCertificateSheet&) = delete;

    void Build();
    // A picture of the sheet's atlas; kept and drawn after the ornaments, in the order added.
    void AddContent(int x, int y, int w, int h, int u, int v, int uR = -1, int vB = -1);
    void ShowStamp() {
        if (m_pStamp != nullptr) m_pStamp->SetVisible(1);
    }
    void Render();

    CSpriteItem* m_pVeil = nullptr;   // made, never drawn
    CSpriteItem* m_pWall = nullptr;
    CSpriteItem* m_pFrame[5] = {};
    CSpriteItem* m_pOrnament[8] = {};
    CSpriteItem* m_pContent[10] = {};
    int m_iContent = 0;
    CPilotNameLabel* m_pName = nullptr;
    CNumberDisplay* m_pYear = nullptr;
    CNumberDisplay* m_pMonth = nullptr;
    CNumberDisplay* m_pDay = nullptr;
    CSpriteItem* m_pStamp = nullptr;
};

class CObjScn1030 : public CObjScene {
public:
    explicit CObjScn1030(void* pParam = nullptr);
    ~CObjScn1030() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    CCertificateSheet m_Sheet;
};

class CObjScn1201 : public CObjScene {
public:
    explicit CObjScn1201(void* pParam = nullptr);
    ~CObjScn1201() override;
    int Create() override;
    int UpdateProc() override;
    int Render() override;

    CCertificateSheet m_Sheet;
};
