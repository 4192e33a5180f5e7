#pragma once
// The input scale: lengths typed and read as if the drawing had another scale. A small
// floating window "#inputscaledisp#" bound to one drawing shows the drawing scale and offers
// the input scale; while it is open (and the mode is on) the conversions below apply to the
// views of that drawing by the ratio of the two scales. Elsewhere every ratio is 1.0.
#include <windows.h>

#include <memory>

#include "engine/DrawingRecords.h"

struct DrawingDb;
struct ElementRecord;

constexpr int IDC_DRAWING_SCALE_COMBO = 1000;
constexpr int IDC_INPUT_SCALE_COMBO = 1001;

// The process-wide state of the input scale.
struct InputScaleState {
    double inputScale = 1.0;
    int x = 10, y = 10;             // screen position of the window's top-left corner
    int monitorShiftDone = 0;
    int mode = 1;
    int blocked = 0;
    HWND window = nullptr;
    HWND boundView = nullptr;
    DrawingDb* boundDb = nullptr;
    HWND drawingCombo = nullptr;
    HWND inputCombo = nullptr;
    HFONT font = nullptr;
    std::unique_ptr<PageInfo> info;  // the bound drawing's information, read afresh
};
extern InputScaleState g_inputScale;

// --- window class and life
int RegisterInputScaleWindow(HINSTANCE instance, HWND unused);
int DestroyInputScaleWindow();
int OpenInputScaleWindow();
int CloseInputScaleWindow();
int SyncInputScaleWindow(HWND view);
int SetInputScaleBlocked(int blocked);
void SetInputScaleMode(int mode);
unsigned IsInputScaleActive();
int EnableInputScaleCombo(int enable);

// --- ratios and points (two doubles x, y, changed in place)
double GetDrawingToInputRatio();
double GetInputToDrawingRatio();
double GetInputToDrawingRatioOfView(HWND view);
int DrawingToInputPoint(double* point);
int DrawingToInputPointOfView(HWND view, double* point);
int InputToDrawingPoint(double* point);
int InputToDrawingPointOfView(HWND view, double* point);
int ConvertPointToInput(double* point);
int ConvertPointToDrawing(double* point);
// For tests: the input-to-drawing ratio of one view, taken instead of the input-scale window's;
// 0 (or any value that is not a positive number) removes it.
void SetViewInputRatioOverride(HWND view, double inputToDrawing);

// --- element records, scaled about the origin
int ScaleElementToInput(ElementRecord* record);
int ScaleElementToDrawing(ElementRecord* record);
int ScaleElementToInputOfView(HWND view, ElementRecord* record);
int ScaleElementToDrawingOfView(HWND view, ElementRecord* record);
