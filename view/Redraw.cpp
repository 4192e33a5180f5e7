// Redraws between full paints, drawn by the engine into the windows themselves.
#include "view/Redraw.h"

#include <cstring>

#include "cmdhost/PreviewDb.h"
#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "engine/EngineDb.h"
#include "view/DragPreviewState.h"
#include "view/KeyCursor.h"
#include "view/TransformPreview.h"
#include "view/ViewList.h"
#include "view/ViewPaint.h"

// While this is 0, DrawRubberBand draws nothing and returns 1.
int g_rubberActive = 0;
RubberBase g_rubberBase = {0.0, 0.0, 0.0};

namespace {

// Device mode 1 into the window, the record's current slot, no frames.
bool BuildWindowDraw(DrawParams& p, HWND view, PDBINFO* record, DrawingDb* db, int copies, bool colours) {
    BeginDrawParams(p);
    RECT rc;
    if (!GetClientRect(view, &rc)) return false;
    const ViewSlot& s = CurrentViewSlot(record);
    // The slot-1 flag is set only for slot 1; slots 0 and 2 both leave it 0.
    p.viewSlot1 = record->curSlot == 1 ? 1 : 0;
    if (colours) {
        ApplyBackgroundColor(db, p);
        SetDrawSettingsWords(p);
        SetDrawFontName(p);
    }
    p.deviceMode = DRAW_DEVICE_WINDOW;
    p.hwnd = view;
    // No DC is passed in window device mode; the engine works from p.hwnd.
    p.hdc = nullptr;
    PageInfo* info = MZioGetDbInfoPtr(0, db);
    // The client centre becomes the pixel origin, and the slot's offset and scale are applied
    // around it. Without a page-0 info record the drawing scale passed is 0.
    SetDrawTransform(p, rc, rc.right / 2, rc.bottom / 2, s.ox, s.oy, s.scale, info ? info->drawing.scale : 0.0,
                     copies);
    return true;
}

// Calls draw(view, record) for the view, or for every view of its drawing
// (same drawing id, and the same view slot when sameSlot) when the drawing is
// shown in several windows. The walk stops at the first view without a record.
template <class F>
int ForViewsOfDrawing(HWND view, bool sameSlot, F draw) {
    PDBINFO* record = GetViewInfo(view);
    if (!record) return 0;
    // An unshared drawing is drawn only in the given view, whatever its slot.
    if (!record->shared) return draw(view, record);
    int done = 0;
    for (HWND v = GetActiveView(); v; v = GetNextView(v)) {
        PDBINFO* r = GetViewInfo(v);
        // The walk ends at the first view without a record, so views listed after it are not
        // drawn.
        if (!r) break;
        if (r->drawingId != record->drawingId) continue;
        if (sameSlot && r->curSlot != record->curSlot) continue;
        // The results are OR-ed, so the walk returns 1 when any view drew.
        done |= draw(v, r);
    }
    return done;
}

void DrawScratchEverywhere(HWND view, DrawingDb* scratch) {
    ForViewsOfDrawing(view, true, [&](HWND v, PDBINFO* r) {
        // Kind 0 keeps each view's own transform and draws with XOR, so a second call erases what
        // the first drew.
        return DrawScratchDbInView(v, r, scratch, 0, nullptr, 0.0, 0, -1);
    });
}

bool ScratchHasElements(DrawingDb* db) {
    ElementRecord buffer;
    // Reading the first element is enough to tell the scratch database is not empty.
    return db && MZioReadElement(nullptr, READ_NEXT, &buffer, db) != nullptr;
}

}  // namespace

bool IsBlinkingElement(const ElementRecord& element) {
    // Both conditions are needed: bit 0 of displayFlags, and a highlight colour above 257 compared
    // unsigned, so a negative colour also qualifies.
    return (element.displayFlags & 1) && static_cast<uint32_t>(element.hiliteColor) > 257;
}

void EmptyScratchDb(DrawingDb* db) {
    if (!db) return;
    MZioDeleteDB(db);
    // Delete, zero-fill and create act on the same struct, so callers holding this pointer keep a
    // valid, empty database.
    std::memset(db, 0, sizeof *db);
    MZioCreateDB(db);
}

int DrawIntoView(HWND view, PDBINFO* record, DrawingDb* db, int drawType, void* item, int value, int colour,
                 int xorDraw, int overlay) {
    // A database without a page-0 info record is refused before any drawing.
    if (!view || !record || !db || !MZioGetDbInfoPtr(0, db)) return 0;
    DrawParams p;
    if (!BuildWindowDraw(p, view, record, db, VIS_COPIES_BOTH, true)) return 0;
    // The colour override is used only when a real colour is given; kOwnColors (-1) leaves the
    // elements' own colours.
    if (colour != kOwnColors) {
        p.colorOverride = 1;
        p.overrideColor = colour;
    }
    if (xorDraw) p.xorDraw = 1;
    if (overlay) p.overlay = 1;
    p.drawType = drawType;
    // Only DRAW_ALL runs MZioDrawPre. The other types just point the draw at their item, and an
    // unknown type draws with no item set.
    switch (drawType) {
    case DRAW_ALL: MZioDrawPre(db, &p); break;
    case DRAW_ELEMENT: p.element = static_cast<ElementRecord*>(item); break;
    case DRAW_MARK: p.mark = static_cast<ElementMark*>(item); break;
    case DRAW_RECORDS:
        p.records = static_cast<const ElementRecord*>(item);
        p.value = value;
        break;
    case DRAW_ITEM:
        p.item = item;
        p.value = value;
        break;
    default: break;
    }
    MZioDraw(db, &p);
    return 1;
}

