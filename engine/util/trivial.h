// Shared trivial bodies for default slots and callbacks.
#pragma once

inline int ReturnOne() { return 1; }
inline int ReturnOne2() { return 1; }
template <typename T>
inline int ReturnOneArg(T) { return 1; }
inline int ReturnZero() { return 0; }
template <typename T>
inline T* EmptyCtor(T* p) { return p; }
inline void EmptyDtor() {}
