/*
 * Runs the tool panel window. On creation it builds its child controls section by section from a
 * computed layout. Child notifications write the current colour, line type, width and line ends
 * into the active view's record, or into the g_cur globals when no view is active. Most of those
 * handlers then send CWM_TOOL_REFRESH to the panel, which sends command 3822 so that OnAttrResync
 * reads the values back into the choosers. Snap toggles pass through one mask that is normalised,
 * shown on the panel and the right popup, and stored twice. The entry functions at the end reach
 * the panel through s_toolPanel.
 */
#include "panels/ToolPanel.h"

#include <cstring>
#include <string>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "view/ViewGrid.h"
#include "core/AppInstance.h"
#include "core/CadSystem.h"
#include "core/SettingsApply.h"
#include "core/SysParam.h"
#include "dialogs/DialogLaunchers.h"
#include "document/DocumentServices.h"
#include "document/LayerModel.h"
#include "panels/LineSettingsDlg.h"
#include "panels/ToolPanelDisp.h"
#include "pbox/LayerPicker.h"
#include "pbox/PBoxClasses.h"
#include "view/Geometry.h"
#include "view/InputPointDlg.h"
#include "view/KeyCursor.h"
#include "view/Redraw.h"
#include "view/ViewInput.h"
#include "view/ViewList.h"

// Reset to zero whenever OnTempPointButton toggles the temporary-point mode, or clears it while a
// view is active.
TempPointOffset g_tempPointOffset = {0.0, 0.0};

namespace {

// The most recently constructed panel, cleared only by that panel's own destructor;
// GetToolPanelWnd answers null while it is unset or has no window.
CToolPanel* s_toolPanel = nullptr;

// These ids must match the command entries of the message table; for example, kPickerId 3312
// routes to OnLayerPicked and kColorId 5001 to OnColorChosen.
constexpr int kColorId = 5001, kLineTypeId = 5002, kPickerId = 3312;
constexpr int kGridId = 3516, kKeyCursorId = 3406, kMidPointId = 3999, kTempPointId = 3409, kPickUpId = 3408;
constexpr int kCoordInputId = 3989, kLayerSplitId = 3314;
constexpr int kXValue = 8000, kYValue = 8001, kDistValue = 8002, kDistLabel = 3782;
constexpr int kPaperName = 3771, kScaleText = 3773;

// Copies the three values in, runs the dialog modally and copies the dialog's values back whatever
// the result, so a caller must check the result before using them.
INT_PTR RunLineSettingsDialog(HWND owner, int values[3]) {
    CLineSettingsDlg dlg;
    dlg.m_width = values[0];
    dlg.m_startEnd = values[1];
    dlg.m_endEnd = values[2];
    const INT_PTR result = dlg.DoModal(owner);
    values[0] = dlg.m_width;
    values[1] = dlg.m_startEnd;
    values[2] = dlg.m_endEnd;
    return result;
}

// SetLineSettingsRunner replaces this; passing null restores RunLineSettingsDialog.
CToolPanel::LineSettingsRunner s_lineSettingsRunner = RunLineSettingsDialog;

// Null means there is no active view or the view has no record; callers then fall back to the
// globals.
PDBINFO* ActiveInfo() { return GetViewInfo(GetActiveView()); }

// Builds a Shift-JIS font. The face is copied with at most size-1 bytes into the zeroed LOGFONTA,
// so the last byte stays a terminator.
HFONT MakeFont(int height, int weight, const char* face) {
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return CreateFontIndirectA(&lf);
}

// Invalidates without erasing, then paints at once. A null window is ignored, so GetDlgItem
// results for sections that were never built can be passed straight in.
void Repaint(HWND w) {
    if (!w) return;
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
}

// Sets the on state of a window's snap children from the mask.
void ShowSnapMask(HWND parent, int mask) {
    // The popup may be absent or already destroyed, so the parent is checked first; children
    // missing from it are skipped.
    if (!parent || !IsWindow(parent)) return;
    for (const SnapButtonDef& b : kSnapButtons)
        if (HWND c = GetDlgItem(parent, b.id)) {
            SetCheckButtonOn(c, (mask & b.bit) ? 1 : 0);
            Repaint(c);
        }
}

// Written to both places so that g_sysParam and the system setup always agree.
void StoreSnapMask(int mask) {
    g_sysParam.LMsFg = mask;
    GetCadSystem().m_setup.LMsFg = mask;
}

// The snap mask shown on the panel and the popup and stored.
void ApplySnapMask(HWND panel, int mask) {
    // Normalised first, so that the panel, the popup and the stored value all carry the same mask.
    mask = NormalizeSnapMask(mask);
    ShowSnapMask(panel, mask);
    ShowSnapMask(g_rightPopupWnd, mask);
    StoreSnapMask(mask);
}

// Accepted range for line width and line-end values: 0 to 15 inclusive.
bool InRange(int v) { return v >= 0 && v <= 15; }

}  // namespace