int DrawElementInViews(HWND view, int colour, ElementRecord* element) {
    // Any negative colour means the elements keep their own colours.
    if (colour < 0) colour = kOwnColors;
    // The database comes from the given view and is drawn in every view of the same drawing in the
    // same slot.
    DrawingDb* db = GetViewDb(view);
    return ForViewsOfDrawing(view, true, [&](HWND v, PDBINFO* r) {
        return DrawIntoView(v, r, db, DRAW_ELEMENT, element, 0, colour, 0, 0);
    });
}

// The view is found from the mark's database, and sameSlot is false, so every view of that drawing
// is drawn regardless of slot.
int DrawMarkInViews(int, int colour, ElementMark* mark) {
    if (!mark || !mark->db) return 0;
    HWND view = FindViewOfDb(mark->db);
    if (!view) return 0;
    return ForViewsOfDrawing(view, false, [&](HWND v, PDBINFO* r) {
        return DrawIntoView(v, r, mark->db, DRAW_MARK, mark, 0, colour, 0, 0);
    });
}

int DrawMarkInViewsOverlay(HWND view, int colour, ElementMark* mark) {
    if (!mark) return 0;
    DrawingDb* db = mark->db;
    return ForViewsOfDrawing(view, true, [&](HWND v, PDBINFO* r) {
        return DrawIntoView(v, r, db, DRAW_MARK, mark, 0, colour, 0, 1);
    });
}

int DrawRubberBand(int, int, int) {
    // With the flag or the band off this counts as done (1), not as a failure.
    if (!g_sysParam.bLastPosViewFg || !g_rubberActive) return 1;
    HWND view = GetActiveView();
    PDBINFO* record = GetViewInfo(view);
    if (!record || !record->pDb) return 0;
    DrawParams p;
    if (!BuildWindowDraw(p, view, record, record->pDb, VIS_COPIES_BOTH, false)) return 0;
    p.rubberBand = 1;
    // With no records and a count of 0, only the rubber band from the base point is drawn. XOR
    // lets the next call erase it.
    p.rubberKind = 3;
    p.rubberBase[0] = g_rubberBase.x;
    p.rubberBase[1] = g_rubberBase.y;
    p.rubberBase[2] = g_rubberBase.z;
    p.drawType = DRAW_RECORDS;
    p.records = nullptr;
    p.value = 0;
    p.xorDraw = 1;
    MZioDraw(record->pDb, &p);
    return 1;
}

int DrawKeyCursorCross(int, int, const double* point) {
    HWND view = GetActiveView();
    PDBINFO* record = GetViewInfo(view);
    if (!record || !record->pDb) return 0;
    const double x = point ? point[0] : g_keyCursor.x, y = point ? point[1] : g_keyCursor.y;
    const double s = CurrentViewSlot(record).scale;
    // This also rejects a scale of 0, a negative scale and NaN, so the 4 / s below never divides
    // by zero.
    if (!(s > 0.0)) return 0;
    // The colour index depends on whether the background is white.
    const int16_t colour = GetDrawBkColor() == RGB(255, 255, 255) ? 8 : 7;
    ElementRecord lines[2];
    std::memset(lines, 0, sizeof lines);
    for (ElementRecord& l : lines) {
        l.type = ELT_LINE;
        l.style.color = colour;
    }
    // 4 / s world units is 4 pixels at scale s. At scale 2 each arm reaches 2 units from the
    // point, giving an 8-pixel cross.
    lines[0].line.x1 = x - 4 / s;
    lines[0].line.y1 = y;
    lines[0].line.x2 = x + 4 / s;
    lines[0].line.y2 = y;
    lines[1].line.x1 = x;
    lines[1].line.y1 = y - 4 / s;
    lines[1].line.x2 = x;
    lines[1].line.y2 = y + 4 / s;
    // XOR drawing lets a second call at the same point remove the cross.
    return DrawIntoView(view, record, record->pDb, DRAW_RECORDS, lines, 2, kOwnColors, 1, 0);
}

