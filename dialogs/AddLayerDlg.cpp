/*
 * Two dialogs that add a layer to the layer model built into m_list. CAddLayerDlg fills its number
 * combo with the free layer numbers of the current page's row and proposes the first free one with
 * a default name. At OK it writes the name, group and display and detect bits straight into the
 * drawing database. When the current page is an external reference only that page gets them;
 * otherwise the current page and every non-reference page where the number is still free get them.
 * CAddLayerDlg2 serves the layer tree in three modes (add, edit layer, edit group); it only
 * validates the entries and leaves them in m_groupName, m_layerName and m_layerIndex for its
 * caller.
 */
#include "dialogs/LayerDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/CadSystem.h"
#include "core/StrUtil.h"
#include "document/DocumentServices.h"
#include "engine/EngineDb.h"
#include "panels/ToolPanel.h"
#include "view/LayerTiles.h"
#include "view/ViewList.h"



namespace {

constexpr char kAddCaption[] = "レイヤ追加";
constexpr char kEmptyName[] = "レイヤ名称を設定してください。";
constexpr char kBlankName[] = "レイヤ名称に空白は設定できません。";
constexpr char kExists[] = "指定のレイヤ番号は存在しています。";

void Warn(HWND owner, const char* text) { CadMessageBox(owner, text, kAddCaption, MB_OK | MB_ICONWARNING); }

// The range shown is 1-based: layer indexes 0..kLayerCount-1 are entered as 1..kLayerCount.
void WarnRange(HWND owner) {
    char text[128];
    snprintf(text, sizeof text, "レイヤ番号は %d ～ %d の範囲で設定してください。", 1, kLayerCount);
    Warn(owner, text);
}

// The number text as atoi reads it, from at most 255 characters.
int ReadNumber(HWND dlg, int id) {
    // atoi skips the leading blanks of the "%4d" entries, and text with no digits reads as 0,
    // which the callers reject as out of range or turn into index -1.
    char text[256] = {};
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return atoi(text);
}

std::string ReadText(HWND dlg, int id, size_t bytes) {
    // The buffer takes bytes-1 characters plus the terminator; trimming to strlen drops the unused
    // zero bytes, so empty() and comparisons see only the entered text.
    std::string text(bytes, '\0');
    GetDlgItemTextA(dlg, id, &text[0], static_cast<int>(bytes));
    text.resize(strlen(text.c_str()));
    return text;
}

// Fills the number combo with the indexes free on the row; the first free index
// above `after` (-1: any), -1 when none.
int FillFreeNumbers(HWND combo, CLayerPageList& list, int row, int after) {
    int first = -1;
    char text[16];
    // Example: with indexes 0 and 1 used on the row and after = 0, the combo gets "   3", "   4",
    // ... and 2 is returned; the displayed numbers are index + 1.
    for (int i = 0; i < kLayerCount; ++i) {
        if (list.HasLayer(row, i)) continue;
        snprintf(text, sizeof text, "%4d", i + 1);
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // Only indexes above after qualify, so when every free index lies below after, -1 is
        // returned even though the combo lists them.
        if (first < 0 && i > after) first = i;
    }
    return first;
}

void FillGroupNames(HWND combo, CLayerPageList& list, int row) {
    // With no model, or a row outside it, the group combo stays empty rather than indexing past
    // the rows.
    const LayerModel* m = list.m_model;
    if (!m || row < 0 || row >= m->rowCount) return;
    const LayerPageRec& pr = m->rows[row];
    for (int g = 0; g < pr.groupCount; ++g)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pr.groups[g].name));
}

void SetNumberText(HWND dlg, int number) {
    char text[16] = "";
    // Zero or less (no free layer, or the edit-group mode) gives an empty field instead of "0".
    if (number > 0) snprintf(text, sizeof text, "%4d", number);
    SetDlgItemTextA(dlg, IDC_AL_NUMBER, text);
}

// The layer is free on a page when it has neither a name nor elements there.
bool LayerFreeOnPage(const PageInfo* info, int layer, const WORD* used) {
    const char* name = info->layers.layerNames[layer];
    if (name && name[0]) return false;
    // used holds one bit per layer, sixteen to a WORD: layer 17 is bit 1 of used[1].
    return !(used[layer / 16] & (1u << (layer % 16)));
}

void WriteLayer(PageInfo* info, DrawingDb* db, int page, int layer, const char* name, const std::string& group) {
    MZioSetLayerName(page, layer, name, db);
    CopyTextBounded(info->layers.groupNames[layer], kGroupNameSize, group.c_str());
    PageLayerBlock block;
    // When the page's layer block cannot be read, the name and group stay written but the display
    // and detect bits are not set.
    if (!MZioGetLayerInfo(page, &block, db)) return;
    // Setting the layer's bit in both masks makes the new layer both shown and detectable on that
    // page.
    block.displayMask[layer / 16] |= static_cast<WORD>(1u << (layer % 16));
    block.detectMask[layer / 16] |= static_cast<WORD>(1u << (layer % 16));
    MZioSetLayerInfo(page, &block, db);
}

}  // namespace

