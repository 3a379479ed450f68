/*
 * Registers each career scene class with the object factory under its scene number, so a scene of
 * that number is built through MakeObject. The replay list registers itself through
 * RegisterReplayList.
 */
#include "career/career_objects.h"

#include "career/briefing_scene.h"
#include "career/certificate_scenes.h"
#include "career/closing_scenes.h"
#include "career/credits_scene.h"
#include "career/debriefing_scene.h"
#include "career/lesson_menu.h"
#include "career/logbook_page.h"
#include "career/replay_list.h"
#include "career/practice_menu.h"
#include "career/save_scene.h"
#include "engine/obj/factory.h"

// None of these scene numbers has a class until this has run.
void RegisterCareerObjects() {
    RegisterObjectClass(SCENE_BRIEFING, &MakeObject<CObjScn1001>);
    RegisterObjectClass(SCENE_DEBRIEFING, &MakeObject<CObjScn1010>);
    RegisterObjectClass(SCENE_LOGBOOK_PAGE, &MakeObject<CObjScn1011>);
    RegisterObjectClass(SCENE_SAVE, &MakeObject<CObjScn1012>);
    RegisterReplayList();
    RegisterObjectClass(SCENE_LESSON_MENU, &MakeObject<CObjScn0901>);
    RegisterObjectClass(SCENE_LICENCE, &MakeObject<CObjScn1030>);
    RegisterObjectClass(SCENE_ALL_LESSONS_DONE, &MakeObject<CObjScn1031>);
    RegisterObjectClass(SCENE_BONUS, &MakeObject<CObjScn1032>);
    RegisterObjectClass(SCENE_BONUS_DONE, &MakeObject<CObjScn1033>);
    RegisterObjectClass(SCENE_GAME_OVER_A, &MakeObject<CObjScn1101>);
    RegisterObjectClass(SCENE_GAME_OVER, &MakeObject<CObjScn1102>);
    RegisterObjectClass(SCENE_ENDING, &MakeObject<CObjScn1201>);
    RegisterObjectClass(SCENE_CREDITS, &MakeObject<CObjScn1202>);
    RegisterObjectClass(SCENE_CLOSING, &MakeObject<CObjScn1203>);
    RegisterObjectClass(SCENE_CLOSING_STILL, &MakeObject<CObjScn1301>);
    RegisterObjectClass(SCENE_PRACTICE_MENU, &MakeObject<CObjScn1401>);
}
