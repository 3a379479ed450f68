// A stand-in for the boot scene that hands over at once to the scene a test starts at, so that a
// whole game (the frame, the object manager, the scene changes) starts where the test needs it.
#pragma once
#include "engine/obj/factory.h"
#include "menus/scene.h"

namespace test_support {

class StartAtScene : public CObjScene {
public:
    explicit StartAtScene(void* = nullptr) {}
    int UpdateProc() override {
        if (m_iState == 0) {
            m_iState = 1;
            ChangeScene(SceneId(), nullptr);
        }
        return 1;
    }
    // The scene the next game started hands over to.
    static int& SceneId() {
        static int id = 0;
        return id;
    }
};

// Puts the stand-in in the boot scene's place: the next game started goes to sceneId at once.
inline void StartGamesAt(int sceneId) {
    StartAtScene::SceneId() = sceneId;
    RegisterObjectClass(SCENE_BOOT, &MakeObject<StartAtScene>);
}

}  // namespace test_support
