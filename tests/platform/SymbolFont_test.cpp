#include "common/TestCommon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Handles.h"

// The buttons of the drawing windows' captions, of the command bar beside a maximised drawing
// window and of the docking panes are glyphs of Wine's symbol font Marlett, drawn by
// DrawFrameControl(DFC_CAPTION). Where the Wine prefix lacks the font, the name falls back to a
// text face and the buttons show letters: "r" for close, "0" for minimise.

namespace {

// The dark pixels of a caption button, inside its raised edge, cut to their bounding box.
class CButtonGlyph {
public:
    CButtonGlyph(UINT kind, int size) {
        HDC screen = GetDC(nullptr);
        if (!screen) return;
        CBitmapHandle bitmap(CreateCompatibleBitmap(screen, size, size));
        CMemoryDC dc(screen);
        ReleaseDC(nullptr, screen);
        if (!bitmap.IsValid() || !dc) return;
        CSelectObject select(dc, bitmap);
        RECT rc = {0, 0, size, size};
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        if (!DrawFrameControl(dc, &rc, DFC_CAPTION, kind)) return;
        // The edge is two pixels wide; its dark outer line is no part of the glyph. The glyph is
        // drawn smoothed: a pixel counts as ink when darker than half the button's face.
        const int face = Luminance(GetSysColor(COLOR_BTNFACE));
        int left = size, top = size, right = -1, bottom = -1;
        std::vector<bool> ink(size * size);
        for (int y = 2; y < size - 2; ++y) {
            for (int x = 2; x < size - 2; ++x) {
                if (Luminance(GetPixel(dc, x, y)) * 2 >= face) continue;
                ink[y * size + x] = true;
                left = (std::min)(left, x);
                right = (std::max)(right, x);
                top = (std::min)(top, y);
                bottom = (std::max)(bottom, y);
            }
        }
        if (right < 0) return;
        m_width = right - left + 1;
        m_height = bottom - top + 1;
        m_ink.resize(m_width * m_height);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) m_ink[y * m_width + x] = ink[(top + y) * size + left + x];
        m_bottomGap = size - 2 - (bottom + 1);
        m_interior = size - 4;
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Interior rows below the glyph, and the interior's height.
    int BottomGap() const { return m_bottomGap; }
    int Interior() const { return m_interior; }
    bool At(int x, int y) const { return m_ink[y * m_width + x]; }

    bool MirrorsLeftRight() const { return Mirrors([this](int x, int y) { return At(m_width - 1 - x, y); }); }
    bool MirrorsTopBottom() const { return Mirrors([this](int x, int y) { return At(x, m_height - 1 - y); }); }
    // Every row has ink where both diagonals of the glyph's box cross it.
    bool InkedOnBothDiagonals() const {
        if (m_height < 2) return false;
        for (int y = 0; y < m_height; ++y) {
            int x = (y * (m_width - 1) * 2 + (m_height - 1)) / (2 * (m_height - 1));
            if (!At(x, y) || !At(m_width - 1 - x, y)) return false;
        }
        return true;
    }

    // The glyph as rows of '#' and '.', for a failure's message.
    std::string Picture() const {
        std::string s;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) s += At(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }

private:
    static int Luminance(COLORREF c) { return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000; }
    template <class Mirror>
    bool Mirrors(Mirror mirror) const {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (At(x, y) != mirror(x, y)) return false;
        return true;
    }

    int m_width = 0;
    int m_height = 0;
    int m_bottomGap = 0;
    int m_interior = 0;
    std::vector<bool> m_ink;
};

}  // namespace

// The face Wine draws the buttons with is found under its own name.
TEST(SymbolFontTest, MarlettIsFound) {
    CFontHandle font(CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Marlett"));
    ASSERT_TRUE(font.IsValid());
    HDC screen = GetDC(nullptr);
    ASSERT_NE(nullptr, screen);
    CMemoryDC dc(screen);
    ReleaseDC(nullptr, screen);
    CSelectObject select(dc, font);
    char face[LF_FACESIZE] = {};
    ASSERT_GT(GetTextFaceA(dc, sizeof face, face), 0);
    EXPECT_STREQ("Marlett", face) << "Wine's marlett.ttf is not in the prefix's fonts folder (scripts/env.sh)";
}

// At the sizes the window layer draws them (docking pane 14, command bar 16, a window's caption),
// the close button is an X (symmetric both ways, ink on both diagonals; an "r" is neither) and the
// minimise button a flat bar at the bottom (a "0" is tall).
TEST(SymbolFontTest, CaptionButtonsShowTheirSymbols) {
    for (int size : {14, 16, GetSystemMetrics(SM_CYSIZE)}) {
        SCOPED_TRACE("button size " + std::to_string(size));
        CButtonGlyph close(DFCS_CAPTIONCLOSE, size);
        ASSERT_GT(close.Width(), 0) << "the close button has no glyph";
        EXPECT_TRUE(close.MirrorsLeftRight()) << close.Picture();
        EXPECT_TRUE(close.MirrorsTopBottom()) << close.Picture();
        EXPECT_TRUE(close.InkedOnBothDiagonals()) << close.Picture();

        CButtonGlyph minimize(DFCS_CAPTIONMIN, size);
        ASSERT_GT(minimize.Width(), 0) << "the minimise button has no glyph";
        EXPECT_GE(minimize.Width(), 3 * minimize.Height()) << minimize.Picture();
        EXPECT_LT(minimize.BottomGap(), minimize.Interior() / 3) << minimize.Picture();
    }
}
