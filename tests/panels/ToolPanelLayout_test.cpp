#include "common/TestCommon.h"

#include <cstring>

#include "core/SysParam.h"
#include "panels/ToolPanelLayout.h"

namespace {

std::vector<int> Separators(int mask)
{
    ToolPanelLayout l;
    ComputeToolPanelLayout(l, mask);
    std::vector<int> s;
    for (int y : l.separators) {
        if (!y) break;
        s.push_back(y);
    }
    return s;
}

}  // namespace

// Separators per section mask: none above the first shown section.
TEST(ToolPanelLayout, SeparatorsPerSectionMask)
{
    const struct {
        int mask;
        std::vector<int> separators;
    } cases[] = {{0x0F, {19, 75, 227, 318}}, {0x0E, {145, 236}}, {0x0C, {84}}, {0x08, {}}, {0x04, {}},
                 {0x01, {19}},              {0x05, {19, 75}},   {0x00, {}}};
    for (const auto& c : cases) EXPECT_EQ(c.separators, Separators(c.mask)) << c.mask;
}

// Origins with all four sections and with the first one hidden.
TEST(ToolPanelLayout, Origins)
{
    ToolPanelLayout l;
    ComputeToolPanelLayout(l, 0x0F);
    EXPECT_EQ(24, l.xRow.y);
    EXPECT_EQ(84, l.colorCombo.y);
    EXPECT_EQ(109, l.lineTypeCombo.y);
    EXPECT_EQ(99, l.layerSplit.x);
    EXPECT_EQ(184, l.layerPicker.y);
    EXPECT_EQ(236, l.snap[0].y);
    EXPECT_EQ(99, l.snap[3].x);
    EXPECT_EQ(327, l.input[0].y);
    EXPECT_EQ(377, l.input[5].y);
    ComputeToolPanelLayout(l, 0x0E);
    EXPECT_EQ(2, l.colorCombo.y);
}

// Snap toggles: the only kind left stays on; 0x01 becomes 0x60; 3402 on any other mask leaves
// 0x20 and 0x40 set and 0x01 clear.
TEST(ToolPanelLayout, SnapToggles)
{
    const struct {
        int mask, bit, result;
    } cases[] = {{0x08, 0x08, 0x08}, {0x68, 0x08, 0x60}, {0x60, 0x08, 0x68}, {0x20, 0x20, 0x20},
                 {0x01, 0x01, 0x60}, {0x08, 0x01, 0x68}, {0x60, 0x01, 0x60}, {0x00, 0x01, 0x60},
                 {0x80, 0x04, 0x84}, {0x61, 0x10, 0x70}};
    for (const auto& c : cases) EXPECT_EQ(c.result, ToggleSnapMask(c.mask, c.bit)) << c.mask << " " << c.bit;
    EXPECT_EQ(0x60, NormalizeSnapMask(0x01));
    EXPECT_EQ(0x68, NormalizeSnapMask(0x69));
}

// Coordinate texts for "DEGIT" values, huge values and distance mode.
TEST(ToolPanelLayout, CoordinateTexts)
{
    const struct {
        double x, y;
        int digits;
        const char* tx;
        const char* ty;
    } cases[] = {
        {1.5, -2.25, 4, "      1.5000", "     -2.2500"},
        {1.5, -2.25, 0, "         2", "        -2"},
        {1.5, -2.25, 3, "     1.500", "    -2.250"},
        {1.5, -2.25, -3, "         2", "        -2"},    // held to 0
        {1.0, 2.0, 20, "1.0000000000", "2.0000000000"},  // held to 10
        {123456789.5, 1.0, 4, "123456789.5000", "        1.0000"},
    };
    for (const auto& c : cases) {
        const CoordTexts t = FormatCoordTexts(c.x, c.y, c.digits, false, 0, 0);
        EXPECT_EQ(c.tx, t.x) << c.digits;
        EXPECT_EQ(c.ty, t.y) << c.digits;
        EXPECT_EQ("", t.distance);
        EXPECT_EQ("", t.label);
    }
    const CoordTexts huge = FormatCoordTexts(1e100, -1e100, 10, false, 0, 0);
    EXPECT_EQ(huge.x.size(), huge.y.size());
    EXPECT_EQ(113u, huge.y.size());
    EXPECT_EQ('-', huge.y[0]);
    const CoordTexts dist = FormatCoordTexts(13.0, 14.0, 4, true, 10.0, 10.0);
    EXPECT_EQ("      3.0000", dist.x);
    EXPECT_EQ("      4.0000", dist.y);
    EXPECT_EQ("      5.0000", dist.distance);
    EXPECT_EQ("距離:", dist.label);
}

// Paper names by code; a code of the last row or unknown is "その他".
TEST(ToolPanelLayout, PaperNames)
{
    InitPaperSizeTable();
    EXPECT_EQ(std::string(g_paperSizeTable[0].name), PaperNameOf(g_paperSizeTable[0].code));
    EXPECT_EQ(std::string(g_paperSizeTable[3].name), PaperNameOf(g_paperSizeTable[3].code));
    EXPECT_EQ("その他", PaperNameOf(0x7FF0));
    bool lastOnly = true;
    for (int i = 0; i < kPaperSizeRows - 1; ++i)
        lastOnly = lastOnly && g_paperSizeTable[i].code != g_paperSizeTable[kPaperSizeRows - 1].code;
    ASSERT_TRUE(lastOnly) << "the last row's code is its own";
    EXPECT_EQ("その他", PaperNameOf(g_paperSizeTable[kPaperSizeRows - 1].code));
}
