#pragma once
// Figure operations of the in-house figure library: move, rotate and scale
// drawing-engine element records and points, and the distance of two points.
// Every operation first checks the library's common area and reports a failure
// through the library's error record, never by a message box.
#include "engine/ElementRecords.h"

struct EsPoint2 {
    double x, y;
};
struct EsPoint3 {                // a centre; z is not used
    double x, y, z;
};

// The error record of the last failure. A later failure replaces it, so the
// reader always sees the most recent one; SetFigureOpError still tells
// whether the record was empty before.
struct FigureOpError {
    char name[10];               // at most 9 characters of the operation's name
    int code;                    // 100 common area not set up, 101 bad argument or element
    char message[62];            // at most 61 bytes
};

constexpr int kFigureOpNotInitialized = 100;
constexpr int kFigureOpBadArgument = 101;

// Sets up the common area: the status text that lets the operations run, and
// the tolerance below which a scale or a distance is refused.
void InitFigureOpCommon(double tolerance);
// Takes the common area back to its state before the set-up (operations refuse).
void ResetFigureOpCommon();

// Records a failure; 1 when the record was empty before, else 0.
int SetFigureOpError(const char* name, int code, const char* message);
// The last recorded failure (all zero when none).
FigureOpError GetFigureOpError();
void ClearFigureOpError();

// Each returns 1 when done and 0 when refused; a refused call leaves its
// element or point unchanged.
int EsElemOffset(ElementRecord* element, double dx, double dy);
int EsPointRotScl(EsPoint2* point, const EsPoint3* centre, double angle, double scale);
int EsElemRotScl(ElementRecord* element, const EsPoint3* centre, double angle, double scale);
int EsCAL2DPP(const EsPoint2* p1, const EsPoint2* p2, double* distance);
