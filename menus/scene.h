// The base of every menu and career scene.
#pragma once
#include "engine/obj/obj.h"

class CObjScene : public CObjDyn {
public:
    CObjScene() {}
    ~CObjScene() override {}

    // Fills the list with menu commands from the key states.
    int GetInput(CCommandList* pList) override;

    // Ends the program: the game tick closes the window after this step.
    static void QuitGame();
};
