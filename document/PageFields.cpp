/*
 * Builds and reads the page fields shared by the page dialogs: paper, scale and drawing size,
 * placement, texts and their input histories. Init fills the combos and shows the new-page
 * defaults, and ShowPageEntryFields loads one page row into the controls. OnPageFieldsCommand
 * keeps the drawing size in step with scale and paper edits and opens the history popups.
 * ReadPageEntryFields checks the fields and writes them back to the row only when every check
 * passes, then updates the histories, the tree label and the defaults for the next new page.
 */
#include "document/PageFields.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cmdhost/CmdHistory.h"
#include "core/CadSystem.h"
#include "core/MsgText.h"
#include "core/ProfileAccess.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "document/DocumentServices.h"
#include "document/PageDialogIds.h"
#include "view/Geometry.h"
#include "view/MonitorRects.h"

namespace {

const double kPi = 3.14159265358979323846;
// Parallel to kHistoryFields: index k is the history kind stored in the dialog property, naming
// the profile key and the field a chosen item fills.
const char* const kHistoryKeys[5] = {"NZ_STR1", "NZ_STR2", "NZ_STR3", "NZ_STR4", "NZ_STR4"};
const int kHistoryFields[5] = {IDC_PF_NAME, IDC_PF_AUTHOR, IDC_PF_COMMENT, IDC_PF_SCALE, IDC_PF_PLACE_SCALE};

// The history a popup of the dialog belongs to (0..4), per dialog window.
const char kHistoryProp[] = "KelvoraPageHistory";

// One translated static label; InitPageFieldsDialog picks the english or japanese text for every
// entry by the language setting.
struct Label {
    int id;
    const char* japanese;
    const char* english;
};
const Label kLabels[] = {
    {IDC_PF_PAPER_X_LABEL, "用紙横ｻｲｽﾞ", "Paper X"},
    {IDC_PF_PAPER_Y_LABEL, "用紙縦ｻｲｽﾞ", "Paper Y"},
    {IDC_PF_DRAW_X_LABEL, "図面横ｻｲｽﾞ", "Draw  X"},
    {IDC_PF_DRAW_Y_LABEL, "図面縦ｻｲｽﾞ", "Draw  Y"},
    {IDC_PF_PATTERN_LABEL, "登録パターン", "Pattern"},
    {IDC_PF_TRANSFORM, "参照", "Get"},
    {IDC_PF_ORIGIN_LABEL, "原点", "Origin"},
    {IDC_PF_TILT_LABEL, "傾き", "Slant"},
    {IDC_PF_D_LABEL, "表", "D"},
    {IDC_PF_E_LABEL, "編", "E"},
    {IDC_PF_PAGE_NAME_LABEL, "ページ名", "Page Name"},
    {IDC_PF_FILE_LABEL, "ファイル名", "File Name"},
    {IDC_PF_REFERENCE_LABEL, "外部参照", "Out Read"},
    {IDC_PF_SCALE_X_LABEL, "倍率-X", "Scale"},
    {IDC_PF_PAPER_INFO_LABEL, "[ 図面情報 ]", "Paper Info"},
    {IDC_PF_ARRANGE_LABEL, "[ 配置情報 ]", "Arrangement Info"},
};

// A missing control is skipped, so one routine serves dialogs that lack some fields.
void SetItemText(HWND dialog, int id, const char* text) {
    if (HWND item = GetDlgItem(dialog, id)) SetWindowTextA(item, text);
}

// Up to 15 significant digits, so a value such as 0.1 shows as 0.1 rather than a long binary
// expansion.
void SetNumber(HWND dialog, int id, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15lg", value);
    SetItemText(dialog, id, text);
}

void Enable(HWND dialog, int id, bool on) {
    if (HWND item = GetDlgItem(dialog, id)) EnableWindow(item, on ? TRUE : FALSE);
}

// Sizes the buffer from the text length plus the terminator; a missing control gives an empty
// string.
std::string ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return std::string();
    const int length = GetWindowTextLengthA(item);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    GetWindowTextA(item, buffer.data(), static_cast<int>(buffer.size()));
    return buffer.data();
}

