// Element searches (window, point) and point snaps.
#include "engine/db/Database.h"
#include "engine/db/EngineState.h"
#include "engine/db/Geometry.h"
#include "engine/db/MarkImpl.h"
#include "engine/db/Placement.h"
#include "engine/db/SpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace kelvora_engine;

namespace {

// Types whose line type is checked against the filter's line-type mask; elements of any other type
// pass that check whatever their style holds.
bool StyledType(int type)
{
    switch (type) {
    case ELT_LINE: case ELT_POINT: case ELT_CIRCLE: case ELT_ARC: case ELT_ELLIPSE:
    case ELT_ELLIPTIC_ARC: case ELT_BOX: case ELT_RASTER: case ELT_FRAME: case ELT_FIGURE_REF:
        return true;
    default:
        return false;
    }
}

// Any filter kind other than 3 lets every element through. With kind 3, words[0] is a mask indexed
// by SearchClassBit of the type, e.g. an element of class bit 5 passes only if bit 5 of words[0]
// is set.
bool PassesFilter(const SearchFilter& f, const ElementRecord* e)
{
    if (f.kind != 3) return true;
    if (!((f.words[0] >> SearchClassBit(e->type)) & 1)) return false;
    // An empty line-type mask restricts nothing: the callers that pick by class only
    // (window selection, attribute pick-up) leave it at 0 until a narrower search sets it.
    const uint32_t lineTypes = f.words[2];
    // Line types of 32 or more cannot be shown in the 32-bit mask and pass unchecked; e.g. mask
    // 0b101 admits styled elements of line type 0 or 2 only.
    if (lineTypes && StyledType(e->type) && e->style.lineType < 32 && !((lineTypes >> e->style.lineType) & 1))
        return false;
    return true;
}

// Used for top-level elements only; group members found through group find are checked with
// PassesFilter alone.
bool Searchable(Database& d, const ElementRecord* e, const SearchFilter& f)
{
    if (!d.Detectable(e)) return false;
    if (State().lockLayerSearchMode && d.OnLockedLayer(e)) return false;
    return PassesFilter(f, e);
}

// Primitives of an element where they are shown.
void DisplayedPrims(Database& d, const ElementRecord* e, std::vector<Prim>& prims)
{
    // Only the primitives this call appends are transformed, so callers can gather several
    // elements into one vector without transforming earlier entries twice.
    const size_t from = prims.size();
    Primitives(e, prims);
    TransformPrims(prims, from, DisplayOf(d, e->page));
}

// A raster image covers its whole rectangle: a box whose centre lies inside
// the (turned) rectangle meets it as well as one that crosses its edges.
bool InsideRasterRect(const std::vector<Prim>& prims, const double box[4])
{
    // Anything but exactly four edge primitives is not treated as a rectangle.
    if (prims.size() != 4) return false;
    const double x = (box[0] + box[2]) / 2, y = (box[1] + box[3]) / 2;
    int positive = 0, negative = 0;
    for (const Prim& p : prims) {
        // The sign of the cross product tells which side of edge a→b the box centre lies on; the
        // centre is inside or on the border when no two edges disagree, for either winding. E.g. a
        // unit square with counter-clockwise edges and centre (0.5, 0.5) gives four positive
        // values.
        const double cross = (p.b.x - p.a.x) * (y - p.a.y) - (p.b.y - p.a.y) * (x - p.a.x);
        positive += cross > 0;
        negative += cross < 0;
    }
    return positive == 0 || negative == 0;
}

bool MeetsBox(Database& d, const ElementRecord* e, const double box[4])
{
    std::vector<Prim> prims;
    DisplayedPrims(d, e, prims);
    for (const Prim& p : prims)
        if (PrimMeetsBox(p, box)) return true;
    // Edge tests alone miss a small box lying wholly inside an image, so rasters also get the
    // interior test.
    return e->type == ELT_RASTER && InsideRasterRect(prims, box);
}

// Normalises a rectangle given as left x, top y, right x, bottom y.
void ToBox(const double* rect, double box[4])
{
    // E.g. rect {5, 2, 1, 8} gives box {1, 2, 5, 8}: x min, y min, x max, y max, the order
    // SpatialIndex::Query takes.
    box[0] = std::min(rect[0], rect[2]);
    box[2] = std::max(rect[0], rect[2]);
    box[1] = std::min(rect[1], rect[3]);
    box[3] = std::max(rect[1], rect[3]);
}

bool SerialLess(const ElementRecord* a, const ElementRecord* b) { return a->serial < b->serial; }

// Elements (or, with group find, group members) of the database that meet the box.
std::vector<ElementRecord*> FindInBox(Database& d, const double* box, const SearchFilter& f, int limit)
{
    std::vector<ElementRecord*> tops;
    // The index is used only when a box is given and no display transform applies; otherwise every
    // element of the chain is visited in chain order.
    if (box && !AnyDisplayTransform(d)) {
        IndexOf(d).Query(box, [&](ElementRecord* e) { tops.push_back(e); });
        // The index reports in tree order; sorting by serial makes the hits, and which of them a
        // limit keeps, follow serial order.
        std::sort(tops.begin(), tops.end(), SerialLess);
    } else {
        for (ElementRecord* e = d.first; e; e = e->next) tops.push_back(e);
    }
    std::vector<ElementRecord*> hits;
    for (ElementRecord* e : tops) {
        // A limit of 0 or less means none. The count is checked before each top element, so one
        // group adding several members can leave more than limit hits.
        if (limit > 0 && int(hits.size()) >= limit) break;
        if (!Searchable(d, e, f)) continue;
        // With group find on, a searchable group is replaced by its non-group members that pass
        // the filter and meet the box; the group itself is never a hit, and members are not
        // checked for detectability or locked layers.
        if (State().groupFind && IsGroupType(e->type)) {
            for (ElementRecord* m : AllMembers(e)) {
                if (IsGroupType(m->type) || !PassesFilter(f, m)) continue;
                if (!box || MeetsBox(d, m, box)) hits.push_back(m);
            }
            continue;
        }
        if (!box || MeetsBox(d, e, box)) hits.push_back(e);
    }
    return hits;
}

// Gives nullptr rather than an empty mark when nothing was hit; otherwise the new mark holds the
// hits in the order given.
ElementMark* MarkOf(DrawingDb* db, Database& d, const std::vector<ElementRecord*>& hits)
{
    if (hits.empty()) return nullptr;
    auto* m = new MarkImpl(db, &d, false);
    for (ElementRecord* e : hits) m->Add(e);
    return m;
}

}  // namespace

