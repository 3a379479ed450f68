// The briefing books' words: one briefing per lesson, read from a text file of our own
// (briefing_script.txt beside the voice script). A line is a kind, a tab and its fields:
//
//   lesson <tab> 12 <tab> 着陸          a lesson's number and title; the lines below are its own
//   info <tab> 機体 <tab> セネカ         a row of the title page: what, and its value
//   head <tab> 合格の条件               a section's heading; each section begins a page
//   text <tab> ...                      a paragraph
//   item <tab> ...                      a paragraph with a bullet
//   step <tab> ...                      a numbered paragraph (numbered within its section)
//   key <tab> X Z <tab> ...             key-tops (names split at spaces) and what they do
//
// Lines that begin with '#' and empty lines are skipped.
#pragma once
#include <string>
#include <vector>

namespace worldgen {

struct BriefingLine {
    enum class Kind { Info, Head, Text, Item, Step, Key };
    Kind kind = Kind::Text;
    std::string a;  // the text, the info row's label or the keys
    std::string b;  // the info row's value or what the keys do
};

struct Briefing {
    int lesson = 0;
    std::string title;
    std::vector<BriefingLine> lines;
};

// False with the line at fault in why when the text does not follow the form above or names a
// lesson twice.
bool ParseBriefings(const std::string& text, std::vector<Briefing>& out, std::string* why);

// The briefings of the build's script, read once; null (said once on stderr) when it cannot be
// read or parsed.
const std::vector<Briefing>* Briefings();
// A lesson's briefing, or null when the script has none for it.
const Briefing* FindBriefing(int lesson);

}  // namespace worldgen
