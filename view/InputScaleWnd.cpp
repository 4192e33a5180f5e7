/*
 * Keeps the input-scale window and its state in g_inputScale, and turns the ratio of the bound
 * drawing's scale to the chosen input scale into conversions of points and element records.
 * RegisterInputScaleWindow registers the class and creates the shared font. OpenInputScaleWindow
 * binds the active view's drawing, creates the window when needed, fills both combos and starts
 * the input scale at the drawing scale. The input combo's handler changes the input scale. Closing
 * or destroying the window clears the handles, which turns every ratio back to 1.0. Ratios set for
 * single views by SetViewInputRatioOverride are looked up before any of this.
 */
#include "view/InputScaleWnd.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/RequestCheck.h"
#include "core/CadSystem.h"
#include "core/InputCalc.h"
#include "core/MainFrame.h"
#include "core/ProfileAccess.h"
#include "core/SysParam.h"
#include "dialogs/YesNoDlg.h"
#include "document/DocumentServices.h"
#include "engine/EngineDb.h"
#include "platform/Handles.h"
#include "platform/Window.h"
#include "view/Geometry.h"
#include "view/MonitorRects.h"
#include "view/ViewList.h"

InputScaleState g_inputScale;

namespace {

// Scales below this are treated as none: a typed one becomes 1.0, list entries this close to the
// drawing scale count as equal, and element scaling skips such factors.
constexpr double kTinyScale = 1e-21;
constexpr int kWidth = 205;
constexpr int kHeight = 88;
constexpr int kScaleTextSize = 100;

bool English() { return g_sysParam.LANGUAGE != 0; }

// A typed or listed scale; 1.0 for one below 1e-21.
double ScaleOrOne(double value) { return value < kTinyScale ? 1.0 : value; }

// Rejects zero, negatives, infinity and NaN.
bool UsableScale(double s) { return std::isfinite(s) && s > 0; }

// The bound drawing's scale, read afresh; 0 without a bound drawing.
double DrawingScale() {
    InputScaleState& st = g_inputScale;
    if (!st.boundDb) return 0;
    if (!st.info) st.info = std::make_unique<PageInfo>();
    // A failed read also gives 0; the PageInfo is made on first use and then reused.
    if (!MZioGetDBInfo(st.info.get(), st.boundDb)) return 0;
    return st.info->drawing.scale;
}

// r = drawing scale / input scale for a view; 1.0 where the input scale does not apply,
// and for a drawing or input scale that is not a positive number.
// Ratios set by tests for single views (input-to-drawing), taken before the window's.
std::vector<std::pair<HWND, double>> s_ratioOverrides;

double DrawingToInputRatioOf(HWND view) {
    // Overrides hold input-to-drawing, hence the reciprocal: an override of 4 gives 0.25; a null
    // view never matches.
    for (const auto& o : s_ratioOverrides)
        if (o.first == view && view) return 1.0 / o.second;
    const InputScaleState& st = g_inputScale;
    if (!IsInputScaleActive() || !view || !st.boundDb || GetViewDb(view) != st.boundDb) return 1.0;
    const double sd = DrawingScale(), si = st.inputScale;
    if (!UsableScale(sd) || !UsableScale(si)) return 1.0;
    // With drawing scale 100 and input scale 50 the ratio is 2, so drawing lengths read twice as
    // long in input units.
    const double r = sd / si;
    return UsableScale(r) ? r : 1.0;
}

int ScalePoint(double* point, double k) {
    // A factor of exactly 1 or an unwritable pointer leaves the point unchanged; the result is 1
    // in every case.
    if (k != 1.0 && IsWritableBlock(point, 2 * sizeof(double))) {
        point[0] *= k;
        point[1] *= k;
    }
    return 1;
}

int ScaleElement(ElementRecord* record, double k) {
    if (k == 1.0 || std::fabs(k) < kTinyScale || !IsWritableBlock(record, kElementDataSize)) return 1;
    // The transform runs on a copy, which is written back over the record only after the transform
    // returns.
    ElementRecord work;
    std::memcpy(&work, record, kElementDataSize);
    const PointTransform t = {k, 1, 0, 0, 1, 0, 0, 0, 0, k, k};
    ApplyElementTransform(&work, t, SafeAtan2(t.m21, t.m11), k, TRANSFORM_ALL_TYPES);
    std::memcpy(record, &work, kElementDataSize);
    return 1;
}

std::string ComboText(HWND combo) {
    // At most 100 characters of the combo's text are kept.
    char text[kScaleTextSize + 1] = {};
    GetWindowTextA(combo, text, sizeof text);
    return text;
}

// The drawing-scale combo with its one item, and the input-scale combo with the configured
// scales, the drawing scale's text in its value order and selected.
void FillCombos(double drawingScale) {
    InputScaleState& st = g_inputScale;
    char scaleText[64];
    FormatScaleText(drawingScale, scaleText, sizeof scaleText);
    SendMessageA(st.drawingCombo, CB_RESETCONTENT, 0, 0);
    SendMessageA(st.drawingCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(scaleText));
    SendMessageA(st.drawingCombo, CB_SETCURSEL, 0, 0);
    EnableWindow(st.drawingCombo, FALSE);

    std::vector<std::string> list;
    GetScaleList(list);
    CInputCalc calc;
    const double value = calc.Evaluate(scaleText);
    SendMessageA(st.inputCombo, CB_RESETCONTENT, 0, 0);
    LRESULT selected = CB_ERR;
    auto add = [&](const char* text) {
        return SendMessageA(st.inputCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    };
    // The drawing scale's text goes before the first entry of smaller value, and an entry of equal
    // value is dropped: entries 200, 100 and 50 with a drawing scale of 100 give 200, the drawing
    // scale's text (selected) and 50.
    for (const std::string& entry : list) {
        // An empty entry ends the list.
        if (entry.empty()) break;
        CInputCalc entryCalc;
        const double v = entryCalc.Evaluate(entry.c_str());
        if (selected == CB_ERR && v < value) selected = add(scaleText);
        if (std::fabs(v - value) >= kTinyScale) add(entry.c_str());
    }
    // With no smaller entry, the drawing scale's text goes last.
    if (selected == CB_ERR) selected = add(scaleText);
    SendMessageA(st.inputCombo, CB_SETCURSEL, selected, 0);
    // The input scale cannot be changed while a module command runs.
    EnableWindow(st.inputCombo, IsModuleCmdRunning() ? FALSE : TRUE);
}

// Handles are cleared but the window is not destroyed, and boundDb stays.
void ForgetWindow() {
    InputScaleState& st = g_inputScale;
    st.inputScale = 1.0;
    st.window = nullptr;
    st.boundView = nullptr;
}

class CInputScaleWnd : public CMsgWindow {
public:
    BOOL Register() { return RegisterOwnClass(); }

    BEGIN_MESSAGE_TABLE(CInputScaleWnd)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_ACTIVATE, OnActivate)
        CMD_ENTRY(IDC_INPUT_SCALE_COMBO, OnInputScaleCombo)
        MSG_ENTRY(WM_CLOSE, OnClose)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_LBUTTONDOWN, OnButton)
        MSG_ENTRY(WM_LBUTTONUP, OnButton)
    END_MESSAGE_TABLE()

protected:
    const char* GetWndClassName() const override { return "#inputscaledisp#"; }
    UINT GetClassStyle() const override { return CS_HREDRAW | CS_VREDRAW; }
    HBRUSH GetClassBackground() const override { return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }
    int GetClassExtraBytes() const override { return 4; }
    HICON GetClassIcon() const override {
        // Lives as long as the class, which stays registered for the process.
        static HICON icon = LoadYesNoIcon(GetSystemMetrics(SM_CXICON));
        return icon;
    }

private:
    // The 180-pixel height includes the drop-down list; a failed creation gives null, which is
    // stored as the combo handle.
    HWND MakeCombo(int id, int y, DWORD style) {
        HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | style, 1, y, 90, 180, m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetWindowModuleInstance(),
                                     nullptr);
        if (!combo) return nullptr;
        ::SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(g_inputScale.font), FALSE);
        ::ShowWindow(combo, SW_SHOW);
        return combo;
    }

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&) {
        SetWindowTextA(m_hWnd, English() ? "Drawing Scale" : "作画スケール設定");
        ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(g_inputScale.font), FALSE);
        // Labels are painted at x 95, to the right of these 90-pixel-wide combos at y 1 and 27.
        g_inputScale.drawingCombo = MakeCombo(IDC_DRAWING_SCALE_COMBO, 1, CBS_DROPDOWN);
        g_inputScale.inputCombo =
            MakeCombo(IDC_INPUT_SCALE_COMBO, 27, WS_VSCROLL | CBS_DISABLENOSCROLL | CBS_DROPDOWN);
        return 0;
    }

    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        if (!dc) return 0;
        RECT rc = GetClientRect();
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkMode(dc, TRANSPARENT);
        // Falls back to the stock GUI font when the shared font was not created.
        CSelectObject font(dc, g_inputScale.font ? static_cast<HGDIOBJ>(g_inputScale.font)
                                                 : GetStockObject(DEFAULT_GUI_FONT));
        const char* drawing = English() ? "DrawScale" : "図面ｽｹｰﾙ設定";
        const char* input = English() ? "InpScale" : "作画ｽｹｰﾙ設定";
        TextOutA(dc, 95, 4, drawing, static_cast<int>(strlen(drawing)));
        TextOutA(dc, 95, 33, input, static_cast<int>(strlen(input)));
        EndPaint(m_hWnd, &ps);
        return 0;
    }

    LRESULT OnActivate(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
        // LOWORD is WA_INACTIVE (0) on deactivation, which clears the active tool window.
        SetActiveToolWnd(LOWORD(wParam) ? m_hWnd : nullptr);
        handled = FALSE;
        return 0;
    }

    LRESULT OnInputScaleCombo(WORD code, WORD, HWND combo, BOOL& handled) {
        if (code == CBN_EDITCHANGE) {
            const std::string text = ComboText(combo);
            // Only digits, dots and slashes count as plain; any other character makes the text be
            // replaced by the formatted scale, so a text whose value is below 1e-21 shows as the
            // text of 1.0.
            const bool plain = text.find_first_not_of("0123456789./") == std::string::npos;
            g_inputScale.inputScale = ScaleOrOne(EvalNumberText(text.c_str()));
            if (!plain) {
                char shown[64];
                FormatScaleText(g_inputScale.inputScale, shown, sizeof shown);
                SetWindowTextA(combo, shown);
            }
            return 0;
        }
        if (code == CBN_CLOSEUP) {
            // Closed with no item chosen: the input scale stays as it was.
            const LRESULT sel = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
            const LRESULT len = sel == CB_ERR ? CB_ERR : ::SendMessageA(combo, CB_GETLBTEXTLEN, sel, 0);
            // A text longer than the buffer is ignored rather than read.
            if (len == CB_ERR || len > kScaleTextSize) return 0;
            char text[kScaleTextSize + 1] = {};
            ::SendMessageA(combo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text));
            g_inputScale.inputScale = ScaleOrOne(EvalNumberText(text));
            return 0;
        }
        handled = FALSE;
        return 0;
    }

    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
        // Clearing window here means OnDestroy's own-handle check no longer matches, and the
        // ratios fall back to 1.0 at once.
        ForgetWindow();
        handled = FALSE;
        return 0;
    }

    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
        RECT rc;
        if (::GetWindowRect(m_hWnd, &rc)) {
            // Saved as screen coordinates, so the next OpenInputScaleWindow places the window at
            // the same spot.
            g_inputScale.x = rc.left;
            g_inputScale.y = rc.top;
        }
        g_inputScale.drawingCombo = g_inputScale.inputCombo = nullptr;
        // Cleared only if it is still this window, so a newer handle is kept.
        if (g_inputScale.window == m_hWnd) g_inputScale.window = nullptr;
        handled = FALSE;
        return 0;
    }

    // Left button presses and releases are marked handled and go no further.
    LRESULT OnButton(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
};

