/*
 * Serialises a DockPosRecord to and from a fixed block of fifteen little-endian 32-bit fields in
 * declaration order, so the layout does not depend on the host byte order. The float position is
 * stored as its raw bit pattern. CopyDockedPart copies only the first nine fields.
 */
#include "platform/DockPos.h"

#include <cstring>

namespace {

void PutU32(unsigned char*& p, uint32_t v) {
    // Least significant byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) *p++ = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t GetU32(const unsigned char*& p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(*p++) << (8 * i);
    return v;
}

uint32_t FloatBits(float f) {
    uint32_t v;
    // memcpy copies the bit pattern without breaking aliasing rules.
    std::memcpy(&v, &f, sizeof v);
    return v;
}

float BitsFloat(uint32_t v) {
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

}  // namespace

void DockPosRecord::ToBytes(unsigned char out[kFileSize]) const {
    unsigned char* p = out;
    PutU32(p, paneWnd);
    PutU32(p, barWnd);
    PutU32(p, requestCode);
    PutU32(p, side);
    PutU32(p, bar);
    PutU32(p, FloatBits(position));
    PutU32(p, width);
    PutU32(p, height);
    PutU32(p, index);
    // Signed coordinates survive the unsigned round trip: -5 is stored as 0xFFFFFFFB and read back
    // as -5.
    PutU32(p, static_cast<uint32_t>(floatLeft));
    PutU32(p, static_cast<uint32_t>(floatTop));
    PutU32(p, static_cast<uint32_t>(floatRight));
    PutU32(p, static_cast<uint32_t>(floatBottom));
    PutU32(p, docked);
    PutU32(p, visible);
}

void DockPosRecord::FromBytes(const unsigned char in[kFileSize]) {
    const unsigned char* p = in;
    paneWnd = GetU32(p);
    barWnd = GetU32(p);
    requestCode = GetU32(p);
    side = GetU32(p);
    bar = GetU32(p);
    position = BitsFloat(GetU32(p));
    width = GetU32(p);
    height = GetU32(p);
    index = GetU32(p);
    floatLeft = static_cast<int32_t>(GetU32(p));
    floatTop = static_cast<int32_t>(GetU32(p));
    floatRight = static_cast<int32_t>(GetU32(p));
    floatBottom = static_cast<int32_t>(GetU32(p));
    docked = GetU32(p);
    visible = GetU32(p);
}

// The floating rectangle, docked and visible fields are left unchanged.
void DockPosRecord::CopyDockedPart(const DockPosRecord& from) {
    paneWnd = from.paneWnd;
    barWnd = from.barWnd;
    requestCode = from.requestCode;
    side = from.side;
    bar = from.bar;
    position = from.position;
    width = from.width;
    height = from.height;
    index = from.index;
}