// Window search with the global filter: a null rect makes every searchable element a hit with no
// box test; otherwise the corners may come in any order, since they are normalised first. A limit
// of 0 means unlimited.
ElementMark* MZioGetWakuElementEx(const double* rect, DrawingDb* db, const void* /*viewRecord*/, int limit)
{
    Database* d = FromBlock(db);
    if (!d) return nullptr;
    double box[4];
    if (rect) {
        if (IsBadReadPtr(rect, 4 * sizeof(double))) return nullptr;
        ToBox(rect, box);
    }
    return MarkOf(db, *d, FindInBox(*d, rect ? box : nullptr, State().filter, limit));
}

// The same search with no limit on the number of hits.
ElementMark* MZioGetWakuElement(const double* rect, DrawingDb* db, const void* viewRecord)
{
    return MZioGetWakuElementEx(rect, db, viewRecord, 0);
}

// Point search in a square of half-side |tolerance|: x=10, y=5, tolerance -2 gives box {8, 3, 12,
// 7}. A readable filter replaces the global one. With an input mark only its items are tested;
// items of another drawing or no longer live are skipped.
ElementMark* MZioGetElementMarkByPointWithMark(double x, double y, double /*z*/, double tolerance,
                                               const SearchFilter* filter, DrawingDb* db,
                                               const void* /*viewRecord*/, ElementMark* inMark)
{
    Database* d = FromBlock(db);
    if (!d) return nullptr;
    SearchFilter f = filter && !IsBadReadPtr(filter, sizeof *filter) ? *filter : State().filter;
    const double t = std::fabs(tolerance);
    const double box[4] = {x - t, y - t, x + t, y + t};
    std::vector<ElementRecord*> hits;
    if (MarkImpl* m = MarkFrom(inMark)) {
        for (void* p : m->Items()) {
            auto* e = static_cast<ElementRecord*>(p);
            if (OwnerOf(e) != d || !IsLive(e)) continue;
            if (PassesFilter(f, e) && MeetsBox(*d, e, box)) hits.push_back(e);
        }
    } else {
        hits = FindInBox(*d, box, f, 0);
    }
    return MarkOf(db, *d, hits);
}

// ---- snaps ---------------------------------------------------------------------------------