// A text field of at most 256 bytes, cut at a character boundary.
void ReadText(HWND dialog, int id, char* out, size_t size) { CopyTextBounded(out, size, ItemText(dialog, id)); }

// Non-numeric text reads as 0 through atof.
double ItemNumber(HWND dialog, int id) { return std::atof(ItemText(dialog, id).c_str()); }

void Warn(HWND dialog, int textId) {
    CadMessageBox(dialog, GetMsgText(textId), GetMsgText(5150), MB_OK | MB_ICONEXCLAMATION);
}

// No selection counts as the custom paper entry, so its width and height fields are used.
int PaperEntry(HWND dialog) {
    const LRESULT sel = SendDlgItemMessageA(dialog, IDC_PF_PAPER, CB_GETCURSEL, 0, 0);
    return sel == CB_ERR ? kCustomPaperEntry : static_cast<int>(sel);
}

void ShowScale(HWND dialog, int id, double scale) {
    char text[64];
    FormatScaleText(scale, text, sizeof text);
    SetItemText(dialog, id, text);
}

// The scale text: the chosen list item while a selection change is reported (the edit
// part still holds the old text then), else the edit's text.
std::string ScaleText(HWND dialog, bool selectionChange) {
    HWND combo = GetDlgItem(dialog, IDC_PF_SCALE);
    const LRESULT sel = selectionChange ? SendMessageA(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (sel == CB_ERR) return ItemText(dialog, IDC_PF_SCALE);
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, sel, 0);
    if (length < 0) return ItemText(dialog, IDC_PF_SCALE);
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

// 802 and 803 from the scale and the custom or table paper size.
void RecomputeDrawingSize(HWND dialog, bool selectionChange = false) {
    // For example a custom paper of 420 by 297 with scale 2 gives a drawing of 210 by 148.5.
    const double scale = EvalNumberText(ScaleText(dialog, selectionChange).c_str());
    // A zero, negative or unparsable scale leaves the drawing fields as they are instead of
    // dividing by it.
    if (!(scale > 0)) return;
    const int entry = PaperEntry(dialog);
    double w, h;
    // Index kCustomPaperEntry and anything above it read the typed paper size; lower indexes read
    // the paper table.
    if (entry >= kCustomPaperEntry) {
        w = ItemNumber(dialog, IDC_PF_PAPER_W);
        h = ItemNumber(dialog, IDC_PF_PAPER_H);
        // Negative typed sizes are shown as a drawing size of 0.
        if (w < 0) w = 0;
        if (h < 0) h = 0;
    } else {
        w = g_paperSizeTable[entry].horiz;
        h = g_paperSizeTable[entry].vert;
    }
    SetNumber(dialog, IDC_PF_DRAW_W, w / scale);
    SetNumber(dialog, IDC_PF_DRAW_H, h / scale);
}

// Appends every scale from the shared scale list; existing items stay.
void FillScaleCombo(HWND dialog, int id) {
    HWND combo = GetDlgItem(dialog, id);
    if (!combo) return;
    std::vector<std::string> scales;
    GetScaleList(scales);
    for (const std::string& s : scales) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
}

}  // namespace

bool PageDialogsInEnglish() { return g_sysParam.LANGUAGE != 0; }

// Scans only the table rows before the custom entry; a code no row holds maps to the custom entry.
int PaperEntryOfCode(int code) {
    for (int i = 0; i < kCustomPaperEntry; ++i)
        if (g_paperSizeTable[i].code == code) return i;
    return kCustomPaperEntry;
}

