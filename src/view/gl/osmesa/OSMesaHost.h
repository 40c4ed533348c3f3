#pragma once
// An off-screen OpenGL context in memory (OSMesa): the draw target of the
// OpenGL engine in tests and in kv_render, where no display exists. It is
// single-buffered, so the frame stays readable after SwapBuffers. As a view
// host it has no mouse and reports 96 pixels per inch.

#include <cstdint>
#include <vector>

#include "view/GLContextHost.h"
#include "view/GLViewHost.h"

class COSMesaHost : public GLContextHost, public IGLViewHost {
public:
    COSMesaHost() = default;
    COSMesaHost(const COSMesaHost&) = delete;
    COSMesaHost& operator=(const COSMesaHost&) = delete;
    ~COSMesaHost() override;

    // A context of RGBA colour with a 24-bit depth buffer drawing into
    // width x height pixels; makes it current. 0 when OSMesa refuses.
    int Create(int width, int height);
    // New pixels of the size for the same context (current afterwards).
    int Resize(int width, int height);
    int IsCreated() const { return m_context != nullptr; }

    // GLContextHost.
    int MakeCurrent() override;
    void SwapBuffers() override;
    void GetSize(int* width, int* height) const override;
    int ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>* bgr) override;

    // IGLViewHost.
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void SetStockCursor(int) override {}
    void RequestRepaint() override {}
    int GetPixelsPerInch() const override { return 96; }
    GLContextHost* GetGLContext() override { return this; }

    // The pixel at (x, y) counted from the top-left as a COLORREF.
    uint32_t GetPixel(int x, int y) const;
    // The RGBA bytes, rows from the bottom.
    const std::vector<uint8_t>& GetBuffer() const { return m_pixels; }

private:
    void* m_context = nullptr;  // OSMesaContext
    std::vector<uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
};
