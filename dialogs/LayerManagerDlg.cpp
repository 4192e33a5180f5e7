/*
 * Runs the layer manager. WM_INITDIALOG builds the shared layer model from the drawing, snapshots
 * every page's layer block and subclasses the tree, which shows one page row at a time. Tree
 * clicks toggle states by zone or open an in-place edit, and the edit's result comes back to the
 * tree as a posted message. The buttons change the model through the model functions, on the
 * following rows too when the pages share a layout, and every change ends with FillTree. OK writes
 * the model back; Cancel and the close box restore the snapshot.
 */
#include "dialogs/LayerDialogs.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/SettingsFolders.h"
#include "core/StrUtil.h"
#include "core/SysParam.h"
#include "document/LayerDataFileDlg.h"
#include "panels/ToolPanel.h"
#include "view/LayerTiles.h"
#include "view/ViewList.h"

namespace {

// Handled by LayerTreeProc; lParam points at g_manager.record, which outlives the post because it
// is file-level.
constexpr UINT CWM_LAYER_EDIT_DONE = WM_USER;   // posted by the in-place edit to the tree
// Child id of the in-place edit inside the tree.
constexpr int kEditId = 5000;
// Indent in pixels per tree level; HitTestZone and NameZoneStart measure their zones from these
// steps.
constexpr int kTreeIndent = 45;
// One picture per file: the state files are numbered 000 to 029, the legend files S000 to S007.
constexpr int kStatePictures = 30, kLegendPictures = 8;
// Index i is legend picture i: OnPaint draws picture i beside control kLegendIds[i], and
// m_legendBottom[i] uses the same order, with slot 8 for the frame.
constexpr int kLegendIds[kLegendPictures] = {IDC_LM_LEG_BOTH,  IDC_LM_LEG_DISP,   IDC_LM_LEG_INPUT,   IDC_LM_LEG_USED,
                                             IDC_LM_LEG_LOCK,  IDC_LM_LEG_UNLOCK, IDC_LM_LEG_UNUSED, IDC_LM_LEG_HIDDEN};
// Buttons that OnSize moves sideways to OK's column, each keeping its own top.
constexpr int kMovedButtons[] = {IDOK,          IDCANCEL,       IDC_LM_ADD,     IDC_LM_EDIT,   IDC_LM_DELETE,
                                 IDC_LM_ALL_ON, IDC_LM_ALL_OFF, IDC_LM_PATTERN, IDC_LM_SPLIT};
constexpr char kDeleteCaption[] = "削除";
// Shown when a deletion would leave a page with no layer at all.
constexpr char kZeroLayers[] = "レイヤ数が0になるため削除できません。";
// The one question asked before a used layer is deleted, since deleting it also deletes its
// elements.
constexpr char kAskDelete[] = "レイヤを削除すると要素も削除されますがよろしいですか？";

// What the in-place edit hands to the tree.
struct LayerEditRecord {
    // Tree item that the edit was opened on.
    HTREEITEM item;
    // Layer number of the edited layer, -1 for a group.
    int layer;
    // Index into g_layerModel.rows.
    int row;
    int group;
    int position;    // -1 for a group
    // The text when the edit opens; replaced by the entered text when Enter is pressed.
    char text[kLayerNameSize];
};

// The state the dialog, its tree procedure and its in-place edit share.
struct ManagerShared {
    // Set at WM_INITDIALOG and cleared at WM_DESTROY; while it is null, Tree() gives no window and
    // Warn opens an ownerless box.
    CLayerManagerDlg* dlg = nullptr;
    // Index of the page row shown in the tree, and also the selected line of the page list.
    int shownRow = 0;
    // Item of the last single click in the name zone; a second click on the same item opens the
    // edit. FillTree clears it because it deletes every item.
    HTREEITEM lastClicked = nullptr;
    // The tree's own procedure: every message LayerTreeProc does not consume goes on to it, and
    // OnDestroy puts it back.
    WNDPROC treeProc = nullptr;
    // The live in-place edit, or null; InPlaceEditProc compares against it to tell a focus loss
    // from a close already under way.
    HWND edit = nullptr;
    WNDPROC editProc = nullptr;
    // Lives here rather than on the stack because its address travels in a posted message.
    LayerEditRecord record = {};
};
ManagerShared g_manager;

// Asks the dialog for the tree on each call; null when no manager is open.
HWND Tree() { return g_manager.dlg ? GetDlgItem(g_manager.dlg->m_hWnd, IDC_LM_TREE) : nullptr; }

void Warn(const char* text, const char* caption) {
    CadMessageBox(g_manager.dlg ? g_manager.dlg->m_hWnd : nullptr, text, caption, MB_OK | MB_ICONWARNING);
}

// 1 when a change on this row must be repeated on every other row that is not an external
// reference, which holds when the row itself is not one and the pages share a layout.
int FollowingRows(CLayerPageList& list, int row) {
    return !list.m_model->rows[row].externalReference && list.PagesShareLayout();
}

// Sets the normal and the selected picture together, so selecting an item does not change its
// picture; a null item is one not in the shown row and is skipped.
void SetItemPicture(HWND tree, HTREEITEM item, int picture) {
    if (!item) return;
    TVITEMA tv = {};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    tv.hItem = item;
    tv.iImage = tv.iSelectedImage = picture;
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

// The use value is 2 for the input layer on the current page, otherwise 1 for a used layer and 0
// for an unused one. For example, an unused layer that is the input layer of the current page
// still counts as 2.
int PictureOf(const LayerModel& m, const LayerPageRec& pr, const LayerRec& l) {
    const int used = m.currentPage == pr.page && m.inputLayer == l.layer ? 2 : (l.used ? 1 : 0);
    return LayerStatePicture(l.displayed, l.detectable, used, l.locked);
}

// Renews every picture of the shown row.
void RenewPictures() {
    HWND tree = Tree();
    LayerModel& m = g_layerModel;
    // A shown row past the end of the model leaves the pictures as they are.
    if (!tree || g_manager.shownRow >= m.rowCount) return;
    LayerPageRec& pr = m.rows[g_manager.shownRow];
    SetItemPicture(tree, pr.treeItem, PageStatePicture(pr.displayed, pr.detectable));
    for (int g = 0; g < pr.groupCount; ++g) {
        LayerGroupRec& gr = pr.groups[g];
        SetItemPicture(tree, gr.treeItem, GroupStatePicture(gr));
        for (int l = 0; l < gr.layerCount; ++l) SetItemPicture(tree, gr.layers[l].treeItem, PictureOf(m, pr, gr.layers[l]));
    }
}

// Repaints the layer tiles of the active view after a change that alters what the drawing shows.
void RepaintDrawing() { RepaintLayerTiles(GetActiveView()); }

// Appends a child as parent's last item, with the same picture when selected; returns the new
// item, or null when the insert fails.
HTREEITEM InsertItem(HWND tree, HTREEITEM parent, const char* text, int picture) {
    TVINSERTSTRUCTA ins = {};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = const_cast<char*>(text);
    ins.item.iImage = ins.item.iSelectedImage = picture;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
}

// Shows the layer number plus one, three wide, then the name and two full-width spaces; layer 4
// named A becomes "  5 A" followed by those spaces.
void LayerItemText(const LayerRec& l, char* out, size_t size) { snprintf(out, size, "%3d %s　　", l.layer + 1, l.name); }

// Declared ahead because BeginInPlaceEdit installs it.
LRESULT CALLBACK InPlaceEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam);

// Clears the handle before destroying, so the WM_KILLFOCUS that the destroy sends no longer
// matches g_manager.edit and takes the plain path of InPlaceEditProc.
void CloseEdit() {
    HWND edit = g_manager.edit;
    g_manager.edit = nullptr;
    if (edit && IsWindow(edit)) DestroyWindow(edit);
}

// visibleRow counts rows from the top of the tree's client area. Only group and layer items get an
// edit; page items and items outside the model are ignored.
void BeginInPlaceEdit(HWND tree, HTREEITEM item, int visibleRow) {
    CLayerPageList list;
    list.m_model = &g_layerModel;
    int row = 0, group = 0, position = 0;
    const int level = list.FindNode(item, &row, &group, &position);
    if (level != kLevelGroup && level != kLevelLayer) return;
    // Closing an earlier edit first keeps only one edit alive and g_manager.edit on it.
    CloseEdit();
    LayerEditRecord& rec = g_manager.record;
    // Emptying the record first leaves no text of an earlier edit behind.
    rec = {};
    rec.item = item;
    rec.row = row;
    rec.group = group;
    rec.position = level == kLevelLayer ? position : -1;
    const LayerGroupRec& gr = g_layerModel.rows[row].groups[group];
    if (level == kLevelLayer) {
        rec.layer = gr.layers[position].layer;
        CopyTextBounded(rec.text, sizeof rec.text, gr.layers[position].name);
    } else {
        rec.layer = -1;
        CopyTextBounded(rec.text, sizeof rec.text, gr.name);
    }
    RECT client;
    GetClientRect(tree, &client);
    const int hscroll = GetScrollPos(tree, SB_HORZ);
    // The edit starts where the name zone starts, shifted by the horizontal scroll and never left
    // of 0; a group edit is 90 pixels wide, a layer edit runs to the client edge less a vertical
    // scroll bar. With a zone start of 100 and a scroll of 30, a group edit spans 70 to 160.
    int left = NameZoneStart(level) - hscroll;
    if (left < 0) left = 0;
    int right = level == kLevelGroup ? NameZoneStart(level) + 90 - hscroll : client.right;
    if (GetWindowLongA(tree, GWL_STYLE) & WS_VSCROLL) right -= GetSystemMetrics(SM_CXVSCROLL);
    if (right > client.right) right = client.right;
    // Created as a child of the tree, so GetParent in InPlaceEditProc is the tree and the posted
    // result reaches LayerTreeProc.
    HWND edit = CreateWindowExA(0, "EDIT", rec.text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, left,
                                visibleRow * kTreeRowHeight, right - left, 20, tree,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), GetWindowModuleInstance(), nullptr);
    // On failure the record stays filled but nothing posts it.
    if (!edit) return;
    SendMessageA(edit, WM_SETFONT, SendMessageA(g_manager.dlg->m_hWnd, WM_GETFONT, 0, 0), FALSE);
    // The limits leave room for the terminator inside the record's and the model's name buffers.
    SendMessageA(edit, EM_LIMITTEXT, level == kLevelGroup ? kGroupNameSize - 1 : kLayerNameSize - 1, 0);
    g_manager.edit = edit;
    // The previous procedure is kept so that every message not handled here is passed on.
    g_manager.editProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InPlaceEditProc)));
    // Selects the whole text, so typing replaces the old name.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
}

