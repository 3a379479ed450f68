/*
 * Wraps one FILE* opened through the platform reader under the data size limit. Open closes any
 * earlier file first, Read hands the size to fread, and Close can be repeated.
 */
#include "engine/util/file_reader.h"

#include "platform/sys/files.h"

int CFileReader::Open(const char* path) {
    Close();
    if (path == nullptr) return 0;
    return plat::OpenOutsideFile(path, plat::file_limit::kData, &m_pFile) == plat::FileRead::Ok ? 1 : 0;
}

int CFileReader::Read(void* buffer, int size) {
    if (m_pFile == nullptr || buffer == nullptr || size <= 0) return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(size), m_pFile));
}

int CFileReader::Close() {
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    return 1;
}
