/*
 * Callers draw into Dc(), then call Finish once, which closes the metafile and replays its records
 * through Read into a Drawing. Read sorts each record by type, and the 16-bit and 32-bit forms of
 * polylines and polygons land in the same lists. The pen position lives in a static point shared
 * by every enumeration, so a LineTo pairs with the last MoveTo or LineTo read.
 */
#pragma once
// A device context that records what is drawn into it (an enhanced metafile),
// read back as segments, shapes and arcs.
#include <windows.h>

#include <vector>

namespace paneltest {

struct Segment {
    int x1, y1, x2, y2;
    // Comparing all four ends lets tests check whole segment vectors with EXPECT_EQ.
    bool operator==(const Segment& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

struct Drawing {
    std::vector<Segment> segments;   // LineTo and the sides of polylines
    std::vector<RECT> ellipses;
    std::vector<RECT> rectangles;
    std::vector<std::vector<POINT>> polygons;
    std::vector<POINT> arcCentres;   // AngleArc
    // Counts every record enumerated, including header, end-of-file and types Read ignores.
    int records = 0;
};

class RecordingDc {
public:
    // A null file name gives a metafile held in memory, and the null reference DC takes the
    // display device.
    RecordingDc() : m_dc(CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr)) {}
    ~RecordingDc()
    {
        // Runs only when Finish was never called, because Finish leaves m_dc null.
        if (m_dc) DeleteEnhMetaFile(CloseEnhMetaFile(m_dc));
    }
    HDC Dc() const { return m_dc; }
    // Ends the recording and reads it back.
    Drawing Finish()
    {
        HENHMETAFILE emf = CloseEnhMetaFile(m_dc);
        m_dc = nullptr;
        Drawing d;
        // With no target DC the records are only read through Read, not played; d travels in the
        // LPARAM.
        EnumEnhMetaFile(nullptr, emf, Read, &d, nullptr);
        DeleteEnhMetaFile(emf);
        return d;
    }

private:
    static int CALLBACK Read(HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM l)
    {
        auto* d = reinterpret_cast<Drawing*>(l);
        // Starts at (0,0) and is never reset between recordings.
        static POINT cur = {0, 0};
        ++d->records;
        switch (rec->iType) {
        case EMR_MOVETOEX: {
            const auto* r = reinterpret_cast<const EMRMOVETOEX*>(rec);
            cur = {r->ptl.x, r->ptl.y};
            break;
        }
        case EMR_LINETO: {
            const auto* r = reinterpret_cast<const EMRLINETO*>(rec);
            d->segments.push_back({cur.x, cur.y, r->ptl.x, r->ptl.y});
            cur = {r->ptl.x, r->ptl.y};
            break;
        }
        case EMR_POLYLINE16: {
            const auto* r = reinterpret_cast<const EMRPOLYLINE16*>(rec);
            // n points give n-1 segments, so 3 points give 2 and 0 or 1 point give none; cur is
            // left as it was.
            for (DWORD i = 1; i < r->cpts; ++i)
                d->segments.push_back({r->apts[i - 1].x, r->apts[i - 1].y, r->apts[i].x, r->apts[i].y});
            break;
        }
        case EMR_POLYLINE: {
            const auto* r = reinterpret_cast<const EMRPOLYLINE*>(rec);
            for (DWORD i = 1; i < r->cptl; ++i)
                d->segments.push_back({r->aptl[i - 1].x, r->aptl[i - 1].y, r->aptl[i].x, r->aptl[i].y});
            break;
        }
        case EMR_POLYGON16: {
            const auto* r = reinterpret_cast<const EMRPOLYGON16*>(rec);
            std::vector<POINT> p;
            // Points are kept as recorded, so no closing side is added.
            for (DWORD i = 0; i < r->cpts; ++i) p.push_back({r->apts[i].x, r->apts[i].y});
            d->polygons.push_back(p);
            break;
        }
        case EMR_POLYGON: {
            const auto* r = reinterpret_cast<const EMRPOLYGON*>(rec);
            std::vector<POINT> p;
            for (DWORD i = 0; i < r->cptl; ++i) p.push_back({r->aptl[i].x, r->aptl[i].y});
            d->polygons.push_back(p);
            break;
        }
        case EMR_ELLIPSE: {
            const auto* r = reinterpret_cast<const EMRELLIPSE*>(rec);
            d->ellipses.push_back({r->rclBox.left, r->rclBox.top, r->rclBox.right, r->rclBox.bottom});
            break;
        }
        case EMR_RECTANGLE: {
            const auto* r = reinterpret_cast<const EMRRECTANGLE*>(rec);
            d->rectangles.push_back({r->rclBox.left, r->rclBox.top, r->rclBox.right, r->rclBox.bottom});
            break;
        }
        case EMR_ANGLEARC: {
            const auto* r = reinterpret_cast<const EMRANGLEARC*>(rec);
            d->arcCentres.push_back({r->ptlCenter.x, r->ptlCenter.y});
            break;
        }
        }
        // A nonzero return keeps the enumeration going to the last record.
        return 1;
    }
    HDC m_dc;
};

}  // namespace paneltest
