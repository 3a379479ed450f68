// Little-endian field-by-field writing and reading of the stored records. Every stored
// record is laid out byte by byte here, never by copying a C++ object's memory.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform/sys/byte_order.h"
#include "platform/sys/sys_time.h"

// Writes fields one after the other into a buffer of known size.
class CLeWriter {
public:
    CLeWriter(uint8_t* p, size_t size) : m_p(p), m_size(size), m_pos(0) {}

    size_t Pos() const { return m_pos; }
    bool Ok() const { return m_bOk; }

    // Positions the next field; also where a layout says a field starts, to catch slips.
    void At(size_t off) {
        if (off != m_pos) m_bOk = false;
    }
    void U8(uint8_t v) { Put(&v, 1); }
    void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
    void U16(uint16_t v) {
        uint8_t b[2];
        le::Put16(b, v);
        Put(b, 2);
    }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v) {
        uint8_t b[4];
        le::Put32(b, v);
        Put(b, 4);
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Bytes(const void* src, size_t n) { Put(src, n); }
    void Zero(size_t n) {
        if (!Room(n)) return;
        std::memset(m_p + m_pos, 0, n);
        m_pos += n;
    }
    void Chars16(const char16_t* s, size_t n) {
        for (size_t i = 0; i < n; ++i) U16(static_cast<uint16_t>(s[i]));
    }
    void Time(const SYSTEMTIME& t) {
        U16(t.wYear); U16(t.wMonth); U16(t.wDayOfWeek); U16(t.wDay);
        U16(t.wHour); U16(t.wMinute); U16(t.wSecond); U16(t.wMilliseconds);
    }

private:
    bool Room(size_t n) {
        if (!m_bOk || n > m_size - m_pos) {
            m_bOk = false;
            return false;
        }
        return true;
    }
    void Put(const void* src, size_t n) {
        if (!Room(n)) return;
        std::memcpy(m_p + m_pos, src, n);
        m_pos += n;
    }

    uint8_t* m_p;
    size_t m_size;
    size_t m_pos;
    bool m_bOk = true;
};

// Reads fields one after the other; reading past the end clears Ok() and yields zeros.
class CLeReader {
public:
    CLeReader(const uint8_t* p, size_t size) : m_p(p), m_size(size), m_pos(0) {}

    size_t Pos() const { return m_pos; }
    bool Ok() const { return m_bOk; }

    void At(size_t off) {
        if (off != m_pos) m_bOk = false;
    }
    uint8_t U8() {
        uint8_t b = 0;
        Get(&b, 1);
        return b;
    }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() {
        uint8_t b[2] = {0, 0};
        Get(b, 2);
        return le::Get16(b);
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        uint8_t b[4] = {0, 0, 0, 0};
        Get(b, 4);
        return le::Get32(b);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    void Bytes(void* dst, size_t n) { Get(dst, n); }
    void Skip(size_t n) {
        if (!m_bOk || n > m_size - m_pos) {
            m_bOk = false;
            return;
        }
        m_pos += n;
    }
    void Chars16(char16_t* s, size_t n) {
        for (size_t i = 0; i < n; ++i) s[i] = static_cast<char16_t>(U16());
    }
    void Time(SYSTEMTIME& t) {
        t.wYear = U16(); t.wMonth = U16(); t.wDayOfWeek = U16(); t.wDay = U16();
        t.wHour = U16(); t.wMinute = U16(); t.wSecond = U16(); t.wMilliseconds = U16();
    }

private:
    void Get(void* dst, size_t n) {
        if (!m_bOk || n > m_size - m_pos) {
            m_bOk = false;
            std::memset(dst, 0, n);
            return;
        }
        std::memcpy(dst, m_p + m_pos, n);
        m_pos += n;
    }

    const uint8_t* m_p;
    size_t m_size;
    size_t m_pos;
    bool m_bOk = true;
};

// A stored layout as (offset, size) pairs: true when the fields follow each other without gap
// or overlap from offset 0 and end exactly at total. Used in static checks of the layouts.
struct LayoutField {
    size_t off;
    size_t size;
};
constexpr bool LayoutIsContiguous(std::initializer_list<LayoutField> fields, size_t total) {
    size_t pos = 0;
    for (const LayoutField& f : fields) {
        if (f.off != pos) return false;
        pos += f.size;
    }
    return pos == total;
}

// True when every byte is zero. The game never writes a stored record whose bytes are all zero
// (each carries its header strings or numbers), so such a file is one a crash or a disk left
// zero-filled, and it is refused like any other damaged file.
inline constexpr const char* kZeroFilledWhy = "zero-filled: every byte is zero";
inline bool IsZeroFilled(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] != 0) return false;
    return true;
}
