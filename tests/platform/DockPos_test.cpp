#include "common/TestCommon.h"

#include <cstring>
#include <string>

#include "platform/DockPos.h"
#include "platform/Storage.h"

// The pane record's file image: little-endian fields at the offsets the layout
// file gives, and back.
TEST(DockPosRecordTest, BytesRoundTripAtFileOffsets) {
    DockPosRecord rec = {};
    rec.paneWnd = 0x11223344;
    rec.requestCode = 4;
    rec.side = 1 | kDockPinnedBit;
    rec.bar = 2;
    rec.position = 0.5f;
    rec.width = 200;
    rec.height = 280;
    rec.index = 1;
    rec.SetFloatRect(RECT{-5, 10, 300, 400});
    rec.docked = 1;
    rec.visible = 1;
    unsigned char bytes[60];
    rec.ToBytes(bytes);
    EXPECT_EQ(0x44, bytes[0]);
    EXPECT_EQ(0x11, bytes[3]);
    EXPECT_EQ(0x21, bytes[12]);
    EXPECT_EQ(200, bytes[24]);
    EXPECT_EQ(0xFB, bytes[36]);  // -5
    EXPECT_EQ(0xFF, bytes[39]);
    EXPECT_EQ(1, bytes[52]);
    EXPECT_EQ(1, bytes[56]);
    DockPosRecord back = {};
    back.FromBytes(bytes);
    EXPECT_EQ(0, std::memcmp(&rec, &back, sizeof rec));
    EXPECT_EQ(1u, back.Side());
    EXPECT_TRUE(back.Pinned());
}

// Byte values as text: two lower-case digits and a blank per byte; reading
// takes any blank-separated hexadecimal numbers and keeps the low byte.
TEST(StorageBytesTest, EncodeAndDecode) {
    const unsigned char in[] = {10, 255, 0};
    EXPECT_EQ("0a ff 00 ", EncodeStorageBytes(in, 3));
    struct Case {
        const char* text;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"0a ff 00 ", true, std::string("\x0a\xff\x00", 3)},
        {"A  1ff\t3", true, std::string("\x0a\xff\x03", 3)},
        {"", true, std::string()},
        {"0g", false, std::string()},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(c.ok, DecodeStorageBytes(c.text, out)) << c.text;
        if (c.ok) { EXPECT_EQ(c.bytes, out) << c.text; }
    }
}
