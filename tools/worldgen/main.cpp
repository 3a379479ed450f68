// Generates the game's data folder.
//
//   worldgen --out <folder> [--profile small|full] [--map <picture.png>] [--voice-cache <folder>]
//
// <folder> is the program's Media/DATA folder. The output depends only on this program and its
// arguments, so a build can regenerate it whenever the program changes and nothing else.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/worldgen/world_check.h"
#include "tools/worldgen/worldgen.h"

// Fontconfig loses a little while it parses the system's configuration, once a process, inside
// its own code (the menu pictures set their text through it); only that is let pass.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

struct Writer {
    const char* name;
    bool (*write)(const worldgen::Context&);
};

// One row per family of data.
const Writer kWriters[] = {
    {"ground tiles", worldgen::WriteGroundTiles},
    {"ground textures", worldgen::WriteGroundTextures},
    {"placeholder models", worldgen::WritePlaceholderModels},
    {"world map", worldgen::WriteWorldMap},
    {"panel art", worldgen::WritePanelArt},
    {"sky, sea, light and weather textures", worldgen::WriteSkyTextures},
    {"aircraft", worldgen::WriteAircraft},
    {"instructor voices", worldgen::WriteVoices},
    {"flight overlays", worldgen::WriteFlightOverlays},
    {"menu pictures", worldgen::WriteMenuArt},
    {"menu sounds and music", worldgen::WriteMenuSound},
    {"main menu and options pictures", worldgen::WriteMainMenuArt},
    {"a new pilot's screens", worldgen::WriteNewPilotArt},
    {"career screens", worldgen::WriteCareerArt},
    {"the briefing books", worldgen::WriteBriefingBooks},
    {"the free-flight screens", worldgen::WriteFreeFlightArt},
    {"the replay list", worldgen::WriteReplayListArt},
    {"the career's closing screens", worldgen::WriteCareerClosingArt},
    {"the lesson menu's tabs", worldgen::WriteCareerTabArt},
};

int Usage() {
    std::fprintf(stderr, "usage: worldgen --out <folder> [--profile small|full] [--map <picture.png>] [--voice-cache <folder>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    worldgen::Context ctx;
    // The build's own cache unless told otherwise: the generator runs again in tests and in
    // every build folder, and speaking every voice takes longer than everything else together.
    ctx.voiceCache = TORVANE_VOICE_CACHE;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            ctx.dataDir = argv[++i];
        } else if (std::strcmp(argv[i], "--profile") == 0 && hasValue) {
            const std::string p = argv[++i];
            if (p == "small") ctx.profile = worldgen::Profile::Small;
            else if (p == "full") ctx.profile = worldgen::Profile::Full;
            else return Usage();
        } else if (std::strcmp(argv[i], "--map") == 0 && hasValue) {
            ctx.mapPicture = argv[++i];
        } else if (std::strcmp(argv[i], "--voice-cache") == 0 && hasValue) {
            ctx.voiceCache = argv[++i];
        } else {
            return Usage();
        }
    }
    if (ctx.dataDir.empty()) return Usage();

    for (const Writer& w : kWriters) {
        if (!w.write(ctx)) {
            std::fprintf(stderr, "worldgen: writing the %s failed\n", w.name);
            return 1;
        }
    }

    // Read back what was written through the game's own loaders: a world that the game would
    // read differently from what was meant is not shipped.
    const std::vector<std::string> faults = worldgen::CheckWorld(ctx.dataDir.string());
    for (const std::string& f : faults) std::fprintf(stderr, "worldgen: check failed: %s\n", f.c_str());
    return faults.empty() ? 0 : 1;
}