CInputScaleWnd s_window;

void DestroyWindowAndForget() {
    // IsWindow guards against a handle whose window is already gone.
    if (g_inputScale.window && IsWindow(g_inputScale.window)) ::DestroyWindow(g_inputScale.window);
    ForgetWindow();
}

}  // namespace

int RegisterInputScaleWindow(HINSTANCE, HWND) {
    // On failure the state is left as it was and no font is made.
    if (!s_window.Register()) return 0;
    InputScaleState& st = g_inputScale;
    st.inputScale = 1.0;
    st.window = nullptr;
    st.boundView = nullptr;
    if (!st.font) {
        LOGFONTA lf = {};
        lf.lfHeight = 12;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        // The face name was zeroed, so copying at most LF_FACESIZE - 1 characters keeps it
        // terminated.
        strncpy(lf.lfFaceName, g_sysParam.SYSTEMFONT, LF_FACESIZE - 1);
        st.font = CreateFontIndirectA(&lf);
    }
    return 1;
}

int DestroyInputScaleWindow() {
    InputScaleState& st = g_inputScale;
    if (st.window) DestroyWindowAndForget();
    if (st.font) {
        // The font is deleted only here; combos made later get a null font through WM_SETFONT, and
        // painting uses the stock one.
        DeleteObject(st.font);
        st.font = nullptr;
    }
    return 1;
}

