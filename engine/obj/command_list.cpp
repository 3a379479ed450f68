/*
 * Keeps a fixed array of (code, value) pairs. Slot 0 is a header whose code is the command count,
 * and m_iNext is the next free slot, so it equals count + 1 while storage exists. SetSize
 * allocates and resets the array, Add appends a pair and refreshes the header, and Clear empties
 * the list but keeps the storage.
 */
#include "engine/obj/command_list.h"

#include <cstring>

CCommandList::~CCommandList() { delete[] m_pPairs; }

int CCommandList::SetSize(int n) {
    delete[] m_pPairs;
    m_pPairs = nullptr;
    m_iCapacity = 0;
    m_iNext = 0;
    // n of zero or less leaves no storage and m_iNext at 0, and Add then refuses. SetSize(4) gives
    // room for three commands.
    if (n <= 0) return 1;
    m_pPairs = new Pair[n]();
    m_iCapacity = n;
    m_iNext = 1;
    return 1;
}

int CCommandList::Clear() {
    if (m_pPairs == nullptr) return 0;
    // Zeroes the header too, so the count reads 0 again.
    std::memset(m_pPairs, 0, sizeof(Pair) * static_cast<size_t>(m_iCapacity));
    m_iNext = 1;
    return 1;
}

int CCommandList::Add(int iCode, int iValue) {
    // The list is full once m_iNext reaches the capacity, because slot 0 is never a command.
    if (m_pPairs == nullptr || m_iNext >= m_iCapacity) return 0;
    m_pPairs[m_iNext].iCode = iCode;
    m_pPairs[m_iNext].iValue = iValue;
    ++m_iNext;
    m_pPairs[0].iCode = m_iNext - 1;
    m_pPairs[0].iValue = 0;
    return 1;
}

int CCommandList::Get(int index, int* piCode, int* piValue) const {
    if (m_pPairs == nullptr || index < 0 || index >= m_iNext) return 0;
    if (piCode != nullptr) *piCode = m_pPairs[index].iCode;
    if (piValue != nullptr) *piValue = m_pPairs[index].iValue;
    return 1;
}

int CCommandList::Copy(const CCommandList& other) {
    // Returns the capacity and reallocates only when the size or the presence of storage differs.
    // The whole array is copied, unused slots included.
    if (&other == this) return m_iCapacity;
    // The game copies a list of the same size every step: keep the storage then.
    if (m_iCapacity != other.m_iCapacity || (m_pPairs == nullptr) != (other.m_pPairs == nullptr)) {
        delete[] m_pPairs;
        m_pPairs = nullptr;
        m_iCapacity = other.m_iCapacity;
        if (m_iCapacity > 0 && other.m_pPairs != nullptr) m_pPairs = new Pair[m_iCapacity];
    }
    m_iNext = other.m_iNext;
    if (m_pPairs != nullptr)
        std::memcpy(m_pPairs, other.m_pPairs, sizeof(Pair) * static_cast<size_t>(m_iCapacity));
    return m_iCapacity;
}

int CCommandList::Serialize(void* dst) const {
    if (m_pPairs == nullptr || dst == nullptr) return 0;
    // Writes m_iNext pairs, the header plus each command; two commands give three pairs, and dst
    // must hold that many.
    int bytes = static_cast<int>(sizeof(Pair)) * m_iNext;
    std::memcpy(dst, m_pPairs, static_cast<size_t>(bytes));
    return bytes;
}
