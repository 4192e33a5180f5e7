#pragma once
// The snap chain of the wait loops: the cursor point turned into the characteristic point the
// user meant (end point, intersection, raster point, circle centre, midpoint, point on a line),
// the rubber band moved to it, the snap label and the log line.
#include <windows.h>

#include "cmdhost/HostInterface.h"

struct ElementMark;

// How one run of the chain behaves.
struct SnapChainOptions {
    int kinds;        // the effective snap kinds of the request (SNAP_ bits)
    bool showLabel;   // show the snap label of the kind found
    bool moveRubber;  // move the rubber band to the point found
};

// The snap-mode mask of the settings ("LMsFg") with end point and intersection (0x01) applied
// as both of their own bits.
int EffectiveSnapMask();
// True when the kind's bit is in the snap-mode mask and in kinds, and the keyboard cursor is off.
bool IsSnapKindAvailable(int bit, int kinds);

// The cursor point of a wait: the loupe's pointer after a loupe click, the grid point while
// the grid is on, else the plain cursor point. z is left as it is. False without a view.
bool ReadWaitCursorPoint(CmdPoint3* pt);

// Erases and redraws the rubber band with its base at pt.
void MoveRubberBand(const CmdPoint3& pt);

// The candidate mark of a click: the elements near the cursor under the wait's own filter, or
// an empty mark of the active drawing; 0 without a drawing. The caller destroys it.
ElementMark* MakeCandidateMark();

// Runs the chain on the cursor point pt and the candidate mark M (destroyed on success). On a
// match: request->pt holds the point in input-scale coordinates, the event word is cleared and
// 0x200 is returned; otherwise 0 and nothing changed.
int RunSnapChain(CmdWaitRequest* request, const CmdPoint3& cursor, ElementMark* mark,
                 const SnapChainOptions& options);

// The free point (bit 0x08): the cursor point taken as it is. Same results as RunSnapChain.
int TakeFreePoint(CmdWaitRequest* request, const CmdPoint3& cursor, ElementMark* mark,
                  const SnapChainOptions& options, bool tempDialog);

// One snap search at the cursor without waiting: 0x200 with the point in the request, or 1.
int ResolveSnapPoint(CmdWaitRequest* request, int kinds, int showLabel, int moveRubber);
