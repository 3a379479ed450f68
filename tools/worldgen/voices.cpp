/*
 * Turns a script of named lines into WAV files by running espeak-ng, two files per line: one in
 * the male voice under the line's own name and one in the female voice under a "W_" name.
 * ReadVoiceScript fills the lines. SynthesizeVoices builds one job per file that needs speaking
 * and runs the synthesiser on them, at most one process per core. It keeps an index file of file
 * name and cache key, the key being a hash of the synthesiser's version, the voice and the text,
 * so a later run re-speaks only what changed. With a shared cache folder, each key is spoken once
 * and copied into every folder and file that wants it.
 */
#include "tools/worldgen/voices.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "tools/worldgen/worldgen.h"

extern char** environ;

namespace worldgen {

namespace {

constexpr const char* kSynth = "espeak-ng";
// The Japanese voice; its female variant speaks the "W_" files.
constexpr const char* kMaleVoice = "ja";
constexpr const char* kFemaleVoice = "ja+f3";
// Synthesiser processes run at once: one per core.
size_t ParallelJobs() {
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency answers 0 when the count is unknown; two processes are run then.
    return n == 0 ? 2 : n;
}
// The cache index kept beside the voices.
constexpr const char* kIndexName = "VOICES.IDX";

// Names are 1 to 32 ASCII letters, digits or underscores, so a name becomes a file name as it
// stands.
bool ValidName(const std::string& n) {
    if (n.empty() || n.size() > 32) return false;
    for (char c : n)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

uint64_t Fnv1a(const std::string& s) {
    // The 64-bit FNV-1a offset basis and prime; the hash only has to change when any byte of the
    // keyed text changes.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Runs argv, its standard output and error to /dev/null; the child's pid or -1.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which stay alive until posix_spawnp has returned.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp searches PATH for argv[0]. No shell is involved, so the text reaches the
    // synthesiser as one argument whatever characters it holds.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool WaitOk(pid_t pid) {
    int status = 0;
    // A wait cut short by a signal is retried; any other error counts as a failure.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    // Success means only a normal exit with status 0; a child killed by a signal fails.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Job {
    std::string file;   // file name in the folder
    std::string voice;
    std::string text;
    std::string key;    // cache key
    std::filesystem::path spoken;  // where the synthesiser writes it
    // Filled only when a shared cache is in use. The job's one synthesised file is copied to each
    // of these names as well.
    std::vector<std::string> alsoFiles;  // other files saying the same words in the same voice
};

bool CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

std::map<std::string, std::string> ReadIndex(const std::filesystem::path& path) {
    std::map<std::string, std::string> index;
    // A missing or unreadable index gives an empty map, so every file is spoken again. For a name
    // that appears twice, the later line wins.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) index[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return index;
}

}  // namespace

const std::filesystem::path& VoiceScriptPath() {
    static const std::filesystem::path path(TORVANE_VOICE_SCRIPT);
    return path;
}

bool ReadVoiceScript(const std::filesystem::path& path, std::vector<VoiceLine>& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "worldgen: cannot read the voice script %s\n", path.c_str());
        return false;
    }
    std::set<std::string> seen;
    std::string line;
    // Counts every line, skipped ones too, so the number in a message is the line in the file.
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Drops the carriage return of a CRLF line before the tab split, so it does not end up in
        // the text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        VoiceLine v;
        if (tab != std::string::npos) {
            v.name = line.substr(0, tab);
            v.text = line.substr(tab + 1);
        }
        // A failure returns at once; out keeps the lines appended before the bad one, as it is
        // never cleared here.
        if (tab == std::string::npos || !ValidName(v.name) || v.text.empty() || !seen.insert(v.name).second) {
            std::fprintf(stderr, "worldgen: voice script line %d is not a new NAME<tab>text line\n", number);
            return false;
        }
        out.push_back(std::move(v));
    }
    return true;
}

