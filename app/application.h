// The application: folder layout, defaults, command line, the first view and the first objects.
#pragma once
#include <string>

#include "engine/core/game_core.h"
#include "platform/sys/message_box.h"

class CXBoxSample : public CGameCore {
public:
    CXBoxSample();
    int Create() override;
    int Initialize() override;

    // Reads the /WIDTH and /FULLSCREEN switches from g_szCmdLine.
    void ScanCommandLine();
};

// Connects the game's modules to the engine before anything starts: every object class is
// registered with the factory, and the engine's settings hooks read the progress record.
void ConnectGameModules();

// The messages of the boxes that stop the game before it starts are told in Japanese and in
// English (plat::ShowStopBox breaks them into lines).

// Empty when the folders the game cannot run without (Media and Media/DATA beside the program)
// are there; else the one message that names the missing folder and how to make it.
plat::BoxText MissingGameDataText();

// Takes the locks that keep a second copy of the game from running, user-wide and on the save
// folder (held until the process ends): empty when they are this process's, else the message
// the second copy leaves with.
plat::BoxText TakeTheGameLocks();

// Empty when the data folder holds every file its list names, each of its size and contents;
// else the one message that names the first few problems and how to make the data again.
plat::BoxText DamagedGameDataText();

// The program: builds the application, checks for a running instance, runs the message loop.
// args are the program's arguments (without the program name).
int GameMain(int argc, const char* const* argv);
