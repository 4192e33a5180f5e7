#pragma once
// CCreateZumenDlg: the drawing information of a new drawing (create mode) or of the
// active drawing (edit mode): name, author, comment, paper, orientation, scale,
// drawing size, layer pattern and origin. OK fills the caller's DrawingInfo and
// makes the chosen values the defaults of the next new drawing.
#include <windows.h>

#include <string>

#include "dialogs/DialogBase.h"
#include "document/LayerPattern.h"
#include "engine/DrawingRecords.h"
#include "resources/dialogs.h"

class CCreateZumenDlg : public CDialogBase<CCreateZumenDlg> {
public:
    enum { kEditMode = 0, kCreateMode = 1 };
    // Row of the paper list entry "その他" (custom size) in the paper-size table.
    static constexpr int kCustomPaperRow = 28;

    CCreateZumenDlg(DrawingInfo* info, int mode);

    BEGIN_MESSAGE_TABLE(CCreateZumenDlg)
        MSG_ENTRY(WM_INITDIALOG, OnInitDialog)
        CMD_ENTRY(IDOK, OnOK)
        CMD_ENTRY(IDCANCEL, OnCloseCmd)
        CMD_ENTRY(IDC_ORIENT_LIST, OnPaperChange)
        CMD_ENTRY(IDC_PAPER_LIST, OnPaperChange)
        CMD_ENTRY(IDC_HISTORY_NAME, OnHistoryButton)
        CMD_ENTRY(IDC_HISTORY_AUTHOR, OnHistoryButton)
        CMD_ENTRY(IDC_HISTORY_COMMENT, OnHistoryButton)
        CMD_ENTRY(IDC_HISTORY_SCALE, OnHistoryButton)
        CMD_ENTRY(IDC_SCALE_COMBO, OnScaleChange)
        CMD_ENTRY(IDC_PAPER_WIDTH, OnPaperSizeEdit)
        CMD_ENTRY(IDC_PAPER_HEIGHT, OnPaperSizeEdit)
        CMD_RANGE_ENTRY(1236, 1259, OnHistoryItem)
        CHAIN_BASE_ENTRY(CDialogBase<CCreateZumenDlg>)
    END_MESSAGE_TABLE()

    // Row of the paper-size table for the current choice: 0..27 a standard paper,
    // 28 "その他", -1 nothing chosen or no such row.
    int FindPaperRow() const;
    // Stores the fields into the record and the new defaults; 1 to end the
    // dialog, 0 to stay (after telling the user what is wrong).
    int StoreDrawingInfo();
    // Fills the drawing-size read-out for the scale.
    void UpdateDrawingSize(double scale);

protected:
    CCreateZumenDlg(UINT templateId, DrawingInfo* info, int mode, bool startDialog);

    // The show step shared with the start dialog.
    LRESULT OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnOK(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnPaperChange(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnHistoryButton(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnScaleChange(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnPaperSizeEdit(WORD code, WORD id, HWND ctrl, BOOL& handled);
    LRESULT OnHistoryItem(WORD code, WORD id, HWND ctrl, BOOL& handled);

    void TakeControls();
    void FillPaperList();
    void FillOrientationList();
    int FillScaleList();
    void FillLayerPatternList();
    void TakeDefaults();
    void ShowRecord(int scaleItem);
    void SelectPaperOfRecord();
    void SelectPaperRow(int row);
    void ShowHistory(int key);
    void SetSizeField(HWND field, double value);
    double EvaluateText(HWND field) const;
    bool BadField(HWND field, bool focus);

    // "A4 横" -> "A4", "横".
    static void SplitPaperName(const char* name, std::string& paper, std::string& orientation);

    HWND m_name = nullptr, m_author = nullptr, m_comment = nullptr;
    HWND m_paperWidth = nullptr, m_paperHeight = nullptr;
    HWND m_drawingWidth = nullptr, m_drawingHeight = nullptr;
    HWND m_paperList = nullptr, m_orientList = nullptr, m_scaleCombo = nullptr;
    HWND m_patternList = nullptr;
    HWND m_originLowerLeft = nullptr, m_originCentre = nullptr;
    int m_historyKey = 0;          // index 0..3 of the history shown last
    DrawingInfo* m_info;
    char m_patternNames[kLayerPatternMax][kLayerPatternNameSize] = {};
    int m_patternCount = 0;
    int m_mode;                    // kCreateMode or kEditMode
    bool m_startDialog;
    bool m_showing = false;        // true while the show step fills the fields
};