void InitPageFieldsDialog(HWND dialog) {
    RECT monitor, rc;
    // Centers the dialog on the monitor that holds it without resizing it; if either rectangle
    // fails it stays where it is.
    if (GetWindowMonitorRect(dialog, &monitor) && GetWindowRect(dialog, &rc)) {
        const int w = rc.right - rc.left, h = rc.bottom - rc.top;
        SetWindowPos(dialog, nullptr, monitor.left + (monitor.right - monitor.left - w) / 2,
                     monitor.top + (monitor.bottom - monitor.top - h) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetItemText(dialog, IDC_PF_NAME_LABEL, GetMsgText(5110));
    SetItemText(dialog, IDC_PF_AUTHOR_LABEL, GetMsgText(5111));
    SetItemText(dialog, IDC_PF_COMMENT_LABEL, GetMsgText(5112));
    SetItemText(dialog, IDC_PF_SCALE_LABEL, GetMsgText(5113));
    SetItemText(dialog, IDC_PF_PAPER_LABEL, GetMsgText(5114));
    SetItemText(dialog, IDC_PF_LAYER_LABEL, GetMsgText(7327));
    // The layer label and combo are given text but hidden.
    for (int id : {IDC_PF_LAYER_LABEL, IDC_PF_LAYER_COMBO})
        if (HWND item = GetDlgItem(dialog, id)) ShowWindow(item, SW_HIDE);
    const bool english = PageDialogsInEnglish();
    for (const Label& l : kLabels) SetItemText(dialog, l.id, english ? l.english : l.japanese);
    // In English the cancel button and two more buttons also get English captions.
    if (english) {
        SetItemText(dialog, IDCANCEL, "Cancel");
        SetItemText(dialog, 1501, "Add");
        SetItemText(dialog, 1502, "Del");
    }
    for (int i = 0; i < kCustomPaperEntry; ++i)
        SendDlgItemMessageA(dialog, IDC_PF_PAPER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_paperSizeTable[i].name));
    // Appended after the table names, so in an unsorted list it sits at index kCustomPaperEntry,
    // the custom entry that PaperEntry and PaperEntryOfCode use.
    SendDlgItemMessageA(dialog, IDC_PF_PAPER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("その他"));
    FillScaleCombo(dialog, IDC_PF_SCALE);
    FillScaleCombo(dialog, IDC_PF_PLACE_SCALE);
    for (int id : {IDC_PF_NAME, IDC_PF_AUTHOR, IDC_PF_COMMENT})
        SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, kLayerNameSize - 1, 0);

    const NewPageDefaults& d = g_newPageDefaults;
    // A stored entry outside 0..kCustomPaperEntry falls back to the first table paper.
    int entry = d.paperEntry < 0 || d.paperEntry > kCustomPaperEntry ? 0 : d.paperEntry;
    SendDlgItemMessageA(dialog, IDC_PF_PAPER, CB_SETCURSEL, entry, 0);
    ShowScale(dialog, IDC_PF_SCALE, d.scale);
    SetNumber(dialog, IDC_PF_PAPER_W, d.paperWidth);
    SetNumber(dialog, IDC_PF_PAPER_H, d.paperHeight);
    // Must follow the scale and paper fields, because the drawing size is computed from the text
    // already in them.
    RecomputeDrawingSize(dialog);
    SetItemText(dialog, IDC_PF_NAME, d.drawingName);
    SetItemText(dialog, IDC_PF_AUTHOR, d.author);
    SetItemText(dialog, IDC_PF_COMMENT, d.comment);
    Enable(dialog, IDC_PF_PAPER_W, entry == kCustomPaperEntry);
    Enable(dialog, IDC_PF_PAPER_H, entry == kCustomPaperEntry);
    for (int id : {IDC_PF_ORIGIN_X, IDC_PF_ORIGIN_Y, IDC_PF_TILT}) SetItemText(dialog, id, "0");
    SetItemText(dialog, IDC_PF_PLACE_SCALE, "1");
    SetItemText(dialog, IDC_PF_SCALE_Y, "1");
}