// Written by the attribute handlers only when ActiveInfo answers null; OnAttrResync reads
// g_curLineType back in that case.
int g_curLineType = 0;
int g_curLineWidth = 0;
int g_curLineEndStart = 0;
int g_curLineEndEnd = 0;

// Constructing a panel makes it the one that GetToolPanelWnd reaches, replacing any earlier panel.
CToolPanel::CToolPanel() { s_toolPanel = this; }

// The pointer is cleared only while it still names this panel, so destroying a panel that has
// already been replaced leaves the newer registration in place.
CToolPanel::~CToolPanel() {
    if (s_toolPanel == this) s_toolPanel = nullptr;
}

void CToolPanel::SetLineSettingsRunner(LineSettingsRunner runner) {
    s_lineSettingsRunner = runner ? runner : RunLineSettingsDialog;
}

void CToolPanel::RepaintChild(int id) const { Repaint(Child(id)); }

// --- creation and layout -------------------------------------------------------------

LRESULT CToolPanel::OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
    // Registration is optional. Without a message loop the panel still works, and OnDestroy
    // removes the panel from the same loop.
    if (CMessageLoop* loop = g_windowModule.GetMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }
    // m_f1 serves the chooser labels and the picker, m_f2 the read-out labels, m_f3 the coordinate
    // values, and m_f4 the paper and scale texts.
    m_f1.Attach(MakeFont(12, FW_NORMAL, "ＭＳ Ｐゴシック"));
    m_f2.Attach(MakeFont(12, FW_BOLD, "ＭＳ ゴシック"));
    m_f3.Attach(MakeFont(14, FW_NORMAL, "ＭＳ ゴシック"));
    m_f4.Attach(MakeFont(14, FW_BOLD, "ＭＳ ゴシック"));
    // The brush is made once from this colour. It fills the background in OnEraseBkgnd and is
    // returned to static controls and buttons.
    m_panelColor = GetPanelColor();
    m_panelBrush.Attach(CreateSolidBrush(m_panelColor));
    // The layout must exist before CreateChildren, which places every child from it and reads its
    // section mask.
    ComputeToolPanelLayout(m_layout, GetCadSystem().m_window.ToolPanelDispMode);
    CreateChildren();
    // Runs after the children exist, so the new snap buttons show the stored mask; the mask is
    // also stored back in normalised form.
    ApplySnapMask(m_hWnd, g_sysParam.LMsFg);
    return 0;
}

LRESULT CToolPanel::OnDestroy(UINT, WPARAM, LPARAM, BOOL&) {
    if (CMessageLoop* loop = g_windowModule.GetMessageLoop()) {
        loop->RemoveMessageFilter(this);
        loop->RemoveIdleHandler(this);
    }
    // The current-layer dialog is created with the main window as its parent, not the panel, so it
    // is destroyed here explicitly.
    m_layerDlg.DestroyWindow();
    return 0;
}

// The font is applied without a redraw because the control is new. Several labels share id 0xFFFF,
// and this code never looks them up.
HWND CToolPanel::CreateStatic(int id, const char* text, POINT at, int cx, int cy, HFONT font) {
    HWND w = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE, at.x, at.y, cx, cy, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetWindowModuleInstance(), nullptr);
    if (w) ::SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return w;
}

