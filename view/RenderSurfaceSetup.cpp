// A view's drawing surface: GDI, or Direct2D through the system's own
// implementation when a caller asks for mode 2.
#include "view/RenderSurfaceSetup.h"

#include <objidl.h>
#include <gdiplus.h>
#include <d2d1.h>
#include <dwrite.h>
#include <wincodec.h>

#include <cstring>

// These are shared by every surface; GetD2DFactory creates the factory once, and
// ReleaseRenderSurface only clears a surface's own pointer to it.
HMODULE g_d2dModule = nullptr;
IUnknown* g_d2dFactory = nullptr;

namespace {

typedef HRESULT(WINAPI* D2D1CreateFactoryProc)(D2D1_FACTORY_TYPE, REFIID, const D2D1_FACTORY_OPTIONS*, void**);
typedef HRESULT(WINAPI* DWriteCreateFactoryProc)(DWRITE_FACTORY_TYPE, REFIID, IUnknown**);

// The WIC imaging factory's class (its symbol is not in the import libraries).
const CLSID kClsidWicImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};

// Release and clear happen together, so calling it again on the same field does nothing.
template <class T>
void ReleaseField(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

ID2D1HwndRenderTarget* RenderTargetOf(RenderSurface* s) {
    return reinterpret_cast<ID2D1HwndRenderTarget*>(s->renderTarget);
}

// Only the device fields are cleared and nothing is released. Window, mode and flags are kept, and
// ReleaseRenderSurface is what frees the objects.
void ZeroDeviceFields(RenderSurface* s) {
    s->drawDc = nullptr;
    s->windowDc = nullptr;
    s->graphics = nullptr;
    s->font = nullptr;
    s->dcHeld = 0;
    s->flag = 0;
    s->ownsGraphics = 0;
}

// A module without the export is freed and its field cleared. A failed create leaves the module
// loaded and returns null.
IUnknown* CreateDWriteFactory(RenderSurface* s) {
    if (!s->dwriteModule) return nullptr;
    auto create = reinterpret_cast<DWriteCreateFactoryProc>(GetProcAddress(s->dwriteModule, "DWriteCreateFactory"));
    if (!create) {
        FreeLibrary(s->dwriteModule);
        s->dwriteModule = nullptr;
        return nullptr;
    }
    IUnknown* factory = nullptr;
    if (FAILED(create(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory), &factory))) return nullptr;
    return factory;
}

}  // namespace

bool ProbeDirect2D() { return false; }

// The cached factory is returned once created. Freeing a module without the export lets a later
// InitSurfaceDirect2D load it again.
IUnknown* GetD2DFactory() {
    if (g_d2dFactory) return g_d2dFactory;
    if (!g_d2dModule) return nullptr;
    auto create = reinterpret_cast<D2D1CreateFactoryProc>(GetProcAddress(g_d2dModule, "D2D1CreateFactory"));
    if (!create) {
        FreeLibrary(g_d2dModule);
        g_d2dModule = nullptr;
        return nullptr;
    }
    void* factory = nullptr;
    if (FAILED(create(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr, &factory))) return nullptr;
    g_d2dFactory = static_cast<IUnknown*>(factory);
    return g_d2dFactory;
}

// The interface fields are cleared without being released; with no window the client rectangle
// stays empty.
void InitSurfaceGdi(RenderSurface* s) {
    ZeroDeviceFields(s);
    s->gdiObject = nullptr;
    s->comObject = nullptr;
    s->wicFactory = nullptr;
    s->dwriteFactory = nullptr;
    s->renderTarget = nullptr;
    SetRectEmpty(&s->client);
    if (s->hwnd) GetClientRect(s->hwnd, &s->client);
}

// D2D1 is loaded once per process, while DWRITE is loaded per surface and freed by
// ReleaseRenderSurface.
void InitSurfaceDirect2D(RenderSurface* s) {
    ZeroDeviceFields(s);
    s->gdiObject = nullptr;
    if (!g_d2dModule) g_d2dModule = LoadLibraryA("D2D1.DLL");
    s->dwriteModule = LoadLibraryA("DWRITE.DLL");
    auto* factory = reinterpret_cast<ID2D1Factory*>(GetD2DFactory());
    s->d2dFactory = factory;
    // Without a factory the surface keeps no render target, so the brush, resize and draw calls
    // that need one do nothing.
    if (!factory) return;
    void* wic = nullptr;
    // A failed WIC creation leaves wicFactory null and does not stop the set-up.
    if (SUCCEEDED(CoCreateInstance(kClsidWicImagingFactory, nullptr, 0x17, __uuidof(IWICImagingFactory), &wic)))
        s->wicFactory = static_cast<IUnknown*>(wic);
    s->dwriteFactory = CreateDWriteFactory(s);
    RECT rc = {};
    if (s->hwnd) GetClientRect(s->hwnd, &rc);
    D2D1_RENDER_TARGET_PROPERTIES props = {};
    props.type = D2D1_RENDER_TARGET_TYPE_DEFAULT;
    props.pixelFormat.format = DXGI_FORMAT_UNKNOWN;
    props.pixelFormat.alphaMode = D2D1_ALPHA_MODE_UNKNOWN;
    props.usage = D2D1_RENDER_TARGET_USAGE_NONE;
    props.minLevel = D2D1_FEATURE_LEVEL_DEFAULT;
    D2D1_HWND_RENDER_TARGET_PROPERTIES hwndProps = {};
    hwndProps.hwnd = s->hwnd;
    // The target starts at the client size; ResizeRenderSurface keeps it matched when the window
    // changes size.
    hwndProps.pixelSize.width = static_cast<UINT32>(rc.right - rc.left);
    hwndProps.pixelSize.height = static_cast<UINT32>(rc.bottom - rc.top);
    hwndProps.presentOptions = D2D1_PRESENT_OPTIONS_NONE;
    ID2D1HwndRenderTarget* target = nullptr;
    // A failed creation leaves renderTarget null, with the same effect as having no factory.
    if (SUCCEEDED(factory->CreateHwndRenderTarget(&props, &hwndProps, &target))) s->renderTarget = target;
}

