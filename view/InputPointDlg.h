#pragma once
// The point input dialog: two numbers typed as an offset from a point just picked
// (temporary point) or as absolute coordinates (coordinate input), each also set
// with a scroll bar or the calculator.
#include <windows.h>

#include "dialogs/DialogBase.h"
#include "view/InputPointDlgIds.h"

// The shared point-input record: the last typed pair, the typed point and its flag.
struct InputPointRecord {
    double lastX;
    double lastY;
    double x, y, z;   // the typed point
    int typed;        // 1 while a typed point waits for the command
};
extern InputPointRecord g_inputPoint;

enum InputPointMode : int { INPUT_TEMP_POINT = 0, INPUT_COORDINATE = 1 };

class CInputPointDlg : public CDialogBase<CInputPointDlg> {
public:
    CInputPointDlg(int mode, double x, double y);

    double X() const { return m_x; }
    double Y() const { return m_y; }

    BEGIN_MESSAGE_TABLE(CInputPointDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_HSCROLL, OnHScroll)
        CMD_ENTRY(IDC_INPUT_X_CALC, OnCalculator)
        CMD_ENTRY(IDC_INPUT_Y_CALC, OnCalculator)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCancel)
        CMD_RANGE_ENTRY(IDC_INPUT_X_EDIT, IDC_INPUT_Y_EDIT, OnEditChange)
        CHAIN_BASE_ENTRY(CDialogBase<CInputPointDlg>)
    END_MESSAGE_TABLE()

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnHScroll(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCalculator(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnCancel(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnEditChange(WORD code, WORD id, HWND ctrl, BOOL& handled);

    // Both scroll positions from the edit texts (nothing while there is no scale).
    void SyncScrollBars();
    void ShowValue(HWND edit, double value);
    double EditValue(HWND edit) const;

    int m_range = 5000;
    double m_scaleX = 0.0, m_scaleY = 0.0;
    HWND m_editX = nullptr, m_editY = nullptr, m_once = nullptr, m_barX = nullptr, m_barY = nullptr;
    double m_x, m_y;
    int m_mode;
    int m_sync = 1;
};

// A text read as a number: 0 for a text that is not a number or not finite.
double ParseInputNumber(const char* text);
// The scroll position of a value for a scale and range: value / scale x range plus
// half the range, clamped to 0..range.
int InputScrollPosition(double value, double scale, int range);

// Runs the dialog for a temporary point: on OK adds the typed offset (in input
// units) to point and returns 1; 0 on cancel or without a view.
int RunTempPointDialog(double point[2]);
// Runs the dialog for a typed coordinate: on OK the typed point waits in
// g_inputPoint with its flag, on cancel the flag is cleared. 1, or 0 without a view.
int RunCoordInputDialog();
