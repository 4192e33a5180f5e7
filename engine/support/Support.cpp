// The support library: engine start, settings hand-over, data folders, the
// current drawing attributes and the common look of dialogs and buttons.
#include "engine/EngineSupport.h"
#include "engine/EngineDb.h"
#include "engine/db/EngineState.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The Eslib_ setters below write these fields and the getters read them.
struct SupportState {
    HWND mainWindow = nullptr;
    void* configData = nullptr;
    int cmdPanelType = 0;
    bool started = false;
    SystemAttributes attributes{};
};

// A function-local static, built on the first call.
SupportState& Support()
{
    static SupportState state;
    return state;
}

// Data folders relative to the program or user folder, by number.
const char* const kDataFolders[] = {
    "Data\\",            // 0 general data
    "Data\\Symbol\\",    // 1 symbols
    "Data\\Layer\\",     // 2 layer patterns
    "Data\\Font\\",      // 3 fonts
    "Data\\Template\\",  // 4 drawing templates
    "Data\\Raster\\",    // 5 raster images
    "Data\\Tally\\",     // 6 tally exchange files
    "Data\\Ini\\",       // 7 settings files
    "Data\\Temp\\",      // 8 work files
    "Data\\Tally\\",     // 9 tally work files
    "Data\\Tally\\",     // 10 tally results
};

// A solid brush that lives until the process ends.
HBRUSH FaceBrush()
{
    // Created once on the first call and never deleted; callers must not delete it either.
    static HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    return brush;
}

// Fills the item with the background colour and draws a sunken edge when the button is pressed, a
// raised one otherwise. It centres the caption, shifted one pixel right and down while pressed,
// and insets the focus rectangle by 3 pixels.
void DrawButtonFace(const DRAWITEMSTRUCT* item, COLORREF background, COLORREF text, COLORREF disabled)
{
    HDC dc = item->hDC;
    RECT rc = item->rcItem;
    // The brush lives only for this fill. If it cannot be made, the fill is skipped.
    HBRUSH brush = CreateSolidBrush(background);
    if (brush) {
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
    }
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    DrawEdge(dc, &rc, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    char caption[256] = "";
    if (item->hwndItem) GetWindowTextA(item->hwndItem, caption, sizeof caption);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, (item->itemState & ODS_DISABLED) ? disabled : text);
    RECT textRect = rc;
    if (pressed) OffsetRect(&textRect, 1, 1);
    DrawTextA(dc, caption, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (item->itemState & ODS_FOCUS) {
        RECT focus = rc;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(dc, &focus);
    }
}

// Called once per child window; returning TRUE keeps the enumeration going. Only Button windows
// change. On: push and default push buttons become owner-drawn. Off: owner-drawn buttons get
// BS_PUSHBUTTON, whatever their style was before.
BOOL CALLBACK MakeOwnerDrawn(HWND child, LPARAM on)
{
    char cls[32] = "";
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "Button") != 0) return TRUE;
    LONG style = GetWindowLongA(child, GWL_STYLE);
    LONG kind = style & BS_TYPEMASK;
    if (on && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON)) {
        SetWindowLongA(child, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
        InvalidateRect(child, nullptr, TRUE);
    } else if (!on && kind == BS_OWNERDRAW) {
        SetWindowLongA(child, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_PUSHBUTTON);
        InvalidateRect(child, nullptr, TRUE);
    }
    return TRUE;
}

}  // namespace

int Eslib_InitCadApi(HWND mainWindow)
{
    Support().mainWindow = mainWindow;
    Support().started = true;
    return 1;
}

int Eslib_SetTheConfigDataPtr(void* configData)
{
    Support().configData = configData;
    return 1;
}

int Eslib_SetCmdPanelType(int type)
{
    Support().cmdPanelType = type;
    return 1;
}

HWND Eslib_GetMainWindow() { return Support().mainWindow; }

void* Eslib_GetConfigDataPtr() { return Support().configData; }

// out260 must hold 260 chars. It is emptied first, so every failure leaves "". Folder must be 0 to
// 10. Folder 1 with "a.sym" gives "Data\\Symbol\\a.sym". A result of 260 chars or more is refused.
int Eslib_GetDataPath(int folder, char* out260, const char* fileName, int /*reserved*/)
{
    if (!out260) return 0;
    out260[0] = '\0';
    if (folder < 0 || folder >= int(sizeof kDataFolders / sizeof kDataFolders[0])) return 0;
    std::string path = kDataFolders[folder];
    if (fileName) path += fileName;
    if (path.size() >= 260) return 0;
    std::memcpy(out260, path.c_str(), path.size() + 1);
    return 1;
}

int Eslib_ChgBtnStyleOwnerDraw(HWND dialog, int on)
{
    if (!dialog || !IsWindow(dialog)) return 0;
    EnumChildWindows(dialog, MakeOwnerDrawn, on);
    return 1;
}

// Returns 1 to tell the caller the background is drawn, and 0 when it could not be.
LRESULT Eslib_OnEraseBkgnd(HWND window, WPARAM hdc)
{
    HDC dc = reinterpret_cast<HDC>(hdc);
    if (!window || !dc) return 0;
    RECT rc;
    if (!GetClientRect(window, &rc)) return 0;
    FillRect(dc, &rc, FaceBrush());
    return 1;
}

// Returns the shared face brush from FaceBrush.
HBRUSH Eslib_OnCtlColor(HWND /*window*/, WPARAM hdc, LPARAM /*control*/, int kind)
{
    HDC dc = reinterpret_cast<HDC>(hdc);
    if (dc) {
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        if (kind == 6) SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    return FaceBrush();
}

// Returns 0 for anything that is not a button, so the caller handles it.
LRESULT Eslib_OnDrawItem(HWND /*window*/, LPARAM drawItem)
{
    const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(drawItem);
    if (!item || item->CtlType != ODT_BUTTON) return 0;
    DrawButtonFace(item, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT),
                   GetSysColor(COLOR_GRAYTEXT));
    return 1;
}

int Eslib_wParamToCtrlID(WPARAM wParam) { return LOWORD(wParam); }

// Type 5 gets the highlight colour; every other type gets the button face colour.
COLORREF Eslib_GetBtnBackgroundColor(int type)
{
    return type == 5 ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
}

int TqCadApi_ColorBtn_DrawItem(const DRAWITEMSTRUCT* item, COLORREF background, COLORREF text,
                               COLORREF disabled)
{
    if (!item) return 0;
    DrawButtonFace(item, background, text, disabled);
    return 1;
}

// Copies the whole attribute structure out; EsSET_SYS_ATR copies it in.
int EsGET_SYS_ATR(SystemAttributes* out)
{
    if (!out) return 0;
    *out = Support().attributes;
    return 1;
}

int EsSET_SYS_ATR(const SystemAttributes* in)
{
    if (!in) return 0;
    Support().attributes = *in;
    return 1;
}

int EsGET_HILIGHT_COLOR() { return kelvora_engine::State().highlightColor; }

int EsGET_ELEMENT(ElementRecord* element, int /*flag*/, ElementRecord* buffer)
{
    if (!element || !buffer) return 0;
    // Reading through the element's own database validates the address.
    return MZioReadElement(element, READ_FIRST_OR_THIS, buffer, nullptr) ? 1 : 0;
}

// Does nothing and always reports success.
int EsLayerSplit(int /*mode*/) { return 1; }
