/*
 * Lets a drag preview skip one of two marked lines or circles that land on the same pixels. Init
 * captures the view's centre, scale and offset and resets the state, so it must run before
 * IsHiddenDuplicate. IsHiddenDuplicate projects an element to pixels and walks the mark, including
 * one level of group members, through Compare, which tests each candidate with Overlaps. On a
 * match the partner goes into m_list, so it is drawn when its own turn comes while the current
 * element is skipped. Misses are counted across the whole pass, and passing the limit switches the
 * filter off.
 */
#include "view/PreviewOverlapFilter.h"

#include <cstdlib>

#include "document/CadDatabase.h"
#include "engine/EngineDb.h"

namespace {

// Near uses a strict less-than, so coordinates 0 or 1 pixel apart match and 2 pixels apart do not.
constexpr int kTolerance = 2;   // pixels

bool Near(int a, int b) { return std::abs(a - b) < kTolerance; }

// The element's data as drawn (page placements applied while the engine's transform flag is on).
bool Read(const ElementRecord* element, ElementRecord& buffer) {
    // The comparison uses this read copy, not the stored element; false when the engine yields no
    // record.
    return MZioReadElement(const_cast<ElementRecord*>(element), READ_FIRST_OR_THIS, &buffer, nullptr) != nullptr;
}

}  // namespace

// List, count and active flag are reset before the argument checks, so a refused Init leaves the
// filter off.
int PreviewOverlapFilter::Init(HWND view, PDBINFO* record, ElementMark* mark, DrawingDb* db, int limit) {
    m_list.clear();
    m_count = 0;
    m_active = false;
    if (limit <= 1 || !view || !record) return -1;
    RECT rc = {};
    GetClientRect(view, &rc);
    // The client centre is the pixel origin of the projection; an 800×600 client gives (400, 300).
    m_cx = rc.right / 2;
    m_cy = rc.bottom / 2;
    // Only slots 0 to 2 take the current slot's scale and offset; any other slot maps with scale 1
    // and no offset.
    if (record->curSlot >= 0 && record->curSlot <= 2) {
        const ViewSlot& s = CurrentViewSlot(record);
        m_scale = s.scale;
        m_ox = s.ox;
        m_oy = s.oy;
    } else {
        m_scale = 1.0;
        m_ox = m_oy = 0;
    }
    m_mark = mark;
    m_db = db;
    m_limit = limit;
    m_active = true;
    return 0;
}

PreviewOverlapFilter::Reference PreviewOverlapFilter::SetReference(const ElementRecord& r) const {
    Reference ref;
    // Pixel = centre + (coordinate + offset) × scale, truncated, with y flipped. For example, cx
    // 400, ox 10, scale 2 and x 5 give 430; cy 300, oy 0 and y 20 give 260.
    auto px = [&](double x) { return m_cx + static_cast<int>((x + m_ox) * m_scale); };
    auto py = [&](double y) { return m_cy - static_cast<int>((y + m_oy) * m_scale); };
    // Any other type keeps kind 0, which Overlaps and IsHiddenDuplicate treat as never matching.
    if (r.type == ELT_LINE) {
        ref = {1, px(r.line.x1), py(r.line.y1), px(r.line.x2), py(r.line.y2)};
    } else if (r.type == ELT_CIRCLE) {
        // The scaled radius is truncated and stored in x1; y1 stays 0 and is never compared for
        // circles.
        ref = {3, px(r.circle.cx), py(r.circle.cy), static_cast<int>(m_scale * r.circle.radius), 0};
    }
    return ref;
}

bool PreviewOverlapFilter::Overlaps(const Reference& ref, const ElementRecord& candidate) const {
    const Reference c = SetReference(candidate);
    if (!ref.kind || c.kind != ref.kind) return false;
    if (ref.kind == 3) return Near(ref.x0, c.x0) && Near(ref.y0, c.y0) && Near(ref.x1, c.x1);
    const bool same = Near(ref.x0, c.x0) && Near(ref.y0, c.y0) && Near(ref.x1, c.x1) && Near(ref.y1, c.y1);
    // A line stored with its ends reversed still covers the same pixels.
    const bool swapped = Near(ref.x0, c.x1) && Near(ref.y0, c.y1) && Near(ref.x1, c.x0) && Near(ref.y1, c.y0);
    return same || swapped;
}

void PreviewOverlapFilter::SwitchOff() {
    m_list.clear();
    m_active = false;
}

// Only misses count, and an unreadable candidate counts as a miss. With limit 500, the 501st miss
// switches the filter off.
int PreviewOverlapFilter::Compare(const Reference& ref, const ElementRecord* candidate) {
    ElementRecord record;
    if (Read(candidate, record) && Overlaps(ref, record)) {
        m_list.insert(candidate);
        return 1;
    }
    if (++m_count > m_limit) {
        SwitchOff();
        return -1;
    }
    return 0;
}

int PreviewOverlapFilter::IsHiddenDuplicate(const ElementRecord* e) {
    if (!m_active || !e) return 0;
    ElementRecord record;
    if (!Read(e, record)) return 0;
    const Reference ref = SetReference(record);
    if (!ref.kind) return 0;
    // The partner of an element skipped earlier is drawn.
    if (m_list.count(e)) return 0;
    // Each marked element other than e itself is a candidate.
    for (ElementRecord* c = MZioGetNextMark(nullptr, m_mark); c; c = MZioGetNextMark(c, m_mark)) {
        if (c == e) continue;
        if (c->type == ELT_FIGURE_REF && !MZioGetFgroupHeaderIdx(c, nullptr)) continue;
        // A group is not compared whole. Its direct members are compared instead, and members that
        // are groups themselves are skipped.
        if (c->type == ELT_GROUP || c->type == ELT_GROUP2) {
            for (ElementRecord* m = MZioReadFirstMember(c, nullptr, nullptr); m;
                 m = MZioReadNextMember(m, nullptr, nullptr)) {
                if (m == e || IsGroupType(m->type)) continue;
                const int found = Compare(ref, m);
                // -1 from the limit becomes 0, so the element is drawn and the search stops.
                if (found) return found > 0 ? 1 : 0;
            }
            continue;
        }
        const int found = Compare(ref, c);
        if (found) return found > 0 ? 1 : 0;
    }
    return 0;
}