std::string SynthesizerVersion() {
    // Goes through the shell with stderr discarded. Failing to start and a non-zero exit both give
    // "", which SynthesizeVoices treats as no synthesiser.
    FILE* p = popen("espeak-ng --version 2>/dev/null", "r");
    if (p == nullptr) return "";
    char buf[256] = {};
    std::string out;
    while (std::fgets(buf, sizeof(buf), p)) out += buf;
    if (pclose(p) != 0) return "";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

bool SynthesizeVoices(const std::filesystem::path& dir, const std::vector<VoiceLine>& lines, bool useCache,
                      const std::filesystem::path& sharedCache) {
    // The version is part of every cache key, so a different synthesiser version re-speaks every
    // file.
    const std::string version = SynthesizerVersion();
    if (version.empty()) {
        std::fprintf(stderr, "worldgen: %s cannot be run; install the espeak-ng package\n", kSynth);
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!sharedCache.empty()) std::filesystem::create_directories(sharedCache, ec);
    const std::filesystem::path indexPath = dir / kIndexName;
    // Without useCache the index starts empty: every file is spoken, and the index written at the
    // end lists only this run's files.
    std::map<std::string, std::string> index = useCache ? ReadIndex(indexPath) : std::map<std::string, std::string>();

    bool ok = true;
    std::vector<Job> jobs;
    for (const VoiceLine& line : lines) {
        for (int female = 0; female < 2; ++female) {
            Job j;
            // A name that says it is the male instructor's ("M_...") has the female's "W_..." beside it.
            const bool male = line.name.rfind("M_", 0) == 0;
            // Worked example: "M_HELLO" gives "M_HELLO.wav" and "W_HELLO.wav"; "LAND" gives
            // "LAND.wav" and "W_LAND.wav". The voice depends only on the loop, not on the prefix.
            j.file = (female ? (male ? "W_" + line.name.substr(2) : "W_" + line.name) : line.name) + ".wav";
            j.voice = female ? kFemaleVoice : kMaleVoice;
            j.text = line.text;
            char key[17];
            // Sixteen zero-padded hex digits plus the terminator fill the 17 bytes, so every key
            // has the same length.
            std::snprintf(key, sizeof(key), "%016llx",
                          static_cast<unsigned long long>(Fnv1a(version + '\n' + j.voice + '\n' + j.text)));
            j.key = key;
            const auto it = index.find(j.file);
            // Kept only when the index names the same key and the file is still on disk; a deleted
            // file is spoken again.
            if (useCache && it != index.end() && it->second == j.key && std::filesystem::exists(dir / j.file)) continue;
            if (!sharedCache.empty()) {
                // Spoken once for every folder that wants it: the file is named by what was said.
                const std::filesystem::path cached = sharedCache / (j.key + ".wav");
                // On error file_size answers the all-ones value, which is greater than 44, so the
                // error check is what rejects a missing file. A file of 44 bytes or fewer counts
                // as not spoken.
                if (std::filesystem::file_size(cached, ec) > 44 && !ec) {
                    if (CopyFileOver(cached, dir / j.file)) {
                        index[j.file] = j.key;
                        continue;
                    }
                }
                // Lines with the same words are spoken once: two synthesisers must never write
                // the same file.
                bool queued = false;
                for (Job& q : jobs)
                    if (q.key == j.key) {
                        q.alsoFiles.push_back(j.file);
                        queued = true;
                        break;
                    }
                if (queued) continue;
                // The process id in the temporary name keeps two generators sharing the cache from
                // writing the same file.
                j.spoken = sharedCache / (j.key + ".wav." + std::to_string(::getpid()));
            } else {
                j.spoken = dir / j.file;
            }
            jobs.push_back(std::move(j));
        }
    }

    // Several synthesiser processes at a time; each writes its own file.
    const size_t parallel = ParallelJobs();
    std::vector<std::pair<pid_t, const Job*>> running;
    // Waits for the process at position i, blocking until it ends; it is always called with 0, so
    // processes are waited for in the order they were started.
    auto reap = [&](size_t i) {
        // The pointer is into jobs, which is not changed once spawning starts, so it stays valid.
        const Job* j = running[i].second;
        bool spoken = WaitOk(running[i].first) && std::filesystem::file_size(j->spoken, ec) > 44 && !ec;
        if (spoken && !sharedCache.empty()) {
            // Renamed into place whole, so that a generator running beside this one never copies
            // half a file.
            const std::filesystem::path cached = sharedCache / (j->key + ".wav");
            std::filesystem::rename(j->spoken, cached, ec);
            // If the primary copy fails, spoken is false, and each alias is then skipped and left
            // out of the index.
            spoken = !ec && CopyFileOver(cached, dir / j->file);
            for (const std::string& f : j->alsoFiles) {
                if (spoken && CopyFileOver(cached, dir / f)) index[f] = j->key;
                else spoken = false;
            }
        }
        if (!spoken) {
            std::fprintf(stderr, "worldgen: %s could not speak %s\n", kSynth, j->file.c_str());
            std::filesystem::remove(j->spoken, ec);
            // Removes both the temporary output and any partial target, and erases the index
            // entry, so the next run speaks the file again.
            std::filesystem::remove(dir / j->file, ec);
            index.erase(j->file);
            ok = false;
        } else {
            index[j->file] = j->key;
        }
        running.erase(running.begin() + static_cast<long>(i));
    };
    for (const Job& j : jobs) {
        // When every slot is busy, the oldest process is waited for before another starts.
        if (running.size() >= parallel) reap(0);
        const pid_t pid = Spawn({kSynth, "-v", j.voice, "-w", j.spoken.string(), j.text});
        if (pid < 0) {
            std::fprintf(stderr, "worldgen: cannot start %s for %s\n", kSynth, j.file.c_str());
            ok = false;
            continue;
        }
        running.push_back({pid, &j});
    }
    while (!running.empty()) reap(0);

    std::ostringstream idx;
    // std::map writes the index sorted by file name, one "file<tab>key" line each.
    for (const auto& [file, key] : index) idx << file << '\t' << key << '\n';
    const std::string s = idx.str();
    if (!WriteFileAt(indexPath, std::vector<uint8_t>(s.begin(), s.end()))) ok = false;
    return ok;
}

bool WriteVoices(const Context& ctx) {
    std::vector<VoiceLine> lines;
    if (!ReadVoiceScript(VoiceScriptPath(), lines)) return false;
    // Always reads the compiled-in script and uses the index in the data folder.
    return SynthesizeVoices(ctx.dataDir, lines, true, ctx.voiceCache);
}

}  // namespace worldgen