void ShowPageEntryFields(HWND dialog, const PageListEntry* row) {
    if (!row) return;
    SetItemText(dialog, IDC_PF_NAME, row->drawingName);
    SetItemText(dialog, IDC_PF_AUTHOR, row->author);
    SetItemText(dialog, IDC_PF_COMMENT, row->comment);
    SetItemText(dialog, IDC_PF_FILE, row->fileName);
    ShowScale(dialog, IDC_PF_SCALE, row->scale);
    // A paper kind of 0 is looked up as code -1, which selects the custom entry unless the table
    // holds that code.
    const int entry = PaperEntryOfCode(row->paperKind == 0 ? -1 : row->paperKind);
    SendDlgItemMessageA(dialog, IDC_PF_PAPER, CB_SETCURSEL, entry, 0);
    SetNumber(dialog, IDC_PF_PAPER_W, row->paperWidth);
    SetNumber(dialog, IDC_PF_PAPER_H, row->paperHeight);
    SetNumber(dialog, IDC_PF_DRAW_W, row->extentX);
    SetNumber(dialog, IDC_PF_DRAW_H, row->extentY);
    SetNumber(dialog, IDC_PF_ORIGIN_X, row->origin[0]);
    SetNumber(dialog, IDC_PF_ORIGIN_Y, row->origin[1]);
    // Tilt is stored in radians and shown in degrees, e.g. pi/2 shows as 90.
    SetNumber(dialog, IDC_PF_TILT, row->tilt * 180.0 / kPi);
    SetNumber(dialog, IDC_PF_PLACE_SCALE, row->scaleX);
    // Page 0 always shows a Y scale of 1.
    SetNumber(dialog, IDC_PF_SCALE_Y, row->page == 0 ? 1.0 : row->scaleY);
    for (int id : {IDC_PF_NAME, IDC_PF_AUTHOR, IDC_PF_COMMENT, IDC_PF_SCALE, IDC_PF_PAPER, IDC_PF_TREE, 7000, 7001,
                   7002, 7003})
        Enable(dialog, id, true);
    // Placement fields and the transform button are enabled only for rows at depth 1.
    const bool placed = row->depth == 1;
    for (int id : {IDC_PF_PLACE_SCALE, IDC_PF_SCALE_Y, IDC_PF_ORIGIN_X, IDC_PF_ORIGIN_Y, IDC_PF_TILT, 7004,
                   IDC_PF_TRANSFORM})
        Enable(dialog, id, placed);
    Enable(dialog, IDC_PF_PAPER_W, entry == kCustomPaperEntry);
    Enable(dialog, IDC_PF_PAPER_H, entry == kCustomPaperEntry);
    CheckDlgButton(dialog, IDC_PF_REFERENCE, (row->flags & kPageReference) ? BST_CHECKED : BST_UNCHECKED);
    // The geodetic marker is visible only when the row's geodetic value is exactly 1.
    if (HWND geodetic = GetDlgItem(dialog, IDC_PF_GEODETIC)) ShowWindow(geodetic, row->geodetic == 1 ? SW_SHOW : SW_HIDE);
}