LRESULT CALLBACK InPlaceEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Read first, since every branch that forwards needs it.
    WNDPROC previous = g_manager.editProc;
    // Enter copies the text into the record, posts it to the tree and closes the edit; being
    // posted, OnEditDone runs only after this handler and the edit's destruction have finished.
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
        char text[kLayerNameSize] = {};
        GetWindowTextA(edit, text, sizeof text);
        CopyTextBounded(g_manager.record.text, sizeof g_manager.record.text, text);
        PostMessageA(GetParent(edit), CWM_LAYER_EDIT_DONE, 0, reinterpret_cast<LPARAM>(&g_manager.record));
        SetFocus(GetParent(edit));
        CloseEdit();
        return 0;
    }
    // Esc drops the entered text without posting anything.
    if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) {
        SetFocus(GetParent(edit));
        CloseEdit();
        return 0;
    }
    // The Enter and Esc keys were consumed at WM_KEYDOWN, so their characters are kept from the
    // edit as well.
    if (msg == WM_CHAR && (wParam == '\r' || wParam == 27)) return 0;
    // Losing the focus without Enter leaves the model as it was: the edit is forgotten, hidden and
    // closed by a posted WM_CLOSE once the focus change is over. A close already begun by
    // CloseEdit has cleared g_manager.edit and does not come here.
    if (msg == WM_KILLFOCUS && edit == g_manager.edit) {
        LRESULT r = CallWindowProcA(previous, edit, msg, wParam, lParam);
        g_manager.edit = nullptr;
        ShowWindow(edit, SW_HIDE);
        PostMessageA(edit, WM_CLOSE, 0, 0);
        return r;
    }
    return CallWindowProcA(previous, edit, msg, wParam, lParam);
}

