#pragma once
// The tool panel of the pane "基本操作": the paper, scale and coordinate
// read-outs, the current colour, line type, line settings and layer, the snap
// mode toggles and the input mode toggles. Which of the four sections show is
// the setting "ToolPanelDispMode" (0x01 read-out, 0x02 attributes and layer,
// 0x04 snap modes, 0x08 input modes).
#include "panels/LineAttrCombo.h"
#include "panels/PanelCheckButton.h"
#include "panels/ToolPanelLayout.h"
#include "platform/Handles.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "dialogs/LayerDialogs.h"

// Messages of the panel.
constexpr UINT CWM_TOOL_REFRESH = WM_USER;       // lParam 0: also reload the layer picker and colour chooser
constexpr UINT CWM_TOOL_SHOW_COORD = 0x8000;     // lParam: two doubles x, y, or 0 to clear

// Current attributes while no drawing view is active.
extern int g_curColorNo;  // 4 at start-up
extern int g_curLineType;
extern int g_curLineWidth;
extern int g_curLineEndStart;
extern int g_curLineEndEnd;

class CToolPanel : public CMsgWindow, public CMessageFilter, public CIdleHandler {
public:
    CToolPanel();
    ~CToolPanel() override;

    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    BOOL OnIdle() override { return FALSE; }

    BEGIN_MESSAGE_TABLE(CToolPanel)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_ERASEBKGND, OnEraseBkgnd)
        MSG_ENTRY(WM_CTLCOLORSTATIC, OnCtlColorStatic)
        MSG_ENTRY(WM_CTLCOLORBTN, OnCtlColorBtn)
        MSG_ENTRY(CWM_TOOL_REFRESH, OnToolRefresh)
        MSG_ENTRY(CWM_TOOL_SHOW_COORD, OnShowCoord)
        CMD_ENTRY(5001, OnColorChosen)
        CMD_ENTRY(5002, OnLineTypeChosen)
        CMD_ENTRY(5000, OnLineEndChosen)
        CMD_ENTRY(5003, OnLineEndChosen)
        CMD_ENTRY(5004, OnLineWidthChosen)
        CMD_ENTRY(3313, OnLineSettings)
        CMD_ENTRY(3310, OnLayerManager)
        CMD_ENTRY(3314, OnLayerTiles)
        CMD_ENTRY(3312, OnLayerPicked)
        CMD_ENTRY(3311, OnCurrentLayerDlg)
        CMD_ENTRY(3315, OnAddLayer)
        CMD_ENTRY(8003, OnCoordDispDlg)
        CMD_ENTRY(3402, OnSnapToggle)
        CMD_ENTRY(3404, OnSnapToggle)
        CMD_ENTRY(3405, OnSnapToggle)
        CMD_ENTRY(3410, OnSnapToggle)
        CMD_ENTRY(3411, OnSnapToggle)
        CMD_ENTRY(3412, OnSnapToggle)
        CMD_ENTRY(3418, OnSnapToggle)
        CMD_ENTRY(3408, OnPickUpButton)
        CMD_ENTRY(3989, OnCoordInputButton)
        CMD_ENTRY(3516, OnGridButton)
        CMD_ENTRY(3406, OnKeyCursorButton)
        CMD_ENTRY(3999, OnMidPointButton)
        CMD_ENTRY(3409, OnTempPointButton)
        CMD_ENTRY(100, OnLayerTilesState)
        CMD_ENTRY(200, OnLayerPickerCommand)
        CMD_ENTRY(3821, OnRepaintLayerPicker)
        CMD_ENTRY(3822, OnAttrResync)
        CMD_ENTRY(3230, OnEditDrawing)
        CMD_RANGE_ENTRY(3510, 3512, OnCursorType)
        CMD_ENTRY(10, OnRelayout)
        MSG_ENTRY(WM_COMMAND, OnOtherCommand)
    END_MESSAGE_TABLE()

    // The line settings dialog: given width, start and end line ends, answers
    // the dialog result with the chosen values in place. Tests give the answer.
    using LineSettingsRunner = INT_PTR (*)(HWND owner, int values[3]);
    static void SetLineSettingsRunner(LineSettingsRunner runner);

    const ToolPanelLayout& GetLayout() const { return m_layout; }

