#pragma once
// Set-up of a view's drawing surface (the record the full paint hands to the
// engine): GDI, or Direct2D with DirectWrite and WIC when asked for by mode.
#include <windows.h>

#include "engine/DrawRecords.h"

// Render modes of the surface.
enum RenderMode : int32_t {
    RENDER_AUTO = -1,   // the automatic choice: always GDI
    RENDER_GDI = 0,
    RENDER_GDI_ALT = 1,
    RENDER_D2D = 2,
};

constexpr int kSurfaceBrushSlots = 20;

// Prepares a new record for a window: flags, mode and window set, the device and
// interface fields zeroed; the automatic mode becomes GDI; mode 2 sets up
// Direct2D, modes 0 and 1 GDI; then the default brushes.
void InitRenderSurface(RenderSurface* s, HWND window, int, int, int, int mode, int createFlag, int memoryDcFlag);
void InitSurfaceGdi(RenderSurface* s);
void InitSurfaceDirect2D(RenderSurface* s);
// Whether the automatic mode may choose Direct2D: never.
bool ProbeDirect2D();
// Resizes the render target (when one exists) to the client size.
void ResizeRenderSurface(RenderSurface* s);
// A solid brush for a colour word 0xAABBGGRR (alpha byte 0 = opaque); 0
// without a render target.
IUnknown* CreateSurfaceBrush(RenderSurface* s, DWORD colour);
// Brush slots 0..2 in opaque white, when a render target exists.
void CreateDefaultSurfaceBrushes(RenderSurface* s);
// Releases every held object and zeroes its field.
void ReleaseRenderSurface(RenderSurface* s);
// Release, then the brush slots.
void DestroyRenderSurface(RenderSurface* s);

// The process-wide Direct2D module and factory (loaded and created once).
extern HMODULE g_d2dModule;
extern IUnknown* g_d2dFactory;
IUnknown* GetD2DFactory();