namespace {

// Holds the nearest point offered within t of q; on a tie the earlier offer stays, since replacing
// needs a strictly smaller distance.
struct Best {
    Vec2 q;
    double t;
    bool found = false;
    Vec2 p;
    double dist = 0;
    void Offer(Vec2 c)
    {
        const double dd = std::hypot(c.x - q.x, c.y - q.y);
        // Written as a negated test so a NaN distance is rejected too.
        if (!(dd <= t)) return;
        if (!found || dd < dist) {
            found = true;
            dist = dd;
            p = c;
        }
    }
};

// The detectable elements of a drawing whose extent comes within t of the point.
std::vector<ElementRecord*> NearbyElements(Database& d, Vec2 q, double t)
{
    std::vector<ElementRecord*> out;
    // Under a display transform every detectable element is returned; the callers' distance tests
    // then do all the pruning.
    if (AnyDisplayTransform(d)) {
        for (ElementRecord* e = d.first; e; e = e->next)
            if (d.Detectable(e)) out.push_back(e);
        return out;
    }
    const double box[4] = {q.x - t, q.y - t, q.x + t, q.y + t};
    IndexOf(d).Query(box, [&](ElementRecord* e) {
        if (d.Detectable(e)) out.push_back(e);
    });
    return out;
}

// The primitives of the candidate elements: the mark's, or those of d near the point.
std::vector<Prim> Candidates(Database* d, ElementMark* mark, Vec2 q, double t)
{
    std::vector<Prim> prims;
    // A given mark replaces the drawing entirely: a link mark yields no primitives, and each item
    // is transformed with its own owner's display.
    if (MarkImpl* m = MarkFrom(mark)) {
        if (!m->IsLinkMark()) {
            for (void* p : m->Items()) {
                auto* e = static_cast<ElementRecord*>(p);
                if (Database* owner = OwnerOf(e); owner && IsLive(e)) DisplayedPrims(*owner, e, prims);
            }
        }
        return prims;
    }
    // With neither a mark nor a drawing there are no candidates.
    if (!d) return prims;
    for (ElementRecord* e : NearbyElements(*d, q, t)) DisplayedPrims(*d, e, prims);
    return prims;
}

// First pass offers points, text anchors, straight segment ends and ends of arcs short of a full
// turn; curve chords wait for the second pass so their inner joints are never offered.
void EndPoints(const std::vector<Prim>& prims, Best& best)
{
    for (const Prim& p : prims) {
        switch (p.kind) {
        case Prim::POINT:
        case Prim::TEXT:
            best.Offer(p.a);
            break;
        case Prim::SEGMENT:
            if (p.curve) break;
            best.Offer(p.a);
            best.Offer(p.b);
            break;
        case Prim::ARC:
            // An arc spanning 2π, within 1e-12, is a full circle with no ends.
            if (p.a1 - p.a0 < 2 * kPi - 1e-12) {
                best.Offer(p.a);
                best.Offer(p.b);
            }
            break;
        }
    }
    // Ends of flattened curves: the first and last chord of each curve element.
    for (size_t i = 0; i < prims.size(); ++i) {
        const Prim& p = prims[i];
        if (p.kind != Prim::SEGMENT || !p.curve) continue;
        // A chord is its curve's first when the previous primitive belongs to another element or
        // is no curve chord, and last likewise; an element flattened into chords 3..7 offers the
        // start of 3 and the end of 7.
        const bool first = i == 0 || prims[i - 1].element != p.element || !prims[i - 1].curve;
        const bool last = i + 1 == prims.size() || prims[i + 1].element != p.element || !prims[i + 1].curve;
        // Flattened ellipses are closed and have no ends.
        const bool closed = p.element && p.element->type == ELT_ELLIPSE;
        if (closed) continue;
        if (first) best.Offer(p.a);
        if (last) best.Offer(p.b);
    }
}

// Writes x, y and z = 0 only when a point was found; otherwise out is left as it was.
bool Output(const Best& best, double* out)
{
    if (!best.found) return false;
    out[0] = best.p.x;
    out[1] = best.p.y;
    out[2] = 0.0;
    return true;
}

// out must have room for x, y and z.
bool OutOk(double* out) { return out && !IsBadWritePtr(out, 3 * sizeof(double)); }

// The drawing a view record names, 0 for none.
Database* ViewDatabase(const void* viewRecord)
{
    if (!viewRecord || IsBadReadPtr(viewRecord, sizeof(ViewRecordHead))) return nullptr;
    return FromBlock(static_cast<const ViewRecordHead*>(viewRecord)->db);
}

}  // namespace