// Works on a copy, so on any failed check the row is untouched and 0 is returned after a warning;
// 1 means the row now holds the fields.
int ReadPageEntryFields(HWND dialog, PageListEntry* row) {
    if (!row) return 0;
    PageListEntry read = *row;
    // The file name is read only in dialogs that have that field; otherwise the row's name is
    // kept.
    if (GetDlgItem(dialog, IDC_PF_FILE)) ReadText(dialog, IDC_PF_FILE, read.fileName, sizeof read.fileName);
    ReadText(dialog, IDC_PF_NAME, read.drawingName, sizeof read.drawingName);
    ReadText(dialog, IDC_PF_AUTHOR, read.author, sizeof read.author);
    ReadText(dialog, IDC_PF_COMMENT, read.comment, sizeof read.comment);

    const std::string scaleText = ItemText(dialog, IDC_PF_SCALE);
    const double scale = EvalNumberText(scaleText.c_str());
    // The negated test also rejects NaN from unparsable text.
    if (!(scale > 0)) {
        Warn(dialog, 7490);
        return 0;
    }
    read.scale = scale;
    const int entry = PaperEntry(dialog);
    if (entry >= kCustomPaperEntry) {
        const double w = EvalNumberText(ItemText(dialog, IDC_PF_PAPER_W).c_str());
        const double h = EvalNumberText(ItemText(dialog, IDC_PF_PAPER_H).c_str());
        // Checks width then height; the first one not above zero is reset to 0 in the dialog and
        // the read fails.
        for (auto field : {std::make_pair(IDC_PF_PAPER_W, w), std::make_pair(IDC_PF_PAPER_H, h)}) {
            if (field.second > 0) continue;
            SetItemText(dialog, field.first, "0");
            Warn(dialog, 7491);
            return 0;
        }
        read.paperWidth = w;
        read.paperHeight = h;
        read.paperKind = 0;
    } else {
        read.paperWidth = g_paperSizeTable[entry].horiz;
        read.paperHeight = g_paperSizeTable[entry].vert;
        read.paperKind = static_cast<int16_t>(g_paperSizeTable[entry].code);
    }
    // Extent is paper size over scale, e.g. 420 at scale 2 gives 210.
    read.extentX = read.paperWidth / scale;
    read.extentY = read.paperHeight / scale;
    read.origin[0] = ItemNumber(dialog, IDC_PF_ORIGIN_X);
    read.origin[1] = ItemNumber(dialog, IDC_PF_ORIGIN_Y);
    // Degrees back to radians, e.g. 90 becomes pi/2.
    read.tilt = ItemNumber(dialog, IDC_PF_TILT) / 180.0 * kPi;
    const std::string placeText = ItemText(dialog, IDC_PF_PLACE_SCALE);
    double placeScale = EvalNumberText(placeText.c_str());
    // A missing or non-positive placement scale becomes 1.
    if (!(placeScale > 0)) placeScale = 1.0;
    // The Y scale takes the new placement scale only when it differs from the row's X scale by
    // more than 1e-8; otherwise the row's Y scale is kept, e.g. X 2 entered as 2 keeps Y, entered
    // as 3 sets both to 3.
    if (std::fabs(placeScale - row->scaleX) > 1e-8) read.scaleY = placeScale;
    read.scaleX = placeScale;
    // The reference flag is changed only when the dialog has that checkbox.
    if (GetDlgItem(dialog, IDC_PF_REFERENCE)) {
        if (IsDlgButtonChecked(dialog, IDC_PF_REFERENCE) == BST_CHECKED) read.flags |= kPageReference;
        else read.flags &= static_cast<uint8_t>(~kPageReference);
    }

    // The read succeeded: the row, the histories, the tree item and the defaults take it.
    *row = read;
    AddInputHistory(read.drawingName, kHistoryKeys[0]);
    AddInputHistory(read.author, kHistoryKeys[1]);
    AddInputHistory(read.comment, kHistoryKeys[2]);
    AddInputHistory(scaleText.c_str(), kHistoryKeys[3]);
    AddInputHistory(EvalNumberText(placeText.c_str()) > 0 ? placeText.c_str() : "0", kHistoryKeys[4]);
    // Renames the row's tree item in place when the dialog has a tree and the row has an item.
    if (HWND tree = GetDlgItem(dialog, IDC_PF_TREE)) {
        if (row->treeItem) {
            TVITEMA item = {};
            item.mask = TVIF_TEXT;
            item.hItem = row->treeItem;
            item.pszText = row->drawingName;
            SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    // The successful read becomes the defaults InitPageFieldsDialog shows for the next new page.
    NewPageDefaults& d = g_newPageDefaults;
    d.paperEntry = entry;
    d.paperWidth = read.paperWidth;
    d.paperHeight = read.paperHeight;
    d.scale = read.scale;
    d.placementScale = read.scaleX;
    CopyTextBounded(d.drawingName, sizeof d.drawingName, read.drawingName);
    CopyTextBounded(d.author, sizeof d.author, read.author);
    CopyTextBounded(d.comment, sizeof d.comment, read.comment);
    return 1;
}

int OnPageFieldsCommand(HWND dialog, WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Five history buttons, one per kind; kind plus 1 is stored so an unset property reads as 0
    // and is ignored below.
    if (id >= IDC_PF_HISTORY_FIRST && id <= IDC_PF_HISTORY_FIRST + 4) {
        const int kind = id - IDC_PF_HISTORY_FIRST;
        SetPropA(dialog, kHistoryProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kind + 1)));
        RECT rc = {};
        if (HWND button = GetDlgItem(dialog, id)) {
            GetWindowRect(button, &rc);
            // Converts the button rectangle from screen to dialog client coordinates and opens the
            // popup at its bottom-left corner.
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
        }
        ShowInputHistoryMenu(dialog, MAKELPARAM(rc.left, rc.bottom), kHistoryKeys[kind]);
        return 1;
    }
    // Menu ids cover 24 history items; the item index is the id minus the first id.
    if (id >= kInputHistoryFirstMenuId && id <= kInputHistoryFirstMenuId + 23) {
        const int kind = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(dialog, kHistoryProp))) - 1;
        if (kind < 0 || kind > 4) return 1;
        // The item is terminated explicitly, then cut to the field limit before it is shown.
        char text[kInputHistoryTextSize] = {};
        GetInputHistoryItem(text, id - kInputHistoryFirstMenuId);
        text[sizeof text - 1] = '\0';
        // A history item is held to the field's limit like typed text.
        char bounded[kLayerNameSize];
        CopyTextBounded(bounded, sizeof bounded, text);
        SetItemText(dialog, kHistoryFields[kind], bounded);
        // Posts a scale notification with code 0, so the drawing size is recomputed from the new
        // edit text after this handler returns.
        if (kind == 3) PostMessageA(dialog, WM_COMMAND, IDC_PF_SCALE, 0);
        // A placement scale item fills both the X and Y placement fields.
        if (kind == 4) {
            SetItemText(dialog, IDC_PF_SCALE_Y, bounded);
            PostMessageA(dialog, WM_COMMAND, IDC_PF_PLACE_SCALE, 0);
        }
        // The chosen item is recorded again in its history.
        AddInputHistory(bounded, kHistoryKeys[kind]);
        return 1;
    }
    // Any notification from these fields recomputes; for a scale list selection the list item's
    // text is used because the edit part is not yet updated.
    if (id == IDC_PF_SCALE || id == IDC_PF_PAPER_W || id == IDC_PF_PAPER_H) {
        RecomputeDrawingSize(dialog, id == IDC_PF_SCALE && code == CBN_SELCHANGE);
        return 1;
    }
    // Choosing a table paper copies its size into the disabled fields and recomputes; choosing the
    // custom entry only enables the fields and keeps the typed size.
    if (id == IDC_PF_PAPER && code == CBN_SELCHANGE) {
        const int entry = PaperEntry(dialog);
        const bool custom = entry >= kCustomPaperEntry;
        Enable(dialog, IDC_PF_PAPER_W, custom);
        Enable(dialog, IDC_PF_PAPER_H, custom);
        if (!custom) {
            SetNumber(dialog, IDC_PF_PAPER_W, g_paperSizeTable[entry].horiz);
            SetNumber(dialog, IDC_PF_PAPER_H, g_paperSizeTable[entry].vert);
            RecomputeDrawingSize(dialog);
        }
        return 1;
    }
    return 0;
}
