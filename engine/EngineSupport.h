#pragma once
// The support library of the drawing engine: the engine start with the main
// window, the settings hand-over, data folders, the current drawing attributes
// and the common look of dialogs and owner-drawn buttons.
#include <windows.h>
#include <cstddef>
#include <cstdint>

struct ElementRecord;

#pragma pack(push, 1)
// The engine's current drawing attributes (saved and restored around a placement).
struct SystemAttributes {
    int32_t color;
    int32_t lineType;
    int32_t lineWidth;
    int32_t lineEndStart;
    int32_t lineEndEnd;
    int32_t layer;
    int32_t page;
    uint8_t engine[339 - 7 * 4];
};
static_assert(sizeof(SystemAttributes) == 339, "SystemAttributes layout");
#pragma pack(pop)

// Start-up, in this order: Eslib_SetTheConfigDataPtr, Eslib_SetCmdPanelType,
// Eslib_InitCadApi. Calls made before Eslib_InitCadApi are kept and honoured.
int Eslib_InitCadApi(HWND mainWindow);
int Eslib_SetTheConfigDataPtr(void* configData);
int Eslib_SetCmdPanelType(int type);
HWND Eslib_GetMainWindow();
void* Eslib_GetConfigDataPtr();

// Data folders by number. Writes the folder's path relative to the program or
// user folder, with the file name appended when one is given; 1 done, 0 for an
// unknown folder or when the result does not fit 260 bytes (out is then "").
int Eslib_GetDataPath(int folder, char* out260, const char* fileName, int reserved);

// Dialog and button colouring.
int Eslib_ChgBtnStyleOwnerDraw(HWND dialog, int on);
LRESULT Eslib_OnEraseBkgnd(HWND window, WPARAM hdc);
HBRUSH Eslib_OnCtlColor(HWND window, WPARAM hdc, LPARAM control, int kind);   // kind 3 buttons, 6 statics
LRESULT Eslib_OnDrawItem(HWND window, LPARAM drawItem);
int Eslib_wParamToCtrlID(WPARAM wParam);
COLORREF Eslib_GetBtnBackgroundColor(int type);
int TqCadApi_ColorBtn_DrawItem(const DRAWITEMSTRUCT* item, COLORREF background, COLORREF text,
                               COLORREF disabled);

// Current drawing attributes and helpers on element records.
int EsGET_SYS_ATR(SystemAttributes* out);
int EsSET_SYS_ATR(const SystemAttributes* in);
int EsGET_HILIGHT_COLOR();
int EsGET_ELEMENT(ElementRecord* element, int flag, ElementRecord* buffer);
int EsLayerSplit(int mode);