// The in-place edit's result applied to the model.
void OnEditDone(const LayerEditRecord& rec) {
    CLayerPageList list;
    list.m_model = &g_layerModel;
    LayerModel& m = g_layerModel;
    // A record that no longer fits the model, for example after a deletion, changes nothing.
    if (rec.row < 0 || rec.row >= m.rowCount || rec.group < 0 || rec.group >= m.rows[rec.row].groupCount) return;
    const bool follow = FollowingRows(list, rec.row);
    // The edited row plus, when the rows follow, every row that is not an external reference.
    std::vector<int> rows;
    for (int r = 0; r < m.rowCount; ++r)
        if (r == rec.row || (follow && !m.rows[r].externalReference)) rows.push_back(r);
    // A group rename moves each layer of the group at the same index on every chosen row into a
    // group of the new name, keeping the layer's own name; the layers are copied out first so the
    // moves do not walk the group they change. An unchanged name returns without rebuilding.
    if (rec.position < 0) {
        const std::string name = CutGroupName(rec.text);
        if (name == m.rows[rec.row].groups[rec.group].name) return;
        for (int r : rows) {
            if (rec.group >= m.rows[r].groupCount) continue;
            const LayerGroupRec& gr = m.rows[r].groups[rec.group];
            std::vector<std::pair<int, std::string>> layers;
            for (int l = 0; l < gr.layerCount; ++l) layers.emplace_back(gr.layers[l].layer, gr.layers[l].name);
            for (auto& l : layers) MoveLayerInModel(list, r, l.first, name, l.second);
        }
    } else {
        // An empty layer name is refused with a message, and the model stays as it was.
        if (!rec.text[0]) {
            CadMessageBox(g_manager.dlg->m_hWnd, "レイヤ名称に空白は設定できません。", "レイヤ設定", MB_OK);
            return;
        }
        // A layer rename keeps the group and gives the new name to the layer at the same group and
        // position of every chosen row; rows without that slot are skipped.
        for (int r : rows) {
            if (rec.group >= m.rows[r].groupCount || rec.position >= m.rows[r].groups[rec.group].layerCount) continue;
            const LayerGroupRec& gr = m.rows[r].groups[rec.group];
            MoveLayerInModel(list, r, gr.layers[rec.position].layer, gr.name, rec.text);
        }
    }
    // Rebuilds the tree, since the moves can change groups and order.
    g_manager.dlg->FillTree();
}

// One click in the tree; TRUE when the tree's own handling is to be skipped.
bool OnTreeClick(HWND tree, UINT msg, LPARAM lParam) {
    // Zones come from HitTestZone: 2, 3 and 6 toggle states, 5 is the name, 1 and 4 only select. A
    // double click on a state zone returns true, so the tree's own double-click handling does not
    // follow the toggle.
    const bool right = msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK;
    const bool dbl = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK;
    TVHITTESTINFO hit = {};
    // The point is in the tree's client coordinates; the casts keep negative values signed.
    hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (!item) return false;
    CLayerPageList list;
    list.m_model = &g_layerModel;
    list.m_owner = GetParent(tree);
    int row = 0, group = 0, position = 0;
    const int level = list.FindNode(item, &row, &group, &position);
    // An item that maps to no node of the model is left to the tree.
    if (level < 0) return false;
    RECT client;
    GetClientRect(tree, &client);
    const int zone = HitTestZone(level, hit.pt.x, GetScrollPos(tree, SB_HORZ), client.right);
    const int button = right ? kRightButton : kLeftButton;
    if (zone == 2 || zone == 3 || zone == 6) {
        // A right click selects first, except in zone 6.
        if (right && zone != 6) TreeView_SelectItem(tree, item);
        // The drawing is repainted only when the toggle reports a change, while the pictures are
        // always renewed.
        if (ToggleLayerState(list, level, row, group, position, zone, button)) RepaintDrawing();
        RenewPictures();
        return dbl;
    }
    const bool onItem = (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) != 0;
    if (dbl) {
        // A double click in the name zone off the label folds or unfolds the item.
        if (zone == 5 && !(hit.flags & TVHT_ONITEMLABEL)) TreeView_Expand(tree, item, TVE_TOGGLE);
        else if (zone != 5 && right) TreeView_SelectItem(tree, item);
        return false;
    }
    if (zone == 5) {
        if (item != g_manager.lastClicked) {
            // A left click on the item is left to the tree's own selection; a right click or one
            // beside it selects here.
            if (right || !onItem) TreeView_SelectItem(tree, item);
            g_manager.lastClicked = item;
            return false;
        }
        g_manager.lastClicked = nullptr;
        // The row under the click is y divided by the row height: if rows were 18 high, y 40 would
        // be row 2. Page names are never edited.
        if (level != kLevelPage) BeginInPlaceEdit(tree, item, hit.pt.y / kTreeRowHeight);
        // Consuming this click keeps the tree from acting on the click that opened the edit.
        return true;
    }
    if (zone == 1 || zone == 4) {
        TreeView_SelectItem(tree, item);
        g_manager.lastClicked = nullptr;
    }
    return false;
}

