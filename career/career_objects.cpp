#include "career/career_objects.h"

#include "career/briefing_scene.h"
#include "career/debriefing_scene.h"
#include "career/logbook_page.h"
#include "career/save_scene.h"
#include "engine/obj/factory.h"

void RegisterCareerObjects() {
    // The ids still without a class are served by the placeholder scene the application
    // registers.
    RegisterObjectClass(SCENE_BRIEFING, &MakeObject<CObjScn1001>);
    RegisterObjectClass(SCENE_DEBRIEFING, &MakeObject<CObjScn1010>);
    RegisterObjectClass(SCENE_LOGBOOK_PAGE, &MakeObject<CObjScn1011>);
    RegisterObjectClass(SCENE_SAVE, &MakeObject<CObjScn1012>);
}
