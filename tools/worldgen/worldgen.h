// The world generator: writes the game's data folder (Media/DATA) from code and tables, the same
// bytes on every machine. main.cpp calls one writer per family of data; each writer lives in its
// own file and reports failure by returning false after printing one line that says why.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/worldgen/image_write.h"

namespace worldgen {

enum class Profile {
    Small,  // what the tests read: every tile a flight loads, no art beyond what they need
    Full,   // everything a player needs
};

struct Context {
    std::filesystem::path dataDir;  // the Media/DATA folder written into
    Profile profile = Profile::Small;
    std::filesystem::path mapPicture;  // where to write the top-down map picture; empty: not written
    std::filesystem::path voiceCache;  // spoken voices shared between generations; empty: none
};

// Writes one file under the data folder (sub-folders made as needed). False, with a message on
// stderr, when it cannot.
bool WriteDataFile(const Context& ctx, const std::string& name, const std::vector<uint8_t>& bytes);
bool WriteFileAt(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// The writers, one per family of data, in the order main.cpp runs them.
bool WriteGroundTiles(const Context& ctx);        // terrain_tiles.cpp
bool WriteGroundTextures(const Context& ctx);     // terrain_textures.cpp
bool WritePlaceholderModels(const Context& ctx);  // placeholder_models.cpp
bool WriteWorldMap(const Context& ctx);           // world_map.cpp
bool WritePanelArt(const Context& ctx);           // panel_art.cpp: "INST_PNL.tga", "number.dds"
bool WriteSkyTextures(const Context& ctx);        // sky_textures.cpp
bool WriteAircraft(const Context& ctx);           // aircraft_models.cpp
bool WriteVoices(const Context& ctx);             // voices.cpp: the instructor's voices
bool WriteFlightOverlays(const Context& ctx);     // flight_overlays.cpp: pause window, caution, labels
bool WriteMenuArt(const Context& ctx);            // menu_art.cpp: the front-end screens' pictures
bool WriteMainMenuArt(const Context& ctx);        // menu_art.cpp: the main menu's and the options' pictures
bool WriteMenuSound(const Context& ctx);          // menu_sound.cpp: the menu bank and the music
bool WriteNewPilotArt(const Context& ctx);        // new_pilot_art.cpp: prologue, registration, tutorial
bool WriteTutorialArt(const Context& ctx);        // tutorial_art.cpp: the tutorial's slides and diagrams
bool WriteCareerArt(const Context& ctx);          // career_art.cpp: logbook, results sheet, save question
bool WriteBriefingBooks(const Context& ctx);     // briefing_book.cpp: the briefing's books and their page turns
void PaintBookCover(Image& img, int lesson);      // briefing_book.cpp: a book's cover in the picture's top-left quarter
// briefing_book.cpp: a book's ten pages, as "BOOKNN01.DDS" holds them (page k in the 256 x 341
// cell at (256 (k mod 4), 341 (k div 4))), from the lesson's briefing (null: a title page and
// pages for notes); false with why when the briefing needs more pages than the book has.
struct Briefing;
bool DrawBriefingPages(int lesson, const Briefing* briefing, Image& img, std::string* why);
void PaintLogbookAtlas(Image& img);               // career_art.cpp: the logbook's cells in "09-01.dds"
bool WriteFreeFlightArt(const Context& ctx);      // free_flight_art.cpp: free-flight set-up, record table
bool WriteReplayListArt(const Context& ctx);      // replay_list_art.cpp: the replay list's sheet
// A word set in a cell of a picture: its texel rectangle and its text.
struct ArtWord {
    int u, v, w, h;
    const char* text;
};
// free_flight_art.cpp: the free-flight set-up's report of the day's weather in "07-01.dds": the
// sky, the wind's directions and speeds, each in the cell the screen cuts.
const std::vector<ArtWord>& DayReportWords();
// replay_list_art.cpp: a free flight's weather in the replay list, by row 0..4 of the sheet.
const char* ReplayWeatherWord(int row);
void PaintLogbookFramePieces(Image& img);         // career_art.cpp: the logbook window's pieces in "09-00.dds"
bool WriteCareerClosingArt(const Context& ctx);   // career_closing_art.cpp: certificates, practice menu, closing
// career_closing_art.cpp: the lesson menu's tabs, frame and help bar in "09-00.dds".
void DrawLessonMenuParts(Image& img);
// career_closing_art.cpp: the status tab's captions and the menu's help label in "09-01.dds".
void PaintStatusCaptions(Image& img);
// A career lesson's title as every picture writes it ("訓練" for a number outside the career).
const char* LessonTitle(int lesson);
// A course's name as every picture writes it, by course 0..2: named by its aircraft (the
// status tab shows a course with the flight-record table's aircraft-group label).
const char* CourseName(int course);
bool WriteCareerTabArt(const Context& ctx);       // career_tab_art.cpp: map, record book, aircraft viewer
// The key caps of the lesson menu's tabs, in "09-00.dds" (career_tab_art.cpp).
void PaintCareerTabKeys(Image& img);

// The top-down map of the whole world.
Image DrawWorldMap();

}  // namespace worldgen
