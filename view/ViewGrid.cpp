// The grid of a drawing view.
#include "view/ViewGrid.h"

#include <cmath>

#include "core/Log.h"
#include "core/NumUtil.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "platform/Handles.h"
#include "view/ViewList.h"

int g_gridOn = 0;
GridOrigin g_gridOrigin = {0.0, 0.0};
int g_gridPending = 0;
// Overwritten by every view that draws its grid; each view's own pitch is also kept per window
// through SetViewGridPitchDrawn.
GridPitch g_gridPitchDrawn = {0.0, 0.0};

namespace {

// Pixel positions beyond this are not drawn (GDI would clip them anyway).
constexpr double kPixelLimit = 1.0e7;
// Rows and columns drawn beyond the client area on each side.
constexpr int kGridExtraLines = 4;

// Rejects NaN, infinities, zero and negative values.
bool Usable(double v) { return std::isfinite(v) && v > 0.0; }

COLORREF TableColor(const PageInfo* info, int n) {
    // No page info or a colour number outside the table gives mid grey.
    if (!info || n < 0 || n >= kColorCount) return RGB(128, 128, 128);
    const ColorRecord& c = info->colors[n];
    return RGB(c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF);
}

void Stroke(HDC dc, int x, int y) {
    // LineTo leaves out its end pixel, so the dot covers x - 1 and x.
    MoveToEx(dc, x - 1, y, nullptr);
    LineTo(dc, x + 1, y);
}

}  // namespace

// Each axis doubles on its own: gx 1 at scale 3 is 3 pixels, then 6, then 12, so outX is 4 and
// dense is set. Needing a 65th doubling returns false with the outputs unwritten.
bool ComputeGridPitch(double gx, double gy, double scale, double* outX, double* outY, bool* dense) {
    *dense = false;
    if (!Usable(gx) || !Usable(gy) || !Usable(scale)) return false;
    // The spacing of neighbouring dots in pixels, in doubles: it stays exact
    // however far the view lies from the origin.
    for (int pass = 0;; ++pass) {
        bool doubled = false;
        if (std::fabs(gx * scale) < kGridMinSpacing) {
            gx *= 2;
            doubled = true;
        }
        if (std::fabs(gy * scale) < kGridMinSpacing) {
            gy *= 2;
            doubled = true;
        }
        if (!doubled) break;
        *dense = true;
        if (pass >= kGridMaxPasses || !std::isfinite(gx) || !std::isfinite(gy)) return false;
    }
    *outX = gx;
    *outY = gy;
    return true;
}