int OpenInputScaleWindow() {
    InputScaleState& st = g_inputScale;
    HWND main = GetMainWnd();
    if (st.blocked) {
        CadMessageBox(main, English() ? "This function cannot be used by a present command."
                                      : "現在のコマンドではこの機能は利用できません",
                      English() ? "Warning" : "警告", MB_OK);
        return 1;
    }
    // Without an active view, the earlier binding is kept.
    if (HWND view = GetActiveView()) {
        st.boundView = view;
        st.boundDb = GetViewDb(view);
    }
    if (!st.boundView || !st.boundDb) {
        // A window left open without a drawing to serve goes too.
        DestroyWindowAndForget();
        st.boundDb = nullptr;
        return 1;
    }
    if (!st.window || !IsWindow(st.window)) {
        // Done once: the initial 10,10 is relative to the main window's monitor, giving 1930,10 on
        // a monitor whose left edge is 1920; later positions come from OnDestroy in screen
        // coordinates and are not shifted again.
        if (!st.monitorShiftDone) {
            RECT monitor;
            if (GetWindowMonitorRect(main, &monitor) == 1) {
                st.x += monitor.left;
                st.y += monitor.top;
            }
            st.monitorShiftDone = 1;
        }
        const RECT rc = {st.x, st.y, st.x + kWidth, st.y + kHeight};
        st.window = s_window.Create(main, &rc, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0);
        if (!st.window) {
            ForgetWindow();
            return 1;
        }
    }
    // Filled before it shows, so that it never shows empty lists.
    const double sd = DrawingScale();
    FillCombos(sd);
    // Starting equal to the drawing scale makes the ratio 1; a drawing scale of 0 also gives 1.0,
    // since 0 is not a usable scale.
    st.inputScale = sd;
    ::ShowWindow(st.window, SW_SHOW);
    // Gives activation back to the main window so the popup does not keep it.
    if (main) SetActiveWindow(main);
    return 1;
}