// Slots 0 to 2 hold the attribute buttons, 3 to 8 the snap buttons and 9 to 14 the input buttons.
// Every button takes its height from the layout.
void CToolPanel::CreateButton(int slot, int id, const char* caption, POINT at, int cx) {
    const RECT rc = {at.x, at.y, at.x + cx, at.y + m_layout.buttonHeight};
    m_buttons[slot].Create(m_hWnd, &rc, caption, WS_CHILD | WS_VISIBLE, 0,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void CToolPanel::CreateChildren() {
    // The next sibling is read before destroying the current child, because the current handle is
    // invalid afterwards. A relayout therefore always starts empty.
    for (HWND c = GetWindow(m_hWnd, GW_CHILD); c;) {
        HWND next = GetWindow(c, GW_HWNDNEXT);
        ::DestroyWindow(c);
        c = next;
    }
    const ToolPanelLayout& l = m_layout;
    // Sections left out get no children, so Child lookups for their ids answer null and the
    // handlers must tolerate that.
    const int mask = l.sectionMask;
    auto plus = [](POINT p, int dx, int dy) { return POINT{p.x + dx, p.y + dy}; };
    if (mask & 0x01) {
        // Offsets are pixels from the layout's row origins; for example, the paper name starts 30
        // to the right of the paper row and the scale text 78.
        CreateStatic(3770, "用紙", plus(l.paperRow, 0, 2), 30, 16, m_f2);
        CreateStatic(kPaperName, "     ", plus(l.paperRow, 30, 0), 48, 18, m_f4);
        CreateStatic(kScaleText, "", plus(l.paperRow, 78, 0), 48, 18, m_f4);
        CreateStatic(3780, "   X:", l.xRow, 36, 16, m_f2);
        CreateStatic(kXValue, "", plus(l.xRow, 42, 0), 200, 18, m_f3);
        CreateStatic(3781, "   Y:", l.yRow, 36, 16, m_f2);
        CreateStatic(kYValue, "", plus(l.yRow, 42, 0), 200, 18, m_f3);
        CreateStatic(kDistLabel, "", plus(l.distRow, 1, 0), 36, 16, m_f2);
        CreateStatic(kDistValue, "", plus(l.distRow, 42, 0), 200, 16, m_f3);
    }
    if (mask & 0x02) {
        const int w = l.comboWidth, h = l.buttonHeight;
        RECT rc = {l.colorCombo.x, l.colorCombo.y, l.colorCombo.x + w, l.colorCombo.y + h};
        m_colorCombo.Create(m_hWnd, &rc, "", WS_CHILD | WS_VISIBLE, 0, reinterpret_cast<HMENU>(kColorId));
        // The label sits 164 pixels to the right of its combo's left edge and 3 pixels down.
        CreateStatic(0xFFFF, "色", plus(l.colorCombo, 164, 3), 12, 18, m_f1);
        rc = {l.lineTypeCombo.x, l.lineTypeCombo.y, l.lineTypeCombo.x + w, l.lineTypeCombo.y + h};
        m_lineTypeCombo.Create(m_hWnd, &rc, "", WS_CHILD | WS_VISIBLE, 0, reinterpret_cast<HMENU>(kLineTypeId));
        CreateStatic(0xFFFF, "線種", plus(l.lineTypeCombo, 164, 3), 24, 18, m_f1);
        CreateButton(0, 3313, "線太細　・　線両端", l.lineSettings, 190);
        CreateButton(1, 3310, "レイヤ変更", l.layerChange, l.buttonWidth);
        CreateButton(2, kLayerSplitId, "レイヤ分割", l.layerSplit, l.buttonWidth);
        // The layer picker is created without WS_VISIBLE, then shown and given the chooser font
        // only if creation succeeded.
        HWND picker = CreateWindowExA(0, "CmdLayerClass", "", WS_CHILD, l.layerPicker.x, l.layerPicker.y,
                                      l.pickerSize.cx, l.pickerSize.cy, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPickerId)),
                                      GetWindowModuleInstance(), nullptr);
        if (picker) {
            ::ShowWindow(picker, SW_SHOW);
            ::SendMessageA(picker, WM_SETFONT, reinterpret_cast<WPARAM>(m_f1.Get()), FALSE);
        }
    }
    if (mask & 0x04) {
        // The snap buttons are placed in this order. Each id is looked up in kSnapButtons for its
        // caption, so an id absent from that table leaves its slot uncreated.
        const int ids[6] = {3405, 3418, 3412, 3410, 3411, 3404};
        for (int i = 0; i < 6; ++i)
            for (const SnapButtonDef& b : kSnapButtons)
                if (b.id == ids[i]) CreateButton(3 + i, b.id, b.caption, l.snap[i], l.buttonWidth);
    }
    if (mask & 0x08) {
        const struct {
            int id;
            const char* caption;
        } inputs[6] = {{kPickUpId, "属性取込"},    {kGridId, "グリッド"}, {kMidPointId, "2点間中点"},
                       {kCoordInputId, "座標入力"}, {kKeyCursorId, "マウス"}, {kTempPointId, "仮点入力"}};
        // The input buttons fill slots 9 to 14 in table order.
        for (int i = 0; i < 6; ++i) CreateButton(9 + i, inputs[i].id, inputs[i].caption, l.input[i], l.buttonWidth);
    }
}

// Rebuilds the panel for the current display mode: new layout, fresh children, snap states from
// the stored mask, 3822 to fill the choosers, then a repaint with erase.
LRESULT CToolPanel::OnRelayout(WORD, WORD, HWND, BOOL&) {
    ComputeToolPanelLayout(m_layout, GetCadSystem().m_window.ToolPanelDispMode);
    CreateChildren();
    SyncSnapButtons();
    ::SendMessageA(m_hWnd, WM_COMMAND, 3822, 0);
    InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

// --- painting -----------------------------------------------------------------------------

LRESULT CToolPanel::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    const RECT rc = GetClientRect();
    CPenHandle pen(CreatePen(PS_SOLID, 3, GetSysColor(COLOR_BTNFACE)));
    HGDIOBJ old = SelectObject(dc, pen);
    // The separator list ends at the first zero. Each line is 3 pixels wide in the button-face
    // colour and spans the full client width.
    for (int y : m_layout.separators) {
        if (y == 0) break;
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, rc.right, y);
    }
    SelectObject(dc, old);
    EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CToolPanel::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
    const RECT rc = GetClientRect();
    // Answering 1 tells the system the background is already erased.
    FillRect(reinterpret_cast<HDC>(wParam), &rc, m_panelBrush);
    return 1;
}

