// Our side of the DXF judge (tools/dxfjudge/dxfjudge.py holds the other side and
// the comparison): one process opens many DXF files through the open road, into
// the import module, as "開く" does, and writes what each drawing holds.
//
// It speaks the protocol of the fuzz children (fuzz/FuzzChild.h): a request is
// "<figures file>\t<DXF file>", both Windows paths; the answer line carries the
// import's result and the first message box's text (the list of what the import
// left out). The figures file holds one record a line:
//   K <kind> <count>                 elements of a kind (LINE, POINT, CIRCLE, ARC,
//                                    ELLIPSE, ELLIPTIC_ARC, TEXT, OTHER)
//   L <kind> <length>                total length of the curves of a kind
//   E <min x> <min y> <max x> <max y>  extents of the curves and points
//   C <x> <y> <x> <y> ...            one curve as it is drawn, flattened within a
//                                    hundred-thousandth of the extents' diagonal
//   P <x> <y>                        a point
//   T <x> <y> <height> <angle>\t<string>  a text: lower left corner, angle in
//                                    radians, the string in UTF-8
// Curves come from the engine's own primitives of each element, the ones the view
// paints.
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/EngineDb.h"
#include "engine/db/Geometry.h"
#include "fuzz/FuzzOpenRoad.h"

namespace {

using kelvora_engine::Prim;
using kelvora_engine::Vec2;

const char* KindName(int type) {
    switch (type) {
    case ELT_LINE: return "LINE";
    case ELT_POINT: return "POINT";
    case ELT_CIRCLE: return "CIRCLE";
    case ELT_ARC: return "ARC";
    case ELT_ELLIPSE: return "ELLIPSE";
    case ELT_ELLIPTIC_ARC: return "ELLIPTIC_ARC";
    case ELT_TEXT: return "TEXT";
    default: return "OTHER";
    }
}

// A code-page-932 text in UTF-8.
std::string Utf8(const char* text) {
    if (!text || !*text) return std::string();
    const int n = MultiByteToWideChar(932, 0, text, -1, nullptr, 0);
    if (n <= 1) return std::string();
    std::u16string wide(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(932, 0, text, -1, reinterpret_cast<WCHAR*>(&wide[0]), n);
    const int m = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const WCHAR*>(wide.data()), n - 1, nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(m, 0)), '\0');
    if (m > 0)
        WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const WCHAR*>(wide.data()), n - 1, &out[0], m, nullptr,
                            nullptr);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string Number(double v) {
    char text[32];
    snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The primitives of every element of a drawing, with the element they belong to.
struct Drawn {
    const ElementRecord* element;
    std::vector<Prim> prims;
};

class Figures {
public:
    explicit Figures(DrawingDb* db) {
        ElementRecord buf;
        for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db)) {
            m_drawn.push_back({e, {}});
            kelvora_engine::Primitives(e, m_drawn.back().prims);
        }
    }

    std::string Write() {
        std::map<std::string, int> counts;
        std::map<std::string, double> lengths;
        bool any = false;
        double box[4] = {};
        for (const Drawn& d : m_drawn) {
            ++counts[KindName(d.element->type)];
            double b[4];
            if (d.element->type == ELT_TEXT || !kelvora_engine::PrimBounds(d.prims, b)) continue;
            if (!any) std::copy(b, b + 4, box);
            box[0] = std::min(box[0], b[0]), box[1] = std::min(box[1], b[1]);
            box[2] = std::max(box[2], b[2]), box[3] = std::max(box[3], b[3]);
            any = true;
        }
        // Arcs are flattened within this distance of the curve.
        m_tolerance = any ? std::max(std::hypot(box[2] - box[0], box[3] - box[1]) * 1e-5, 1e-12) : 1e-9;
        std::string out;
        for (const auto& c : counts) out += "K " + c.first + " " + std::to_string(c.second) + "\n";
        for (const Drawn& d : m_drawn)
            for (const Prim& p : d.prims)
                if (p.kind == Prim::SEGMENT || p.kind == Prim::ARC) lengths[KindName(d.element->type)] += Length(p);
        for (const auto& l : lengths) out += "L " + l.first + " " + Number(l.second) + "\n";
        if (any)
            out += "E " + Number(box[0]) + " " + Number(box[1]) + " " + Number(box[2]) + " " + Number(box[3]) + "\n";
        for (const Drawn& d : m_drawn) WriteElement(d, out);
        return out;
    }

private:
    static double Length(const Prim& p) {
        if (p.kind == Prim::ARC) return p.r * std::min(p.a1 - p.a0, 2 * kelvora_engine::kPi);
        return std::hypot(p.b.x - p.a.x, p.b.y - p.a.y);
    }

    // The element's curves as polylines: consecutive segments that meet make one.
    void WriteElement(const Drawn& d, std::string& out) const {
        std::vector<Vec2> line;
        auto flush = [&] {
            if (line.size() >= 2) {
                out += "C";
                for (const Vec2& v : line) out += " " + Number(v.x) + " " + Number(v.y);
                out += "\n";
            }
            line.clear();
        };
        for (const Prim& p : d.prims) {
            switch (p.kind) {
            case Prim::SEGMENT:
                if (line.empty() || line.back().x != p.a.x || line.back().y != p.a.y) {
                    flush();
                    line.push_back(p.a);
                }
                line.push_back(p.b);
                break;
            case Prim::ARC: {
                flush();
                const double sweep = std::min(p.a1 - p.a0, 2 * kelvora_engine::kPi);
                const double step = p.r > m_tolerance ? 2 * std::acos(1 - m_tolerance / p.r) : sweep;
                const int n = std::min(4096, std::max(8, static_cast<int>(std::ceil(sweep / step))));
                for (int i = 0; i <= n; ++i) {
                    const double a = p.a0 + sweep * i / n;
                    line.push_back({p.c.x + p.r * std::cos(a), p.c.y + p.r * std::sin(a)});
                }
                flush();
                break;
            }
            case Prim::POINT:
                flush();
                out += "P " + Number(p.a.x) + " " + Number(p.a.y) + "\n";
                break;
            case Prim::TEXT: {
                flush();
                const TextBody& t = p.element->text;
                out += "T " + Number(t.x) + " " + Number(t.y) + " " + Number(t.height) + " " + Number(t.angle) + "\t" +
                       Utf8(t.string) + "\n";
                break;
            }
            }
        }
        flush();
    }

    std::vector<Drawn> m_drawn;
    double m_tolerance = 1e-9;
};

// The figures of the drawing the open made ("" when it made none) into the file.
bool WriteFigures(const std::string& path) {
    std::string figures;
    for (HWND v : g_viewList)
        if (DrawingDb* db = v && GetViewInfo(v) ? GetViewDb(v) : nullptr) {
            figures = Figures(db).Write();
            break;
        }
    return fuzz::WriteBytes(path, figures);
}

}  // namespace

int main() {
    fuzz::OpenRoad road;
    if (!road.Start()) return 2;
    fuzz::Adapter adapter;
    adapter.open = [&road](const std::string& figures, const std::string& path) {
        const int result = road.Open(path);
        return WriteFigures(figures) ? result : -100;
    };
    adapter.made = [&road] { return road.Made(); };
    adapter.afterEach = [&road] { road.CloseDrawings(); };
    char* args[] = {nullptr};
    return fuzz::RunChild(1, args, adapter);
}
