#include "pbox/RoundButtonFace.h"

#include "dialogs/YesNoButtonPaint.h"

// Interim: the application panel's button items bring this painter; until then
// the yes/no button painter, which draws the same face, stands in.
void DrawRoundButtonFace(HDC dc, const RECT& rect, COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4,
                         COLORREF outer, COLORREF inner) {
    CYesNoButtonPaint painter;
    painter.DrawFace(dc, rect, c1, c2, c3, c4, outer, inner);
}
