/*
 * Applies a copy parameter block (a scale s, a 2×2 matrix, a base point, per-axis scales sx/sy and
 * an offset) to one element record in place. TransformCopyRecord builds a Transform from the block
 * and the rotation CopyRotation derives, then picks the rules by column: top-level boxes and
 * rasters have their own routines, and every other case goes through TransformDrawn. CopiedBlocks
 * owns the duplicated data blocks a box or raster record is pointed at and frees them all in its
 * destructor, so it must outlive any use of those records.
 */
#include "cmdhost/CopyTransform.h"

#include <cmath>
#include <cstring>

#include "cmdhost/GroupServices.h"
#include "cmdhost/RequestCheck.h"
#include "engine/ElementRecords.h"

namespace {

// Each of s, m11, m12, m21 and m22 is compared against its identity value with this bound.
constexpr double kIdentityTolerance = 1e-7;

// Holds the block by reference, so a Transform must not outlive it. The rotation r is computed
// once per record. T moves a point, S multiplies a length by s, and R adds r to an angle, all in
// place.
struct Transform {
    const CopyParamBlock& block;
    double r;
    bool scalePoints;

    void T(double& x, double& y) const { TransformCopyPoint(block, &x, &y); }
    void S(double& v) const { v *= block.s; }
    void R(double& a) const { a += r; }
    void ScaledPoints(StyledHead& head) const
    {
        // With point scaling off, the two point scales of lines and arcs keep their values.
        if (!scalePoints)
            return;
        S(head.pointScale1);
        S(head.pointScale2);
    }
};

// The drawn types and figure references; `topLevel` false gives the column of members of groups
// transformed in place.
bool TransformDrawn(ElementRecord* e, const Transform& t, bool topLevel)
{
    switch (e->type) {
    case ELT_LINE:
        t.T(e->line.x1, e->line.y1);
        t.T(e->line.x2, e->line.y2);
        // Members of a group transformed in place keep their point scales; only the geometry
        // moves.
        if (topLevel)
            t.ScaledPoints(e->line.s);
        return true;
    case ELT_POINT:
        t.T(e->point.x, e->point.y);
        if (topLevel) {
            t.R(e->point.angle);
            if (t.scalePoints)
                t.S(e->point.size);
        }
        return true;
    case ELT_CIRCLE:
        t.T(e->circle.cx, e->circle.cy);
        // The radius follows s alone; sx and sy reach only the centre, so the record stays a
        // circle.
        t.S(e->circle.radius);
        return true;
    case ELT_ARC:
        t.T(e->arc.cx, e->arc.cy);
        t.S(e->arc.radius);
        t.R(e->arc.startAngle);
        t.R(e->arc.endAngle);
        if (topLevel)
            t.ScaledPoints(e->arc.s);
        return true;
    case ELT_TEXT:
        t.T(e->text.x, e->text.y);
        t.R(e->text.angle);
        t.S(e->text.height);
        t.S(e->text.spacing);
        t.S(e->text.width);
        t.S(e->text.lineHeight);
        return true;
    case ELT_ELLIPSE:
        t.T(e->ellipse.cx, e->ellipse.cy);
        // Both coordinate pairs go through the point transform; no angle or length is changed
        // here.
        t.T(e->ellipse.ax, e->ellipse.ay);
        return true;
    case ELT_ELLIPTIC_ARC:
        t.T(e->earc.cx, e->earc.cy);
        t.T(e->earc.ax, e->earc.ay);
        t.R(e->earc.startAngle);
        t.R(e->earc.endAngle);
        if (topLevel)
            t.ScaledPoints(e->earc.s);
        return true;
    case ELT_FIGURE_REF:
        if (!topLevel)
            return false;
        t.T(e->ref.x, e->ref.y);
        t.S(e->ref.scale);
        t.R(e->ref.angle);
        return true;
    default:
        // Boxes, rasters and any other type reach here below top level and come back false.
        return false;
    }
}

// A box stays axis-parallel: its centre moves, its half sizes scale by s.
void TransformBox(ElementRecord* e, const Transform& t, CopiedBlocks* blocks)
{
    BoxBody& b = e->box;
    // Example: x1=0, x2=4, y1=0, y2=2, s=2 gives hx=4, hy=2 and centre (2,1). If T maps the centre
    // to (12,1), the box becomes x 8..16, y -1..3. fabs means the stored corner order does not
    // matter.
    const double hx = std::fabs(b.x2 - b.x1) * t.block.s / 2;
    const double hy = std::fabs(b.y2 - b.y1) * t.block.s / 2;
    double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
    t.T(cx, cy);
    b.x1 = cx - hx;
    b.y1 = cy - hy;
    b.x2 = cx + hx;
    b.y2 = cy + hy;
    if (blocks)
        b.data = blocks->CopyGlobal(b.data, b.dataSize);
}

void TransformRaster(ElementRecord* e, const Transform& t, CopiedBlocks* blocks)
{
    RasterBody& r = e->raster;
    t.T(r.x, r.y);
    t.R(r.angle);
    // The cached cosine and sine are recomputed so they match the rotated angle.
    r.cosAngle = std::cos(r.angle);
    r.sinAngle = std::sin(r.angle);
    t.S(r.d97);
    t.S(r.d105);
    if (blocks) {
        r.compressed = blocks->CopyRegion(r.compressed, r.compressedSize);
        r.pixels = blocks->CopyRegion(r.pixels, r.pixelSize);
    }
}

}  // namespace

