#include "menus/menu_objects.h"

#include "engine/obj/factory.h"
#include "menus/boot_scene.h"
#include "menus/loading_scene.h"
#include "menus/title_scene.h"

void RegisterMenuObjects() {
    RegisterObjectClass(SCENE_BOOT, &MakeObject<CObjScn0101>);
    RegisterObjectClass(SCENE_LOGO, &MakeObject<CObjScn0102>);
    RegisterObjectClass(SCENE_TITLE, &MakeObject<CObjScn0103>);
    RegisterObjectClass(SCENE_STILL, &MakeObject<CObjScn0104>);
    RegisterObjectClass(SCENE_LOADING_FLIGHT, &MakeObject<CObjScn0001>);
    RegisterObjectClass(SCENE_LOADING_MENU, &MakeObject<CObjScn0002>);
    RegisterObjectClass(SCENE_LOADING_DEMO, &MakeObject<CObjScn0003>);
    RegisterObjectClass(SCENE_LOADING_PROLOGUE, &MakeObject<CObjScn0004>);
}
