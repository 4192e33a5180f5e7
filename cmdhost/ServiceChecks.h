// Checks the database services make on what a command module hands them: a view window must be
// one of the open drawing views, an element must be a live element of some drawing, and an
// element record must name a known type, a layer 0..1023 and a page 0..256.
#pragma once

#include <windows.h>

struct PDBINFO;
struct DrawingDb;
struct ElementRecord;

// The record of a listed drawing view, 0 for any other window (a window that is not a drawing
// view has no record in its window long 0).
PDBINFO* CheckedViewInfo(HWND view);
// The database of a listed drawing view, 0 otherwise.
DrawingDb* CheckedViewDb(HWND view);
// True when db is a database the engine holds (readable, and known to the engine).
bool IsKnownDatabase(DrawingDb* db);
// True when the element is a live element of one of the engine's databases.
bool IsLiveElement(const void* element);
// True when the record names a type the engine keeps.
bool IsKnownElementType(int type);
// True when the page of the record (page 0 for page-kind 1) lies in 0..256.
bool IsRecordPageInRange(const ElementRecord& record);
// Checks type and layer of a module's record; false after logging why.
bool CheckModuleRecord(const ElementRecord& record, const char* service);
