// The instructor's voices: a script of lines in kana, spoken by espeak-ng into the ".wav" files
// the lessons play, NAME.wav by the male instructor and W_NAME.wav by the female one.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace worldgen {

struct VoiceLine {
    std::string name;  // without ".wav"
    std::string text;  // kana, UTF-8
};

// Reads a voice script: "NAME<tab>text" a line; blank lines and lines starting with '#' are
// skipped. False, with a message on stderr, for a malformed line, a bad name or a name twice.
bool ReadVoiceScript(const std::filesystem::path& path, std::vector<VoiceLine>& out);
// The script compiled into the generator.
const std::filesystem::path& VoiceScriptPath();

// Speaks every line into dir, both instructors. With useCache, a file whose index entry matches
// the synthesiser's version, the voice and the text is kept as it is. False when a line cannot
// be spoken (espeak-ng missing or failing).
bool SynthesizeVoices(const std::filesystem::path& dir, const std::vector<VoiceLine>& lines, bool useCache);

// The synthesiser's version line, or "" when it cannot be run.
std::string SynthesizerVersion();

}  // namespace worldgen
