#pragma once
// Element records, undo records, marks and the search filter of the drawing
// engine. Byte-packed; members that hold pointers or handles are pointer-sized
// (on this 64-bit build the raster fields and every link after the element data
// lie further on than in the 32-bit layout). Code uses the member names.
#include <windows.h>
#include <cstddef>
#include <cstdint>

struct DrawingDb;

// Element type codes.
enum ElementType : int16_t {
    ELT_LINE = 1,
    ELT_POINT = 2,
    ELT_CIRCLE = 3,
    ELT_ARC = 4,
    ELT_TEXT = 5,
    ELT_ELLIPSE = 6,
    ELT_ELLIPTIC_ARC = 7,
    ELT_GROUP = 21,
    ELT_GROUP2 = 22,
    ELT_THREE_POINT = 31,
    ELT_FIGURE_REF = 32,
    ELT_FIGURE_HEADER = 40,
    ELT_BOX = 50,
    ELT_RASTER = 55,
    ELT_FRAME = 60,
    ELT_GROUP3 = 70,
};

inline bool IsGroupType(int type) { return type == ELT_GROUP || type == ELT_GROUP2 || type == ELT_GROUP3; }

constexpr int kUserDataSize = 256;      // per-element user data
constexpr int kTagTextSize = 300;       // a tag text and its NUL fit in this many bytes
constexpr int kTextStringSize = 1024;   // a text element's string and its NUL
constexpr uint32_t ELEMENT_HIGHLIGHTED = 1;   // bit 0 of displayFlags

#pragma pack(push, 1)

// Attributes that open the bodies of most drawn types (bytes 11..32).
struct StyledHead {
    int16_t color;               // 11; 0 marks a "bare" point
    uint8_t lineType;            // 13
    uint8_t lineWidth;           // 14: pen-width index
    uint8_t lineEndStart;        // 15
    uint8_t lineEndEnd;          // 16
    double pointScale1;          // 17: scaled with the point-scale setting
    double pointScale2;          // 25
};
static_assert(sizeof(StyledHead) == 22, "StyledHead layout");

struct LineBody {                // type 1
    StyledHead s;
    double x1, y1, z1;           // 33, 41, 49
    double x2, y2, z2;           // 57, 65, 73
};
struct PointBody {               // type 2
    StyledHead s;
    double x, y, z;              // 33, 41, 49
    uint8_t marker;              // 57
    double angle;                // 58
    double size;                 // 66
};
struct CircleBody {              // type 3
    StyledHead s;
    double cx, cy, cz;           // 33, 41, 49
    double radius;               // 57
    double d65, d73;             // reset to 0
    double d81;                  // reset to 1
};
struct ArcBody {                 // type 4; angles in radians
    StyledHead s;
    double cx, cy, cz;           // 33, 41, 49
    double radius;               // 57
    double startAngle;           // 65
    double endAngle;             // 73
    int16_t direction;           // 81: 0 counter-clockwise, else clockwise
    double d83, d91;             // reset to 0
    double d99;                  // reset to 1
};
struct TextBody {                // type 5
    int16_t color;               // 11
    uint8_t b13;
    double width;                // 14: length of the text line
    double lineHeight;           // 22
    double angle;                // 30: radians
    double d38;
    double height;               // 46: character height
    double aspect;               // 54: character width ratio
    double spacing;              // 62: character spacing
    char fontName[32];           // 70
    uint8_t r102[10];
    double x, y, z;              // 112, 120, 128: insertion point (lower left)
    int32_t i136;
    double d140, d148;           // reset to 0
    double d156;                 // reset to 1
    const char* string;          // 164: the text; the engine keeps its own copy
};
struct EllipseBody {             // type 6
    StyledHead s;
    double cx, cy, cz;           // 33, 41, 49
    double ax, ay, az;           // 57, 65, 73: end of the major axis
    double ratio;                // 81: minor / major
    double d89, d97;             // reset to 0
    double d105;                 // reset to 1
};
struct EllipticArcBody {         // type 7; end angles are directions seen from the centre
    StyledHead s;
    double cx, cy, cz;
    double ax, ay, az;
    double ratio;                // 81
    double startAngle;           // 89: radians
    double endAngle;             // 97
    int16_t direction;           // 105
    double d107, d115;           // reset to 0
    double d123;                 // reset to 1
};
struct GroupBody {               // types 21, 22, 70
    uint8_t r11[22];
    int16_t kind33;              // 33 (type 22)
};
struct ThreePointBody {          // type 31
    double x1, y1;               // 11, 19
    uint8_t r27[8];
    double x2, y2;               // 35, 43
    double x3, y3;               // 51, 59
};
struct FigureRefBody {           // type 32
    StyledHead s;
    double scale;                // 33
    double d41;
    double angle;                // 49: radians
    double x, y;                 // 57, 65: insertion point
    double d73;                  // reset to 0
};
struct FigureHeaderBody {        // type 40: figure-group header
    double baseX, baseY;         // 11, 19
    uint8_t r27[8];
    double boxLeft, boxTop, boxRight, boxBottom;   // 35..
};
struct BoxBody {                 // type 50
    StyledHead s;
    double x1, y1, z1;           // 33, 41, 49
    double x2, y2, z2;           // 57, 65, 73
    uint8_t r81[32];
    HGLOBAL data;                // 113: movable global block of the element's data
    uint8_t r121[12 - sizeof(HGLOBAL)];
    int32_t dataSize;            // 125
};
struct RasterBody {              // type 55
    StyledHead s;
    double x, y, z;              // 33, 41, 49: image centre
    double width, height;        // 57, 65: size in drawing units
    double angle;                // 73
    double sinAngle;             // 81
    double cosAngle;             // 89
    double d97, d105;            // scaled with the element
    uint8_t r113[2];
    void* compressed;            // 115: compressed data (VirtualAlloc)
    void* pixels;                // 123: 1-bit rows, ((W + 15) / 16) * 2 bytes each, MSB first (VirtualAlloc)
    int32_t pixelWidth;          // 131
    int32_t pixelHeight;         // 135
    uint8_t r139[6];
    int32_t xNum, xDen, yNum, yDen;   // 145..157
    int16_t unit;                // 161: 2 = inch, 3 = centimetre
    int32_t compressedSize;      // 163
    int32_t pixelSize;           // 167
    uint8_t r171[10];
    uint8_t expandedFlag;
};
struct FrameBody {               // type 60: drawing frame
    StyledHead s;
    double x1, y1, z1;           // 33, 41
    double x2, y2, z2;           // 57, 65
    double scale;                // 81
    double d89;
    double angle;                // 97
    double posX, posY;           // 105, 113
};

