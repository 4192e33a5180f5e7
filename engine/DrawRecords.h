#pragma once
// The draw-parameter block handed to the engine's draw calls and the view's
// drawing surface. Byte-packed; window, device-context and pointer members are
// pointer-sized on this build, so members after them lie further on than in
// the 32-bit layout. DrawParams keeps its overall size of 2372 bytes: the
// growth comes out of its reserved tail.
#include <windows.h>
#include <cstddef>
#include <cstdint>

struct ElementRecord;
struct ElementMark;

enum DrawType : int32_t {
    DRAW_ALL = 0,
    DRAW_ELEMENT = 1,
    DRAW_MARK = 2,
    DRAW_RECORDS = 3,
    DRAW_ITEM = 4,
};

// How element pens are drawn (DrawParams::lineWidthSize, the user's line-width
// setting). Any other value draws as LINE_WIDTH_PAPER.
enum LineWidthMode : int32_t {
    LINE_WIDTH_PAPER = 0,       // the pen's paper width at the current zoom
    LINE_WIDTH_ONE_PIXEL = 1,   // every pen one pixel
    LINE_WIDTH_MODERATE = 2,    // by the pen's paper width, kept between one and a few pixels at any zoom
};

enum DrawDeviceMode : int32_t {
    DRAW_DEVICE_WINDOW = 1,   // the engine takes the window's device context itself
    DRAW_DEVICE_DC = 2,       // draw into hdc
};

#pragma pack(push, 1)

struct DrawParams {
    int32_t size;                // sizeof(DrawParams)
    int32_t viewSlot1;           // 1 when the view shows its slot 1
    int32_t preview;
    int32_t reserved12[2];
    int32_t colorOverride;       // 1: draw everything in overrideColor
    int32_t overrideColor;       // colour number
    int32_t dcService;
    int32_t colorMode;
    int32_t xorDraw;
    int32_t pageSelect;          // 1: only the page in `page`
    int32_t page;
    int32_t layerSelect;         // 1: only the layer in `layer`
    int32_t layer;
    int32_t termDraw;
    int32_t pointSize;
    int32_t lineWidthSize;       // LineWidthMode
    int32_t reserved68[2];
    int32_t dcService2;
    int32_t reserved80[9];
    int32_t deviceMode;          // DrawDeviceMode
    HWND hwnd;
    HDC hdc;
    int32_t paperFrame;
    double paperLeft, paperTop, paperRight, paperBottom;
    int32_t paperColor;
    int32_t marginFrame;
    double marginLeft, marginTop, marginRight, marginBottom;
    int32_t marginColor;
    int32_t fullPaint;
    double zero212, zero220;
    uint8_t reserved228[8];
    int32_t word236;
    uint8_t reserved240[8];
    int32_t rubberBand;
    int32_t rubberKind;
    double rubberBase[3];
    RECT rect;                   // target rectangle in device pixels
    int32_t centerX, centerY;    // pixel centre
    double scale;                // pixels per drawing unit
    double drawingScale;
    double scaleRatio;
    double visLeft, visTop, visRight, visBottom;   // visible drawing window
    double originX, originY;     // pixel = (cx + (x + ox) s, cy - (y + oy) s)
    uint8_t reserved376[8];
    int32_t word384;
    double visCopy1[4];
    double visCopy2Left, visCopy2Top;
    uint8_t reserved436[8];
    double visCopy2Right, visCopy2Bottom;
    uint8_t reserved460[8];
    int32_t outsideView;
    int32_t bkColor;             // 0x00BBGGRR
    int32_t drawType;            // DrawType
    ElementRecord* element;      // DRAW_ELEMENT
    ElementMark* mark;           // DRAW_MARK
    const ElementRecord* records;   // DRAW_RECORDS: `value` records, sizeof(ElementRecord) apart
    void* item;                  // DRAW_ITEM
    int32_t value;
    char fontName[440];
    int32_t overlay;             // 1: draw over the target without background
    uint8_t reserved944[1428 - 2 * (sizeof(void*) - 4) - 4 * (sizeof(void*) - 4)];
};
static_assert(sizeof(DrawParams) == 2372, "DrawParams layout");
static_assert(offsetof(DrawParams, deviceMode) == 116, "DrawParams layout");
static_assert(offsetof(DrawParams, hwnd) == 120, "DrawParams layout");
static_assert(offsetof(DrawParams, paperFrame) == 120 + 2 * sizeof(void*), "DrawParams layout");
static_assert(offsetof(DrawParams, overlay) == 940 + 6 * (sizeof(void*) - 4), "DrawParams layout");

// The view's drawing surface. The engine fills the GDI fields while it draws.
struct RenderSurface {
    uint8_t memoryDc;            // drawDc is a memory DC (deleted) and windowDc the window's
    int32_t mode;                // -1 automatic, 0/1 GDI, 2 Direct2D
    uint8_t createFlag;
    HWND hwnd;
    HDC drawDc;
    HDC windowDc;
    void* graphics;              // GDI+ Graphics
    void* font;                  // GDI+ Font
    uint8_t dcHeld;
    uint8_t flag;
    uint8_t ownsGraphics;
    HGDIOBJ gdiObject;
    RECT client;
    HMODULE dwriteModule;
    IUnknown* comObject;
    IUnknown* d2dFactory;        // process-wide, not released here
    IUnknown* wicFactory;
    IUnknown* dwriteFactory;
    IUnknown* renderTarget;
    IUnknown* brushes[20];
};
static_assert(offsetof(RenderSurface, hwnd) == 6, "RenderSurface layout");
static_assert(offsetof(RenderSurface, dcHeld) == 6 + 5 * sizeof(void*), "RenderSurface layout");
static_assert(sizeof(RenderSurface) == 153 + 32 * (sizeof(void*) - 4), "RenderSurface layout");

#pragma pack(pop)
