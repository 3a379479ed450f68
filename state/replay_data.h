// The replay store (2 MB recorded in memory during a flight) and the replay files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sys/sys_time.h"
#include "state/game_env.h"

// One replay file found by ScanDir.
struct CReplayListEntry {
    FILETIME ftCreated;   // local time
    FILETIME ftAccessed;  // local time
    FILETIME ftWritten;   // local time
    int iSlot;            // the pilot's slot, from the name
    int iSeq;             // the sequence number, from the name
    char szFileName[260];
    char16_t wszFileName[128];
};

class CReplayData {
public:
    static constexpr int kCapacity = 2097152;
    static constexpr size_t kFileSize = 2098472;
    static constexpr size_t kHeaderOffset = 32;
    static constexpr size_t kFlightStatOffset = 104;
    static constexpr size_t kLengthOffset = 1304;
    static constexpr size_t kStreamOffset = 1320;

    CReplayData();
    virtual ~CReplayData();
    CReplayData(const CReplayData&) = delete;
    CReplayData& operator=(const CReplayData&) = delete;

    int iUnused = 0;
    char szMaker[32] = {};
    char szTitle[32] = {};
    int iHeaderNo1 = 1;
    int iHeaderNo2 = 2;
    CFlightStat FlightStat;        // the settings of the recorded flight
    char szFileName[260] = {};     // the last file examined, loaded or made
    char16_t wszFileName[128] = {};
    int iListCount = 0;
    std::unique_ptr<CReplayListEntry[]> pList;  // ScanDir's result
    int iCapacity = kCapacity;
    int iLength = 0;               // bytes recorded
    int iReadPos = 0;
    std::unique_ptr<uint8_t[]> pBuffer;

    int SetHeaderFromStat(const CFlightStat& stat);
    int GetHeaderToStat(CFlightStat& stat) const;
    int Clear();   // starts a recording
    int Rewind();  // starts a playback
    // Appends n bytes: 1, or -1 (nothing written) when the store would be full.
    int Write(const void* src, int n);
    // Reads the next n bytes: 1, or -1 (nothing read) at the end of the recording.
    int Read(void* dst, int n);

    // Lists the replay files of the save folder, sorted by name; returns the count.
    int ScanDir();
    // 1 when the list holds a file of that slot, sequence and UTF-16 name.
    int Exists(int slot, int seq, const char16_t* name) const;
    // 1 for a replay file name: "REPLAY", two digits, "_", two digits, "_", a name without path
    // separators or control characters, ".sav".
    static int IsReplayName(const char* name);
    // Saves the store as the current pilot's next replay file.
    int SaveNew();
    // The sequence numbers (of 1..99) the current pilot's replay files already take: at 99
    // SaveNew can make no new file. 0 for a pilot slot out of range.
    int CountPilotReplays();
    // Writes the replay file at a game path.
    int SaveGame(const char* path);
    // The times of a replay file in the save folder; keeps the names.
    int Check(const char* name, const char* keepName, FILETIME* created, FILETIME* accessed, FILETIME* written);
    // Loads a replay file of the save folder; keeps the names.
    int Load(const char* name, const char* keepName);
    // Reads a replay file. A file of the wrong size or with values out of range is refused with
    // a log line and the store is left as it was.
    int LoadFromFile(const char* path);
    // Deletes a replay file of the save folder.
    int RemoveGame(const char* name);
    // Reads only the flight settings at the head of a replay file of the save folder into out,
    // leaving the store alone: 1, or 0 (one log line, out untouched) for a bad name or a file
    // that is not a whole replay or whose settings are out of range.
    static int ReadHeader(const char* name, CFlightStat& out);

    // The whole file image (kFileSize bytes) of the store.
    void Serialize(uint8_t* out) const;
    // Takes a file image into the store when it is consistent; false and nothing changed
    // otherwise. The read position is kept.
    bool Deserialize(const uint8_t* in, size_t size);

private:
    void KeepNames(const char* name, const char* keepName);
};

extern CReplayData g_ReplayData;

// The folder of the replay files.
inline constexpr const char* kReplayFolder = ".\\Media\\Save\\";