LRESULT CALLBACK LayerTreeProc(HWND tree, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        if (OnTreeClick(tree, msg, lParam)) return 0;
        break;
    case WM_KEYDOWN:
        // F2 hit tests each visible row at the start of the name zone to find the row on screen
        // that holds the selection; a selection scrolled out of view gets no edit. F2 is always
        // consumed.
        if (wParam == VK_F2) {
            HTREEITEM sel = TreeView_GetSelection(tree);
            CLayerPageList list;
            list.m_model = &g_layerModel;
            int row, group, position;
            const int level = sel ? list.FindNode(sel, &row, &group, &position) : -1;
            if (level == kLevelGroup || level == kLevelLayer) {
                RECT client;
                GetClientRect(tree, &client);
                for (int r = 0; r * kTreeRowHeight < client.bottom; ++r) {
                    TVHITTESTINFO hit = {};
                    hit.pt = {NameZoneStart(level) + 1 - GetScrollPos(tree, SB_HORZ), r * kTreeRowHeight + 1};
                    if (reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))) == sel) {
                        BeginInPlaceEdit(tree, sel, r);
                        break;
                    }
                }
            }
            return 0;
        }
        break;
    case CWM_LAYER_EDIT_DONE:
        OnEditDone(*reinterpret_cast<const LayerEditRecord*>(lParam));
        return 0;
    default:
        break;
    }
    // Everything else goes to the tree's own procedure.
    return CallWindowProcA(g_manager.treeProc, tree, msg, wParam, lParam);
}

// Loads count pictures from the Images\LayIcon folder beside the program, filling the pattern with
// the folder and the index: pattern %s\%03d.bmp with index 7 reads 007.bmp. A file that is
// missing, fails to load or has the wrong size is replaced by icon 216, so picture i always stays
// at index i; white becomes transparent.
HIMAGELIST LoadPictures(const char* pattern, int count, int cx) {
    HIMAGELIST list = ImageList_Create(cx, kTreeRowHeight, ILC_COLOR32 | ILC_MASK, count, 0);
    if (!list) return nullptr;
    std::string folder = GetExePath();
    const size_t slash = folder.find_last_of("\\/");
    // With no path separator the folder stays relative to the current directory.
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    folder += "Images\\LayIcon";
    HICON missing = LoadIconA(GetWindowModuleInstance(), MAKEINTRESOURCEA(IDI_LAYER_MISSING));
    char path[MAX_PATH];
    for (int i = 0; i < count; ++i) {
        snprintf(path, sizeof path, pattern, folder.c_str(), i);
        HBITMAP bmp = static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        BITMAP info = {};
        if (bmp && GetObjectA(bmp, sizeof info, &info) && info.bmWidth == cx && info.bmHeight == kTreeRowHeight &&
            ImageList_AddMasked(list, bmp, RGB(255, 255, 255)) >= 0) {
            // ImageList_AddMasked copies the bitmap, so the loaded one is freed in both outcomes.
            DeleteObject(bmp);
            continue;
        }
        if (bmp) DeleteObject(bmp);
        ImageList_AddIcon(list, missing);
    }
    return list;
}

// A child's rectangle in the dialog's client coordinates; an all-zero rectangle when the child
// does not exist.
RECT ChildRect(HWND dlg, int id) {
    RECT rc = {};
    HWND c = GetDlgItem(dlg, id);
    if (c) {
        GetWindowRect(c, &rc);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&rc), 2);
    }
    return rc;
}

}  // namespace

CLayerManagerDlg::CLayerManagerDlg() : CDialogBase<CLayerManagerDlg>(IDD_LAYER_MANAGER) { m_list.m_model = &g_layerModel; }

LRESULT CLayerManagerDlg::OnInitDialog(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    // The base runs first so the panel brush and the centring are in place before the controls are
    // set up.
    CDialogBaseCore::OnInitDialog(msg, wParam, lParam, handled);
    SetLayerDialogIcons(m_hWnd);
    HWND tree = GetDlgItem(m_hWnd, IDC_LM_TREE);
    // Multiple selection depends on the major system version being 6 or higher; OnEditLayer reads
    // this flag before scanning for several selected layers.
    m_multiSelect = LOBYTE(LOWORD(GetVersion())) >= 6 ? 1 : 0;
    if (m_multiSelect) SendMessageA(tree, TVM_SETEXTENDEDSTYLE, 0x0002, 0x0002);   // several selected items
    RECT w, c;
    GetWindowRect(m_hWnd, &w);
    GetClientRect(m_hWnd, &c);
    // The initial size bounds the resizing in OnGetMinMaxInfo; the margins are kept from the right
    // and bottom edges so OnSize can hold them. With a client width of 500 and OK's right edge at
    // 480, m_okRight is 20.
    m_initSize = {w.right - w.left, w.bottom - w.top};
    m_okRight = c.right - ChildRect(m_hWnd, IDOK).right;
    const RECT t = ChildRect(m_hWnd, IDC_LM_TREE);
    m_treeRight = c.right - t.right;
    m_treeBottom = c.bottom - t.bottom;
    for (int i = 0; i < kLegendPictures; ++i) m_legendBottom[i] = c.bottom - ChildRect(m_hWnd, kLegendIds[i]).top;
    m_legendBottom[8] = c.bottom - ChildRect(m_hWnd, IDC_LM_FRAME).top;

    // Resets the shared record before subclassing, so nothing of an earlier manager remains.
    g_manager = ManagerShared();
    g_manager.dlg = this;
    g_manager.treeProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LayerTreeProc)));
    m_list.m_owner = m_hWnd;
    BuildLayerModel(&g_layerModel);
    // The snapshot is taken right after the model is built and before any click can change the
    // drawing, so Cancel and the close box return to the state at opening.
    m_list.SnapshotPages();

    m_states = LoadPictures("%s\\%03d.bmp", kStatePictures, 42);
    m_legend = LoadPictures("%s\\S%03d.bmp", kLegendPictures, 16);
    if (m_states) SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_states));
    // Row height equals the picture height that LoadPictures checks each file against.
    SendMessageA(tree, TVM_SETITEMHEIGHT, kTreeRowHeight, 0);
    // The pictures of pages, groups and layers start at 45, 90 and 135: the click zones.
    SendMessageA(tree, TVM_SETINDENT, kTreeIndent, 0);

    LayerModel& m = g_layerModel;
    const int inputRow = FindInputLayerRow(&m);
    const int inputGroup = FindInputLayerGroup(&m);
    // Every page starts expanded and every group as LAYDLG_GRPOPNFG says; the group holding the
    // input layer is always expanded, after a range check, since the finders can return an index
    // outside the model.
    for (int r = 0; r < m.rowCount; ++r) {
        m.rows[r].expanded = 1;
        for (int g = 0; g < m.rows[r].groupCount; ++g)
            m.rows[r].groups[g].expanded = g_sysParam.LAYDLG_GRPOPNFG ? 1 : 0;
    }
    if (inputRow >= 0 && inputRow < m.rowCount && inputGroup >= 0 && inputGroup < m.rows[inputRow].groupCount)
        m.rows[inputRow].groups[inputGroup].expanded = 1;
    FillPageList();
    FillTree();
    // Selects the first page, or the group of the input layer when that layer lies on the first
    // row.
    if (m.rowCount > 0) {
        HTREEITEM sel = m.rows[0].treeItem;
        if (inputRow == 0 && inputGroup >= 0 && inputGroup < m.rows[0].groupCount) sel = m.rows[0].groups[inputGroup].treeItem;
        TreeView_SelectItem(tree, sel);
    }
    handled = TRUE;
    return TRUE;
}