constexpr size_t kElementBodySize = sizeof(RasterBody);

// An element. Callers exchange the data part (kElementDataSize bytes, up to
// `next`); the engine's own record continues with the links and flags.
struct ElementRecord {
    int16_t type;                // 0
    int16_t subKind;             // 2: 905, 906, 907 mark special type-21 groups
    int16_t layer;               // 4
    uint8_t pageKind;            // 6: 1 forces page 0
    int32_t page;                // 7
    union {                      // 11
        uint8_t body[kElementBodySize];
        StyledHead style;
        LineBody line;
        PointBody point;
        CircleBody circle;
        ArcBody arc;
        TextBody text;
        EllipseBody ellipse;
        EllipticArcBody earc;
        GroupBody group;
        ThreePointBody tri;
        FigureRefBody ref;
        FigureHeaderBody header;
        BoxBody box;
        RasterBody raster;
        FrameBody frame;
    };
    // Engine part.
    ElementRecord* next;         // next element of the drawing (or header of the header list)
    ElementRecord* prev;
    ElementRecord* member;       // group: first member; member: next member
    ElementRecord* memberLink;
    ElementRecord* groupHeader;  // member: its group; figure reference: its header
    uint8_t engineA[4];
    int32_t memberCount;         // group: number of members
    void* owner;                 // engine: the database that holds the element
    int32_t displayFlags;        // bit 0: highlighted
    int32_t hiliteColor;
    void* ext;                   // engine: tags, texts, user data
    uint32_t serial;             // engine: stable number of the element in its database
    uint32_t engineFlags;
    uint8_t engineC[4];
};

#define KELVORA_ELEMENT_AT(member, off) \
    static_assert(offsetof(ElementRecord, member) == (off), "ElementRecord layout")
