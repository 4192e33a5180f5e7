/*
 * Draws the XOR drag preview of a marked element set moved, rotated and scaled, and erases it by
 * drawing the same elements again. DrawTransformPreview stores the drag arguments in
 * g_dragPreviewArgs, turns base, target, angle and scale into one PointTransform and hands it to
 * RunPasses, which runs DrawPreviewPass in the view or in every view of a shared drawing. Each
 * pass walks the marked elements, expands groups and figure references, transforms copies and
 * draws them in batches. The first pass of a drawing stops when the user moves on and records its
 * element count in g_dragPreviewCount; s_passLimit then holds the other views and the erase to
 * that count, so XOR removes exactly what was drawn.
 */
#include "view/TransformPreview.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "cmdhost/RequestCheck.h"
#include "core/CadSystem.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "view/DragPreviewState.h"
#include "view/Geometry.h"
#include "view/InputScaleWnd.h"
#include "view/KeyCursor.h"
#include "view/PreviewOverlapFilter.h"
#include "view/Redraw.h"
#include "view/ViewList.h"

namespace {

BOOL SystemCursorPos(POINT* pt) { return GetCursorPos(pt); }

constexpr int kOverlapLimit = 500;
// Marks a pass with no count limit: it checks for user activity instead and records how many
// elements it took.
constexpr int kNoLimit = -1;

// How many elements the next pass may draw: no limit for the first pass of a drawing pass,
// then the count of that pass, even 0, for the other views and the erase.
int s_passLimit = kNoLimit;

// Puts s into all three scale fields and cos a, -sin a, sin a, cos a into the rotation part;
// callers get the angle back with SafeAtan2(m21, m11).
PointTransform Rotation(double s, double a, double bx, double by, double tx, double ty) {
    const double c = std::cos(a), sn = std::sin(a);
    return {s, c, -sn, sn, c, bx, by, tx, ty, s, s};
}

// The user moved on: the cursor moved (not in keyboard-cursor mode), or a key or button
// press waits for the prompt bar.
bool UserMovedOn(bool keyMode, const POINT& start) {
    // Starting from the old position means a cursor source that writes nothing reads as no move.
    POINT now = start;
    g_previewCursorPos(&now);
    // In keyboard-cursor mode mouse movement is ignored and only queued input counts.
    if (!keyMode && (now.x != start.x || now.y != start.y)) return true;
    HWND bar = GetStatusBarWnd();
    if (!bar) return false;
    MSG msg;
    // PM_NOREMOVE leaves the key or click queued, so the prompt bar still receives it; input
    // queued for other windows is not seen here.
    for (UINT m : {WM_KEYDOWN, WM_RBUTTONDOWN, WM_LBUTTONDOWN})
        if (PeekMessageA(&msg, bar, m, m, PM_NOREMOVE)) return true;
    return false;
}

// Moves a record by the drag transform; false for a type the preview does not draw.
bool TransformPreviewRecord(ElementRecord* record, const PointTransform& t) {
    record->page = 0;
    // The angle and scale passed along are derived from the transform itself;
    // ApplyElementTransform's result decides whether the record is drawn at all.
    return ApplyElementTransform(record, t, SafeAtan2(t.m21, t.m11), t.s, TRANSFORM_DRAWN_TYPES);
}

// Transformed records of one pass, drawn together in XOR: one redraw for many elements.
class PreviewBatch {
public:
    // noDraw is kept as a pointer and read at each Add, so records added while it is nonzero are
    // dropped.
    PreviewBatch(HWND view, PDBINFO* record, DrawingDb* db, const int* noDraw)
        : m_view(view), m_record(record), m_db(db), m_noDraw(noDraw) {
        m_records.reserve(kSize);
    }
    // Flushing here draws the last partial batch even when a pass stops early.
    ~PreviewBatch() { Flush(); }
    void Add(const ElementRecord& r) {
        if (m_noDraw && *m_noDraw) return;
        m_records.push_back(r);
        // A full batch of 256 is drawn at once; the reserve made at construction means the vector
        // never grows.
        if (m_records.size() == kSize) Flush();
    }
    void Flush() {
        if (m_records.empty()) return;
        DrawIntoView(m_view, m_record, m_db, DRAW_RECORDS, m_records.data(), static_cast<int>(m_records.size()),
                     g_sysParam.RUBBERCOL, 1, 0);
        m_records.clear();
    }

private:
    static constexpr size_t kSize = 256;
    HWND m_view;
    PDBINFO* m_record;
    DrawingDb* m_db;
    const int* m_noDraw;
    std::vector<ElementRecord> m_records;
};

// Runs one pass in the view, or in every view of its drawing when it is shown in several.
void RunPasses(HWND view, PDBINFO* record, ElementMark* mark, const PointTransform& t, bool drawing) {
    // One flag for every pass of this call, handed on by pointer.
    int noDraw = 0;
    if (drawing) {
        // The first pass of a drawing sets the count; every later pass only reads it.
        g_dragPreviewCount = 0;
        s_passLimit = kNoLimit;
    } else {
        // An erase replays exactly the drawn count in each view, so XOR draws each element a
        // second time and removes it.
        s_passLimit = g_dragPreviewCount;
    }
    auto pass = [&](HWND v, PDBINFO* r) {
        DrawPreviewPass(v, r, mark, &t, &noDraw, r->pDb);
        // After the first view's pass its count limits the other views, so all views show, and
        // later erase, the same elements.
        if (drawing) s_passLimit = g_dragPreviewCount;
    };
    if (!record->shared) {
        pass(view, record);
        return;
    }
    for (HWND v = GetActiveView(); v; v = GetNextView(v)) {
        PDBINFO* r = GetViewInfo(v);
        // The walk ends at the first view without a record.
        if (!r) break;
        if (r->drawingId == record->drawingId) pass(v, r);
    }
}

}  // namespace