void CLayerManagerDlg::FillPageList() {
    HWND pages = GetDlgItem(m_hWnd, IDC_LM_PAGES);
    SendMessageA(pages, LB_RESETCONTENT, 0, 0);
    HDC dc = GetDC(pages);
    // The list's font goes into the device context so the measured widths match what the list
    // draws.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(pages, WM_GETFONT, 0, 0)));
    int widest = 0;
    char text[kLayerNameSize + 32];
    for (int r = 0; r < g_layerModel.rowCount; ++r) {
        const LayerPageRec& pr = g_layerModel.rows[r];
        if (r == 0 || pr.externalReference) snprintf(text, sizeof text, "%s", pr.name);
        else snprintf(text, sizeof text, "   (%s)         ", pr.name);
        SendMessageA(pages, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SIZE sz = {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &sz);
        if (sz.cx > widest) widest = sz.cx;
    }
    SelectObject(dc, old);
    ReleaseDC(pages, dc);
    SendMessageA(pages, LB_SETCURSEL, 0, 0);
    SendMessageA(pages, LB_SETHORIZONTALEXTENT, widest + GetSystemMetrics(SM_CXVSCROLL), 0);
}

void CLayerManagerDlg::FillTree() {
    HWND tree = GetDlgItem(m_hWnd, IDC_LM_TREE);
    LayerModel& m = g_layerModel;
    // Redraw is held off while the items are rebuilt and turned back on with a full invalidate at
    // the end.
    SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree);
    g_manager.lastClicked = nullptr;
    // Every row's item handles are cleared, not only the shown row's, because all items are
    // deleted; the null handles make SetItemPicture and the selection code skip rows not on
    // screen.
    for (int r = 0; r < m.rowCount; ++r) {
        m.rows[r].treeItem = nullptr;
        for (int g = 0; g < m.rows[r].groupCount; ++g) {
            m.rows[r].groups[g].treeItem = nullptr;
            for (int l = 0; l < m.rows[r].groups[g].layerCount; ++l) m.rows[r].groups[g].layers[l].treeItem = nullptr;
        }
    }
    const int row = g_manager.shownRow;
    if (row >= 0 && row < m.rowCount) {
        LayerPageRec& pr = m.rows[row];
        pr.treeItem = InsertItem(tree, TVI_ROOT, pr.name, PageStatePicture(pr.displayed, pr.detectable));
        char text[kLayerNameSize + 16];
        for (int g = 0; g < pr.groupCount; ++g) {
            LayerGroupRec& gr = pr.groups[g];
            gr.treeItem = InsertItem(tree, pr.treeItem, gr.name, GroupStatePicture(gr));
            for (int l = 0; l < gr.layerCount; ++l) {
                LayerItemText(gr.layers[l], text, sizeof text);
                gr.layers[l].treeItem = InsertItem(tree, gr.treeItem, text, PictureOf(m, pr, gr.layers[l]));
            }
        }
        // Groups are expanded before their page, after all items exist.
        for (int g = 0; g < pr.groupCount; ++g)
            if (pr.groups[g].expanded) TreeView_Expand(tree, pr.groups[g].treeItem, TVE_EXPAND);
        if (pr.expanded) TreeView_Expand(tree, pr.treeItem, TVE_EXPAND);
    }
    SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
}

LRESULT CLayerManagerDlg::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
    // Order: close the edit, give the tree back its procedure, free the picture lists and the
    // model, and only then reset the shared record. handled FALSE lets the base see WM_DESTROY
    // too.
    CloseEdit();
    HWND tree = GetDlgItem(m_hWnd, IDC_LM_TREE);
    if (g_manager.treeProc) SetWindowLongPtrA(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_manager.treeProc));
    if (m_states) ImageList_Destroy(m_states);
    if (m_legend) ImageList_Destroy(m_legend);
    m_states = m_legend = nullptr;
    FreeLayerModel(&g_layerModel);
    g_manager = ManagerShared();
    handled = FALSE;
    return 0;
}

LRESULT CLayerManagerDlg::OnNotify(UINT, WPARAM, LPARAM, BOOL& handled) {
    // Every notification is consumed with 0.
    handled = TRUE;
    return 0;
}

LRESULT CLayerManagerDlg::OnPageSelChange(WORD code, WORD, HWND ctrl, BOOL&) {
    if (code != LBN_SELCHANGE) return 0;
    const int line = static_cast<int>(SendMessageA(ctrl, LB_GETCURSEL, 0, 0));
    // A selection outside the model's rows is ignored.
    if (line < 0 || line >= g_layerModel.rowCount) return 0;
    g_manager.shownRow = line;
    FillTree();
    TreeView_SelectItem(GetDlgItem(m_hWnd, IDC_LM_TREE), g_layerModel.rows[line].treeItem);
    return 0;
}