// The mark is created only when a first blinking element appears. Top-level elements and their
// member chains are both searched.
int DrawFlashingElements(HWND view, int phase, int) {
    PDBINFO* record = GetViewInfo(view);
    DrawingDb* db = record ? record->pDb : nullptr;
    if (!db || !db->highlightPresent) return 0;
    ElementMark* mark = nullptr;
    ElementRecord buffer;
    auto add = [&](ElementRecord* e) {
        if (!mark) mark = MZioCreateMark(db);
        if (mark) MZioSetMark(e, mark);
    };
    for (ElementRecord* e = MZioReadElement(nullptr, READ_NEXT, &buffer, db); e; e = MZioReadElement(e, READ_NEXT, &buffer, db)) {
        if (IsBlinkingElement(*e)) add(e);
        for (ElementRecord* m = e->member; m; m = m->member)
            if (IsBlinkingElement(*m)) add(m);
    }
    // With nothing blinking the flag is cleared, so later calls return 0 at once until it is set
    // again.
    if (!mark) {
        db->highlightPresent = 0;
        return 1;
    }
    // Phase 0 draws the set in colour 0 and any other phase in its own colours; alternating phases
    // makes it blink. The mark is destroyed right after.
    DrawIntoView(view, record, db, DRAW_MARK, mark, 0, phase == 0 ? 0 : kOwnColors, 0, 0);
    MZioDestroyMark(mark);
    return 1;
}

int DrawScratchDbInView(HWND view, PDBINFO* record, DrawingDb* db, int kind, const double* point, double scale,
                        INT_PTR value, int colour) {
    if (!view || !record || !db) return 0;
    DrawParams p;
    if (!BuildWindowDraw(p, view, record, db, VIS_COPIES_SECOND, true)) return 0;
    // With a kind above 0 and a point, the transform is rebuilt around the point as its offset,
    // using the given scale.
    if (kind > 0 && point) {
        RECT rc = p.rect;
        SetDrawTransform(p, rc, p.centerX, p.centerY, point[0], point[1], scale, p.drawingScale, VIS_COPIES_SECOND);
    }
    p.colorOverride = 1;
    p.overrideColor = g_sysParam.RUBBERCOL;
    // For kinds 2 and 3 the value is an element or a mark, drawn without XOR. Passing kOwnColors
    // here keeps RUBBERCOL rather than the elements' own colours.
    if (kind == 2 || kind == 3) {
        if (kind == 2) p.element = reinterpret_cast<ElementRecord*>(value);
        else p.mark = reinterpret_cast<ElementMark*>(value);
        p.xorDraw = 0;
        p.preview = 0;
        if (colour != kOwnColors) p.overrideColor = colour;
    } else {
        p.preview = 1;
        p.xorDraw = 1;
    }
    // The draw type is DRAW_ALL for every kind, even when an element or mark field has been set.
    p.drawType = DRAW_ALL;
    MZioDrawPre(db, &p);
    MZioDraw(db, &p);
    return 1;
}

int UpdateDragPreview(HWND view, int, int, int mode) {
    // Discard empties both sets without drawing, so an XOR image already on screen stays there.
    if (mode == PREVIEW_DISCARD) {
        EmptyScratchDb(g_previewDb);
        EmptyScratchDb(g_previewDb2);
        return 1;
    }
    // A pending transform preview takes precedence over every mode and runs once, because the
    // counter is cleared.
    if (g_dragPreviewCount > 0) {
        const DragPreviewArgs a = g_dragPreviewArgs;
        DrawTransformPreview(a.base, a.target, a.angle, a.scale, 1, a.mark, a.view);
        g_dragPreviewCount = 0;
        return 1;
    }
    if (!GetViewInfo(view) || !g_previewDb || !g_previewDb2) return 0;
    if (mode == PREVIEW_SHOW_COLLECTED) {
        // The shown set is erased before the collected one replaces it, so no
        // XOR ghost stays behind; an empty collection leaves the shown set.
        if (!ScratchHasElements(g_previewDb2)) return 1;
        // Redrawing the shown set with XOR erases it before it is replaced.
        if (ScratchHasElements(g_previewDb)) DrawScratchEverywhere(view, g_previewDb);
        EmptyScratchDb(g_previewDb);
        ElementRecord buffer;
        // Each collected element is copied into the shown database, which keeps it for a later
        // erase.
        for (ElementRecord* e = MZioReadElement(nullptr, READ_NEXT, &buffer, g_previewDb2); e;
             e = MZioReadElement(e, READ_NEXT, &buffer, g_previewDb2))
            MZioAppendElement(&buffer, g_previewDb);
        DrawScratchEverywhere(view, g_previewDb2);
        EmptyScratchDb(g_previewDb2);
        return 1;
    }
    // Any other mode redraws the shown set with XOR, toggling it; PREVIEW_ERASE then empties it so
    // it cannot be toggled back.
    DrawScratchEverywhere(view, g_previewDb);
    if (mode == PREVIEW_ERASE) EmptyScratchDb(g_previewDb);
    return 1;
}

int AppendPreviewElement(int, int, const ElementRecord* record) {
    // Appended elements wait in the collection database until PREVIEW_SHOW_COLLECTED shows them.
    if (!record || !g_previewDb2) return 0;
    return MZioAppendElement(record, g_previewDb2) ? 1 : 0;
}
