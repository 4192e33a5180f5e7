#pragma once
// The per-drawing database object and the per-view record behind window long 0
// of every drawing view.
#include <windows.h>

#include <cstddef>

#include "engine/DrawingRecords.h"

// One view transform: the drawing point shown at the client centre is minus the
// origin; scale is pixels per drawing unit.
struct ViewSlot {
    double ox;
    double oy;
    double scale;
};
static_assert(sizeof(ViewSlot) == 24, "ViewSlot is three doubles");

// Default text attributes of a new drawing (61 bytes in the record's own layout).
#pragma pack(push, 1)
struct TextDefaults {
    WORD reserved;            // zero
    char fontName[32];        // NUL-terminated
    double height;
    double widthRatio;
    double spacing;
    BYTE reserved2;           // zero
    short color;
};
#pragma pack(pop)
static_assert(sizeof(TextDefaults) == 61, "TextDefaults is 61 bytes");

// Default pen of a new drawing: colour, line type and three attribute numbers.
struct PenDefaults {
    int color;
    int lineType;
    int attr[3];
};
static_assert(sizeof(PenDefaults) == 20, "PenDefaults is five words");

// 16-bit words of a 1024-bit layer mask.
constexpr int kLayerMaskWords = kLayerCount / 16;

// The per-view record. Command modules read it through window long 0 of a view,
// so members are named and pointer-sized where they hold a pointer or handle.
struct PDBINFO {
    HGLOBAL hDbBlock;                 // movable global block of the DrawingDb
    BYTE reserved4[16];
    DrawingDb* pDb;                   // the locked block: the database handle
    int displayMode;                  // 1, 2 or 3
    BYTE reserved28[12];
    ViewSlot slot0;
    ViewSlot slot1;
    int defColor;                     // 0..256
    int defLineType;                  // 0..31
    int defAttr[3];                   // 0..15 each
    short inputLayer;                 // the layer new elements go to
    WORD layerMaskA[kLayerMaskWords]; // all bits set at set-up
    WORD layerMaskB[kLayerMaskWords];
    TextDefaults text;
    int modified;                     // 1 after an edit, cleared by a save
    char path[MAX_PATH];              // "" for an untitled drawing
    int viewNo;                       // 1 for the first view of a drawing
    int shared;                       // 1 while shown in more than one view
    int untitledNo;                   // caption number of a new drawing, 0 with a file
    int drawingId;                    // equal in all views of one drawing
    int openMode;                     // 0 normal, 1 reference (read-only)
    int tilesMode;                    // 0 off, 1 pages, 2 layers of one page
    int shareLockFlag;                // 1 while the file-sharing lock is held
    HANDLE hShareLock;                // handle of that lock
    int clientWidth;                  // at the last size change, 0 before
    int clientHeight;
    char shortText[12];
    int tileScrollPage;               // layer tiles: scroll page (0 or 1 = first nine)
    int tilePage;                     // layer tiles: page whose layers are shown
    int tileSpare;
    ViewSlot prevSlot0;               // the view before the last change, for zoom-back
    ViewSlot prevSlot1;
    int curSlot;                      // 0, 1 or 2
    int viewOffset1;
    int viewOffset2;
    ViewSlot slot2;                   // frame-element view
    ViewSlot prevSlot2;
    int reserved863[2];
    int saveByCmd;                    // 1: a command module saves this drawing itself
};
static_assert(offsetof(PDBINFO, pDb) == 24, "database handle after the block handle");
static_assert(sizeof(PDBINFO::path) == 260, "path is 260 bytes");

// The view slot in use and its previous copy; slot numbers outside 0..2 give slot 0.
ViewSlot& GetViewSlot(PDBINFO* r, int slot);
ViewSlot& GetPrevViewSlot(PDBINFO* r, int slot);
inline ViewSlot& CurrentViewSlot(PDBINFO* r) { return GetViewSlot(r, r->curSlot); }
// Copies the current slot into its previous copy (before every change of a slot).
void SaveCurrentViewSlot(PDBINFO* r);

class CCadDatabase : public PDBINFO {
public:
    CCadDatabase();
    virtual ~CCadDatabase();
    CCadDatabase(const CCadDatabase&) = delete;
    CCadDatabase& operator=(const CCadDatabase&) = delete;

    // Sets every field of the record to zero.
    void Clear();
    // Prepares the record and creates the engine database. Returns 0 on success
    // and -1 when the database block cannot be allocated (the record then has no
    // database). Every pointer may be null.
    int Create(int numberIt, const int* drawingId, const int* untitledCounter, const int* undoCount,
               const TextDefaults* text, const PenDefaults* pen);
    // Frees the engine database, its raster header and its block.
    void Release();

    PDBINFO* Info() { return this; }
};

// Frees a drawing's raster header (its TIFF copy, image, bitmap and the header
// block itself) and clears the database's pointer to it.
void FreeRasterHeader(DrawingDb* db);
// Frees one global memory block given by its address (fixed or locked movable).
void FreeGlobalPointer(void* p);
