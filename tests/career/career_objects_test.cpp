#include <gtest/gtest.h>

#include "app/application.h"
#include "engine/obj/factory.h"
#include "menus/scene.h"

// The application connects every module: each scene a menu, a flight or a career screen hands
// over to is a real scene of the game, so a hand-over never ends on an empty screen.
TEST(CareerObjects, EveryHandedOverSceneIsARealScene) {
    ConnectGameModules();
    const int kReplayList = 29;
    const int ids[] = {SCENE_BOOT, SCENE_LOGO, SCENE_TITLE, SCENE_STILL, SCENE_LOAD_GAME, SCENE_PROLOGUE, SCENE_NAME_INTRO,
                   SCENE_REGISTRATION, SCENE_TUTORIAL_INTRO, SCENE_TUTORIAL, SCENE_TUTORIAL_END, SCENE_MAIN_MENU,
                   SCENE_OPTIONS, SCENE_FREE_FLIGHT, SCENE_AFTER_FREE_FLIGHT, kReplayList, SCENE_LESSON_MENU,
                   SCENE_BRIEFING, SCENE_DEBRIEFING, SCENE_LOGBOOK_PAGE, SCENE_SAVE, SCENE_LICENCE,
                   SCENE_ALL_LESSONS_DONE, SCENE_BONUS, SCENE_BONUS_DONE, SCENE_GAME_OVER_A, SCENE_GAME_OVER,
                   SCENE_ENDING, SCENE_CREDITS, SCENE_CLOSING, SCENE_CLOSING_STILL, SCENE_PRACTICE_MENU,
                   SCENE_LOADING_FLIGHT, SCENE_LOADING_MENU, SCENE_LOADING_DEMO, SCENE_LOADING_PROLOGUE,
                   static_cast<int>(OBJID_FLIGHT_SCENE)};
    for (int id : ids) {
        CObj* obj = CreateObject(id, nullptr);
        ASSERT_NE(obj, nullptr) << "scene " << id;
        delete obj;
    }
}