// Selects the layer's item only when its row is the shown one and the layer is found there.
void SelectLayerItem(int row, int layer) {
    CLayerPageList list;
    list.m_model = &g_layerModel;
    int g = 0, p = 0;
    if (row == g_manager.shownRow && list.FindLayer(row, layer, &g, &p))
        TreeView_SelectItem(Tree(), g_layerModel.rows[row].groups[g].layers[p].treeItem);
}

LRESULT CLayerManagerDlg::OnAddLayer(WORD, WORD, HWND, BOOL&) {
    HWND tree = GetDlgItem(m_hWnd, IDC_LM_TREE);
    CAddLayerDlg2 dlg(CAddLayerDlg2::kAdd, tree, &g_layerModel);
    // Anything but IDOK leaves the model untouched; the tree is rebuilt only when the add
    // succeeds.
    if (dlg.DoModal(GetActiveWindow()) != IDOK) return 0;
    if (AddLayerToModel(m_list, dlg.m_row, dlg.m_layerIndex, dlg.m_groupName, dlg.m_layerName, 1, nullptr, nullptr)) {
        FillTree();
        SelectLayerItem(dlg.m_row, dlg.m_layerIndex);
    }
    return 0;
}

LRESULT CLayerManagerDlg::OnEditLayer(WORD, WORD, HWND, BOOL&) {
    HWND tree = GetDlgItem(m_hWnd, IDC_LM_TREE);
    LayerModel& m = g_layerModel;
    // Several selected layers move together into one group.
    std::vector<std::pair<int, int>> picked;   // row, layer
    // The scan ends right after a picked layer on an external-reference row.
    if (m_multiSelect) {
        bool stop = false;
        for (int r = 0; r < m.rowCount && !stop; ++r)
            for (int g = 0; g < m.rows[r].groupCount && !stop; ++g)
                for (int l = 0; l < m.rows[r].groups[g].layerCount && !stop; ++l) {
                    HTREEITEM it = m.rows[r].groups[g].layers[l].treeItem;
                    if (!it || !(TreeView_GetItemState(tree, it, TVIS_SELECTED) & TVIS_SELECTED)) continue;
                    picked.emplace_back(r, m.rows[r].groups[g].layers[l].layer);
                    stop = m.rows[r].externalReference != 0;
                }
    }
    // Several picked layers get one group dialog that does not cancel on an unchanged group; each
    // layer keeps its name and is looked up again before its move, since earlier moves can shift
    // positions.
    if (picked.size() > 1) {
        CAddLayerDlg2 dlg(CAddLayerDlg2::kEditGroup, tree, &m);
        dlg.m_cancelOnSameGroup = 0;
        if (dlg.DoModal(GetActiveWindow()) != IDOK) return 0;
        for (auto& p : picked) {
            int g = 0, pos = 0;
            if (m_list.FindLayer(p.first, p.second, &g, &pos))
                MoveLayerInModel(m_list, p.first, p.second, dlg.m_groupName, m.rows[p.first].groups[g].layers[pos].name);
        }
        FillTree();
        return 0;
    }
    // The dialog's m_mode is read after it closes, so the dialog can turn a layer edit into a
    // group edit.
    CAddLayerDlg2 dlg(CAddLayerDlg2::kEditLayer, tree, &m);
    if (dlg.DoModal(GetActiveWindow()) != IDOK) return 0;
    LayerEditRecord rec = {};
    rec.row = dlg.m_row;
    rec.group = dlg.m_group;
    // A layer edit gives the entered group and name to the layer at the same group and position on
    // the chosen row and, when rows follow, on every row that is not an external reference.
    if (dlg.m_mode == CAddLayerDlg2::kEditLayer) {
        // The layer takes the entered group and name on every following row.
        const bool follow = FollowingRows(m_list, dlg.m_row);
        for (int r = 0; r < m.rowCount; ++r) {
            if (r != dlg.m_row && (!follow || m.rows[r].externalReference)) continue;
            if (dlg.m_group >= m.rows[r].groupCount || dlg.m_position >= m.rows[r].groups[dlg.m_group].layerCount) continue;
            MoveLayerInModel(m_list, r, m.rows[r].groups[dlg.m_group].layers[dlg.m_position].layer, dlg.m_groupName,
                             dlg.m_layerName);
        }
        FillTree();
        SelectLayerItem(dlg.m_row, dlg.m_selectedLayer);
    } else {
        // A group edit takes the same path as an in-place group rename.
        rec.position = -1;
        CopyTextBounded(rec.text, sizeof rec.text, dlg.m_groupName.c_str());
        OnEditDone(rec);
    }
    return 0;
}