// End-point snap: returns 1 and writes the nearest end within |t| of (x, y), else 0. Without a
// mark, the temporary drawing's candidates compete in the same Best as db's, so the nearer of both
// wins.
int MZioSerchPoint(double x, double y, double /*z*/, double* out, double t, DrawingDb* db, DrawingDb* tempDb,
                   const void* /*viewRecord*/, ElementMark* mark)
{
    if (!OutOk(out)) return 0;
    Best best{{x, y}, std::fabs(t)};
    Database* d = FromBlock(db);
    EndPoints(Candidates(d, mark, best.q, best.t), best);
    if (!MarkFrom(mark))
        if (Database* temp = FromBlock(tempDb)) EndPoints(Candidates(temp, nullptr, best.q, best.t), best);
    return Output(best, out) ? 1 : 0;
}

int MZioSerchPoint2(double x, double y, double /*z*/, double* out, double t, const void* viewRecord,
                    int divisions, ElementMark* mark)
{
    if (!OutOk(out)) return 0;
    Best best{{x, y}, std::fabs(t)};
    // A division count outside 2..1000 falls back to 2, i.e. midpoints. Points k/n for k = 1..n-1
    // are offered: n=4 on (0,0)-(8,0) offers (2,0), (4,0) and (6,0). Curve chords and full circles
    // give none.
    const int n = divisions >= 2 && divisions <= 1000 ? divisions : 2;
    for (const Prim& p : Candidates(ViewDatabase(viewRecord), mark, best.q, best.t)) {
        if (p.kind == Prim::SEGMENT && !p.curve) {
            for (int k = 1; k < n; ++k)
                best.Offer({p.a.x + (p.b.x - p.a.x) * k / n, p.a.y + (p.b.y - p.a.y) * k / n});
        } else if (p.kind == Prim::ARC && p.a1 - p.a0 < 2 * kPi - 1e-12) {
            for (int k = 1; k < n; ++k) {
                double a = p.a0 + (p.a1 - p.a0) * k / n;
                best.Offer({p.c.x + p.r * std::cos(a), p.c.y + p.r * std::sin(a)});
            }
        }
    }
    return Output(best, out) ? 1 : 0;
}

int MZioSerchPoint2_2(double x, double y, double /*z*/, double* out, double t, const void* viewRecord,
                      ElementMark* mark)
{
    if (!OutOk(out)) return 0;
    Best best{{x, y}, std::fabs(t)};
    Database* d = ViewDatabase(viewRecord);
    for (const Prim& p : Candidates(d, mark, best.q, best.t)) {
        // Every arc primitive offers its centre, full circles included.
        if (p.kind == Prim::ARC) best.Offer(p.c);
    }
    // Ellipse centres come from their records: the mark's, or those of the
    // drawing whose extent holds the point (a centre lies inside its ellipse).
    auto offerCentre = [&](ElementRecord* e, Database& owner) {
        const Affine t = DisplayOf(owner, e->page);
        if (e->type == ELT_ELLIPSE) best.Offer(t.Apply({e->ellipse.cx, e->ellipse.cy}));
        if (e->type == ELT_ELLIPTIC_ARC) best.Offer(t.Apply({e->earc.cx, e->earc.cy}));
    };
    if (MarkImpl* m = MarkFrom(mark)) {
        // A link mark yields no snap.
        if (m->IsLinkMark()) return 0;
        for (void* item : m->Items()) {
            auto* e = static_cast<ElementRecord*>(item);
            Database* owner = OwnerOf(e);
            if (owner && IsLive(e)) offerCentre(e, *owner);
        }
    } else if (d) {
        for (ElementRecord* e : NearbyElements(*d, best.q, best.t))
            if (e->type == ELT_ELLIPSE || e->type == ELT_ELLIPTIC_ARC) offerCentre(e, *d);
    }
    return Output(best, out) ? 1 : 0;
}

