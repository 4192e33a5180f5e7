// Fuzz child of the drawing file loader (".tcf"): each mutant is loaded by the
// engine as the open road loads it, and its head as the open dialog's preview
// reads it. The answer is 1 for a load without a damage flag (the open road
// then shows no message), 2 for a load with one, 0 for a refusal. Seeds:
// drawings the engine writes, from an empty one to one with pages, layers,
// groups, a figure group, a block and a raster.
#include "fuzz/FuzzChild.h"

#include <cstring>
#include <vector>

#include "engine/EngineDb.h"

namespace {

ElementRecord Record(ElementType type, double a = 0, double b = 0, double c = 0, double d = 0) {
    ElementRecord r;
    std::memset(&r, 0, sizeof r);
    r.type = type;
    r.style.color = 3;
    switch (type) {
    case ELT_LINE: r.line.x1 = a; r.line.y1 = b; r.line.x2 = c; r.line.y2 = d; break;
    case ELT_CIRCLE: r.circle.cx = a; r.circle.cy = b; r.circle.radius = c; r.circle.d81 = 1; break;
    case ELT_ARC: r.arc.cx = a; r.arc.cy = b; r.arc.radius = c; r.arc.endAngle = d; break;
    case ELT_POINT: r.point.x = a; r.point.y = b; break;
    default: break;
    }
    return r;
}

// Fills the drawing as the seed's level asks: 0 empty, 1 simple elements,
// 2 everything the file carries.
void Fill(DrawingDb* db, int level, std::vector<uint8_t>& pixels) {
    std::strcpy(db->pageInfo0->drawing.drawingName, "空調設備図");
    db->pageInfo0->drawing.scale = 0.02;
    if (level == 0) return;
    MZioSetLayerName(0, 7, "ダクト", db);
    for (int i = 0; i < 40; ++i) {
        ElementRecord r = Record(ELT_LINE, i, 0, i * 2.5, 10);
        r.layer = int16_t(i % 16);
        MZioAppendElement(&r, db);
    }
    ElementRecord c = Record(ELT_CIRCLE, 3, 3, 1.5);
    MZioAppendElement(&c, db);
    ElementRecord a = Record(ELT_ARC, 4, 4, 2, 1.5);
    MZioAppendElement(&a, db);
    ElementRecord t = Record(ELT_TEXT);
    t.text.x = 5; t.text.y = 5; t.text.height = 3.5; t.text.aspect = 1;
    t.text.string = "吹出口 A-1";
    MZioAppendElement(&t, db);
    if (level == 1) return;
    MZioAddPage(3, nullptr, db);
    MZioSetLayerName(3, 1, "page three", db);
    ElementRecord p = Record(ELT_POINT, 1, 2);
    p.page = 3;
    MZioAppendElement(&p, db);
    ElementRecord g = Record(ELT_GROUP2);
    ElementRecord* group = MZioAppendElement(&g, db);
    ElementRecord l = Record(ELT_LINE, 1, 1, 2, 2);
    ElementRecord* member = MZioAppendMemberElement(&l, group, db);
    ElementRecord* nested = MZioAppendMemberElement(&g, group, db);
    MZioAppendMemberElement(&l, nested, db);
    MZioSetTag(member, 210, 1);
    MZioSetTagString(member, "OKAVI20000");
    unsigned char user[256];
    for (int i = 0; i < 256; ++i) user[i] = uint8_t(255 - i);
    MZioSet256UserData(group, user);
    ElementRecord h;
    std::memset(&h, 0, sizeof h);
    h.header.baseX = 1;
    ElementRecord* header = MZioCreateFgroupHead(&h, db);
    MZioAppendMemberElement(&l, header, db);
    ElementRecord ref;
    std::memset(&ref, 0, sizeof ref);
    ref.ref.scale = 1;
    ref.ref.x = 50;
    MZioAppendFgroup(header, &ref, db);
    ElementRecord box = Record(ELT_BOX);
    box.box.x2 = 5; box.box.y2 = 5;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 5);
    std::memcpy(GlobalLock(block), "block", 5);
    GlobalUnlock(block);
    box.box.data = block; box.box.dataSize = 5;
    MZioAppendElement(&box, db);
    GlobalFree(block);
    pixels.assign(300, 0x5A);
    ElementRecord ras = Record(ELT_RASTER);
    ras.raster.width = 10; ras.raster.height = 10; ras.raster.pixels = pixels.data();
    ras.raster.pixelSize = 300; ras.raster.pixelWidth = 10; ras.raster.pixelHeight = 10;
    MZioAppendElement(&ras, db);
}

bool WriteSeeds(const std::string& folder) {
    const char* names[] = {"empty.tcf", "simple.tcf", "full.tcf"};
    for (int level = 0; level < 3; ++level) {
        DrawingDb db;
        std::memset(&db, 0, sizeof db);
        if (!MZioCreateDB(&db)) return false;
        std::vector<uint8_t> pixels;
        Fill(&db, level, pixels);
        int flags = 0;
        const int saved = MZioSaveFileOfCWX((folder + "\\" + names[level]).c_str(), &db, &flags);
        MZioDeleteDB(&db);
        if (saved != 1) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::Adapter adapter;
    adapter.writeSeeds = WriteSeeds;
    adapter.open = [](const std::string&, const std::string& path) {
        DrawingDb info;
        std::memset(&info, 0, sizeof info);
        int flags = 0;
        if (MZioCreateDB(&info)) MZioLoadInfoOfCWX(path.c_str(), &info, &flags);
        MZioDeleteDB(&info);
        DrawingDb db;
        std::memset(&db, 0, sizeof db);
        if (!MZioCreateDB(&db)) return -1;
        flags = 0;
        const int loaded = MZioLoadFileOfCWX(path.c_str(), &db, &flags);
        MZioDeleteDB(&db);
        return loaded != 1 ? 0 : flags == 0 ? 1 : 2;
    };
    return fuzz::RunChild(argc, argv, adapter);
}