int CloseInputScaleWindow() {
    DestroyWindowAndForget();
    return 1;
}

int SyncInputScaleWindow(HWND view) {
    InputScaleState& st = g_inputScale;
    if (!st.window) return 0;
    // Views of another drawing hide the window; SW_SHOWNA shows it again without activating it.
    if (GetViewDb(view) != st.boundDb) {
        ::ShowWindow(st.window, SW_HIDE);
    } else {
        ::ShowWindow(st.window, SW_SHOWNA);
        if (st.inputCombo) EnableWindow(st.inputCombo, IsModuleCmdRunning() ? FALSE : TRUE);
    }
    return 1;
}

int SetInputScaleBlocked(int blocked) {
    g_inputScale.blocked = blocked;
    return 1;
}

void SetInputScaleMode(int mode) { g_inputScale.mode = mode; }

// Both a nonzero mode and a window handle are needed; while the result is 0, every ratio except an
// override is 1.0.
unsigned IsInputScaleActive() { return g_inputScale.mode && g_inputScale.window ? 1 : 0; }

int EnableInputScaleCombo(int enable) {
    if (!g_inputScale.inputCombo) return 0;
    EnableWindow(g_inputScale.inputCombo, enable ? TRUE : FALSE);
    return 1;
}

void SetViewInputRatioOverride(HWND view, double inputToDrawing) {
    // At most one override per view: an existing one is removed before the new one is added.
    for (auto it = s_ratioOverrides.begin(); it != s_ratioOverrides.end(); ++it)
        if (it->first == view) {
            s_ratioOverrides.erase(it);
            break;
        }
    if (view && UsableScale(inputToDrawing)) s_ratioOverrides.emplace_back(view, inputToDrawing);
}

double GetDrawingToInputRatio() { return DrawingToInputRatioOf(GetActiveView()); }
// The reciprocal: ratio 2 gives 0.5.
double GetInputToDrawingRatio() { return 1.0 / DrawingToInputRatioOf(GetActiveView()); }
double GetInputToDrawingRatioOfView(HWND view) { return 1.0 / DrawingToInputRatioOf(view); }

// Drawing to input multiplies by the ratio and input to drawing divides: with ratio 2 the point
// (100, 40) becomes (200, 80) in input units.
int DrawingToInputPoint(double* point) { return ScalePoint(point, GetDrawingToInputRatio()); }
int DrawingToInputPointOfView(HWND view, double* point) {
    return ScalePoint(point, DrawingToInputRatioOf(view));
}
int InputToDrawingPoint(double* point) { return ScalePoint(point, GetInputToDrawingRatio()); }
int InputToDrawingPointOfView(HWND view, double* point) {
    return ScalePoint(point, GetInputToDrawingRatioOfView(view));
}
int ConvertPointToInput(double* point) { return DrawingToInputPoint(point); }
int ConvertPointToDrawing(double* point) { return InputToDrawingPoint(point); }

int ScaleElementToInput(ElementRecord* record) { return ScaleElement(record, GetDrawingToInputRatio()); }
int ScaleElementToDrawing(ElementRecord* record) { return ScaleElement(record, GetInputToDrawingRatio()); }
int ScaleElementToInputOfView(HWND view, ElementRecord* record) {
    return ScaleElement(record, DrawingToInputRatioOf(view));
}
int ScaleElementToDrawingOfView(HWND view, ElementRecord* record) {
    return ScaleElement(record, GetInputToDrawingRatioOfView(view));
}