// --- CAddLayerDlg ----------------------------------------------------------------------------

LRESULT CAddLayerDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    m_list.m_owner = m_hWnd;
    // The model must exist before FindPageRow, HasLayer and the group list are used; OnDestroy
    // frees it.
    BuildLayerModel(m_list.m_model);
    const int row = m_list.FindPageRow(m_list.m_model->currentPage);
    // Without a row for the current page, row 0 supplies the free numbers and the groups.
    const int first = FillFreeNumbers(GetDlgItem(m_hWnd, IDC_AL_NUMBER), m_list, row < 0 ? 0 : row, -1);
    FillGroupNames(GetDlgItem(m_hWnd, IDC_AL_GROUP), m_list, row < 0 ? 0 : row);
    SendDlgItemMessageA(m_hWnd, IDC_AL_NUMBER, CB_LIMITTEXT, 4, 0);
    SendDlgItemMessageA(m_hWnd, IDC_AL_GROUP, CB_LIMITTEXT, kGroupNameSize - 1, 0);
    SendDlgItemMessageA(m_hWnd, IDC_AL_NAME, EM_LIMITTEXT, kLayerNameSize - 1, 0);
    // first is -1 when every number is taken, so first + 1 is zero and the number field stays
    // empty.
    SetNumberText(m_hWnd, first + 1);
    char name[kLayerNameSize];
    DefaultLayerName(first, name);
    SetDlgItemTextA(m_hWnd, IDC_AL_NAME, name);
    handled = TRUE;
    return TRUE;
}

LRESULT CAddLayerDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
    FreeLayerModel(m_list.m_model);
    handled = FALSE;
    return 0;
}

LRESULT CAddLayerDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    const int number = ReadNumber(m_hWnd, IDC_AL_NUMBER);
    // The comma form shows the warning and returns 0, leaving the dialog open for correction.
    if (number < 1 || number > kLayerCount) return WarnRange(m_hWnd), 0;
    const int layer = number - 1;
    const int row = m_list.FindPageRow(m_list.m_model->currentPage);
    // This tests only the model row of the current page; the other pages are tested again by
    // LayerFreeOnPage in the loop below.
    if (m_list.HasLayer(row < 0 ? 0 : row, layer)) return Warn(m_hWnd, kExists), 0;
    const std::string name = ReadText(m_hWnd, IDC_AL_NAME, kLayerNameSize);
    const std::string group = CutGroupName(ReadText(m_hWnd, IDC_AL_GROUP, 256));
    if (name.empty()) return Warn(m_hWnd, kEmptyName), 0;
    HWND view = GetActiveView();
    PDBINFO* r = GetViewInfo(view);
    // Without an active drawing the dialog stays open without a message.
    if (!r || !r->pDb) return 0;
    DrawingDb* db = r->pDb;
    const int current = m_list.m_model->currentPage;
    PageRecord rec = {};
    // An external-reference page receives the layer alone; page 0 never counts as one, because the
    // test requires current != 0.
    if (current != 0 && MZioGetPage(current, &rec, db) && rec.externalReference) {
        if (PageInfo* info = MZioGetDbInfoPtr(current, db)) WriteLayer(info, db, current, layer, name.c_str(), group);
    } else {
        // Every ordinary page where the number is free; the current page was checked above.
        int page = 0;
        // Walks the page chain from page 0 until MZioGetNextPage returns 0, so page 0 is visited
        // even when it has no successor.
        do {
            PageRecord pr = {};
            const bool reference = page != 0 && MZioGetPage(page, &pr, db) && pr.externalReference;
            PageInfo* info = MZioGetDbInfoPtr(page, db);
            WORD used[kLayerMaskWords] = {};
            // The used mask is rebuilt for each page, since each page has its own elements.
            CollectUsedLayers(view, used, page);
            // The current page is written even if the number is named there, because HasLayer
            // already approved it; reference pages and pages without info are skipped.
            if (info && !reference && (page == current || LayerFreeOnPage(info, layer, used)))
                WriteLayer(info, db, page, layer, name.c_str(), group);
            PageRecord next = {};
            page = MZioGetNextPage(page, &next, db);
        } while (page != 0);
    }
    // After the writes the drawing is marked changed and the tool panel and layer tiles are
    // refreshed before the dialog closes with IDOK.
    SetDrawingModified(view);
    RefreshToolPanelAttr();
    RepaintLayerTiles(view);
    EndDialog(IDOK);
    return 0;
}

// --- CAddLayerDlg2 ---------------------------------------------------------------------------

void CAddLayerDlg2::Refuse(const char* text, int focusId) {
    Warn(m_hWnd, text);
    SetFocus(GetDlgItem(m_hWnd, focusId));
}