LRESULT CToolPanel::OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&) {
    // Static text is drawn over the panel colour; the returned brush paints the rest of the
    // control.
    SetBkColor(reinterpret_cast<HDC>(wParam), m_panelColor);
    return reinterpret_cast<LRESULT>(m_panelBrush.Get());
}

LRESULT CToolPanel::OnCtlColorBtn(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(m_panelBrush.Get()); }

// --- refresh and read-outs -----------------------------------------------------------------

LRESULT CToolPanel::OnToolRefresh(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // Marks an info event only when none is pending, so a pending event is never overwritten.
    if (g_cmdEvent.event == 0) g_cmdEvent.event = PEV_INFO;
    ::SendMessageA(m_hWnd, WM_COMMAND, 3822, 0);
    // lParam 0 is the fuller refresh. The attribute handlers send 1 and so skip the reload.
    if (lParam == 0) {
        if (HWND p = Child(kPickerId)) ::SendMessageA(p, CWM_ATTR_RELOAD, 0, 0);
        if (HWND c = Child(kColorId)) ::SendMessageA(c, CWM_ATTR_RELOAD, 0, 0);
    }
    // Ids 5000 and 5003 are the line-end choosers, 5001 the colour chooser, 5002 the line-type
    // chooser and 5004 the width chooser.
    for (int id : {5000, 5001, 5002, 5003, 5004, kPickerId}) RepaintChild(id);
    return 0;
}

LRESULT CToolPanel::OnShowCoord(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // Nothing is shown while the read-out section is hidden.
    if (!(m_layout.sectionMask & 0x01)) return 0;
    CoordTexts t;
    // A null lParam leaves t default-constructed, so the read-outs are cleared. Otherwise the
    // texts come from the point, the digit setting, the last-position flag and the rubber-band
    // base.
    if (lParam) {
        const double* p = reinterpret_cast<const double*>(lParam);
        t = FormatCoordTexts(p[0], p[1], g_sysParam.DEGIT, g_sysParam.bDispLastPosFg != 0, g_rubberBase.x,
                             g_rubberBase.y);
    }
    SetDlgItemTextA(m_hWnd, kXValue, t.x.c_str());
    SetDlgItemTextA(m_hWnd, kYValue, t.y.c_str());
    SetDlgItemTextA(m_hWnd, kDistValue, t.distance.c_str());
    SetDlgItemTextA(m_hWnd, kDistLabel, t.label.c_str());
    return 0;
}

LRESULT CToolPanel::OnAttrResync(WORD, WORD, HWND, BOOL&) {
    HWND color = Child(kColorId), type = Child(kLineTypeId), picker = Child(kPickerId);
    // Without an active view the g_cur globals are shown. An active view without a record leaves
    // the choosers untouched.
    int colorNo = g_curColorNo, lineType = g_curLineType;
    if (GetActiveView()) {
        PDBINFO* r = ActiveInfo();
        if (!r) return 0;
        colorNo = r->defColor;
        lineType = r->defLineType;
    }
    if (color) {
        ::SendMessageA(color, CWM_ATTR_RELOAD, 0, 0);
        ::SendMessageA(color, CWM_ATTR_SETSEL, 0, colorNo - 1);
    }
    if (type) ::SendMessageA(type, CWM_ATTR_SETSEL, 0, lineType);
    if (picker) ::SendMessageA(picker, CWM_ATTR_RELOAD, 0, 0);
    for (HWND w : {color, type, picker})
        if (w) InvalidateRect(w, nullptr, FALSE);
    return 0;
}

// --- attributes -------------------------------------------------------------------------------

LRESULT CToolPanel::OnColorChosen(WORD, WORD, HWND, BOOL&) {
    // For example, index 0 gives colour 1, and a selection answer of -1 gives 0, which the range
    // check rejects.
    const int colorNo = static_cast<int>(::SendMessageA(Child(kColorId), CWM_ATTR_GETSEL, 0, 0)) + 1;
    if (colorNo < 1 || colorNo > 256) return 0;  // a selection outside the list keeps the colour
    if (PDBINFO* r = ActiveInfo())
        r->defColor = colorNo;
    else
        g_curColorNo = colorNo;
    // The drawing colour in g_sysParam follows every accepted choice, whether or not a view is
    // active.
    g_sysParam.iDrawColor = colorNo;
    ::SendMessageA(m_hWnd, CWM_TOOL_REFRESH, 0, 1);
    return 0;
}

LRESULT CToolPanel::OnLineTypeChosen(WORD, WORD, HWND, BOOL&) {
    const int type = static_cast<int>(::SendMessageA(Child(kLineTypeId), CWM_ATTR_GETSEL, 0, 0));
    // kLineStyleCount bounds the type index; anything outside it is ignored.
    if (type < 0 || type >= kLineStyleCount) return 0;
    if (PDBINFO* r = ActiveInfo())
        r->defLineType = type;
    else
        g_curLineType = type;
    ::SendMessageA(m_hWnd, CWM_TOOL_REFRESH, 0, 1);
    return 0;
}

