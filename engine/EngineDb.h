#pragma once
// The database library of the drawing engine: databases, pages, layers,
// elements, figure groups, marks, search, snaps, undo, files and drawing.
// Every call takes the address of a caller-owned DrawingDb as its handle (the
// last argument unless shown otherwise). All calls come from one thread.
#include "engine/DrawingRecords.h"
#include "engine/ElementRecords.h"
#include "engine/DrawRecords.h"

// ---- engine state -------------------------------------------------------
void MZioSetMaxCoord(double maxCoord);
void MZioSetEps(double eps, double epsAngle);
int MZioSetElementCheckMode(int mode);
int MZioSetSettingsDataInt(const char* name, int value);
int TqSetHighlightColor(int color);
int MZioAllFreeEBuffer();
int MZioClearDustMemory();
int MZioFastAccessOn();
int MZioFastAccessOff();
int MZioSetTransFg(int on);          // returns the previous flag

// Style tables of the engine's default drawing style.
enum StyleTable { STYLE_COLORS = 0, STYLE_LINE_STYLES = 1, STYLE_PEN_WIDTHS = 2 };
// Copies one table: STYLE_COLORS ColorRecord[257], STYLE_LINE_STYLES
// LineStyleRecord[32], STYLE_PEN_WIDTHS double[16]. 1 done, 0 for a bad table.
int MzioStyleGet(int table, void* buffer);

// ---- databases and information --------------------------------------------
int MZioCreateDB(DrawingDb* db);             // non-zero on success; releases a previous one
int MZioDeleteDB(DrawingDb* db);             // also on a zeroed, never created block
int TqCreateMemPools(DrawingDb* db);         // prepares the block; 1
int MZioUndoFgSet(DrawingDb* db, int depth); // depth 0: no recording; < 0: unlimited
int MZioGetElmNum(DrawingDb* db);
int MZioGetDBInfo(PageInfo* out, DrawingDb* db);        // copies page 0's block
int MZioSetDBInfo(const PageInfo* in, DrawingDb* db);
PageInfo* MZioGetDbInfoPtr(int page, DrawingDb* db);    // live block, 0 for a missing page

// ---- pages ------------------------------------------------------------------
int MZioGetPage(int page, PageRecord* out, DrawingDb* db);         // 1, 0 for a missing page
int MZioChgPage(int page, const PageRecord* in, DrawingDb* db);
int MZioAddPage(int page, const PageRecord* in, DrawingDb* db);    // in may be 0
int MZioDelPage(int page, DrawingDb* db);                          // with its elements
PageRecord* MZioGetPtPage(int page, DrawingDb* db);
int MZioGetNextPage(int previous, PageRecord* out, DrawingDb* db); // next page > previous, 0 at the end
int MZioGetPageCount(DrawingDb* db);                               // without page 0
int MZioChkPage(int page, DrawingDb* db);
int MZioGetPageLv(int page, DrawingDb* db);                        // nesting level, 0 for page 0
int MZioGetDownNextPage(int page, int previousChild, DrawingDb* db); // next child page, 0 at the end

// ---- layers -----------------------------------------------------------------
int MZioGetLayerName(int page, int layer, int flag, char* out257, DrawingDb* db);
int MZioSetLayerName(int page, int layer, const char* name, DrawingDb* db);
int MZioGetLayerInfo(int page, PageLayerBlock* out, DrawingDb* db);
int MZioSetLayerInfo(int page, const PageLayerBlock* in, DrawingDb* db);
int TqGetLockLaySearchMode();
int TqSetLockLaySearchMode(int mode);        // returns the previous mode
int TqIsLockLayer(ElementRecord* element, DrawingDb* db, const ElementRecord* record);

// ---- elements -----------------------------------------------------------------
enum ReadMode { READ_FIRST_OR_THIS = 0, READ_NEXT = 1 };
// previous 0 and mode 0: the first element; mode 1: the one after previous;
// mode 0 with an element: that element. With a buffer the data part is copied.
ElementRecord* MZioReadElement(ElementRecord* previous, int mode, ElementRecord* buffer, DrawingDb* db);
ElementRecord* MZioAppendElement(const ElementRecord* record, DrawingDb* db);
ElementRecord* MZioChangeElement(ElementRecord* element, const ElementRecord* record, DrawingDb* db);
ElementRecord* MZioMemChangeElement(ElementRecord* element, const ElementRecord* record, DrawingDb* db);
int MZioDeleteElement(ElementRecord* element, DrawingDb* db);
int MZioAllDeleteElement(DrawingDb* db);
int MZioElementParamCopy(ElementRecord* from, ElementRecord* to);
int MZioSetExtrData(ElementRecord* element, int slot, INT_PTR value, int flag, int reserved);
int MZioGet256UserData(ElementRecord* element, void* out256);
int MZioSet256UserData(ElementRecord* element, const void* in256);
int MZioCompRstrData(DrawingDb* db, ElementRecord* element, int flag, void* out);
int MZioExpandRstrData(DrawingDb* db, ElementRecord* element, int flag);
int MZioChkDspElement(int page, int layer, int pageKind, int viewSlot, DrawingDb* db);