LRESULT CLayerManagerDlg::OnDelete(WORD, WORD, HWND, BOOL&) {
    HWND tree = GetDlgItem(m_hWnd, IDC_LM_TREE);
    HTREEITEM sel = TreeView_GetSelection(tree);
    int row = 0, group = 0, position = 0;
    const int level = sel ? m_list.FindNode(sel, &row, &group, &position) : -1;
    // With nothing selected, or an item outside the model, nothing happens; a page is refused with
    // a warning.
    if (level < 0) return 0;
    if (level == kLevelPage) return Warn("ページは削除できません。", kDeleteCaption), 0;
    LayerModel& m = g_layerModel;
    // The same rows as in OnEditDone: the chosen row plus, when rows follow, every row that is not
    // an external reference.
    const bool follow = FollowingRows(m_list, row);
    std::vector<int> rows;
    for (int r = 0; r < m.rowCount; ++r)
        if (r == row || (follow && !m.rows[r].externalReference)) rows.push_back(r);
    auto isInput = [&](int r, const LayerRec& l) { return m.currentPage == m.rows[r].page && m.inputLayer == l.layer; };
    // Asks only for used layers, and only once per dialog: after one confirmation
    // m_deleteConfirmed stays 1.
    auto askUsed = [&](const LayerRec& l) {
        if (!l.used || m_deleteConfirmed) return true;
        if (CadMessageBox(m_hWnd, kAskDelete, kDeleteCaption, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return false;
        m_deleteConfirmed = 1;
        return true;
    };
    // A group is refused when it is the page's only group or holds the input layer on any chosen
    // row; every check runs before the first removal, so a refusal or a cancelled question leaves
    // the model untouched.
    if (level == kLevelGroup) {
        if (m.rows[row].groupCount == 1) return Warn(kZeroLayers, kDeleteCaption), 0;
        for (int r : rows) {
            if (group >= m.rows[r].groupCount) continue;
            const LayerGroupRec& gr = m.rows[r].groups[group];
            for (int l = 0; l < gr.layerCount; ++l) {
                if (isInput(r, gr.layers[l])) return Warn("入力レイヤを含むグループは削除できません。", kDeleteCaption), 0;
                if (!askUsed(gr.layers[l])) return 0;
            }
        }
        for (int r : rows) {
            if (group >= m.rows[r].groupCount) continue;
            // Removing from the last layer to the first keeps the indices of the layers not yet
            // removed valid.
            for (int l = m.rows[r].groups[group].layerCount - 1; l >= 0; --l) {
                m_list.ApplyLayerFlags(r, group, l, 0);
                RemoveLayerFromModel(m_list, r, m.rows[r].groups[group].layers[l].layer, nullptr, nullptr);
            }
        }
        FillTree();
        if (row == g_manager.shownRow && m.rows[row].groupCount > 0) {
            // Selects the group now at the deleted index, or the last group when the deleted one
            // was last.
            const int g = group < m.rows[row].groupCount ? group : m.rows[row].groupCount - 1;
            TreeView_SelectItem(tree, m.rows[row].groups[g].treeItem);
        }
        RepaintDrawing();
        return 0;
    }
    // A layer is refused when it is the input layer or the only layer of its page on any chosen
    // row, again before anything is removed.
    for (int r : rows) {
        if (group >= m.rows[r].groupCount || position >= m.rows[r].groups[group].layerCount) continue;
        const LayerRec& l = m.rows[r].groups[group].layers[position];
        if (isInput(r, l)) return Warn("入力レイヤは削除できません。", kDeleteCaption), 0;
        if (!askUsed(l)) return 0;
        if (m.rows[r].groupCount == 1 && m.rows[r].groups[0].layerCount == 1) return Warn(kZeroLayers, kDeleteCaption), 0;
    }
    int selGroup = -1, selPos = -1;
    for (int r : rows) {
        if (group >= m.rows[r].groupCount || position >= m.rows[r].groups[group].layerCount) continue;
        m_list.ApplyLayerFlags(r, group, position, 0);
        int sg = -1, sp = -1;
        RemoveLayerFromModel(m_list, r, m.rows[r].groups[group].layers[position].layer, &sg, &sp);
        // The item to select comes from the removal on the chosen row.
        if (r == row) selGroup = sg, selPos = sp;
    }
    FillTree();
    if (row == g_manager.shownRow && selGroup >= 0 && selGroup < m.rows[row].groupCount) {
        const LayerGroupRec& gr = m.rows[row].groups[selGroup];
        TreeView_SelectItem(tree, selPos >= 0 && selPos < gr.layerCount ? gr.layers[selPos].treeItem : gr.treeItem);
    }
    RepaintDrawing();
    return 0;
}

void CLayerManagerDlg::SetAllStates(int on) {
    LayerModel& m = g_layerModel;
    int written = 0;
    for (int r = 0; r < m.rowCount; ++r) {
        // Pages and layers are set directly; groups take their pictures from GroupStatePicture.
        // written takes each call's result in turn, so the repaint follows the last layer's.
        m.rows[r].displayed = m.rows[r].detectable = on;
        for (int g = 0; g < m.rows[r].groupCount; ++g)
            for (int l = 0; l < m.rows[r].groups[g].layerCount; ++l) {
                LayerRec& rec = m.rows[r].groups[g].layers[l];
                rec.displayed = rec.detectable = on;
                written = m_list.ApplyLayerFlags(r, g, l, -1);
            }
    }
    RenewPictures();
    if (written) RepaintDrawing();
}

LRESULT CLayerManagerDlg::OnAllOn(WORD, WORD, HWND, BOOL&) {
    SetAllStates(1);
    return 0;
}

LRESULT CLayerManagerDlg::OnAllOff(WORD, WORD, HWND, BOOL&) {
    SetAllStates(0);
    return 0;
}

LRESULT CLayerManagerDlg::OnPatternList(WORD, WORD, HWND, BOOL&) {
    CLayerDataFileDlg dlg;
    // Only OK of the pattern dialog rebuilds the tree.
    if (dlg.DoModal(GetActiveWindow()) == IDOK) FillTree();
    return 0;
}

LRESULT CLayerManagerDlg::OnSplitLayer(WORD, WORD, HWND, BOOL&) {
    HWND panel = GetToolPanelWnd();
    // Posted, so the tool panel runs command 3314 after this handler returns.
    if (panel) PostMessageA(panel, WM_COMMAND, 3314, 0);
    return 0;
}

void CLayerManagerDlg::ApplyEdits() {
    LayerModel& m = g_layerModel;
    // When LAYDLG_INPLAYFG is set, the input layer is made displayed and detectable before the
    // write-back.
    if (g_sysParam.LAYDLG_INPLAYFG) {
        const int row = m_list.FindPageRow(m.currentPage);
        int g = 0, p = 0;
        if (row >= 0 && m_list.FindLayer(row, m.inputLayer, &g, &p))
            m.rows[row].groups[g].layers[p].displayed = m.rows[row].groups[g].layers[p].detectable = 1;
    }
    // The current page and input layer are read from the model before ApplyLayerModel, and
    // SetCurrentLayer uses these values.
    const int page = m.currentPage, layer = m.inputLayer;
    ApplyLayerModel(&m);
    if (HWND panel = GetToolPanelWnd()) {
        SendMessageA(panel, WM_COMMAND, MAKEWPARAM(200, 100), 0);
        SendMessageA(panel, CWM_TOOL_REFRESH, 0, 0);
    }
    GetCadSystem().SetCurrentLayer(page, layer);
    if (HWND main = GetMainWnd()) SendMessageA(main, CWM_VIEW_REPAINT, 0, 0);
    HWND view = GetActiveView();
    SetDrawingModified(view);
    RepaintLayerTiles(view);
}

LRESULT CLayerManagerDlg::OnOK(WORD, WORD, HWND, BOOL&) {
    HWND focus = GetFocus();
    // Enter while the in-place edit has the focus commits that edit and keeps the dialog open.
    if (g_manager.edit && focus == g_manager.edit) {
        SendMessageA(g_manager.edit, WM_KEYDOWN, VK_RETURN, 0);
        return 0;
    }
    // The dialog ends with OK only when the OK button holds the focus; Enter anywhere else does
    // nothing.
    if (focus != GetDlgItem(m_hWnd, IDOK)) return 0;
    ApplyEdits();
    EndDialog(IDOK);
    return 0;
}

void CLayerManagerDlg::RestoreAndRepaint() {
    m_list.RestorePages();
    RepaintDrawing();
}

LRESULT CLayerManagerDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
    HWND focus = GetFocus();
    // Only the in-place edit keeps Esc to itself; the page list holds the focus when the
    // dialog opens, so Cancel (Esc or a click that leaves the focus there) must end it too.
    static const int kOwnIds[] = {IDOK,          IDCANCEL,       IDC_LM_TREE,    IDC_LM_ALL_ON,
                                  IDC_LM_DELETE, IDC_LM_ALL_OFF, IDC_LM_PATTERN, IDC_LM_PAGES};
    bool own = false;
    for (int id : kOwnIds) own = own || (focus && focus == GetDlgItem(m_hWnd, id));
    // Esc with the focus elsewhere, such as on another button, only moves the focus to the tree.
    if (!own) {
        SetFocus(GetDlgItem(m_hWnd, IDC_LM_TREE));
        return 0;
    }
    RestoreAndRepaint();
    EndDialog(IDCANCEL);
    return 0;
}

// The close box puts the drawing back like Cancel: state clicks and the bits cleared
// by deletions must not outlive a dismissed dialog.
LRESULT CLayerManagerDlg::OnClose(UINT, WPARAM, LPARAM, BOOL&) {
    RestoreAndRepaint();
    EndDialog(IDCANCEL);
    return 0;
}

LRESULT CLayerManagerDlg::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&) {
    MINMAXINFO* mm = reinterpret_cast<MINMAXINFO*>(lParam);
    // Before WM_INITDIALOG has measured the size, the limits stay as they were.
    if (m_initSize.cx <= 0) return 0;
    // The width stays at the initial width; the height can grow up to the screen height.
    mm->ptMinTrackSize = {m_initSize.cx, m_initSize.cy};
    mm->ptMaxTrackSize = {m_initSize.cx, GetSystemMetrics(SM_CYSCREEN)};
    return 0;
}