LRESULT CToolPanel::OnLineWidthChosen(WORD, WORD, HWND, BOOL&) {
    // Reads the combo's value when its window exists, otherwise the current entry of its table.
    const int v = m_widthCombo.IsWindow() ? m_widthCombo.GetValue() : m_widthCombo.m_table.current;
    if (!InRange(v)) return 0;
    if (PDBINFO* r = ActiveInfo())
        r->defAttr[0] = v;
    else
        g_curLineWidth = v;
    ::SendMessageA(m_hWnd, CWM_TOOL_REFRESH, 0, 1);
    return 0;
}

LRESULT CToolPanel::OnLineEndChosen(WORD, WORD id, HWND, BOOL&) {
    // Command 5000 is the start-end chooser; the only other id routed here, 5003, is the end-end
    // chooser.
    const bool start = id == 5000;
    const int v = start ? m_startEndCombo.m_table.current : m_endEndCombo.m_table.current;
    if (!InRange(v)) return 0;
    PDBINFO* r = ActiveInfo();
    // The reference selects where the value goes: defAttr[1] or defAttr[2] of the active record,
    // or the matching global when there is no record.
    int& field = r ? r->defAttr[start ? 1 : 2] : (start ? g_curLineEndStart : g_curLineEndEnd);
    field = v;
    ::SendMessageA(m_hWnd, CWM_TOOL_REFRESH, 0, 1);
    return 0;
}

LRESULT CToolPanel::OnLineSettings(WORD, WORD, HWND, BOOL&) {
    PDBINFO* r = ActiveInfo();
    // The pointers are fixed before the dialog runs, so the results are written to the same places
    // the starting values came from.
    int* width = r ? &r->defAttr[0] : &g_curLineWidth;
    int* start = r ? &r->defAttr[1] : &g_curLineEndStart;
    int* end = r ? &r->defAttr[2] : &g_curLineEndEnd;
    int values[3] = {*width, *start, *end};
    // Any result other than IDOK leaves all three values unchanged.
    if (s_lineSettingsRunner(GetActiveWindow(), values) != IDOK) return 0;
    // A list left without a choice answers -1: that value stays as it was.
    if (InRange(values[0])) *width = values[0];
    if (InRange(values[1])) *start = values[1];
    if (InRange(values[2])) *end = values[2];
    ::SendMessageA(m_hWnd, CWM_TOOL_REFRESH, 0, 1);
    return 0;
}

// --- layers ----------------------------------------------------------------------------------

LRESULT CToolPanel::OnLayerManager(WORD, WORD, HWND, BOOL&) {
    HWND view = GetActiveView();
    if (!view) return 0;
    // An open current-layer dialog is hidden before the modal manager opens, even when the view
    // turns out to have no record.
    if (m_layerDlg.m_hWnd && ::IsWindow(m_layerDlg.m_hWnd)) ::ShowWindow(m_layerDlg.m_hWnd, SW_HIDE);
    if (!GetViewInfo(view)) return 0;
    // Erases the drag preview in the view before the modal dialog takes over.
    UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
    CLayerManagerDlg dlg;
    dlg.DoModal(GetActiveWindow());
    return 0;
}

LRESULT CToolPanel::OnAddLayer(WORD, WORD, HWND, BOOL&) {
    HWND view = GetActiveView();
    if (!GetViewInfo(view)) return 0;
    UpdateDragPreview(view, 0, 0, PREVIEW_ERASE);
    CAddLayerDlg dlg(&g_layerModel);
    dlg.DoModal(GetActiveWindow());
    return 0;
}

// The send is synchronous, so the main window handles command 1230 before the button is set from
// the record's tilesMode.
LRESULT CToolPanel::OnLayerTiles(WORD, WORD, HWND control, BOOL&) {
    ::SendMessageA(GetMainWnd(), WM_COMMAND, 1230, 0);
    PDBINFO* r = ActiveInfo();
    if (!r) return 0;
    if (HasNoLayerNames(r)) {
        LayerModel model = {};
        BuildLayerModel(&model);
        FreeLayerModel(&model);
    }
    if (control) {
        SetCheckButtonOn(control, r->tilesMode != 0 ? 1 : 0);
        Repaint(control);
    }
    return 0;
}

LRESULT CToolPanel::OnLayerTilesState(WORD code, WORD, HWND control, BOOL&) {
    HWND button = Child(kLayerSplitId);
    int on = 0;
    // Codes 0 and 1 set the state directly. Code 100 reads it from a record passed in place of the
    // control handle. Any other code is ignored.
    if (code == 0 || code == 1) {
        on = code;
    } else if (code == 100) {
        const PDBINFO* r = reinterpret_cast<const PDBINFO*>(control);
        on = r && r->tilesMode != 0 ? 1 : 0;
    } else {
        return 0;
    }
    SetCheckButtonOn(button, on);
    Repaint(button);
    return 0;
}

