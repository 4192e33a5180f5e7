// Our side of the DXF judge (tools/dxfjudge/dxfjudge.py holds the other side and
// the comparison): one process opens many DXF files through the open road, into
// the import module, as "開く" does, and writes what each drawing holds.
//
// It speaks the protocol of the fuzz children (fuzz/FuzzChild.h): a request is
// "<figures file>\t<DXF file>", both Windows paths; the answer line carries the
// import's result and the first message box's text (the list of what the import
// left out). The figures file holds one record a line:
//   H <colour 1> ... <colour 256>    the host's colour table (COLORREF values), as
//                                    the import reads it
//   D <r> <g> <b> ...                the colours of the DXF colour numbers 1..255
//                                    (0..1 each) that the import maps onto that table
//   F <min x> <min y> <max x> <max y>  the box the view was fitted to: the part of
//                                    the view within its fit allowance, at the
//                                    view's own aspect
//   K <kind> <count>                 elements of a kind (LINE, POINT, CIRCLE, ARC,
//                                    ELLIPSE, ELLIPTIC_ARC, TEXT, OTHER) on shown layers
//   L <kind> <length>                total length of the curves of a kind on shown layers
//   E <min x> <min y> <max x> <max y>  extents of the curves and points on shown layers
//   A <shown> <colour>               the element whose records follow: 1 when the
//                                    drawing's layer table shows its page and layer,
//                                    else 0, and its colour number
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

#include <dxflib/dl_codes.h>

#include "cmdhost/HostInterface.h"
#include "core/ConfigData.h"
#include "core/SettingsApply.h"
#include "document/LayerModel.h"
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

std::string Box(const double box[4]) {
    return Number(box[0]) + " " + Number(box[1]) + " " + Number(box[2]) + " " + Number(box[3]);
}

// Does the view show the element: its page and its layer on that page, as the
// drawing's layer table holds them?
bool Shown(const ElementRecord* e, DrawingDb* db) {
    const int page = e->pageKind == 1 ? 0 : e->page;
    if (page < 0 || page >= kPageCount || !TestPageBit(db->pageState.pageDisplayMask, page)) return false;
    int displayed = 0;
    GetLayerInfoFromPage(MZioGetDbInfoPtr(page, db), e->layer, nullptr, &displayed, nullptr, nullptr, nullptr,
                         nullptr);
    return displayed != 0;
}

// The primitives of every element of a drawing, with the element they belong to.
struct Drawn {
    const ElementRecord* element;
    bool shown;
    std::vector<Prim> prims;
};

class Figures {
public:
    explicit Figures(DrawingDb* db) {
        ElementRecord buf;
        for (ElementRecord* e = MZioReadElement(nullptr, 0, &buf, db); e; e = MZioReadElement(e, 1, &buf, db)) {
            m_drawn.push_back({e, Shown(e, db), {}});
            kelvora_engine::Primitives(e, m_drawn.back().prims);
        }
    }

    std::string Write() {
        std::map<std::string, int> counts;
        std::map<std::string, double> lengths;
        bool any = false;
        double box[4] = {};
        for (const Drawn& d : m_drawn) {
            if (!d.shown) continue;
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
                if (d.shown && (p.kind == Prim::SEGMENT || p.kind == Prim::ARC))
                    lengths[KindName(d.element->type)] += Length(p);
        for (const auto& l : lengths) out += "L " + l.first + " " + Number(l.second) + "\n";
        if (any) out += "E " + Box(box) + "\n";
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
        const ElementRecord* e = d.element;
        out += "A " + std::to_string(d.shown ? 1 : 0) + " " +
               std::to_string(e->type == ELT_TEXT ? e->text.color : e->style.color) + "\n";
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

// The host's colour table, as the import asks for it, and the colours of the
// DXF colour numbers that the import maps onto it (dxflib's table).
std::string ColorTables(HWND frame) {
    std::string out = "H";
    for (int n = 1; n <= 256; ++n)
        out += " " + std::to_string(static_cast<unsigned long>(SendMessageA(frame, CWM_GET_COLOR, 0, n)));
    out += "\nD";
    for (int aci = 1; aci <= 255; ++aci)
        for (int c = 0; c < 3; ++c) out += " " + Number(dxfColors[aci][c]);
    return out + "\n";
}

// The box the view was fitted to: the client area around the point the view
// centres, at the view's scale, less the allowance a fit leaves at the view's
// edges (GetViewFitRatio). False for a view without client area or scale.
bool FittedBox(HWND view, double box[4]) {
    PDBINFO* r = GetViewInfo(view);
    RECT rc = {};
    if (!r || !GetClientRect(view, &rc) || rc.right <= 0 || rc.bottom <= 0) return false;
    const ViewSlot& s = CurrentViewSlot(r);
    if (!(s.scale > 0)) return false;
    const double allowance = g_sysParam.bScTestBtn ? GetViewFitRatio(view) : 1.0;
    const double hw = rc.right / 2.0 / s.scale * allowance, hh = rc.bottom / 2.0 / s.scale * allowance;
    box[0] = -s.ox - hw, box[1] = -s.oy - hh, box[2] = -s.ox + hw, box[3] = -s.oy + hh;
    return true;
}

// The figures of the drawing the open made ("" when it made none) into the file.
bool WriteFigures(HWND frame, const std::string& path) {
    std::string figures;
    for (HWND v : g_viewList)
        if (DrawingDb* db = v && GetViewInfo(v) ? GetViewDb(v) : nullptr) {
            figures = ColorTables(frame);
            double box[4];
            if (FittedBox(v, box)) figures += "F " + Box(box) + "\n";
            figures += Figures(db).Write();
            break;
        }
    return fuzz::WriteBytes(path, figures);
}

}  // namespace

int main() {
    fuzz::OpenRoad road;
    if (!road.Start()) return 2;
    // The host's colour table as the program sets it up when it starts (the road
    // alone leaves every colour black, and the import then keeps the DXF numbers).
    ConfigDataColor colors;
    ApplySystemColors(colors);
    fuzz::Adapter adapter;
    adapter.open = [&road](const std::string& figures, const std::string& path) {
        const int result = road.Open(path);
        return WriteFigures(road.Frame(), figures) ? result : -100;
    };
    adapter.made = [&road] { return road.Made(); };
    adapter.afterEach = [&road] { road.CloseDrawings(); };
    char* args[] = {nullptr};
    return fuzz::RunChild(1, args, adapter);
}