// The three unnamed int parameters are ignored.
void InitRenderSurface(RenderSurface* s, HWND window, int, int, int, int mode, int createFlag, int memoryDcFlag) {
    if (!s) return;
    s->memoryDc = static_cast<uint8_t>(memoryDcFlag);
    s->createFlag = static_cast<uint8_t>(createFlag);
    s->hwnd = window;
    ZeroDeviceFields(s);
    s->gdiObject = nullptr;
    SetRectEmpty(&s->client);
    s->dwriteModule = nullptr;
    s->comObject = nullptr;
    s->d2dFactory = nullptr;
    s->wicFactory = nullptr;
    s->dwriteFactory = nullptr;
    s->renderTarget = nullptr;
    for (IUnknown*& b : s->brushes) b = nullptr;
    // ProbeDirect2D always returns false, so the automatic mode becomes GDI.
    if (mode == RENDER_AUTO) mode = ProbeDirect2D() ? RENDER_D2D : RENDER_GDI;
    s->mode = mode;
    if (mode == RENDER_D2D) InitSurfaceDirect2D(s);
    else if (mode == RENDER_GDI || mode == RENDER_GDI_ALT) InitSurfaceGdi(s);
    CreateDefaultSurfaceBrushes(s);
}

void ResizeRenderSurface(RenderSurface* s) {
    if (!s || !s->renderTarget || !s->hwnd) return;
    RECT rc;
    GetClientRect(s->hwnd, &rc);
    D2D1_SIZE_U size = {static_cast<UINT32>(rc.right - rc.left), static_cast<UINT32>(rc.bottom - rc.top)};
    RenderTargetOf(s)->Resize(&size);
}

IUnknown* CreateSurfaceBrush(RenderSurface* s, DWORD colour) {
    if (!s || !s->renderTarget) return nullptr;
    D2D1_COLOR_F c;
    // The colour word is 0xAABBGGRR. For example, 0x800000FF gives red 1, green 0, blue 0 and
    // alpha 128/255, about 0.5.
    c.r = (colour & 0xFF) / 255.0f;
    c.g = ((colour >> 8) & 0xFF) / 255.0f;
    c.b = ((colour >> 16) & 0xFF) / 255.0f;
    const DWORD alpha = colour >> 24;
    c.a = alpha == 0 ? 1.0f : alpha / 255.0f;
    ID2D1SolidColorBrush* brush = nullptr;
    if (FAILED(RenderTargetOf(s)->CreateSolidColorBrush(&c, nullptr, &brush))) return nullptr;
    return brush;
}

void CreateDefaultSurfaceBrushes(RenderSurface* s) {
    if (!s || !s->renderTarget) return;
    // Each slot is released before it is refilled, so calling this again does not pile up brushes.
    // 0xFFFFFFFF is opaque white.
    for (int i = 0; i < 3; ++i) {
        ReleaseField(s->brushes[i]);
        s->brushes[i] = CreateSurfaceBrush(s, 0xFFFFFFFF);
    }
}

// The brush slots are kept here; only DestroyRenderSurface releases them.
void ReleaseRenderSurface(RenderSurface* s) {
    if (!s) return;
    ReleaseField(s->comObject);
    if (s->font) Gdiplus::DllExports::GdipDeleteFont(static_cast<Gdiplus::GpFont*>(s->font));
    s->font = nullptr;
    if (s->ownsGraphics && s->graphics)
        Gdiplus::DllExports::GdipDeleteGraphics(static_cast<Gdiplus::GpGraphics*>(s->graphics));
    s->graphics = nullptr;
    s->ownsGraphics = 0;
    // With a memory DC, drawDc is deleted and the window DC is released. Otherwise drawDc is
    // itself the window's DC.
    if (s->dcHeld) {
        if (s->memoryDc) {
            if (s->drawDc) DeleteDC(s->drawDc);
            if (s->windowDc) ReleaseDC(s->hwnd, s->windowDc);
        } else if (s->drawDc) {
            ReleaseDC(s->hwnd, s->drawDc);
        }
    }
    s->drawDc = nullptr;
    s->windowDc = nullptr;
    s->dcHeld = 0;
    if (s->gdiObject) DeleteObject(s->gdiObject);
    s->gdiObject = nullptr;
    // The DirectWrite factory is released before its module is freed below.
    ReleaseField(s->dwriteFactory);
    ReleaseField(s->wicFactory);
    ReleaseField(s->renderTarget);
    if (s->dwriteModule) FreeLibrary(s->dwriteModule);
    s->dwriteModule = nullptr;
    s->d2dFactory = nullptr;
}

void DestroyRenderSurface(RenderSurface* s) {
    if (!s) return;
    ReleaseRenderSurface(s);
    for (IUnknown*& b : s->brushes) ReleaseField(b);
}