protected:
    const char* GetWndClassName() const override { return "KvToolPanel"; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCtlColorStatic(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCtlColorBtn(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnToolRefresh(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnShowCoord(UINT, WPARAM, LPARAM, BOOL&);

    LRESULT OnColorChosen(WORD, WORD, HWND, BOOL&);
    LRESULT OnLineTypeChosen(WORD, WORD, HWND, BOOL&);
    LRESULT OnLineEndChosen(WORD, WORD, HWND, BOOL&);
    LRESULT OnLineWidthChosen(WORD, WORD, HWND, BOOL&);
    LRESULT OnLineSettings(WORD, WORD, HWND, BOOL&);
    LRESULT OnLayerManager(WORD, WORD, HWND, BOOL&);
    LRESULT OnLayerTiles(WORD, WORD, HWND, BOOL&);
    LRESULT OnLayerPicked(WORD, WORD, HWND, BOOL&);
    LRESULT OnCurrentLayerDlg(WORD, WORD, HWND, BOOL&);
    LRESULT OnAddLayer(WORD, WORD, HWND, BOOL&);
    LRESULT OnCoordDispDlg(WORD, WORD, HWND, BOOL&);
    LRESULT OnSnapToggle(WORD, WORD, HWND, BOOL&);
    LRESULT OnPickUpButton(WORD, WORD, HWND, BOOL&);
    LRESULT OnCoordInputButton(WORD, WORD, HWND, BOOL&);
    LRESULT OnGridButton(WORD, WORD, HWND, BOOL&);
    LRESULT OnKeyCursorButton(WORD, WORD, HWND, BOOL&);
    LRESULT OnMidPointButton(WORD, WORD, HWND, BOOL&);
    LRESULT OnTempPointButton(WORD, WORD, HWND, BOOL&);
    LRESULT OnLayerTilesState(WORD, WORD, HWND, BOOL&);
    LRESULT OnLayerPickerCommand(WORD, WORD, HWND, BOOL&);
    LRESULT OnRepaintLayerPicker(WORD, WORD, HWND, BOOL&);
    LRESULT OnAttrResync(WORD, WORD, HWND, BOOL&);
    LRESULT OnEditDrawing(WORD, WORD, HWND, BOOL&);
    LRESULT OnCursorType(WORD, WORD, HWND, BOOL&);
    LRESULT OnRelayout(WORD, WORD, HWND, BOOL&);
    LRESULT OnOtherCommand(UINT, WPARAM, LPARAM, BOOL&);

    HWND Child(int id) const { return GetDlgItem(m_hWnd, id); }
    void RepaintChild(int id) const;
    void CreateChildren();
    HWND CreateStatic(int id, const char* text, POINT at, int cx, int cy, HFONT font);
    void CreateButton(int slot, int id, const char* caption, POINT at, int cx);

    ToolPanelLayout m_layout;
    COLORREF m_panelColor = 0;
    CBrushHandle m_panelBrush;
    CFontHandle m_f1, m_f2, m_f3, m_f4;
    CPanelCheckButton m_buttons[19];
    CLineColorCombo m_colorCombo;
    CLineTypeCombo m_lineTypeCombo;
    CLineWidthCombo m_widthCombo;
    CLineEndTypeCombo m_startEndCombo{0};
    CLineEndTypeCombo m_endEndCombo{1};
    CLayerSetCurrDlg m_layerDlg;
    bool m_layerDlgMade = false;
};

// The tool panel window, 0 before it exists.
HWND GetToolPanelWnd();
// Sends the attribute resync (3822) to the panel.
void RefreshToolPanelAttr();
// PEV_INFO when no event is pending, then the resync; 1.
int NotifyAttrChanged();
// PEV_INFO when no event is pending; 1.
int PostInfoEvent();
// Shows a drawing point (x, y doubles) in the coordinate read-out; 0 clears it.
LRESULT SetToolPanelCoord(const double* point);
// Shows the snap-mode mask (normalised) on the snap buttons of the panel and the popup.
void SyncSnapButtons();
// The paper read-out for the active view; 1.
int UpdateToolPanelInfo();

// The offset of the temporary point typed into items 333 (x) and 444 (y) of box 0
// while the temporary-point mode is on; the wait loop writes it.
struct TempPointOffset {
    double x;
    double y;
};
extern TempPointOffset g_tempPointOffset;