KELVORA_ELEMENT_AT(layer, 4);
KELVORA_ELEMENT_AT(pageKind, 6);
KELVORA_ELEMENT_AT(page, 7);
KELVORA_ELEMENT_AT(style.color, 11);
KELVORA_ELEMENT_AT(style.lineType, 13);
KELVORA_ELEMENT_AT(style.pointScale1, 17);
KELVORA_ELEMENT_AT(line.x1, 33);
KELVORA_ELEMENT_AT(line.z1, 49);
KELVORA_ELEMENT_AT(line.x2, 57);
KELVORA_ELEMENT_AT(line.z2, 73);
KELVORA_ELEMENT_AT(point.angle, 58);
KELVORA_ELEMENT_AT(point.size, 66);
KELVORA_ELEMENT_AT(circle.radius, 57);
KELVORA_ELEMENT_AT(circle.d81, 81);
KELVORA_ELEMENT_AT(arc.direction, 81);
KELVORA_ELEMENT_AT(arc.d83, 83);
KELVORA_ELEMENT_AT(arc.d99, 99);
KELVORA_ELEMENT_AT(text.width, 14);
KELVORA_ELEMENT_AT(text.angle, 30);
KELVORA_ELEMENT_AT(text.height, 46);
KELVORA_ELEMENT_AT(text.fontName, 70);
KELVORA_ELEMENT_AT(text.x, 112);
KELVORA_ELEMENT_AT(text.d140, 140);
KELVORA_ELEMENT_AT(text.d156, 156);
KELVORA_ELEMENT_AT(text.string, 164);
KELVORA_ELEMENT_AT(ellipse.ratio, 81);
KELVORA_ELEMENT_AT(ellipse.d105, 105);
KELVORA_ELEMENT_AT(earc.startAngle, 89);
KELVORA_ELEMENT_AT(earc.direction, 105);
KELVORA_ELEMENT_AT(earc.d123, 123);
KELVORA_ELEMENT_AT(group.kind33, 33);
KELVORA_ELEMENT_AT(tri.x2, 35);
KELVORA_ELEMENT_AT(tri.y3, 59);
KELVORA_ELEMENT_AT(ref.scale, 33);
KELVORA_ELEMENT_AT(ref.angle, 49);
KELVORA_ELEMENT_AT(ref.x, 57);
KELVORA_ELEMENT_AT(ref.d73, 73);
KELVORA_ELEMENT_AT(header.baseY, 19);
KELVORA_ELEMENT_AT(header.boxLeft, 35);
KELVORA_ELEMENT_AT(box.data, 113);
KELVORA_ELEMENT_AT(box.dataSize, 125);
KELVORA_ELEMENT_AT(raster.angle, 73);
KELVORA_ELEMENT_AT(raster.cosAngle, 89);
KELVORA_ELEMENT_AT(raster.compressed, 115);
KELVORA_ELEMENT_AT(raster.pixels, 123);
KELVORA_ELEMENT_AT(raster.pixelWidth, 131);
KELVORA_ELEMENT_AT(raster.pixelHeight, 135);
KELVORA_ELEMENT_AT(raster.xNum, 145);
KELVORA_ELEMENT_AT(raster.unit, 161);
KELVORA_ELEMENT_AT(frame.scale, 81);
KELVORA_ELEMENT_AT(frame.angle, 97);
KELVORA_ELEMENT_AT(frame.posY, 113);
#undef KELVORA_ELEMENT_AT

// Bytes a caller exchanges with the engine: the element data without the links.
constexpr size_t kElementDataSize = offsetof(ElementRecord, next);
static_assert(kElementDataSize == 174 + 2 * (sizeof(void*) - 4), "ElementRecord layout");

// One undo record. A step is the run of records from one record whose
// endOfStep is 1 (exclusive) to the next (inclusive). A member taken out of a
// group is recorded as a change (302) of its group, which replays it.
enum UndoKind : int32_t {
    UNDO_ADD = 300,
    UNDO_DELETE = 301,
    UNDO_CHANGE = 302,
    UNDO_MEMBER_ADD = 304,
};
struct UndoRecord {
    int32_t kind;                // 300 added, 301 deleted, 302 changed, 304 member added
    uint8_t engine4[8];
    int32_t endOfStep;           // 1 on the record that ends a step
    uint8_t engine16[12];
    ElementRecord* element;
    INT_PTR reAddArg;            // where the element goes back into the chain
    INT_PTR memberReAddArg;      // where a member goes back into its group
    void* otherState;            // kind 302: the element's other data
    INT_PTR memberArg;           // the group of a member record
    UndoRecord* newer;
    UndoRecord* older;
    DrawingDb* db;               // engine
};

// A selection set of one database. Only the first member is public.
struct ElementMark {
    DrawingDb* db;
};

// The element search filter handed to every search. Kind 3 applies the masks:
//   words[0]  element-class bits (see SearchClassBit)
//   words[1]  reserved (all bits = no restriction)
//   words[2]  line-type bits (bit n: line type n; elements without one pass;
//             0 = every line type)
//   words[3..5] reserved
// Any other kind finds every element.
struct SearchFilter {
    int32_t kind;
    uint32_t words[14];
};
static_assert(sizeof(SearchFilter) == 60, "SearchFilter layout");

#pragma pack(pop)

// Element class bit of a type in SearchFilter::words[0]: line 0, point 1,
// circle 2, arc 3, text 4, ellipse 5, elliptic arc 6, group 21 7, group 22 8,
// type 31 9, figure reference 10, box 11, frame 13, group 70 14, raster 18
// (0x40000), anything else 19.
inline int SearchClassBit(int type)
{
    switch (type) {
    case ELT_LINE: return 0;
    case ELT_POINT: return 1;
    case ELT_CIRCLE: return 2;
    case ELT_ARC: return 3;
    case ELT_TEXT: return 4;
    case ELT_ELLIPSE: return 5;
    case ELT_ELLIPTIC_ARC: return 6;
    case ELT_GROUP: return 7;
    case ELT_GROUP2: return 8;
    case ELT_THREE_POINT: return 9;
    case ELT_FIGURE_REF: return 10;
    case ELT_BOX: return 11;
    case ELT_RASTER: return 18;
    case ELT_FRAME: return 13;
    case ELT_GROUP3: return 14;
    default: return 19;
    }
}