LRESULT CToolPanel::OnLayerPicked(WORD, WORD, HWND, BOOL&) {
    HWND picker = Child(kPickerId);
    // Page and layer are made current only when an active view has a record; the refresh is sent
    // either way.
    if (picker && GetActiveView() && ActiveInfo()) {
        const int page = static_cast<int>(::SendMessageA(picker, CWM_LAYER_GET_PAGE, 0, 0));
        const int layer = static_cast<int>(::SendMessageA(picker, CWM_LAYER_GET_LAYER, 0, 0));
        GetCadSystem().SetCurrentLayer(page, layer);
    }
    ::SendMessageA(m_hWnd, CWM_TOOL_REFRESH, 0, 1);
    return 0;
}

LRESULT CToolPanel::OnLayerPickerCommand(WORD code, WORD, HWND, BOOL&) {
    HWND picker = Child(kPickerId);
    if (!picker) return 0;
    // Code 1 repaints the picker with erase. Code 100 posts a notify that runs after this handler
    // returns.
    if (code == 1) InvalidateRect(picker, nullptr, TRUE);
    if (code == 100) ::PostMessageA(picker, CWM_ATTR_NOTIFY, 0, 0);
    return 0;
}

LRESULT CToolPanel::OnRepaintLayerPicker(WORD, WORD, HWND, BOOL&) {
    RepaintChild(kPickerId);
    return 0;
}

LRESULT CToolPanel::OnCurrentLayerDlg(WORD code, WORD, HWND, BOOL&) {
    // Code 0 creates or refreshes the dialog and shows it, code 1 refreshes it only if open, and
    // code 2 hides it. Without an active view or record, every code hides it.
    const bool open = ::IsWindow(m_layerDlg.m_hWnd) != 0;
    if (!GetActiveView() || !ActiveInfo() || code == 2) {
        if (open) ::ShowWindow(m_layerDlg.m_hWnd, SW_HIDE);
        return 0;
    }
    if (code == 0) {
        // Create answers the new handle, which is stored so that later calls find the dialog open.
        if (!open) m_layerDlg.m_hWnd = m_layerDlg.Create(GetMainWnd());
        else m_layerDlg.RefreshList();
        if (::IsWindow(m_layerDlg.m_hWnd)) ::ShowWindow(m_layerDlg.m_hWnd, SW_SHOW);
    } else if (code == 1 && open) {
        m_layerDlg.RefreshList();
    }
    return 0;
}

LRESULT CToolPanel::OnCoordDispDlg(WORD, WORD, HWND, BOOL&) {
    // Without an active view the dialog is refused and a warning box is shown.
    if (!GetActiveView()) {
        MessageBoxA(m_hWnd, "座標表示オプション選択ダイアログを起動できません", "確認", MB_ICONWARNING);
        return 0;
    }
    RunSetCoordDispDlg();
    return 0;
}

// --- snap modes ------------------------------------------------------------------------------

LRESULT CToolPanel::OnSnapToggle(WORD, WORD id, HWND, BOOL&) {
    int bit = 0;
    // An id not found in kSnapButtons leaves bit 0, which is handed to ToggleSnapMask unchanged.
    for (const SnapButtonDef& b : kSnapButtons)
        if (b.id == id) bit = b.bit;
    ApplySnapMask(m_hWnd, ToggleSnapMask(g_sysParam.LMsFg, bit));
    return 0;
}

// --- input modes ----------------------------------------------------------------------------

LRESULT CToolPanel::OnPickUpButton(WORD, WORD, HWND control, BOOL&) {
    // A press while the button is off turns it on and posts 1304 to the main window; a press while
    // it is on does nothing. A command without a control turns the button off.
    if (control) {
        if (GetCheckButtonOn(control) == 0) {
            SetCheckButtonOn(control, 1);
            Repaint(control);
            ::PostMessageA(GetMainWnd(), WM_COMMAND, 1304, 0);
        }
    } else if (HWND b = Child(kPickUpId)) {
        SetCheckButtonOn(b, 0);
        Repaint(b);
    }
    return 0;
}

LRESULT CToolPanel::OnCoordInputButton(WORD, WORD, HWND control, BOOL&) {
    // The button shows on only while the coordinate dialog runs. The handle is checked again
    // afterwards because the button can be destroyed during the dialog.
    if (control) {
        SetCheckButtonOn(control, 1);
        Repaint(control);
    }
    RunCoordInputDialog();
    if (control && ::IsWindow(control)) {
        SetCheckButtonOn(control, 0);
        Repaint(control);
    }
    return 0;
}