LRESULT CAddLayerDlg2::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    m_list.m_owner = m_hWnd;
    HTREEITEM item = m_tree ? TreeView_GetSelection(m_tree) : nullptr;
    int row = 0, group = 0, position = 0;
    // FindNode reports the tree level of the selection; without a selection the level is -1 and
    // row, group and position stay 0.
    const int level = item ? m_list.FindNode(item, &row, &group, &position) : -1;
    m_row = row < 0 ? 0 : row;
    // A group is taken only when a group or layer node is selected, a position only for a layer
    // node.
    m_group = level >= kLevelGroup ? group : 0;
    m_position = level == kLevelLayer ? position : 0;
    // Editing with a group node selected edits that group instead of a layer.
    if (level == kLevelGroup && m_mode == kEditLayer) m_mode = kEditGroup;
    std::string groupName, layerName;
    if (LayerGroupRec* g = m_list.GetGroup(m_row, m_group)) groupName = g->name;
    if (LayerRec* l = m_list.GetLayer(m_row, m_group, m_position)) {
        layerName = l->name;
        // m_selectedLayer keeps its prior value when no layer record is found.
        m_selectedLayer = l->layer;
    }
    // Free numbers are proposed above the selected layer: with index 4 selected and index 5 taken,
    // index 6 is proposed.
    const int first = FillFreeNumbers(GetDlgItem(m_hWnd, IDC_AL_NUMBER), m_list, m_row, m_selectedLayer);
    // The groups of the selection's row, which the new layer joins.
    FillGroupNames(GetDlgItem(m_hWnd, IDC_AL_GROUP), m_list, m_row);
    SendDlgItemMessageA(m_hWnd, IDC_AL_NUMBER, CB_LIMITTEXT, 4, 0);
    SendDlgItemMessageA(m_hWnd, IDC_AL_GROUP, CB_LIMITTEXT, kGroupNameSize - 1, 0);
    SendDlgItemMessageA(m_hWnd, IDC_AL_NAME, EM_LIMITTEXT, kLayerNameSize - 1, 0);
    char text[kLayerNameSize];
    if (m_mode == kAdd) {
        SetNumberText(m_hWnd, first + 1);
        SetDlgItemTextA(m_hWnd, IDC_AL_GROUP, groupName.c_str());
        // When no number is free the proposed name reads "レイヤ -1".
        snprintf(text, sizeof text, "レイヤ %d", first < 0 ? -1 : first + 1);
        SetDlgItemTextA(m_hWnd, IDC_AL_NAME, text);
    } else {
        SetWindowTextA(m_hWnd, "レイヤ編集");
        // The edit-group mode shows no number (0 gives an empty field), so its OK reads index -1.
        SetNumberText(m_hWnd, m_mode == kEditLayer ? m_selectedLayer + 1 : 0);
        EnableWindow(GetDlgItem(m_hWnd, IDC_AL_NUMBER), FALSE);
        SetDlgItemTextA(m_hWnd, IDC_AL_GROUP, groupName.c_str());
        SetDlgItemTextA(m_hWnd, IDC_AL_NAME, m_mode == kEditLayer ? layerName.c_str() : "");
        // A group edit changes only the group name, so the layer name field is locked.
        if (m_mode == kEditGroup) EnableWindow(GetDlgItem(m_hWnd, IDC_AL_NAME), FALSE);
    }
    handled = TRUE;
    return TRUE;
}

LRESULT CAddLayerDlg2::OnOK(WORD, WORD, HWND, BOOL&) {
    // An empty number field reads as 0 and so becomes index -1 here.
    const int index = ReadNumber(m_hWnd, IDC_AL_NUMBER) - 1;
    const std::string group = CutGroupName(ReadText(m_hWnd, IDC_AL_GROUP, 256));
    const std::string name = ReadText(m_hWnd, IDC_AL_NAME, kLayerNameSize);
    if (m_mode == kAdd) {
        if (index < 0 || index >= kLayerCount) {
            WarnRange(m_hWnd);
            SetFocus(GetDlgItem(m_hWnd, IDC_AL_NUMBER));
            return 0;
        }
        // Refuse warns and then moves the focus to the field at fault.
        if (m_list.HasLayer(m_row, index)) return Refuse(kExists, IDC_AL_NUMBER), 0;
        if (name.empty()) return Refuse(kBlankName, IDC_AL_NAME), 0;
    } else if (m_mode == kEditLayer) {
        // The edit modes skip the number checks because the number field is disabled.
        if (name.empty()) return Refuse(kBlankName, IDC_AL_NAME), 0;
    } else if (m_mode == kEditGroup && m_cancelOnSameGroup) {
        const LayerGroupRec* g = m_list.GetGroup(m_row, m_group);
        // With m_cancelOnSameGroup, an unchanged group name closes the dialog as cancelled, so the
        // caller gets IDCANCEL instead of an edit.
        if (g && group == g->name) return EndDialog(IDCANCEL), 0;
    }
    // The results are stored only after the checks above pass; in the edit-group mode the group
    // text itself is not checked.
    m_groupName = group;
    m_layerName = name;
    m_layerIndex = index;
    EndDialog(IDOK);
    return 0;
}
