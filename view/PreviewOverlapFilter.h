#pragma once
// Skips one of every two marked lines or circles that coincide on the screen during a drag
// preview pass, so that two XOR drawings do not cancel each other out. The search is bounded:
// after `limit` failed comparisons in one pass the filter switches itself off.
#include <windows.h>

#include <unordered_set>

struct PDBINFO;
struct DrawingDb;
struct ElementMark;
struct ElementRecord;

class PreviewOverlapFilter {
public:
    // -1 when the limit is 1 or less or the window or record is missing; else 0 and active.
    int Init(HWND view, PDBINFO* record, ElementMark* mark, DrawingDb* db, int limit);
    // 1 when the element (a live element of the mark, or a member of one) is to be skipped.
    int IsHiddenDuplicate(const ElementRecord* element);
    bool IsActive() const { return m_active; }

private:
    // A line's two end points or a circle's centre and radius, in pixels.
    struct Reference {
        int kind = 0;   // 0 unset, 1 line, 3 circle
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Reference SetReference(const ElementRecord& record) const;
    bool Overlaps(const Reference& ref, const ElementRecord& candidate) const;
    // 1: overlap found (candidate listed); -1: the limit was passed; 0: go on.
    int Compare(const Reference& ref, const ElementRecord* candidate);
    void SwitchOff();

    bool m_active = false;
    ElementMark* m_mark = nullptr;
    DrawingDb* m_db = nullptr;
    int m_cx = 0, m_cy = 0;
    double m_scale = 1.0, m_ox = 0, m_oy = 0;
    int m_limit = 500;
    int m_count = 0;
    std::unordered_set<const ElementRecord*> m_list;
};