LRESULT CLayerManagerDlg::OnSize(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    // handled FALSE lets the base see WM_SIZE too.
    handled = FALSE;
    if (m_initSize.cx <= 0) return 0;
    const int cx = LOWORD(lParam), cy = HIWORD(lParam);
    const RECT ok = ChildRect(m_hWnd, IDOK);
    // The buttons' column keeps OK's right margin: with a width of 600, a margin of 12 and OK 80
    // wide, x is 508.
    const int x = cx - m_okRight - (ok.right - ok.left);
    for (int id : kMovedButtons) {
        const RECT b = ChildRect(m_hWnd, id);
        SetWindowPos(GetDlgItem(m_hWnd, id), nullptr, x, b.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    const RECT t = ChildRect(m_hWnd, IDC_LM_TREE);
    // The tree grows in both directions, the page list only in height; both keep the bottom margin
    // of the tree.
    SetWindowPos(GetDlgItem(m_hWnd, IDC_LM_TREE), nullptr, 0, 0, cx - m_treeRight - t.left, cy - m_treeBottom - t.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    const RECT p = ChildRect(m_hWnd, IDC_LM_PAGES);
    SetWindowPos(GetDlgItem(m_hWnd, IDC_LM_PAGES), nullptr, 0, 0, p.right - p.left, cy - m_treeBottom - p.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    for (int i = 0; i < 9; ++i) {
        const int id = i < kLegendPictures ? kLegendIds[i] : IDC_LM_FRAME;
        const RECT l = ChildRect(m_hWnd, id);
        // The legend and the frame keep their distance from the bottom edge.
        SetWindowPos(GetDlgItem(m_hWnd, id), nullptr, l.left, cy - m_legendBottom[i], 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

LRESULT CLayerManagerDlg::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT frame = ChildRect(m_hWnd, IDC_LM_FRAME);
    // The box starts 6 pixels below the frame control's top, white with a black border.
    frame.top += 6;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    // The font is created and deleted on every paint.
    HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    char text[128];
    for (int i = 0; i < kLegendPictures; ++i) {
        const RECT l = ChildRect(m_hWnd, kLegendIds[i]);
        // Each legend picture sits 20 pixels left of its label; the label's own text is read from
        // the control and drawn here.
        if (m_legend) ImageList_Draw(m_legend, i, dc, l.left - 20, l.top - 1, ILD_TRANSPARENT);
        ::GetDlgItemTextA(m_hWnd, kLegendIds[i], text, sizeof text);
        TextOutA(dc, l.left, l.top + 2, text, static_cast<int>(strlen(text)));
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    EndPaint(m_hWnd, &ps);
    return 0;
}