// ---- groups and figure groups -----------------------------------------------------
ElementRecord* MZioReadFirstMember(ElementRecord* previous, ElementRecord* buffer, DrawingDb* db);
ElementRecord* MZioReadNextMember(ElementRecord* member, ElementRecord* buffer, DrawingDb* db);
int MZioGetMemberNum(ElementRecord* group, DrawingDb* db);
ElementRecord* MZioAppendMemberElementExt(const ElementRecord* record, ElementRecord* group,
                                          DrawingDb* db, ElementRecord* previous);
ElementRecord* MZioAppendMemberElement(const ElementRecord* record, ElementRecord* group, DrawingDb* db);
ElementRecord* MZioCreateFgroupHead(const ElementRecord* header, DrawingDb* db);
ElementRecord* MZioAppendFgroup(ElementRecord* header, const ElementRecord* reference, DrawingDb* db);
ElementRecord* MZioGetFgroupHeaderIdx(ElementRecord* element, DrawingDb* db);

// ---- undo -------------------------------------------------------------------------
int MZioMakUndoPass(DrawingDb* db);
int MZioCheckUndo(int steps, int reserved, DrawingDb* db);
int MZioClearUndoElement(DrawingDb* db);
int MZioIsUndo(DrawingDb* db);
int MZioIsRedo(DrawingDb* db);
int MZioUndoAddElement(ElementRecord* element, DrawingDb* db, int flag, INT_PTR reAddArg);
int MZioUndoDelElement(ElementRecord* element, DrawingDb* db);
int MZioUndoChgElement(ElementRecord* element, void* otherState, DrawingDb* db, int flag);
int MZioUndoAddMemberElement(ElementRecord* element, INT_PTR memberReAddArg, DrawingDb* db,
                             int flag, INT_PTR memberArg);
int MZioUndoDelMemberElement(ElementRecord* element, INT_PTR reserved, DrawingDb* db, int flag,
                             INT_PTR memberArg);
ElementMark* MZioCreateLinkMark(DrawingDb* db);   // a mark over undo records

// ---- marks and search -----------------------------------------------------------------
ElementMark* MZioCreateMark(DrawingDb* db);
int MZioDestroyMark(ElementMark* mark);
int MZioSetMark(void* element, ElementMark* mark);
int MZioDelMark(void* element, ElementMark* mark);
int MZioChkMark(void* element, ElementMark* mark);
int MZioGetMarkNum(ElementMark* mark);
ElementRecord* MZioGetNextMark(void* element, ElementMark* mark);
ElementRecord* MZioGetBackMark(void* element, ElementMark* mark);
ElementRecord* MZioGetExtNextMark(void* element, ElementMark* mark);
int MZioDbSetSerch(const SearchFilter* filter);
int MZioDbGetSerch(SearchFilter* out);
int MZioDbSetSerchOption(int option);        // returns the previous option
int MZioSerchSetGrpFind(int on);             // returns the previous setting
// rect: four doubles left x, top y, right x, bottom y. The view record may be 0.
ElementMark* MZioGetWakuElement(const double* rect, DrawingDb* db, const void* viewRecord);
ElementMark* MZioGetWakuElementEx(const double* rect, DrawingDb* db, const void* viewRecord, int limit);
ElementMark* MZioGetElementMarkByPointWithMark(double x, double y, double z, double tolerance,
                                               const SearchFilter* filter, DrawingDb* db,
                                               const void* viewRecord, ElementMark* inMark);

// The head of the view record that searches and snaps take: the host's
// per-view record begins with the handle of the database block, 16 reserved
// bytes and the database handle. The snaps that take no database search the
// drawing named here when they are given no mark.
#pragma pack(push, 1)
struct ViewRecordHead {
    HGLOBAL block;
    uint8_t reserved[16];
    DrawingDb* db;
};
#pragma pack(pop)