void DrawViewGrid(DrawingDb* db, const DrawParams* p, const double upperLeft[3], const double lowerRight[3]) {
    if (!p || !p->hdc) return;
    const double s = p->scale, ox = p->originX, oy = p->originY;
    double gx = 0.0, gy = 0.0;
    bool dense = false;
    if (!ComputeGridPitch(g_sysParam.grid[0], g_sysParam.grid[1], s, &gx, &gy, &dense)) return;
    // Recorded before the dense-display check below, so the grid snap gets the pitch even when no
    // dots are drawn.
    g_gridPitchDrawn = {gx, gy};
    if (p->hwnd) SetViewGridPitchDrawn(p->hwnd, gx, gy);

    // The phase uses the configured pitch so dots pass through the grid origin: origin 12.5 with
    // pitch 5 gives 2.5.
    const double phx = std::fmod(g_gridOrigin.x, g_sysParam.grid[0]);
    const double phy = std::fmod(g_gridOrigin.y, g_sysParam.grid[1]);
    WriteLog(2, "[draw grid ] %lf,%lf", phx, phy);

    // The window edges are truncated to multiples of the drawn pitch and widened, x from one pitch
    // left to two right, y from one above to two below; a left edge of 13 with pitch 5 gives xs =
    // phase + 5.
    const double xs = phx + (std::trunc(upperLeft[0] / gx) - 1) * gx;
    const double ys = phy + (std::trunc(upperLeft[1] / gy) + 1) * gy;
    const double xe = phx + (std::trunc(lowerRight[0] / gx) + 2) * gx;
    const double ye = phy + (std::trunc(lowerRight[1] / gy) - 2) * gy;
    // Dense grids are not drawn at all when bGridDspModeExtr is set.
    if (dense && g_sysParam.bGridDspModeExtr) return;

    // Colour numbers; the corrections for the background are applied to the
    // paint only, the settings words stay as the user set them.
    const bool light = g_sysParam.bBkColor == 1 || g_sysParam.bBkColor == 2;
    // The fifth-line colours are remapped the same way on any background; the ordinary colour
    // depends on the background and is fixed when dense.
    int w5 = g_sysParam.GRIDCOLOR_W5 == 7 ? 16 : g_sysParam.GRIDCOLOR_W5;
    int b5 = g_sysParam.GRIDCOLOR_B5 == 16 ? 7 : g_sysParam.GRIDCOLOR_B5;
    int ordinary;
    if (light) ordinary = dense ? 13 : (g_sysParam.GRIDCOLOR_W == 7 ? 16 : g_sysParam.GRIDCOLOR_W);
    else ordinary = dense ? 6 : (g_sysParam.GRIDCOLOR_B == 16 ? 7 : g_sysParam.GRIDCOLOR_B);

    const PageInfo* info = db ? MZioGetDbInfoPtr(0, db) : nullptr;
    CPenHandle penW5(CreatePen(PS_SOLID, 0, TableColor(info, w5)));
    CPenHandle penB5(CreatePen(PS_SOLID, 0, TableColor(info, b5)));
    CPenHandle penOrdinary(CreatePen(PS_SOLID, 0, TableColor(info, ordinary)));

    // NaN bounds also return here, since the comparison then fails.
    if (!(ye - gy < ys)) return;
    // Rows and columns by index: far from the origin x + gx may equal x in
    // doubles, so the walk never depends on adding the pitch.
    const int w = p->rect.right - p->rect.left, h = p->rect.bottom - p->rect.top;
    // At most one dot per kGridMinSpacing pixels plus the extra lines: a client 800 pixels wide
    // allows 90 columns.
    const double maxCols = w / double(kGridMinSpacing) + 2 * kGridExtraLines + 2;
    const double maxRows = h / double(kGridMinSpacing) + 2 * kGridExtraLines + 2;
    const double cols = std::fmin(std::ceil((xe + gx - xs) / gx), maxCols);
    const double rows = std::fmin(std::ceil((ys - (ye - gy)) / gy), maxRows);
    if (!(cols > 0) || !(rows > 0)) return;

    HDC dc = p->hdc;
    HGDIOBJ previous = nullptr;
    HGDIOBJ current = nullptr;
    // Selects only when the pen changes; the first object replaced is kept so the DC can be
    // restored at the end.
    auto use = [&](HPEN pen) {
        if (current == pen) return;
        HGDIOBJ old = SelectObject(dc, pen);
        if (!previous) previous = old;
        current = pen;
    };
    for (int row = 0; row < int(rows); ++row) {
        const double y = ys - row * gy;
        const double fy = (oy + y) * s;
        // Offsets of 1e7 pixels or more, and NaN, are skipped so the int conversion cannot
        // overflow.
        if (!(std::fabs(fy) < kPixelLimit)) continue;
        // Screen y grows downward, hence the minus.
        const int py = p->centerY - int(std::trunc(fy));
        for (int col = 0; col < int(cols); ++col) {
            const double x = xs + col * gx;
            const double fx = (ox + x) * s;
            if (!(std::fabs(fx) < kPixelLimit)) continue;
            const int px = p->centerX + int(std::trunc(fx));
            if (dense) {
                use(penOrdinary);
                Stroke(dc, px, py);
                continue;
            }
            // Line indices count from the grid origin in drawn pitches, rounded: x 25 units from
            // the origin with pitch 5 is index 5, a fifth line.
            const double ix = RoundToDigits(std::fabs(x - g_gridOrigin.x) / gx, 0);
            const double iy = RoundToDigits(std::fabs(y - g_gridOrigin.y) / gy, 0);
            // Only dots on neither a fifth column nor a fifth row take the ordinary pen.
            if (std::fmod(ix, 5.0) != 0.0 && std::fmod(iy, 5.0) != 0.0) {
                use(penOrdinary);
                Stroke(dc, px, py);
            } else if (light) {
                use(penW5);
                Stroke(dc, px, py);
                // On light backgrounds marked dots are two pixels tall.
                Stroke(dc, px, py + 1);
            } else {
                use(penB5);
                Stroke(dc, px, py);
            }
        }
    }
    if (previous) SelectObject(dc, previous);
}
