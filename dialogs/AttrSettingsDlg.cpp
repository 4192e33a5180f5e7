/*
 * Checks a picked element's attributes and, according to integers in the "AttrSettings" section of
 * the local settings file, confirms taking them over through CAttrSettingsDlg. PickUpElementAttr
 * is the entry point: InvalidAttrText rejects out-of-range values. Then either the stored SetLayer
 * choice is used without a dialog, or the dialog opens preset with the stored DlgChkLay choice and
 * stores its answer back. The dialog only displays: at init it loads the colour, line type, width
 * and end tables and hides or relabels fields by element type. Its owner-drawn colour, line type
 * and list fields draw from its own copy of the element; at OK only the layer check box is read
 * back.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "dialogs/AttrSettingsDlg.h"

#include "core/CadSystem.h"
#include "core/NumUtil.h"
#include "core/SettingsApply.h"
#include "core/SettingsFolders.h"
#include "document/DocumentServices.h"
#include "engine/EngineDb.h"
#include "panels/LineSettingsDlg.h"
#include "panels/ToolPanel.h"
#include "platform/Handles.h"
#include "resources/smalldlgs.h"
#include "view/ViewList.h"

namespace {

constexpr int kLayerCheck = 1808, kColorField = 1813, kTypeField = 1814, kBlankField = 1831;
constexpr int kWidthList = 1815, kStartList = 1816, kEndList = 1817;
constexpr int kMaxRepeats = 500;
const char kSection[] = "AttrSettings";

// An absent key yields the fallback.
int ReadSetting(const char* key, int fallback) {
    return static_cast<int>(
        GetPrivateProfileIntA(kSection, key, fallback, GetLocalSettingsIniPath(false, false).c_str()));
}

void WriteSetting(const char* key, int value) {
    WritePrivateProfileStringA(kSection, key, std::to_string(value).c_str(),
                               GetLocalSettingsIniPath(false, false).c_str());
}

// Types 1, 4 and 7 are the line, arc and elliptic arc of TypeName, the only types whose line ends
// are checked.
bool HasLineEnds(int type) { return type == 1 || type == 4 || type == 7; }

const PageInfo* ActivePageInfo() {
    DrawingDb* db = GetActiveDb();
    // Page 0's info of the active drawing, whose scale the text fields use; nullptr without an
    // active drawing.
    return db ? MZioGetDbInfoPtr(0, db) : nullptr;
}

void Show(HWND dlg, std::initializer_list<int> ids, bool on) {
    for (int id : ids) ShowWindow(GetDlgItem(dlg, id), on ? SW_SHOW : SW_HIDE);
}

}  // namespace

std::string InvalidAttrText(const ElementRecord& e) {
    std::string text;
    char part[48];
    // Each failing test appends its formatted part ending in a blank; the trailing blank is
    // trimmed below, so colour 0 with width 20 gives "色:0 線幅:20".
    auto add = [&](bool bad, const char* format, int value) {
        if (!bad) return;
        snprintf(part, sizeof part, format, value);
        text += part;
    };
    const StyledHead& s = e.style;
    add(e.layer < 0 || e.layer > 1023, "レイヤ:%d ", e.layer);
    add(s.color < 1 || s.color > 256, "色:%d ", s.color);
    // A text keeps no line attributes: its bytes there belong to its own fields.
    if (e.type != 5) {
        add(s.lineType > 31, "線種:%d ", s.lineType);
        add(s.lineWidth > 15, "線幅:%d ", s.lineWidth);
        if (HasLineEnds(e.type)) {
            add(s.lineEndStart > 15, "始点記号:%d ", s.lineEndStart);
            add(s.lineEndEnd > 15, "終点記号:%d ", s.lineEndEnd);
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int PickUpElementAttr(const ElementRecord* element, int* setLayer) {
    int dummy = 0;
    // A null setLayer is redirected to a local, so the body can always assign layer.
    int& layer = setLayer ? *setLayer : dummy;
    layer = 0;
    if (!element) return 0;
    const std::string invalid = InvalidAttrText(*element);
    if (!invalid.empty()) {
        const std::string message = "属性値(" + invalid + ")が異常で取り込めません。";
        MessageBoxA(GetMainWnd(), message.c_str(), "エラー", MB_OK | MB_ICONERROR);
        return 0;
    }
    // With ViewDialog 0, the default, no dialog appears and the stored SetLayer alone decides the
    // layer choice.
    if (ReadSetting("ViewDialog", 0) == 0) {
        layer = ReadSetting("SetLayer", 0) != 0 ? 1 : 0;
        return 1;
    }
    // DlgChkLay defaults to 1, so the check box starts ticked until a choice has been stored.
    const int preset = ReadSetting("DlgChkLay", 1) != 0 ? 1 : 0;
    CAttrSettingsDlg dlg(*element, preset);
    if (dlg.DoModal(GetActiveWindow()) != IDOK) {
        // A cancelled dialog refuses the attributes but still reports the preset layer choice.
        layer = preset;
        return 0;
    }
    // Only an accepted dialog stores the check box state and posts the command to the tool panel.
    WriteSetting("DlgChkLay", dlg.m_checkLayer);
    if (HWND panel = GetToolPanelWnd()) PostMessageA(panel, WM_COMMAND, MAKEWPARAM(3311, 1), 0);
    layer = dlg.m_checkLayer;
    return 1;
}

std::vector<std::pair<int, int>> LineTypeSampleSegments(const LineTypeEntry& type, int x0, int x1) {
    std::vector<std::pair<int, int>> drawn;
    // The dash count is clamped to 0..kMaxDashes, so a negative or oversized count cannot index
    // past dashes.
    const int count = (std::min)((std::max)(type.dashCount, 0), kMaxDashes);
    if (count == 0) {
        drawn.push_back({x0, x1});
        return drawn;
    }
    // span caps a single dash at the sample width and is at least 1.
    const double span = (std::max)(x1 - x0, 1);
    int x = x0;
    // Worked example: dashes {3, 1} from 0 to 10 give 6 and 2 pixels, so [0,6) is drawn, 6..8 is a
    // gap, and the second round draws [8,10), cut at x1. kMaxRepeats bounds the loop for very
    // short patterns.
    for (int repeat = 0; repeat < kMaxRepeats && x < x1; ++repeat) {
        for (int i = 0; i < count && x < x1; ++i) {
            // A dash becomes trunc((length + 0.4) * 2) pixels; anything under one pixel, including
            // NaN, becomes one pixel, so x always advances.
            double pixels = std::trunc((type.dashes[i] + 0.4) * 2.0);
            if (!(pixels >= 1.0)) pixels = 1.0;
            const int end = static_cast<int>((std::min)(static_cast<double>(x) + (std::min)(pixels, span),
                                                      static_cast<double>(x1)));
            // Even indexes are drawn, odd ones are gaps.
            if (i % 2 == 0) drawn.push_back({x, end});
            x = end;
        }
    }
    return drawn;
}

void DrawLineTypeSample(HDC dc, const LineTypeEntry& type, COLORREF colour, int x0, int x1, int y) {
    CPenHandle pen(CreatePen(PS_SOLID, 0, colour));
    HGDIOBJ old = SelectObject(dc, pen);
    for (const auto& segment : LineTypeSampleSegments(type, x0, x1)) {
        MoveToEx(dc, segment.first, y, nullptr);
        LineTo(dc, segment.second, y);
    }
    // The previous pen is put back, so the DC no longer holds this pen when its handle goes out of
    // scope.
    SelectObject(dc, old);
}

CAttrSettingsDlg::CAttrSettingsDlg(const ElementRecord& element, int checkLayer)
    : CDialogBase<CAttrSettingsDlg>(IDD_ATTR_SETTINGS),
      m_checkLayer(checkLayer),
      m_element(element),
      m_background(GetPanelColor()) {}

const char* CAttrSettingsDlg::TypeName(int type) {
    static const char* const kNames[] = {"", "線分", "点", "円", "円弧", "文字", "楕円", "楕円弧"};
    return type >= 1 && type <= 7 ? kNames[type] : "";
}

LRESULT CAttrSettingsDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    // Without a drawing palette the table falls back to SetPalette(nullptr, 0).
    m_colors.AttachDbPalette();
    if (!m_colors.palette) m_colors.SetPalette(nullptr, 0);
    m_types.Load(nullptr);
    const std::vector<std::string> lines = CLineSettingsDlg::PenWidthLines();
    // Width lines from the line settings, or the table's own default when there are none.
    m_widths.Load(lines.empty() ? nullptr : &lines);
    m_ends.Load(nullptr);
    CheckDlgButton(m_hWnd, kLayerCheck, m_checkLayer ? BST_CHECKED : BST_UNCHECKED);
    if (*TypeName(m_element.type)) {
        char caption[64];
        snprintf(caption, sizeof caption, "%sの属性を取り込みます", TypeName(m_element.type));
        SetWindowTextA(m_hWnd, caption);
    }
    ShowFields();
    ShowLayerAndPage();
    SetFocus(GetDlgItem(m_hWnd, IDOK));
    // FALSE keeps the system from moving the focus set on OK above.
    return FALSE;
}

void CAttrSettingsDlg::ShowFields() {
    const int type = m_element.type;
    // Points (type 2) lose line type, width, ends and their labels; circles (3) and ellipses (6)
    // lose only the ends.
    if (type == 2) Show(m_hWnd, {1814, 1815, 1816, 1817, 1823, 1824, 1826}, false);
    if (type == 3 || type == 6) Show(m_hWnd, {1816, 1817, 1826}, false);
    if (type == 5) {
        // Text mode also keeps the line type field from drawing a sample.
        m_textMode = true;
        const PageInfo* info = ActivePageInfo();
        // Height and spacing are shown multiplied by the drawing scale, the aspect as stored.
        const double scale = info ? info->drawing.scale : 1.0;
        SetDlgItemTextA(m_hWnd, 1823, "文字高さ");
        SetDlgItemTextA(m_hWnd, 1824, "文字縦横比");
        SetDlgItemTextA(m_hWnd, 1825, "文字間隔");
        SetDlgItemTextA(m_hWnd, 1826, "フォント名");
        Show(m_hWnd, {1814, 1815, 1816, 1817}, false);
        Show(m_hWnd, {1825, 1850, 1851, 1852, 1853}, true);
        const TextBody& t = m_element.text;
        SetDlgItemTextA(m_hWnd, 1850, FormatDouble(t.height * scale, 15, 1).c_str());
        SetDlgItemTextA(m_hWnd, 1851, FormatDouble(t.aspect, 15, 1).c_str());
        SetDlgItemTextA(m_hWnd, 1852, FormatDouble(t.spacing * scale, 15, 1).c_str());
        // The font name may fill its array with no terminator, so it is copied into a buffer one
        // byte longer that always ends in zero.
        char font[sizeof t.fontName + 1] = {};
        memcpy(font, t.fontName, sizeof t.fontName);
        SetDlgItemTextA(m_hWnd, 1853, font);
        return;
    }
    const StyledHead& s = m_element.style;
    m_widthList.m_table = &m_widths;
    // The lists draw the element's fixed index rather than a selection; each gets one empty item,
    // so a single row is drawn.
    m_widthList.m_fixedIndex = s.lineWidth;
    m_startList.m_fixedIndex = s.lineEndStart;
    m_endList.m_fixedIndex = s.lineEndEnd;
    m_endList.m_side = 1;
    m_widthList.m_background = m_startList.m_background = m_endList.m_background = m_background;
    m_widthList.SubclassWindow(GetDlgItem(m_hWnd, kWidthList));
    SendMessageA(m_widthList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    // Both end lists share the end table; only their control ids differ.
    for (CLineEndTypeListBox* list : {&m_startList, &m_endList}) {
        list->m_table = &m_ends;
        list->SubclassWindow(GetDlgItem(m_hWnd, list == &m_startList ? kStartList : kEndList));
        SendMessageA(*list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    }
}

void CAttrSettingsDlg::ShowLayerAndPage() {
    const int page = m_element.page, layer = m_element.layer;
    char text[300];
    // The layer is shown 1-based; pageKind picks the layout or real label for the page.
    snprintf(text, sizeof text, "%d", layer + 1);
    SetDlgItemTextA(m_hWnd, 1854, text);
    char name[300] = "", group[300] = "";
    GetLayerName(page, layer, name, group);
    SetDlgItemTextA(m_hWnd, 1855, name);
    snprintf(text, sizeof text, "%dP %s", page, m_element.pageKind != 0 ? "ﾚｲｱｳﾄ" : "ﾘｱﾙ");
    SetDlgItemTextA(m_hWnd, 1856, text);
    char pageName[300] = "";
    GetPageName(page, pageName);
    SetDlgItemTextA(m_hWnd, 1857, pageName);
}

LRESULT CAttrSettingsDlg::OnMeasureItem(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // Both end lists have the same item height, so the start list measures for either; other
    // controls are left unhandled.
    if (wParam == kWidthList) m_widthList.MeasureItem(mi);
    else if (wParam == kStartList || wParam == kEndList) m_startList.MeasureItem(mi);
    else handled = FALSE;
    return TRUE;
}

void CAttrSettingsDlg::DrawColorField(const DRAWITEMSTRUCT& di) const {
    const RECT& r = di.rcItem;
    CBrushHandle back(CreateSolidBrush(m_background));
    FillRect(di.hDC, &r, back);
    char text[16];
    snprintf(text, sizeof text, "%3ld", static_cast<long>(m_element.style.color));
    SetBkMode(di.hDC, TRANSPARENT);
    SetTextColor(di.hDC, GetSysColor(COLOR_WINDOWTEXT));
    TextOutA(di.hDC, r.left + 2, r.top + 4, text, static_cast<int>(strlen(text)));
    RECT swatch = {r.left + 30, r.top + 2, r.right - 10, r.bottom - 3};
    // Colour numbers are 1-based and the palette 0-based: colour 1 is entry 0.
    CBrushHandle colour(CreateSolidBrush(m_colors.GetColor(m_element.style.color - 1)));
    FillRect(di.hDC, &swatch, colour);
}

void CAttrSettingsDlg::DrawLineTypeField(const DRAWITEMSTRUCT& di) const {
    const RECT& r = di.rcItem;
    CBrushHandle back(CreateSolidBrush(m_background));
    FillRect(di.hDC, &r, back);
    const int lineType = m_element.style.lineType;
    // In text mode, or for a line type with no table entry, only the background is drawn.
    if (m_textMode || lineType >= static_cast<int>(m_types.entries.size())) return;
    char text[16];
    snprintf(text, sizeof text, "%3ld", static_cast<long>(lineType));
    SetBkMode(di.hDC, TRANSPARENT);
    SetTextColor(di.hDC, GetSysColor(COLOR_WINDOWTEXT));
    TextOutA(di.hDC, r.left + 2, r.top + 2, text, static_cast<int>(strlen(text)));
    // A selected field draws the sample in the window colour, otherwise in black.
    const COLORREF ink = (di.itemState & ODS_SELECTED) ? GetSysColor(COLOR_WINDOW) : RGB(0, 0, 0);
    DrawLineTypeSample(di.hDC, m_types.entries[static_cast<size_t>(lineType)], ink, r.left + 32, r.right - 8,
                       (r.top + r.bottom) / 2);
}

LRESULT CAttrSettingsDlg::OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    switch (di->CtlID) {
    case kBlankField: {
        // The blank field shows only the background.
        CBrushHandle back(CreateSolidBrush(m_background));
        FillRect(di->hDC, &di->rcItem, back);
        TextOutA(di->hDC, di->rcItem.left + 2, di->rcItem.top + 2, "", 0);
        break;
    }
    case kColorField: DrawColorField(*di); break;
    case kTypeField: DrawLineTypeField(*di); break;
    case kWidthList: m_widthList.DrawItem(*di); break;
    case kStartList: m_startList.DrawItem(*di); break;
    case kEndList: m_endList.DrawItem(*di); break;
    default: return CDialogBaseCore::OnDrawItem(msg, wParam, lParam, handled);
    }
    return TRUE;
}

LRESULT CAttrSettingsDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    m_checkLayer = IsDlgButtonChecked(m_hWnd, kLayerCheck) == BST_CHECKED ? 1 : 0;
    EndDialog(IDOK);
    return 0;
}