BOOL (*g_previewCursorPos)(POINT* pt) = SystemCursorPos;

int TransformAndDrawPreviewElement(ElementRecord* record, const PointTransform* t, int* noDraw, DrawingDb* db,
                                   PDBINFO* viewRecord, HWND view) {
    // The record is transformed in place even when drawing is switched off; the result is always
    // 1.
    if (!TransformPreviewRecord(record, *t) || (noDraw && *noDraw)) return 1;
    DrawIntoView(view, viewRecord, db, DRAW_RECORDS, record, 1, g_sysParam.RUBBERCOL, 1, 0);
    return 1;
}

int DrawPreviewFigureGroup(PDBINFO* viewRecord, HWND view, DrawingDb* db, ElementRecord* header,
                           const ElementRecord* reference, const PointTransform* t, int* noDraw) {
    const int n = MZioGetMemberNum(header, nullptr);
    const FigureHeaderBody& h = header->header;
    // The reference's scale, angle and position, with the header's base point, place the members
    // where the reference shows the figure.
    const PointTransform place =
        Rotation(reference->ref.scale, reference->ref.angle, h.baseX, h.baseY, reference->ref.x, reference->ref.y);
    const double placeAngle = SafeAtan2(place.m21, place.m11);
    ElementRecord buffer, work;
    ElementRecord* m = header;
    for (int i = 0; i < n; ++i) {
        // Each read starts from the position the previous read returned; the loop ends after n
        // members or at the first failed read.
        m = MZioReadFirstMember(m, &buffer, nullptr);
        if (!m) break;
        // Placement works on a copy of the member data, so the read buffer stays unplaced.
        std::memcpy(&work, &buffer, kElementDataSize);
        ApplyElementTransform(&work, place, placeAngle, place.s, TRANSFORM_DRAWN_TYPES);
        // Figure members bypass the overlap filter, the batch and the pass count; each is drawn by
        // its own call.
        TransformAndDrawPreviewElement(&work, t, noDraw, db, viewRecord, view);
    }
    return 1;
}

