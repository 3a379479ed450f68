#include "career/career_objects.h"

#include "career/replay_list.h"
#include "engine/obj/factory.h"

void RegisterCareerObjects() {
    // Each career screen adds its class here as it is built; the ids still without a class
    // are served by the placeholder scene the application registers.
    RegisterReplayList();
}
