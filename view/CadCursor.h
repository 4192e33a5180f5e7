#pragma once
// The pointer overlays of a drawing view: CCadCursor draws a crosshair or a
// small cross with an optional pick aperture in XOR over the picture (a second
// draw at the same place removes it); CCadDrag keeps the same state without
// drawing. Both see the view's messages after the view's own table.
#include <windows.h>

// Shapes of the overlay.
enum CursorShape : int {
    CURSOR_SHAPE_NONE = -1,
    CURSOR_SHAPE_CROSSHAIR = 0,   // across the whole client area
    CURSOR_SHAPE_SMALL_CROSS = 1,
};

// Aperture kinds: bit 0 a square, else bit 1 a circle, 0 none.
enum : int { APERTURE_SQUARE = 1, APERTURE_CIRCLE = 2 };

// Functions of CWM_CURSOR_SETUP (wParam).
enum CursorSetupFunction : int {
    CURSOR_SETUP_APPLY = 0,
    CURSOR_SETUP_SHAPE = 1,
    CURSOR_SETUP_LINE_STYLE = 2,
    CURSOR_SETUP_APERTURE_KIND = 3,
    CURSOR_SETUP_APERTURE_SIZE = 4,
};

// The command a view receives to erase its cursor overlay.
constexpr int kCmdEraseCursor = 3000;

class CCadCursor {
public:
    CCadCursor() = default;
    virtual ~CCadCursor() = default;

    HWND m_owner = nullptr;
    int m_drawn = 0;
    POINT m_pointer = {0, 0};    // screen pixels, recorded on mouse moves
    POINT m_drawnPt = {0, 0};    // client pixels of the overlay on the screen
    int m_shape = CURSOR_SHAPE_CROSSHAIR;
    int m_drawnShape = CURSOR_SHAPE_CROSSHAIR;
    int m_lineStyle = 1;         // crosshair: 1 dotted, 0 solid
    int m_apertureHalf = 10;     // pixels
    int m_apertureKind = APERTURE_SQUARE;

    // Stores the owner, clears the drawn flag; returns the previous owner.
    HWND Attach(HWND owner);
    // The shape from the "MOUSE", "CURSOR00TYPE", "CURSOR01TYPE" and
    // "bCurSorAreaDsp" words.
    void ApplySettings();
    // Removes a drawn overlay; with draw 1 draws it at the pointer.
    void Update(int draw);
    // The system cursor over the view (WM_SETCURSOR).
    void SetViewCursor();
    // Draws a shape at client point (x, y) in XOR.
    void DrawShape(int shape, int x, int y);

    BOOL ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    void OnErase();
    void OnCursorSetup(WPARAM function, LPARAM value);
    virtual void RemoveDrawn();
    virtual void Place();
    void DrawCrosshair(HDC dc, const RECT& rc, int x, int y);
    void DrawSmallCross(HDC dc, int x, int y);
    void DrawAperture(HDC dc, int x, int y);
};

// Sends the erase command to every descendant of the MDI client that holds the
// view's frame, the client's children in z-order, each followed by its own.
void BroadcastCursorErase(HWND view);

class CCadDrag : public CCadCursor {
public:
    BOOL ProcessWindowMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    void RemoveDrawn() override { m_drawn = 0; }
    void Place() override;
};