int MZioSerchPoint3(double x, double y, double /*z*/, double* out, double t, const void* viewRecord,
                    ElementMark* mark)
{
    if (!OutOk(out)) return 0;
    Best best{{x, y}, std::fabs(t)};
    std::vector<Prim> prims = Candidates(ViewDatabase(viewRecord), mark, best.q, best.t);
    // Only primitives that come near the point can give an intersection within t.
    std::vector<const Prim*> nearby;
    for (const Prim& p : prims) {
        if (p.kind != Prim::SEGMENT && p.kind != Prim::ARC) continue;
        Vec2 n = NearestOn(p, best.q);
        if (std::hypot(n.x - best.q.x, n.y - best.q.y) <= best.t) nearby.push_back(&p);
    }
    std::vector<Vec2> xs;
    // Every pair of nearby primitives is tried once, i before j.
    for (size_t i = 0; i < nearby.size(); ++i)
        for (size_t j = i + 1; j < nearby.size(); ++j) {
            // Chords of one flattened curve meet at their shared ends, so they are not intersected
            // with each other; other primitives of one element still are.
            if (nearby[i]->element == nearby[j]->element && nearby[i]->curve) continue;
            // xs is reused, so it is emptied before each pair.
            xs.clear();
            Intersect(*nearby[i], *nearby[j], xs);
            for (const Vec2& v : xs) best.Offer(v);
        }
    return Output(best, out) ? 1 : 0;
}

int MZioSerchPoint4(double x, double y, double /*z*/, double* out, double t, const void* viewRecord,
                    ElementMark* mark)
{
    if (!OutOk(out)) return 0;
    Best best{{x, y}, std::fabs(t)};
    for (const Prim& p : Candidates(ViewDatabase(viewRecord), mark, best.q, best.t)) {
        // Nearest-point snap: each segment or arc offers its closest point to q, and Best keeps
        // the nearest of these within |t|.
        if (p.kind == Prim::SEGMENT || p.kind == Prim::ARC) best.Offer(NearestOn(p, best.q));
    }
    return Output(best, out) ? 1 : 0;
}

// ---- dictionary and fonts ---------------------------------------------------------------------

int MZioDicFunction(DicFunctionRequest* request)
{
    if (!request || IsBadWritePtr(request, sizeof *request)) return 0;
    // Only function 18 is handled; any other value gives 0.
    if (request->function != 18) return 0;
    // The text element comes from element or, when that is null, from text1 read as an element
    // record.
    const ElementRecord* e = request->element ? request->element
                                              : reinterpret_cast<const ElementRecord*>(request->text1);
    if (!e || IsBadReadPtr(e, kElementDataSize) || e->type != ELT_TEXT) return 0;
    ElementRecord copy;
    // Working on a copy lets an unreadable string pointer be cleared before TextFrame runs,
    // leaving the caller's record unchanged.
    std::memcpy(&copy, e, kElementDataSize);
    if (copy.text.string && IsBadStringPtrA(copy.text.string, kTextStringSize)) copy.text.string = nullptr;
    Vec2 c[4];
    TextFrame(&copy, c);
    for (int i = 0; i < 4; ++i) {
        request->corners[i][0] = c[i].x;
        request->corners[i][1] = c[i].y;
        // All four corners take the text's z.
        request->corners[i][2] = copy.text.z;
    }
    return 1;
}

namespace {

// Counts each enumerated face into counts[1] when Shift-JIS, else counts[0]; returning 1 keeps the
// enumeration going.
int CALLBACK CountFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM counts)
{
    int* n = reinterpret_cast<int*>(counts);
    if (lf->lfCharSet == SHIFTJIS_CHARSET) ++n[1]; else ++n[0];
    return 1;
}

// Fonts on this system: [0] single-byte faces, [1] double-byte (Japanese) faces.
const int* FontCounts()
{
    // -1 marks not yet counted, so enumeration runs once; if no screen DC is available the counts
    // stay 0 and are not retried.
    static int counts[2] = {-1, -1};
    if (counts[0] < 0) {
        counts[0] = counts[1] = 0;
        HDC dc = GetDC(nullptr);
        if (dc) {
            LOGFONTA lf{};
            lf.lfCharSet = DEFAULT_CHARSET;
            EnumFontFamiliesExA(dc, &lf, CountFace, reinterpret_cast<LPARAM>(counts), 0);
            ReleaseDC(nullptr, dc);
        }
    }
    return counts;
}

}  // namespace

// 0: all faces; 1: single-byte faces; 2: double-byte faces; 3..5: vector
// dictionaries, which this engine does not carry (0).
int MZioGetFontNum(int kind)
{
    const int* n = FontCounts();
    switch (kind) {
    case 0: return n[0] + n[1];
    case 1: return n[0];
    case 2: return n[1];
    default: return 0;
    }
}

// Only reports whether code is a valid index among the faces of that kind: with 3 single-byte
// faces, kind 1 and code 2 give 1, code 3 gives 0.
int MZioGetFontNm(int /*reserved*/, int kind, int code)
{
    return (code >= 0 && code < MZioGetFontNum(kind)) ? 1 : 0;
}