LRESULT CToolPanel::OnGridButton(WORD, WORD, HWND control, BOOL&) {
    // A command without a control acts on the panel's own grid button.
    HWND b = control ? control : Child(kGridId);
    // Without an active view the state is taken as on, so the first branch turns the grid off.
    const int on = GetActiveView() ? GetCheckButtonOn(b) : 1;
    g_gridOrigin = {0.0, 0.0};
    if (on == 1) {
        SetCheckButtonOn(b, 0);
        if (b) SetWindowTextA(b, "グリッド");
        g_gridOn = 0;
    } else if (RunSetGridDlg() != 0) {
        SetCheckButtonOn(b, 0);
        g_gridOn = 0;
    } else {
        if (!g_gridPending) {
            SetCheckButtonOn(b, 1);
            g_gridOn = 1;
        }
        const bool showOnly = g_sysParam.iGridNoDetFlg == 1;
        if (b) {
            SetWindowTextA(b, showOnly ? "ｸﾞﾘ/表" : "ｸﾞﾘ/検");
            SetWindowLongA(b, CHECKBTN_VARIANT, showOnly ? 1 : 2);
        }
    }
    Repaint(b);
    if (HWND view = GetActiveView()) {
        InvalidateDrawingViews(view);
        // Only with an active view, a pending grid posts 1350 to the main window and clears the
        // flag.
        if (g_gridPending) {
            ::PostMessageA(GetMainWnd(), WM_COMMAND, 1350, 0);
            g_gridPending = 0;
        }
    }
    return 0;
}

LRESULT CToolPanel::OnKeyCursorButton(WORD code, WORD, HWND, BOOL&) {
    HWND view = GetActiveView();
    if (!view) return 0;
    POINT pt;
    GetCursorPos(&pt);
    HWND under = WindowFromPoint(pt);
    // With code 1 the pointer position is used: over another view that has a record, that view's
    // parent gets focus and the point is taken in its client area; over the active view, in the
    // active view's client area.
    if (code == 1 && under != view && GetViewInfo(under)) {
        // An accelerator over another drawing view activates that drawing at the pointer.
        SetFocus(GetParent(under));
        ScreenToClient(under, &pt);
        g_lastMousePt = MousePoint{static_cast<short>(pt.x), static_cast<short>(pt.y)};
    } else if (code == 1 && under == view) {
        ScreenToClient(view, &pt);
        g_lastMousePt = MousePoint{static_cast<short>(pt.x), static_cast<short>(pt.y)};
    } else {
        RECT rc;
        ::GetClientRect(view, &rc);
        // Any other case uses the centre of the active view; for example, an 800 by 600 client
        // gives 400, 300.
        g_lastMousePt = MousePoint{static_cast<short>(rc.right / 2), static_cast<short>(rc.bottom / 2)};
    }
    // The button's text and state are read after the toggle, so they show the new mode.
    ToggleKeyCursorMode();
    if (HWND b = Child(kKeyCursorId)) {
        const bool key = IsKeyCursorMode() != 0;
        SetCheckButtonOn(b, key ? 1 : 0);
        SetWindowTextA(b, key ? "キー" : "マウス");
        Repaint(b);
    }
    return 0;
}

LRESULT CToolPanel::OnMidPointButton(WORD, WORD, HWND control, BOOL&) {
    // A command without a control only turns the button off.
    if (!control) {
        if (HWND b = Child(kMidPointId)) {
            SetCheckButtonOn(b, 0);
            Repaint(b);
        }
        return 0;
    }
    const int on = GetCheckButtonOn(control);
    // With iSnap2TenkanMode 1 every press toggles the button. Otherwise a press only turns it on,
    // and a press while it is on returns before 1332 is posted.
    if (g_sysParam.iSnap2TenkanMode == 1)
        SetCheckButtonOn(control, on ? 0 : 1);
    else if (on == 0)
        SetCheckButtonOn(control, 1);
    else
        return 0;
    Repaint(control);
    ::PostMessageA(GetMainWnd(), WM_COMMAND, 1332, 0);
    return 0;
}

LRESULT CToolPanel::OnTempPointButton(WORD, WORD, HWND control, BOOL&) {
    // The control slot is read as a plain value. A value of 0 or 1, no active view or no active
    // command all turn the mode off.
    const LPARAM lp = reinterpret_cast<LPARAM>(control);
    // Only a genuine press during an active command toggles the mode, and each toggle clears the
    // offset.
    if (GetActiveView() && IsCmdActive() && lp != 0 && lp != 1) {
        g_tempPointOffset = {0.0, 0.0};
        g_cmdEvent.tempPointMode = g_cmdEvent.tempPointMode ? 0 : 1;
    } else {
        if (GetActiveView()) g_tempPointOffset = {0.0, 0.0};
        g_cmdEvent.tempPointMode = 0;
    }
    if (HWND b = Child(kTempPointId)) {
        SetCheckButtonOn(b, g_cmdEvent.tempPointMode ? 1 : 0);
        Repaint(b);
    }
    return 0;
}

