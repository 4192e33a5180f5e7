#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "DxfReader.h"

namespace {

const double kPi = 3.14159265358979323846;

struct Pair {
    int code;
    std::string value;
};

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

bool ToInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = strtol(s.c_str(), &end, 10);
    if (s.empty() || *end) return false;
    out = static_cast<int>(v);
    return true;
}

bool ToDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = strtod(s.c_str(), &end);
    return !s.empty() && !*end && std::isfinite(out);
}

// Group code and value lines; false when a code line is not a number.
bool Split(const std::string& bytes, std::vector<Pair>& pairs) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t nl = bytes.find('\n', start);
        if (nl == std::string::npos) nl = bytes.size();
        lines.push_back(bytes.substr(start, nl - start));
        start = nl + 1;
    }
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        int code = 0;
        if (!ToInt(Trim(lines[i]), code)) return false;
        std::string value = lines[i + 1];
        if (!value.empty() && value.back() == '\r') value.pop_back();
        pairs.push_back({code, code == 1 ? value : Trim(value)});
    }
    return true;
}

class LayerNumbers {
public:
    int Of(const std::string& name) {
        auto it = m_numbers.find(name);
        if (it != m_numbers.end()) return it->second;
        const int n = m_next < kLayerCount ? m_next++ : kLayerCount - 1;
        m_numbers[name] = n;
        return n;
    }

private:
    std::map<std::string, int> m_numbers;
    int m_next = 0;
};

// One entity's values by group code (the first of each code).
struct Values {
    std::map<int, std::string> v;
    bool Num(int code, double& out) const {
        auto it = v.find(code);
        return it != v.end() && ToDouble(it->second, out);
    }
    double NumOr(int code, double def) const {
        double d;
        return Num(code, d) ? d : def;
    }
};

bool Build(const std::string& kind, const Values& e, LayerNumbers& layers, DxfEntity& out) {
    ElementRecord& r = out.record;
    std::memset(&r, 0, sizeof r);
    auto layer = e.v.find(8);
    r.layer = static_cast<int16_t>(layers.Of(layer != e.v.end() ? layer->second : "0"));
    int color = 0;
    auto c = e.v.find(62);
    if (c == e.v.end() || !ToInt(c->second, color) || color < 1 || color > 255) color = 1;
    if (kind == "LINE") {
        r.type = ELT_LINE;
        r.line.s.color = static_cast<int16_t>(color);
        r.line.z1 = e.NumOr(30, 0);
        r.line.z2 = e.NumOr(31, 0);
        return e.Num(10, r.line.x1) && e.Num(20, r.line.y1) && e.Num(11, r.line.x2) && e.Num(21, r.line.y2);
    }
    if (kind == "POINT") {
        r.type = ELT_POINT;
        r.point.s.color = static_cast<int16_t>(color);
        r.point.z = e.NumOr(30, 0);
        r.point.size = 1.0;
        return e.Num(10, r.point.x) && e.Num(20, r.point.y);
    }
    if (kind == "CIRCLE") {
        r.type = ELT_CIRCLE;
        r.circle.s.color = static_cast<int16_t>(color);
        r.circle.cz = e.NumOr(30, 0);
        r.circle.d81 = 1.0;
        return e.Num(10, r.circle.cx) && e.Num(20, r.circle.cy) && e.Num(40, r.circle.radius) &&
               r.circle.radius > 0;
    }
    if (kind == "ARC") {
        r.type = ELT_ARC;
        r.arc.s.color = static_cast<int16_t>(color);
        r.arc.cz = e.NumOr(30, 0);
        r.arc.d99 = 1.0;
        double a0, a1;
        if (!(e.Num(10, r.arc.cx) && e.Num(20, r.arc.cy) && e.Num(40, r.arc.radius) && e.Num(50, a0) &&
              e.Num(51, a1) && r.arc.radius > 0))
            return false;
        r.arc.startAngle = a0 * kPi / 180.0;
        r.arc.endAngle = a1 * kPi / 180.0;
        r.arc.direction = 0;
        return true;
    }
    if (kind == "TEXT") {
        r.type = ELT_TEXT;
        r.text.color = static_cast<int16_t>(color);
        auto t = e.v.find(1);
        if (t == e.v.end() || t->second.empty()) return false;
        out.text = t->second.substr(0, kTextStringSize - 1);
        r.text.z = e.NumOr(30, 0);
        r.text.angle = e.NumOr(50, 0) * kPi / 180.0;
        r.text.aspect = e.NumOr(41, 1.0);
        r.text.d156 = 1.0;
        if (!(e.Num(10, r.text.x) && e.Num(20, r.text.y) && e.Num(40, r.text.height) && r.text.height > 0))
            return false;
        r.text.lineHeight = r.text.height;
        r.text.width = r.text.height * r.text.aspect * static_cast<double>(out.text.size()) / 2.0;
        return true;
    }
    return false;
}

}  // namespace

bool ReadDxfEntities(const std::string& bytes, std::vector<DxfEntity>& out, std::string& reason) {
    out.clear();
    if (bytes.compare(0, 18, "AutoCAD Binary DXF") == 0) {
        reason = "binary DXF is not supported";
        return false;
    }
    std::vector<Pair> pairs;
    if (!Split(bytes, pairs)) {
        reason = "not a DXF file";
        return false;
    }
    size_t i = 0;
    // Find "0 SECTION / 2 ENTITIES".
    for (; i + 1 < pairs.size(); ++i)
        if (pairs[i].code == 0 && pairs[i].value == "SECTION" && pairs[i + 1].code == 2 &&
            pairs[i + 1].value == "ENTITIES")
            break;
    if (i + 1 >= pairs.size()) {
        reason = "no ENTITIES section";
        return false;
    }
    i += 2;
    LayerNumbers layers;
    while (i < pairs.size() && !(pairs[i].code == 0 && pairs[i].value == "ENDSEC")) {
        if (pairs[i].code != 0) {
            ++i;
            continue;
        }
        const std::string kind = pairs[i].value;
        Values values;
        for (++i; i < pairs.size() && pairs[i].code != 0; ++i) values.v.emplace(pairs[i].code, pairs[i].value);
        DxfEntity entity;
        if (Build(kind, values, layers, entity)) out.push_back(entity);
    }
    return true;
}
