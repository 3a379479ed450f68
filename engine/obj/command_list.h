// (code, value) commands handed to objects. Pair 0 is the header {count, 0}.
#pragma once

class CCommandList {
public:
    struct Pair {
        int iCode;
        int iValue;
    };

    CCommandList() {}
    virtual ~CCommandList();
    CCommandList(const CCommandList&) = delete;
    CCommandList& operator=(const CCommandList&) = delete;

    int SetSize(int n);
    int Clear();
    int Add(int iCode, int iValue);
    // Index 0 is the header; indices below 0 or at or past the next index are refused.
    int Get(int index, int* piCode, int* piValue) const;
    int Copy(const CCommandList& other);
    // Writes the header and the commands (8 bytes a pair); returns the byte count.
    int Serialize(void* dst) const;

    int GetCount() const { return m_iNext > 0 ? m_iNext - 1 : 0; }
    int GetNext() const { return m_iNext; }
    int GetCapacity() const { return m_iCapacity; }

private:
    Pair* m_pPairs = nullptr;
    int m_iCapacity = 0;
    int m_iNext = 0;
};