// --- other commands ---------------------------------------------------------------------------

LRESULT CToolPanel::OnEditDrawing(WORD, WORD, HWND, BOOL&) {
    ::PostMessageA(GetMainWnd(), WM_COMMAND, 4021, 0);
    return 0;
}

LRESULT CToolPanel::OnCursorType(WORD, WORD id, HWND, BOOL&) {
    // Commands 3510, 3511 and 3512 store 0, 1 and 2.
    g_sysParam.CURSOR02TYPE = id - 3510;
    return 0;
}

LRESULT CToolPanel::OnOtherCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    // The right popup is closed for every command that reaches this handler, including ids that
    // none of the branches handle.
    CloseRightPopup();
    const UINT id = LOWORD(wParam);
    HWND main = GetMainWnd();
    // Ids 1306 to 1308 are passed to the main window with their original parameters.
    if (id >= 1306 && id <= 1308) {
        ::PostMessageA(main, WM_COMMAND, wParam, lParam);
    } else if (id == 3001) {
        // Command 3001 hides the panel and sends WM_SIZE to the main window; if the panel stays
        // hidden, the active view is maximised.
        ShowWindow(SW_HIDE);
        ::SendMessageA(main, WM_SIZE, 0, 0);
        if (!IsWindowVisible())
            if (HWND view = GetActiveView()) ::ShowWindow(view, SW_SHOWMAXIMIZED);
    } else if (id == 3002) {
        ::PostMessageA(main, WM_COMMAND, 4022, 0);
    } else if (id == 3517) {
        // Command 3517 turns the grid off as the grid button does, and posts 1350 only when a view
        // is active.
        if (HWND b = Child(kGridId)) {
            SetCheckButtonOn(b, 0);
            Repaint(b);
        }
        g_gridOn = 0;
        if (HWND view = GetActiveView()) {
            InvalidateDrawingViews(view);
            ::PostMessageA(main, WM_COMMAND, 1350, 0);
        }
    } else if (id == 3518) {
        SetPaperScaleDisp(GetActiveView());
    }
    return 0;
}

// --- entry functions -----------------------------------------------------------------------

HWND GetToolPanelWnd() { return s_toolPanel && s_toolPanel->IsWindow() ? s_toolPanel->m_hWnd : nullptr; }

void RefreshToolPanelAttr() {
    // The send is synchronous, so OnAttrResync has run before this returns; without a panel
    // nothing happens.
    if (HWND panel = GetToolPanelWnd()) ::SendMessageA(panel, WM_COMMAND, 3822, 0);
}

int PostInfoEvent() {
    // Same rule as OnToolRefresh: an event that is already pending is kept. Always answers 1.
    if (g_cmdEvent.event == 0) g_cmdEvent.event = PEV_INFO;
    return 1;
}

int NotifyAttrChanged() {
    PostInfoEvent();
    RefreshToolPanelAttr();
    return 1;
}

LRESULT SetToolPanelCoord(const double* point) {
    HWND panel = GetToolPanelWnd();
    // OnShowCoord reads the point during this synchronous send, so a pointer to a caller's local
    // array is enough.
    return panel ? ::SendMessageA(panel, CWM_TOOL_SHOW_COORD, 0, reinterpret_cast<LPARAM>(point)) : 0;
}

void SyncSnapButtons() {
    const int mask = NormalizeSnapMask(g_sysParam.LMsFg);
    // The stored mask is rewritten only when normalising changes it.
    if (mask != g_sysParam.LMsFg) StoreSnapMask(mask);
    HWND panel = GetToolPanelWnd();
    // Returns when the panel has neither of these buttons, such as when the snap section is
    // hidden, since the panel creates only 3410 of the two.
    if (!panel || (!GetDlgItem(panel, 3402) && !GetDlgItem(panel, 3410))) return;
    // All nine ids are cleared first, then only those whose bit is in the mask are set. Repainting
    // comes last, so each button is drawn once in its final state.
    auto show = [mask](HWND parent) {
        const int ids[] = {3402, 3403, 3404, 3405, 3406, 3410, 3411, 3412, 3418};
        for (int id : ids)
            if (HWND c = GetDlgItem(parent, id)) SetCheckButtonOn(c, 0);
        for (const SnapButtonDef& b : kSnapButtons)
            if (HWND c = (mask & b.bit) ? GetDlgItem(parent, b.id) : nullptr) SetCheckButtonOn(c, 1);
        for (int id : ids) Repaint(GetDlgItem(parent, id));
    };
    show(panel);
    // The popup gets the same states and is then repainted as a whole.
    if (g_rightPopupWnd && IsWindow(g_rightPopupWnd)) {
        show(g_rightPopupWnd);
        Repaint(g_rightPopupWnd);
    }
}

int UpdateToolPanelInfo() {
    // Always answers 1.
    SetPaperScaleDisp(GetActiveView());
    return 1;
}
