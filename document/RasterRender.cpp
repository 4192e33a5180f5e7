// Rendering of a drawing's 1-bit raster image into a 1-bit target, scaled and
// turned, and the screen-sized work buffers it renders into.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cmdhost/RasterRequest.h"
#include "core/CadSystem.h"
#include "core/Log.h"
#include "core/MsgText.h"
#include "core/SysParam.h"
#include "document/CadDbRaster.h"

SIZE g_rasterWorkSize = {0, 0};
RasterWorkBuffers g_rasterWork = {};

namespace {

uint8_t* Commit(size_t n) {
    return static_cast<uint8_t*>(VirtualAlloc(nullptr, n, MEM_COMMIT, PAGE_READWRITE));
}

void Release(uint8_t*& p) {
    if (p) VirtualFree(p, 0, MEM_RELEASE);
    p = nullptr;
}

// The monochrome bitmap's rows are word aligned.
size_t WordStride(long w) { return size_t((w + 15) / 16) * 2; }

// Renders into rows of the given stride: a target pixel is black when any
// source pixel of the diagonal run that maps onto it is black. The run (up to
// 32 samples) crosses every row and every column of the source square behind
// the pixel, so one-pixel lines survive a reduction.
void RenderInto(const RasterRenderBlock& b, long w, long h, uint8_t* out, size_t stride, bool blackSets) {
    const uint8_t* bits = static_cast<const uint8_t*>(b.bits);
    const long W = b.width, H = b.height;
    const size_t srcStride = WordStride(W);
    const double scale = b.scale;
    const int run = int(std::fmin(32.0, std::fmax(1.0, std::ceil(1.0 / scale))));
    const double ca = b.cosine, sa = b.sine;
    for (long ty = 0; ty < h; ++ty) {
        uint8_t* line = out + stride * size_t(ty);
        for (long tx = 0; tx < w; ++tx) {
            bool black = false;
            for (int k = 0; k < run && !black; ++k) {
                const double off = (k + 0.5) / run - 0.5;
                const double dx = (tx + 0.5 + off - w / 2.0) / scale, dy = (ty + 0.5 + off - h / 2.0) / scale;
                const double u = b.centreX + dx * ca - dy * sa, v = b.centreY + dx * sa + dy * ca;
                if (u < 0 || v < 0 || u >= W || v >= H) continue;
                const long c = long(u), r = long(v);
                black = (bits[srcStride * size_t(r) + size_t(c >> 3)] & (0x80 >> (c & 7))) != 0;
            }
            if (!black) continue;
            const uint8_t mask = uint8_t(0x80 >> (tx & 7));
            if (blackSets) line[tx >> 3] |= mask;
            else line[tx >> 3] &= uint8_t(~mask);
        }
    }
}

}  // namespace

int AllocRasterWorkBuffers() {
    FreeRasterWorkBuffers();
    const long w = GetSystemMetrics(SM_CXSCREEN) + 10, h = GetSystemMetrics(SM_CYSCREEN) + 10;
    g_rasterWorkSize.cx = w;
    g_rasterWorkSize.cy = h;
    // The byte-row size modules expect, grown to word-aligned rows of the whole work size.
    const size_t byteRows = size_t(w / 8 + 1) * size_t(h + 1) + 1;
    g_rasterWork.bitmapSize = std::max(byteRows, WordStride(w) * size_t(h + 1) + 1);
    g_rasterWork.bitmap = Commit(g_rasterWork.bitmapSize);
    g_rasterWork.lineX = Commit(200 * size_t(w) + 4);
    g_rasterWork.lineY = Commit(200 * size_t(h) + 4);
    if (g_rasterWork.bitmap && g_rasterWork.lineX && g_rasterWork.lineY) return 1;
    WriteLog(2, "メモリが確保できません");
    FreeRasterWorkBuffers();
    return 0;
}

void FreeRasterWorkBuffers() {
    Release(g_rasterWork.bitmap);
    Release(g_rasterWork.lineX);
    Release(g_rasterWork.lineY);
    g_rasterWork.bitmapSize = 0;
}

HBITMAP RenderRasterBitmap(const RasterRenderBlock& b) {
    const long w = std::labs(long(b.right) - long(b.left)), h = std::labs(long(b.bottom) - long(b.top));
    if (!b.bits || b.width <= 0 || b.height <= 0 || !(b.scale > 0) || !std::isfinite(b.scale) || !w || !h) return nullptr;
    const auto start = std::chrono::steady_clock::now();
    if (b.buffer) {
        if (w > 50L * g_rasterWorkSize.cx || h > 50L * g_rasterWorkSize.cy) {
            CadMessageBox(GetMainWnd(), GetMsgText(7456), "Error!", MB_OK);
            return nullptr;
        }
        const size_t stride = size_t(w / 8 + 1);
        std::memset(b.buffer, 0, stride * size_t(h + 1));
        RenderInto(b, w, h, static_cast<uint8_t*>(b.buffer), stride, true);
        WriteLog(2, "TIFFﾀｲﾑ %lf(s)", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return nullptr;
    }
    if (!g_rasterWork.bitmap || w > g_rasterWorkSize.cx || h > g_rasterWorkSize.cy) return nullptr;
    const bool light = g_sysParam.bBkColor == 1 || g_sysParam.bBkColor == 2;
    const size_t stride = WordStride(w);
    std::memset(g_rasterWork.bitmap, light ? 0xFF : 0x00, stride * size_t(h));
    RenderInto(b, w, h, g_rasterWork.bitmap, stride, !light);
    HBITMAP result = CreateBitmap(int(w), int(h), 1, 1, g_rasterWork.bitmap);
    WriteLog(2, "TIFFﾀｲﾑ %lf(s)", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return result;
}
