#include <gtest/gtest.h>

#include "app/application.h"
#include "engine/obj/factory.h"

// The application connects the career module: every scene a menu or a flight hands over to has
// a class, built or placeholder, so a hand-over never ends on an empty scene.
TEST(CareerObjects, EveryHandedOverSceneHasAClass) {
    ConnectGameModules();
    for (int id : {9, 19, 29}) {
        CObj* obj = CreateObject(id, nullptr);
        ASSERT_NE(obj, nullptr) << "scene " << id;
        delete obj;
    }
}
