/*
 * Runs the record-book tab. Module-level state, read through LastCard and Flipped, holds how many
 * cards exist, whether the current card shows its back, and the global record book that draws and
 * slides them. The constructor rebuilds all of it, replacing whatever an earlier panel left, and
 * the destructor frees it. Update turns direction commands into card changes and slide requests,
 * UpdateBook advances the slide each frame and Render draws help, background and book.
 */
#include "career/panel_card.h"

#include <new>

#include "career/licence_widgets.h"
#include "career/record_book.h"
#include "engine/obj/command_list.h"
#include "engine/sound/sound_man.h"
#include "engine/sprite/sprite_anime.h"
#include "menus/scene.h"

CRecordBook* g_RecordBook = nullptr;

namespace {

CLicenceState* s_pLicence = nullptr;
int s_iLastCard = 1;
int s_bFlipped = 0;

constexpr int kCueTurn = 1;

}  // namespace

// The last card index starts at 1 and gains one for a held licence and one for a positive mask, so
// both give 3; if the licence object cannot be allocated it stays 1.
CPanelCard::CPanelCard() {
    delete s_pLicence;
    s_pLicence = new (std::nothrow) CLicenceState;
    s_iLastCard = 1;
    if (s_pLicence != nullptr) {
        if (s_pLicence->HasLicence() == 1) ++s_iLastCard;
        if (s_pLicence->GetMask() > 0) ++s_iLastCard;
    }
    s_bFlipped = 0;
    delete g_RecordBook;
    g_RecordBook = new (std::nothrow) CRecordBook;
}

CPanelCard::~CPanelCard() {
    delete m_pBackground;
    m_pBackground = nullptr;
    delete s_pLicence;
    s_pLicence = nullptr;
    delete g_RecordBook;
    g_RecordBook = nullptr;
}

int CPanelCard::LastCard() { return s_iLastCard; }
int CPanelCard::Flipped() { return s_bFlipped; }

int CPanelCard::Create() {
    m_Help.Create();
    m_pBackground = NewTabSprite("09-05.dds", 512, 512, 90, 102, 461, 286, 508, 1, 1);
    if (m_pBackground != nullptr) {
        m_pBackground->SetRect(90, 102, 461, 286, 508, 1, 510, 3);
        m_pBackground->CreateBuffer();
    }
    return 1;
}

int CPanelCard::Update(CCommandList* pList) {
    if (pList == nullptr) return 1;
    const CCommandList& list = *pList;
    const int count = list.GetCount();
    for (int i = 1; i <= count; ++i) {
        // Commands arriving while the book is busy or absent are dropped, not queued.
        if (g_RecordBook == nullptr || g_RecordBook->IsBusy() == 1) continue;
        switch (TabCommand(list, i)) {
        case MENU_DOWN:
        case MENU_DOWN_PAD:
            // Only cards 2 and 3 turn over; their backs are slid in as cards 4 and 5.
            if (m_iCard == 2 || m_iCard == 3) {
                s_bFlipped = 1 - s_bFlipped;
                if (g_pSoundMan != nullptr) CObjScene::PlayMenuSound(kCueTurn);
                g_RecordBook->StartSlide(s_bFlipped == 1 ? m_iCard + 2 : m_iCard, SLIDE_TURN);
            }
            break;
        case MENU_LEFT:
        case MENU_LEFT_PAD:
            s_bFlipped = 0;
            // Paging wraps and always shows a card's front: left from 0 goes to the last card,
            // right from the last goes to 0.
            if (--m_iCard < 0) m_iCard = s_iLastCard;
            CObjScene::PlayMenuSound(CUE_CURSOR);
            g_RecordBook->StartSlide(m_iCard, SLIDE_RIGHTWARD);
            break;
        case MENU_RIGHT:
        case MENU_RIGHT_PAD:
            s_bFlipped = 0;
            if (++m_iCard > s_iLastCard) m_iCard = 0;
            CObjScene::PlayMenuSound(CUE_CURSOR);
            g_RecordBook->StartSlide(m_iCard, SLIDE_LEFTWARD);
            break;
        default: break;
        }
    }
    return 1;
}

int CPanelCard::UpdateBook() {
    if (g_RecordBook != nullptr) g_RecordBook->UpdateSlide();
    return 1;
}

int CPanelCard::Render() {
    m_Help.Render();
    if (m_pBackground != nullptr) m_pBackground->Render();
    if (g_RecordBook != nullptr) g_RecordBook->Render();
    return 1;
}
