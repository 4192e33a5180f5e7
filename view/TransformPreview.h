#pragma once
// The drag preview of a marked set moved, rotated and scaled: drawn in XOR into the views of
// the drawing and erased by replaying it. A drawing pass gives up when the user moves on, and
// its erase draws exactly as many elements as it did.
#include <windows.h>

struct DrawingDb;
struct ElementMark;
struct ElementRecord;
struct PDBINFO;
struct PointTransform;

// Keeps the move (base to target point, three doubles each), rotation angle and scale for the
// drag preview of the marked set and draws (replay <= 0) or erases (replay > 0) the marked
// elements transformed in the view and the other views of its drawing. 1, or 0 when the view
// has no record.
int DrawTransformPreview(const double* basePoint, const double* targetPoint, double angle, double scale,
                         int replay, ElementMark* mark, HWND view);
// One pass over the marked set in one view; 1.
int DrawPreviewPass(HWND view, PDBINFO* record, ElementMark* mark, const PointTransform* t, int* noDraw,
                    DrawingDb* db);
// Transforms the record in place by its type and draws it (when *noDraw is 0) in XOR in the
// rubber-band colour. Types that are not drawn stay as they are.
int TransformAndDrawPreviewElement(ElementRecord* record, const PointTransform* t, int* noDraw, DrawingDb* db,
                                   PDBINFO* viewRecord, HWND view);
// Draws the members of the figure behind a figure reference, placed as the reference places
// them and then moved by the drag transform.
int DrawPreviewFigureGroup(PDBINFO* viewRecord, HWND view, DrawingDb* db, ElementRecord* header,
                           const ElementRecord* reference, const PointTransform* t, int* noDraw);

// Elements a drawing pass runs between two checks for user activity.
constexpr int kPreviewCheckEvery = 200;
// The cursor position the drawing pass compares; tests put their own in place.
extern BOOL (*g_previewCursorPos)(POINT* pt);
