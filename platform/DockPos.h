#pragma once
// The docking position of a pane as the layout file keeps it: fifteen 32-bit
// little-endian fields, 60 bytes.
#include <windows.h>

#include <cstddef>
#include <cstdint>

// Sides of the frame a pane docks at. Sides 0 and 2 are the top and bottom
// edges, 1 and 3 the left and right edges.
enum DockSide : uint32_t { kDockTop = 0, kDockLeft = 1, kDockBottom = 2, kDockRight = 3 };

// Bits of DockPosRecord::side.
constexpr uint32_t kDockSideMask = 0x03;
constexpr uint32_t kDockPinnedBit = 0x20;
// DockPosRecord::requestCode of a position read from the frame.
constexpr uint32_t kDockRequestFromFrame = 4;

struct DockPosRecord {
    uint32_t paneWnd;       // pane window when saved (meaningless after a restart)
    uint32_t barWnd;        // the dock bar holding the pane
    uint32_t requestCode;   // 4 when read from the frame
    uint32_t side;          // bits 0-1 the side, 0x20 pinned (auto-hidden)
    uint32_t bar;           // bar number on that side, 0 outermost
    float position;         // relative position of the pane in its bar (0..1)
    uint32_t width;         // pixels
    uint32_t height;        // pixels
    uint32_t index;         // the pane's place in its bar
    int32_t floatLeft, floatTop, floatRight, floatBottom;  // floating rectangle
    uint32_t docked;        // 1 docked, 0 floating
    uint32_t visible;       // 1 shown, 0 hidden

    static constexpr size_t kFileSize = 60;
    // The part of a record that keeps where a pane was last docked.
    static constexpr size_t kDockedPartSize = 36;

    RECT FloatRect() const { return RECT{floatLeft, floatTop, floatRight, floatBottom}; }
    void SetFloatRect(const RECT& rc) {
        floatLeft = rc.left;
        floatTop = rc.top;
        floatRight = rc.right;
        floatBottom = rc.bottom;
    }
    uint32_t Side() const { return side & kDockSideMask; }
    bool Pinned() const { return (side & kDockPinnedBit) != 0; }

    // Byte image as stored in the file, field by field, little-endian.
    void ToBytes(unsigned char out[kFileSize]) const;
    void FromBytes(const unsigned char in[kFileSize]);
    // Copies the docked part (first 36 bytes of the image) from another record.
    void CopyDockedPart(const DockPosRecord& from);
};
static_assert(sizeof(DockPosRecord) == DockPosRecord::kFileSize, "pane record is 60 bytes");
static_assert(offsetof(DockPosRecord, position) == 20, "position at byte 20");
static_assert(offsetof(DockPosRecord, index) == 32, "index at byte 32");
static_assert(offsetof(DockPosRecord, floatLeft) == 36, "floating rectangle at byte 36");
static_assert(offsetof(DockPosRecord, docked) == 52, "docked flag at byte 52");
static_assert(offsetof(DockPosRecord, visible) == 56, "visible flag at byte 56");
