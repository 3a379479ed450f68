// Raw reading of a file named the game's way (resolved under the program folder).
#pragma once
#include <cstdio>

class CFileReader {
public:
    CFileReader() = default;
    ~CFileReader() { Close(); }
    CFileReader(const CFileReader&) = delete;
    CFileReader& operator=(const CFileReader&) = delete;

    int Open(const char* path);           // 1 or 0; closes an open file first
    int Read(void* buffer, int size);     // bytes read
    int Close();                          // 1
    bool IsOpen() const { return m_pFile != nullptr; }

private:
    FILE* m_pFile = nullptr;
};