double CopyRotation(const CopyParamBlock& block)
{
    // Example: m11=0, m21=1 gives π/2. isfinite turns a NaN from NaN entries into 0.
    if (block.m21 == 0 && block.m11 == 0)
        return 0;
    const double r = std::atan2(block.m21, block.m11);
    return std::isfinite(r) ? r : 0;
}

bool IsIdentityCopy(const CopyParamBlock& block)
{
    return std::fabs(block.s - 1) <= kIdentityTolerance && std::fabs(block.m11 - 1) <= kIdentityTolerance &&
           std::fabs(block.m12) <= kIdentityTolerance && std::fabs(block.m21) <= kIdentityTolerance &&
           std::fabs(block.m22 - 1) <= kIdentityTolerance;
}

void TransformCopyPoint(const CopyParamBlock& block, double* x, double* y)
{
    // Example: bx=by=0, identity matrix, sx=sy=2, tx=5, ty=0 maps (1,1) to (7,2).
    const double dx = *x - block.bx, dy = *y - block.by;
    *x = (dy * block.m12 + dx * block.m11) * block.sx + block.tx;
    *y = (dy * block.m22 + dx * block.m21) * block.sy + block.ty;
}

CopiedBlocks::~CopiedBlocks()
{
    for (HGLOBAL g : m_globals)
        GlobalFree(g);
    for (void* p : m_regions)
        VirtualFree(p, 0, MEM_RELEASE);
}

HGLOBAL CopiedBlocks::CopyGlobal(HGLOBAL from, int size)
{
    // Rejects a null source, a size of zero or less, and a source smaller than size. Only the
    // first size bytes are copied.
    if (!from || size <= 0 || GlobalSize(from) < static_cast<SIZE_T>(size))
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!copy)
        return nullptr;
    // A movable block must be locked to get an address. The new handle is kept and returned even
    // when a lock fails.
    const void* src = GlobalLock(from);
    void* dst = GlobalLock(copy);
    if (src && dst)
        std::memcpy(dst, src, size);
    if (src)
        GlobalUnlock(from);
    if (dst)
        GlobalUnlock(copy);
    m_globals.push_back(copy);
    return copy;
}

void* CopiedBlocks::CopyRegion(const void* from, int size)
{
    if (!from || size <= 0 || !IsReadableBlock(from, size))
        return nullptr;
    // Released in the destructor with size 0 and MEM_RELEASE, which that flag requires.
    void* copy = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!copy)
        return nullptr;
    std::memcpy(copy, from, size);
    m_regions.push_back(copy);
    return copy;
}

bool TransformCopyRecord(ElementRecord* record, const CopyParamBlock& block, CopyColumn column, bool scalePoints,
                         CopiedBlocks* blocks)
{
    const Transform t = {block, CopyRotation(block), scalePoints};
    switch (column) {
    case CopyColumn::TopLevel:
        if (record->type == ELT_BOX) {
            TransformBox(record, t, blocks);
            return true;
        }
        if (record->type == ELT_RASTER) {
            TransformRaster(record, t, blocks);
            return true;
        }
        return TransformDrawn(record, t, true);
    case CopyColumn::CopiedMember:
        // Copied members get the drawn-type rules only, so a box or raster member returns false.
        return TransformDrawn(record, t, true);
    case CopyColumn::MemberInPlace:
        return TransformDrawn(record, t, false);
    }
    return false;
}
