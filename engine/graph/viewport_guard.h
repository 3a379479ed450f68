// Keeps the device's viewport while alive and puts it back when it ends: the gauges and the
// career's tab pictures narrow the viewport to draw into a window of the screen.
#pragma once

class ViewportGuard {
public:
    ViewportGuard();
    ~ViewportGuard();
    ViewportGuard(const ViewportGuard&) = delete;
    ViewportGuard& operator=(const ViewportGuard&) = delete;

private:
    int m_bKept = 0;
    unsigned m_uX = 0, m_uY = 0, m_uW = 0, m_uH = 0;
    float m_fMinZ = 0.0f, m_fMaxZ = 1.0f;
};
