#include "menus/menu_objects.h"

#include "engine/obj/factory.h"
#include "menus/boot_scene.h"

void RegisterMenuObjects() { RegisterObjectClass(OBJID_BOOT_SCENE, &MakeObject<CObjScn0101>); }
