#pragma once
// Settings page "システム環境Ａ": command help, window positions, the numeric
// input window, colour handling and the background, rubber-line and highlight
// colours.
#include "dialogs/ColorNumberCombo.h"
#include "dialogs/SetConfigIds.h"
#include "dialogs/SetConfigPropertyPage.h"

class CSetConfig01Dlg : public CSetConfigPropertyPage<CSetConfig01Dlg> {
public:
    enum { IDD = IDD_SETCONFIG_01 };

    BEGIN_MESSAGE_TABLE(CSetConfig01Dlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        CMD_ENTRY(1401, OnBackgroundChange)
        CHAIN_BASE_ENTRY(CSetConfigPropertyPage<CSetConfig01Dlg>)
    END_MESSAGE_TABLE()

    // The store step (the page is left or OK is pressed).
    void Store();
    // Recomputes the rubber-line and highlight swatches for the background chosen
    // in list 1401; on a change (not at the show step) the arrays are overwritten
    // and both lists repainted.
    void UpdateColorSamples(bool changed);

    CColorNumberCombo m_background;  // 1401
    CColorNumberCombo m_rubber;      // 1402
    CColorNumberCombo m_highlight;   // 1403

private:
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDrawItem(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnBackgroundChange(WORD code, WORD id, HWND control, BOOL& handled);

    HWND m_toolHelp = nullptr, m_resetPositions = nullptr, m_numInput = nullptr;  // 1100..1102
    HWND m_faithful = nullptr, m_adjust = nullptr, m_invert = nullptr;            // 1204..1206
};

// The rubber-line swatch of a colour on a background: each channel XORed with the
// same channel of the background (the colour an XOR-drawn line shows).
COLORREF RubberLineSwatch(COLORREF color, COLORREF background);
// The 257-entry colour table of the active drawing adjusted to the background
// (CWM_GET_COLOR_TABLE, 101) into table; without an answer (no drawing open) the
// system colour table. True when the main window answered.
bool RequestColorTable(COLORREF* table);
