#pragma once
// The display commands: zoom the active drawing view in or out about the cursor
// and pan it so that the point under the cursor becomes the view centre. One
// object, owned by the system object, reached through the free functions below
// and ZoomInView / ZoomOutView / GetDbUnitFactor.
struct PDBINFO;

class CCadCmdDisp {
public:
    CCadCmdDisp();
    virtual ~CCadCmdDisp();
    CCadCmdDisp(const CCadCmdDisp&) = delete;
    CCadCmdDisp& operator=(const CCadCmdDisp&) = delete;

    // Zoom about the cursor; a factor in (0, 9] multiplies the stored factor, any
    // other takes it as it is. moveCursor puts the cursor at the view centre.
    // 1, or 0 without an active view or its record.
    int ZoomIn(int moveCursor, double factor);
    int ZoomOut(int moveCursor, double factor);
    // The drawing point under the cursor becomes the view centre; 1, or 0
    // without a view record.
    int Pan();

    double m_zoomFactor;

private:
    int Zoom(int moveCursor, double factor, bool in);
};

// Pans the active view so that the cursor point becomes its centre; 1, or 0
// without a view record. The argument is not read.
int PanView(int unused);

// Zoom the active view in or out by the factor about the cursor (the drawing point
// under g_lastMousePt, or the keyboard cursor, goes to the view's centre); 1, or 0
// without an active view.
int ZoomInView(int moveCursor, double factor);
int ZoomOutView(int moveCursor, double factor);
// The drawing scale of the record's drawing times 1e6 (flag non-zero) or 0.0001
// (flag 0); 1.0 without a record or database.
double GetDbUnitFactor(PDBINFO* record, int flag);
