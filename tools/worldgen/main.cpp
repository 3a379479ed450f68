// Generates the game's data folder.
//
//   worldgen --out <folder> [--profile small|full] [--map <picture.png>] [--voice-cache <folder>]
//            [--stamp <file> [--depfile <file>]]
//   worldgen --out <folder> --list-only
//   worldgen --out <folder> --check <file>
//
// <folder> is the program's Media/DATA folder. The output depends only on this program, its
// arguments and the Japanese face it sets its text with, so a build can regenerate it whenever
// one of them changes and nothing else. The list of the folder's files is written last; the
// stamp after it, and the depfile names the font files and folders the stamp depends on.
// --list-only writes the list again over what the folder holds (after a later build step added
// files to it). --check measures the folder against its list as the game does at start and,
// when it is not whole, says why and touches <file>, so that the build makes the data again (a
// whole folder leaves <file> as it was, or makes it dated long ago).
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/util/data_list.h"
#include "platform/d3dx/font_face.h"
#include "tools/worldgen/art.h"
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
    std::fprintf(stderr,
                 "usage: worldgen --out <folder> [--profile small|full] [--map <picture.png>] [--voice-cache <folder>]\n"
                 "                [--stamp <file> [--depfile <file>]]\n"
                 "       worldgen --out <folder> --list-only\n"
                 "       worldgen --out <folder> --check <file>\n");
    return 2;
}

// A path as a make rule writes it: spaces, '#' and '$' escaped.
std::string RulePath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

// The stamp depends on the font files the text was set with, and on the folders fontconfig
// finds faces in, whose times change when a face is installed or removed.
bool WriteDepfile(const std::string& depfile, const std::string& stamp) {
    namespace fs = std::filesystem;
    std::vector<std::string> deps = worldgen::FaceFilesUsed();
    for (const std::string& dir : dx::FontFace::Folders()) {
        std::error_code ec;
        if (fs::is_directory(dir, ec)) deps.push_back(dir);
    }
    std::string text = RulePath(fs::absolute(stamp).string()) + ":";
    for (const std::string& d : deps) text += " \\\n  " + RulePath(d);
    text += "\n";
    std::ofstream out(depfile, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "worldgen: cannot write %s\n", depfile.c_str());
        return false;
    }
    return true;
}

bool Touch(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.close();
    if (!out) std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

// The build's check before it decides whether to generate: a folder that does not measure up
// to its list is made again.
int CheckFolder(const std::filesystem::path& dir, const std::string& mark) {
    const std::string gameDir = std::filesystem::absolute(dir).string() + "/";
    const data_list::Problems problems = data_list::Check(gameDir, 3);
    if (problems.empty()) {
        // The mark is there from the first check on, for the build to compare with its stamp;
        // dated long before any stamp, it asks for nothing.
        std::error_code ec;
        if (std::filesystem::exists(mark, ec)) return 0;
        const timespec longAgo[2] = {{1, 0}, {1, 0}};
        return Touch(mark) && utimensat(AT_FDCWD, mark.c_str(), longAgo, 0) == 0 ? 0 : 1;
    }
    std::string said;
    for (const data_list::Problem& p : problems.first) said += (said.empty() ? "" : "; ") + data_list::English(p);
    if (problems.count > problems.first.size()) said += "; and " + std::to_string(problems.count - problems.first.size()) + " more";
    std::printf("worldgen: %s is not whole (%s); it is made again\n", dir.c_str(), said.c_str());
    return Touch(mark) ? 0 : 1;
}

bool WriteList(const std::filesystem::path& dir) {
    std::string why;
    if (data_list::WriteFor(dir.string(), &why)) return true;
    std::fprintf(stderr, "worldgen: the list of the data files was not written: %s\n", why.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    worldgen::Context ctx;
    // The build's own cache unless told otherwise: the generator runs again in tests and in
    // every build folder, and speaking every voice takes longer than everything else together.
    ctx.voiceCache = TORVANE_VOICE_CACHE;
    std::string stamp, depfile, checkMark;
    bool listOnly = false;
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
        } else if (std::strcmp(argv[i], "--stamp") == 0 && hasValue) {
            stamp = argv[++i];
        } else if (std::strcmp(argv[i], "--depfile") == 0 && hasValue) {
            depfile = argv[++i];
        } else if (std::strcmp(argv[i], "--check") == 0 && hasValue) {
            checkMark = argv[++i];
        } else if (std::strcmp(argv[i], "--list-only") == 0) {
            listOnly = true;
        } else {
            return Usage();
        }
    }
    if (ctx.dataDir.empty() || (!depfile.empty() && stamp.empty())) return Usage();
    if (!checkMark.empty()) return CheckFolder(ctx.dataDir, checkMark);
    if (listOnly) return WriteList(ctx.dataDir) ? 0 : 1;

    // Text set without a Japanese face would leave the menus and the briefing books blank.
    std::string why;
    if (!worldgen::HaveJapaneseFace(&why)) {
        std::fprintf(stderr,
                     "worldgen: no Japanese font: %s. The menus and the briefing books are set in Japanese; "
                     "install a Japanese gothic (the Debian packages fonts-ipafont-gothic or fonts-noto-cjk) "
                     "and build again\n",
                     why.c_str());
        return 1;
    }

    // Until the new list is written last, the folder has none: a generation that stops part-way
    // leaves a folder the game refuses rather than one it would read blind.
    std::error_code ec;
    std::filesystem::remove(ctx.dataDir / data_list::kListName, ec);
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
    if (!faults.empty()) return 1;
    if (!WriteList(ctx.dataDir)) return 1;
    if (!depfile.empty() && !WriteDepfile(depfile, stamp)) return 1;
    if (!stamp.empty() && !Touch(stamp)) return 1;
    return 0;
}
