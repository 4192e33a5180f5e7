#pragma once
// Interim: of the geometry services only the attachment record accessor, which
// reports no attachment until drawings carry memo data.
struct DrawingDb;

inline void* GetDbAttachRecord(DrawingDb*) { return nullptr; }
