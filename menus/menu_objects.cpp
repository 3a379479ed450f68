/*
 * Binds each menu scene number to the MakeObject instantiation of its scene class, so the object
 * factory can construct any of these scenes from its number alone.
 */
#include "menus/menu_objects.h"

#include "engine/obj/factory.h"
#include "menus/after_flight_scene.h"
#include "menus/boot_scene.h"
#include "menus/load_game_scene.h"
#include "menus/free_flight_scene.h"
#include "menus/loading_scene.h"
#include "menus/main_menu_scene.h"
#include "menus/new_game_scenes.h"
#include "menus/options_scene.h"
#include "menus/registration_scene.h"
#include "menus/title_scene.h"
#include "menus/tutorial_scenes.h"

// Nineteen bindings, one per scene number; the class numbers do not follow the registration order,
// e.g. the prologue's CObjScn0301 comes after the options' CObjScn0501. This must run before the
// factory is asked for any of these numbers, since a number with no binding has nothing to
// construct.
void RegisterMenuObjects() {
    RegisterObjectClass(SCENE_BOOT, &MakeObject<CObjScn0101>);
    RegisterObjectClass(SCENE_LOGO, &MakeObject<CObjScn0102>);
    RegisterObjectClass(SCENE_TITLE, &MakeObject<CObjScn0103>);
    RegisterObjectClass(SCENE_STILL, &MakeObject<CObjScn0104>);
    RegisterObjectClass(SCENE_LOAD_GAME, &MakeObject<CObjScn0211>);
    RegisterObjectClass(SCENE_MAIN_MENU, &MakeObject<CObjScn0401>);
    RegisterObjectClass(SCENE_OPTIONS, &MakeObject<CObjScn0501>);
    RegisterObjectClass(SCENE_PROLOGUE, &MakeObject<CObjScn0301>);
    RegisterObjectClass(SCENE_NAME_INTRO, &MakeObject<CObjScn0302>);
    RegisterObjectClass(SCENE_REGISTRATION, &MakeObject<CObjScn0303>);
    RegisterObjectClass(SCENE_TUTORIAL_INTRO, &MakeObject<CObjScn0305>);
    RegisterObjectClass(SCENE_TUTORIAL, &MakeObject<CObjScn0306>);
    RegisterObjectClass(SCENE_TUTORIAL_END, &MakeObject<CObjScn0307>);
    RegisterObjectClass(SCENE_FREE_FLIGHT, &MakeObject<CObjScn0701>);
    RegisterObjectClass(SCENE_AFTER_FREE_FLIGHT, &MakeObject<CObjScn0703>);
    RegisterObjectClass(SCENE_LOADING_FLIGHT, &MakeObject<CObjScn0001>);
    RegisterObjectClass(SCENE_LOADING_MENU, &MakeObject<CObjScn0002>);
    RegisterObjectClass(SCENE_LOADING_DEMO, &MakeObject<CObjScn0003>);
    RegisterObjectClass(SCENE_LOADING_PROLOGUE, &MakeObject<CObjScn0004>);
}