// ---- snaps: 1 with the point written to out (3 doubles), 0 when none lies within t --------
// With a mark, the snaps look at its elements only; without one, at the
// elements near the point: MZioSerchPoint in db and tempDb, the others in the
// drawing of the view record (none without a view record).
int MZioSerchPoint(double x, double y, double z, double* out, double t, DrawingDb* db,
                   DrawingDb* tempDb, const void* viewRecord, ElementMark* mark);
int MZioSerchPoint2(double x, double y, double z, double* out, double t, const void* viewRecord,
                    int divisions, ElementMark* mark);
int MZioSerchPoint2_2(double x, double y, double z, double* out, double t, const void* viewRecord,
                      ElementMark* mark);
int MZioSerchPoint3(double x, double y, double z, double* out, double t, const void* viewRecord,
                    ElementMark* mark);
int MZioSerchPoint4(double x, double y, double z, double* out, double t, const void* viewRecord,
                    ElementMark* mark);

// ---- tags -----------------------------------------------------------------------------------
int MZioGetTag(ElementRecord* element, int number);
int MZioSetTag(ElementRecord* element, int number, int value);
int MZioGetTagString(ElementRecord* element, char* out300);   // at most kTagTextSize bytes written
int MZioSetTagString(ElementRecord* element, const char* text); // 0 removes the text
int MZioFFTagElement(LPARAM arg, ElementRecord* element, DrawingDb* db);
int MZioFFTagFasHeader(LPARAM arg, ElementRecord* element, DrawingDb* db);

// ---- fonts and dictionary ---------------------------------------------------------------------
// The engine's dictionary request. The host fills the fields a function takes
// (the module's text areas by address). Function 18 takes a text record at
// `element` (or, without one, at `text1`) and returns the four corners of its
// frame. Functions of the vector-font dictionaries, which this engine does
// not carry, answer 0.
#pragma pack(push, 1)
struct DicFunctionRequest {
    int32_t function;
    ElementRecord* element;      // 18: a copy of a text record
    double corners[4][3];        // 18, out: lower left, lower right, upper right, upper left
    int32_t kind;
    INT_PTR text;                // a text pointer or an int value
    int32_t param;
    char* text1;
    char* text2;
    double value1;
    double value2;
    double result;               // out
    int32_t code;
    int32_t code2;
};
#pragma pack(pop)
int MZioDicFunction(DicFunctionRequest* request);
int MZioGetFontNum(int kind);
int MZioGetFontNm(int reserved, int kind, int code);

// ---- files ------------------------------------------------------------------------------------
// Load flag word: in 0, or 1 = accept a newer version; on failure the value 1
// means a newer version, the other bits name the damage; rewritten on success.
enum LoadFlag : int32_t {
    LOAD_NEWER_VERSION = 0x1,
    LOAD_DAMAGED_ELEMENTS = 0x2,
    LOAD_NOT_A_DRAWING = 0x10,
    LOAD_DAMAGED_INFO = 0x80,
    LOAD_DAMAGED_GROUPS = 0x100,
    LOAD_OUT_OF_MEMORY = 0x200,
    LOAD_UNKNOWN_COMPRESSION = 0x400,
    LOAD_UNKNOWN_FORMAT = 0x800,
};
enum SaveFlag : int32_t { SAVE_DISK_FULL = 4 };
constexpr int SAVE_WRITTEN = 1;

int MZioLoadFileOfCWX(const char* path, DrawingDb* db, int* flags);   // ".tcf"
int MZioLoadFileOfCWU(const char* path, DrawingDb* db, int* flags);   // ".otcf"
int MZioLoadFileOfCW2(const char* path, DrawingDb* db, int* flags);
int MZioLoadFileOfFDA(const char* path, DrawingDb* db, int* flags);
int MZioLoadFileOfCAD(const char* path, DrawingDb* db, int* flags);
int MZioSaveFileOfCWX(const char* path, DrawingDb* db, int* flags);
int MZioSaveFileOfCWU(const char* path, DrawingDb* db, int* flags);
int MZioLoadInfoOfCWX(const char* path, DrawingDb* db, int* flags);   // header, preview, page 0 info
int MZioLoadInfoOfCWU(const char* path, DrawingDb* db, int* flags);
int MZioLoadInfoOfCW2(const char* path, DrawingDb* db, int* flags);

// ---- drawing ------------------------------------------------------------------------------------
int MZioDrawPre(DrawingDb* db, DrawParams* params);
int MZioDraw(DrawingDb* db, DrawParams* params);
int MZioDrawAll(DrawingDb* db, DrawParams* params, RenderSurface* surface);