int DrawPreviewPass(HWND view, PDBINFO* record, ElementMark* mark, const PointTransform* t, int* noDraw,
                    DrawingDb* db) {
    PreviewOverlapFilter filter;
    filter.Init(view, record, mark, db, kOverlapLimit);
    const bool keyMode = IsKeyCursorMode() != 0;
    POINT start = {0, 0};
    // The cursor is read once per pass and every activity check compares against it.
    g_previewCursorPos(&start);
    // Read once: RunPasses changes s_passLimit only between passes.
    const int limit = s_passLimit;
    int count = 0;
    // False when the pass is to stop before the next element.
    auto next = [&]() {
        // With a limit of 3 the fourth call returns false; without a limit the user check runs
        // before elements 1, 201, 401 and so on.
        if (limit != kNoLimit) {
            if (count >= limit) return false;
        } else if (count % kPreviewCheckEvery == 0 && UserMovedOn(keyMode, start)) {
            return false;
        }
        ++count;
        return true;
    };
    ElementRecord buffer;
    PreviewBatch batch(view, record, db, noDraw);
    bool stopped = false;
    for (ElementRecord* e = mark ? MZioGetNextMark(nullptr, mark) : nullptr; e && !stopped;
         e = MZioGetNextMark(e, mark)) {
        // Each top-level element takes one count even if it then fails to read or is filtered out;
        // the replay counts the same way, so both stop at the same element.
        if (!next()) break;
        if (!MZioReadElement(e, READ_FIRST_OR_THIS, &buffer, nullptr)) continue;
        // A figure reference is drawn at once through its figure header; the reference record
        // itself is not batched.
        if (buffer.type == ELT_FIGURE_REF) {
            if (ElementRecord* header = MZioGetFgroupHeaderIdx(e, nullptr))
                DrawPreviewFigureGroup(record, view, db, header, &buffer, t, noDraw);
        } else if (buffer.type == ELT_GROUP || buffer.type == ELT_GROUP2) {
            // Members are read into a work record: the engine's own records are never moved.
            ElementRecord member;
            for (ElementRecord* m = MZioReadFirstMember(e, &member, nullptr); m;
                 m = MZioReadNextMember(m, &member, nullptr)) {
                if (!next()) {
                    // stopped also ends the outer walk, which would otherwise go on with the next
                    // marked element.
                    stopped = true;
                    break;
                }
                // Nested group records are not drawn; hidden duplicates are skipped but have
                // already been counted.
                if (IsGroupType(member.type) || filter.IsHiddenDuplicate(m)) continue;
                if (TransformPreviewRecord(&member, *t)) batch.Add(member);
            }
        } else if (!filter.IsHiddenDuplicate(e) && TransformPreviewRecord(&buffer, *t)) {
            batch.Add(buffer);
        }
    }
    // Only an unlimited pass records its count for the passes and the erase that follow.
    if (limit == kNoLimit) g_dragPreviewCount = count;
    return 1;
}

int DrawTransformPreview(const double* base, const double* target, double angle, double scale, int replay,
                         ElementMark* mark, HWND view) {
    DragPreviewArgs& a = g_dragPreviewArgs;
    a.view = view;
    a.mark = mark;
    a.scale = scale;
    a.angle = angle;
    // A null base or target reads as the origin; all three coordinates are kept.
    for (int i = 0; i < 3; ++i) {
        a.base[i] = base ? base[i] : 0.0;
        a.target[i] = target ? target[i] : 0.0;
    }
    MZioSetTransFg(1);

    // The source view is the one showing the marked elements' database, looked up only when the
    // mark block is readable.
    HWND source = FindViewOfDb(IsReadableBlock(mark, sizeof *mark) ? mark->db : nullptr);
    // The scale is corrected by the two views' input-to-drawing ratios: scale 1 with ratio 2 in
    // the view and 1 in the source gives s = 2.
    const double s = scale * GetInputToDrawingRatioOfView(view) / GetInputToDrawingRatioOfView(source);
    double b[2] = {a.base[0], a.base[1]};
    DrawingToInputPointOfView(view, b);
    // The base point goes through this view's input coordinates into the source view's drawing
    // coordinates.
    InputToDrawingPointOfView(source, b);
    double g[2] = {a.target[0], a.target[1]};
    DrawingToInputPointOfView(view, g);
    // The target goes out to this view's input coordinates and back into the same view's drawing
    // coordinates.
    InputToDrawingPointOfView(view, g);
    const PointTransform t = Rotation(s, angle, b[0], b[1], g[0], g[1]);

    PDBINFO* record = GetViewInfo(view);
    // Without a record nothing is drawn, but the arguments stay stored.
    if (!record) return 0;
    // replay <= 0 draws; a positive replay erases.
    RunPasses(view, record, mark, t, replay <= 0);
    return 1;
}
