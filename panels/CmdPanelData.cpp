/*
 * Turns a page's item lines into button windows and places them. Build parses each line, sizes the
 * buttons into columns and creates them hidden. Show creates the tooltips on the first display and
 * shows or hides the buttons. Layout places the buttons in rows from the right edge when the
 * parent is at least as wide as it is tall, and in columns otherwise. The combo box is read
 * through a pointer to the set's handle, so a combo that has been created again is seen.
 */
#include "panels/CmdPanelData.h"

#include <commctrl.h>

#include <algorithm>

#include "core/Log.h"
#include "panels/CmdItemLine.h"

namespace {

int ClientWidth(HWND h) {
    RECT rc = {};
    if (h) ::GetClientRect(h, &rc);
    return rc.right;
}

void MoveButton(CCmdPnlButton& b, int x, int y, int w, int h) {
    ::SetWindowPos(b.m_hWnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    b.Redraw();
}

}  // namespace

CCmdPanelData::CCmdPanelData(const std::string& name, HWND* comboWnd) : m_name(name), m_comboWnd(comboWnd) {}

CCmdPanelData::~CCmdPanelData() { DestroyButtons(); }

void CCmdPanelData::DestroyButtons() {
    if (m_toolTip && ::IsWindow(m_toolTip)) ::DestroyWindow(m_toolTip);
    m_toolTip = nullptr;
    for (auto& b : m_buttons)
        if (b && b->m_hWnd) b->DestroyWindow();
    m_buttons.clear();
}

// The old buttons and tooltip window go first, so Build can be called again on the same page.
void CCmdPanelData::Build(HWND parent, int layoutMode, int rightMargin, int topMargin, int hGap, int vGap) {
    DestroyButtons();
    m_parent = parent;
    m_layoutMode = layoutMode;
    m_rightMargin = rightMargin;
    m_topMargin = topMargin;
    m_hGap = hGap;
    m_vGap = vGap;

    // Column widths: the first is the combo box's; a button widens its column.
    const HWND combo = m_comboWnd ? *m_comboWnd : nullptr;
    // The first row starts at column 1 because column 0 lies beside the combo box; rows after a
    // break start at column 0, which is at least as wide as the combo, or 100 when there is no
    // combo.
    std::vector<int> widths{combo ? ClientWidth(combo) : 100};
    size_t column = 1;
    for (const std::string& line : m_lines) {
        if (IsRowBreakLine(line)) {
            m_buttons.push_back(nullptr);
            column = 0;
            continue;
        }
        CmdItemLine item = ParseCmdItemLine(line.c_str());
        // A line of fewer than three fields makes no button and takes no column.
        if (item.fields < 3) continue;
        int id = 0;
        if (!ParseCommandId(item.idText, id)) {
            WriteLog(0, "[CmdPanel    ] : page %s: no button for the id \"%s\"", m_name.c_str(),
                     CutForDisplay(item.idText, 32).c_str());
            continue;
        }
        auto button = std::make_unique<CCmdPnlButton>(item.caption, id, item.third);
        const int w = button->GetSize().cx;
        if (column >= widths.size()) widths.resize(column + 1, 0);
        widths[column] = std::max(widths[column], w);
        m_buttons.push_back(std::move(button));
        ++column;
    }

    column = 1;
    for (auto& b : m_buttons) {
        if (!b) {
            column = 0;
            continue;
        }
        // Each button gets the width of the widest button in its column, so a column lines up
        // across rows.
        const int w = column < widths.size() ? widths[column] : b->GetSize().cx;
        b->CreateButton(parent, w, b->GetSize().cy);
        ++column;
    }
}

void CCmdPanelData::CreateToolTips() {
    m_toolTip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, m_parent, nullptr, GetWindowModuleInstance(), nullptr);
    if (!m_toolTip) {
        WriteLog(0, "[CmdPanel    ] : page %s: no tooltip window", m_name.c_str());
        return;
    }
    LOGFONTA lf = {};
    lf.lfHeight = 20;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpynA(lf.lfFaceName, "ＭＳ Ｐゴシック", LF_FACESIZE);
    m_toolTipFont.Attach(CreateFontIndirectA(&lf));
    ::SendMessageA(m_toolTip, WM_SETFONT, reinterpret_cast<WPARAM>(m_toolTipFont.Get()), FALSE);
    ::SendMessageA(m_toolTip, TTM_ACTIVATE, m_toolTipsOn ? TRUE : FALSE, 0);
    for (auto& b : m_buttons) {
        if (!b || !b->m_hWnd) continue;
        std::string text = CutForDisplay(b->GetToolTip());
        TTTOOLINFOA ti = {};
        ti.cbSize = sizeof ti;
        // TTF_SUBCLASS lets the tooltip see the mouse over each button without the parent passing
        // messages on.
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = m_parent;
        ti.uId = reinterpret_cast<UINT_PTR>(b->m_hWnd);
        // text only has to live until TTM_ADDTOOLA returns, because the tooltip control keeps its
        // own copy of the string.
        ti.lpszText = &text[0];
        ::SendMessageA(m_toolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

void CCmdPanelData::ActivateToolTips(bool on) {
    m_toolTipsOn = on;
    if (m_toolTip) ::SendMessageA(m_toolTip, TTM_ACTIVATE, on ? TRUE : FALSE, 0);
}

void CCmdPanelData::Show(bool show) {
    // A page's tooltips are made when it is first shown: a panel of many pages
    // starts without a tooltip window for every hidden page.
    if (show && !m_toolTip && m_parent) CreateToolTips();
    for (auto& b : m_buttons)
        if (b && b->m_hWnd) b->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CCmdPanelData::MarkCommand(int id, bool running) {
    for (auto& b : m_buttons)
        if (b && b->GetId() == id) b->SetRunning(running);
}

void CCmdPanelData::Layout() {
    if (m_buttons.empty() || !m_parent) return;
    RECT client = {};
    ::GetClientRect(m_parent, &client);
    // A parent that is taller than it is wide gets the column layout instead.
    if (client.right < client.bottom) {
        LayoutColumns(client.right);
        return;
    }
    const HWND combo = m_comboWnd ? *m_comboWnd : nullptr;
    const int comboWidth = combo ? ClientWidth(combo) : 0;
    // Rows step by the first button's height, or by the image list's height when the page starts
    // with a row break.
    const int h = m_buttons.front() ? m_buttons.front()->m_height : CCmdButtonImageList::kHeight;
    const int step = h + m_vGap;
    // Buttons are placed right to left: the first row ends left of the combo box, later rows end
    // at the right margin, and each button sits m_hGap left of the one before.
    int right = client.right - comboWidth - m_rightMargin;
    int y = m_topMargin - 2;
    for (auto& b : m_buttons) {
        if (!b) {
            right = client.right - m_rightMargin;
            y += step;
            continue;
        }
        if (!b->m_hWnd) continue;
        const int x = right - (b->m_width + m_hGap);
        MoveButton(*b, x, y, b->m_width, b->m_height);
        right = x;
    }
}

// The combo moves to the top left and columns start below it. A row break moves to the next column
// and back to the top, and every button gets the size of the largest button.
void CCmdPanelData::LayoutColumns(int) {
    const HWND combo = m_comboWnd ? *m_comboWnd : nullptr;
    if (combo) {
        ::SetWindowPos(combo, nullptr, 4, 2, CCmdButtonImageList::kWidth, CCmdButtonImageList::kHeight,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(combo, nullptr, TRUE);
    }
    int cellW = 0, cellH = 0;
    for (auto& b : m_buttons) {
        if (!b) continue;
        cellW = std::max(cellW, b->m_width);
        cellH = std::max(cellH, b->m_height);
    }
    const int top = CCmdButtonImageList::kHeight + 6;
    int x = 4, y = top;
    for (auto& b : m_buttons) {
        if (!b) {
            x += cellW;
            y = top;
            continue;
        }
        if (!b->m_hWnd) continue;
        MoveButton(*b, x, y, cellW, cellH);
        y += cellH + m_vGap;
    }
}
