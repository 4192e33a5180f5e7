/*
 * Window procedures and helpers for the page edit dialog (PAGE_EDIT), the add-page dialog (NEWDB)
 * and the page management list (PAGE_APD), all working on the global page list reached through
 * g_pageListRoot, g_pageListCount and g_selectedPageRow. The edit dialog shows the rows in a
 * subclassed tree view: clicking a row's icon cycles its displayed and detectable flags, and
 * changing the selection first reads the fields into the shown row and then shows the new row. The
 * management dialog paints one owner-drawn list item per row, taking each row by its index, and
 * adds or removes rows through its buttons. Every dialog ends with 1 for OK and 0 for cancel, and
 * the caller applies the list only on 1.
 */
#include "document/PageDialogs.h"

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/CmdHistory.h"
#include "core/CadSystem.h"
#include "core/SettingsApply.h"
#include "core/StrUtil.h"
#include "document/DocumentServices.h"
#include "document/PageDialogIds.h"
#include "document/PageFields.h"
#include "engine/EngineDb.h"
#include "engine/EngineSupport.h"
#include "platform/Handles.h"
#include "view/ViewList.h"

// Set to 1 only when the edit dialog is closed by the transform button, so its caller runs the
// transform and opens the dialog again; InitEditDialog resets it to 0.
int g_pageTransformRequest = 0;

namespace {

// The size of each tree picture, matching the 26 x 18 bitmaps, and the tree's indent per level.
constexpr int kIconWidth = 26;
constexpr int kIconHeight = 18;
constexpr int kLevelWidth = 29;
// Property name under which the tree's window procedure from before subclassing is kept.
const char kTreeProcProp[] = "KelvoraPageTreeProc";

// State of the open edit dialog (one at a time: the dialogs are modal).
struct EditDialogState {
    HIMAGELIST images = nullptr;
    bool filling = false;          // selection changes while the tree is filled are not reads
    std::string placeScaleText;    // text of 402 when it gained the focus
};
// Reset to its defaults on WM_DESTROY of the edit dialog, so the next dialog starts with no image
// list and with filling false.
EditDialogState g_edit;

// Replaced by the average character width in MeasurePageListItem; it sets both the spacing of the
// tree lines and the text indent.
int g_listUnit = 8;   // indent unit of the owner-drawn page list

// Maps a tree item back to its row through the row key stored as the item's lParam in
// FillPageTree; gives null for a null item or a failed lookup.
PageListEntry* RowOfItem(HWND tree, HTREEITEM item) {
    if (!item) return nullptr;
    TVITEMA tv = {};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    if (!SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) return nullptr;
    return FindPageListEntry(static_cast<int>(tv.lParam));
}

void SetItemImage(HWND tree, HTREEITEM item, int image) {
    TVITEMA tv = {};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = item;
    tv.iImage = tv.iSelectedImage = image;
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

// Adding in the order none, display, both gives image indices 0, 1 and 2, the values PageTreeImage
// returns; magenta pixels become transparent.
HIMAGELIST MakePageImages() {
    HIMAGELIST list = ImageList_Create(kIconWidth, kIconHeight, ILC_COLOR4 | ILC_MASK, 3, 0);
    if (!list) return nullptr;
    for (int id : {IDB_PAGE_NONE, IDB_PAGE_DISPLAY, IDB_PAGE_BOTH}) {
        HBITMAP bmp = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
        if (!bmp) continue;
        ImageList_AddMasked(list, bmp, RGB(255, 0, 255));
        DeleteObject(bmp);
    }
    return list;
}

// Cycles the row's flags with TogglePageTreeState and repaints the item with the matching picture.
void ToggleItem(HWND tree, HTREEITEM item, bool left) {
    PageListEntry* row = RowOfItem(tree, item);
    if (!row) return;
    row->flags = TogglePageTreeState(row->flags, left);
    SetItemImage(tree, item, PageTreeImage(row->flags));
}

// Replaces the tree's window procedure and passes every message it does not consume on to the
// previous one. On WM_NCDESTROY it removes the property and puts the previous procedure back
// before the last call.
LRESULT CALLBACK PageTreeWndProc(HWND tree, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(tree, kTreeProcProp));
    if (msg == WM_NCDESTROY) {
        RemovePropA(tree, kTreeProcProp);
        SetWindowLongPtrA(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        return CallWindowProcA(previous, tree, msg, wParam, lParam);
    }
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
        TVHITTESTINFO hit = {};
        // The cast to short keeps negative coordinates negative.
        hit.pt.x = static_cast<short>(LOWORD(lParam));
        hit.pt.y = static_cast<short>(HIWORD(lParam));
        HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (item) {
            RECT label = {};
            // TVM_GETITEMRECT reads the item handle from the start of the rectangle; TRUE asks for
            // the label text only, so label.left is where the text begins.
            std::memcpy(&label, &item, sizeof item);   // the item goes in, the rectangle comes out
            SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
            RECT client;
            GetClientRect(tree, &client);
            const int zone = HitTestPageTree(hit.pt.x, label.left, client.right);
            // Single clicks move the selection before any action, so the selection-change
            // notifications read and show fields as they would for a normal click.
            if (msg != WM_LBUTTONDBLCLK) SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
            if (zone == 1) {
                // Left clicks and double clicks count as left; only the right button takes the
                // display-only cycle.
                ToggleItem(tree, item, msg != WM_RBUTTONDOWN);
                return 0;
            }
            if (msg == WM_LBUTTONDBLCLK && zone == 2) {
                SendMessageA(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(item));
                return 0;
            }
            // A right click on an item is swallowed outside the icon zone as well.
            if (msg == WM_RBUTTONDOWN) return 0;
        }
    }
    return CallWindowProcA(previous, tree, msg, wParam, lParam);
}

// Paints a white box with a black border over the tree's frame, starting 8 pixels below its top,
// and draws the "both" and "display only" pictures just left of the two legend texts.
void PaintEditDialog(HWND dialog) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    if (HWND frame = GetDlgItem(dialog, IDC_PF_TREE_FRAME)) {
        RECT rc;
        GetWindowRect(frame, &rc);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
        rc.top += 8;
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
    if (g_edit.images) {
        const std::pair<int, int> legend[] = {{IDC_PF_LEGEND_BOTH, 2}, {IDC_PF_LEGEND_DISPLAY, 1}};
        for (const auto& l : legend) {
            HWND text = GetDlgItem(dialog, l.first);
            if (!text) continue;
            RECT rc;
            GetWindowRect(text, &rc);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
            // Draws each picture kIconWidth + 2 pixels left of its text and centres it vertically
            // on the text.
            ImageList_Draw(g_edit.images, l.second, dc, rc.left - kIconWidth - 2,
                           (rc.top + rc.bottom - kIconHeight) / 2, ILD_NORMAL);
        }
    }
    EndPaint(dialog, &ps);
}

void SelectRowItem(HWND tree, int rowIndex) {
    PageListEntry* row = FindPageListEntry(rowIndex);
    if (row && row->treeItem) SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(row->treeItem));
}

// Shows the selected row's fields and adds its name, author and comment to the input histories. It
// then subclasses the tree and fills it. The filling flag stays set while the tree is filled and
// the row is selected, so those selection notifications do not read fields into any row.
BOOL InitEditDialog(HWND dialog) {
    g_pageTransformRequest = 0;
    InitPageFieldsDialog(dialog);
    PageListEntry* selected = FindPageListEntry(g_selectedPageRow);
    ShowPageEntryFields(dialog, selected);
    if (selected) {
        AddInputHistory(selected->drawingName, "NZ_STR1");
        AddInputHistory(selected->author, "NZ_STR2");
        AddInputHistory(selected->comment, "NZ_STR3");
    }
    SetWindowTextA(dialog, PageDialogsInEnglish() ? "Set Page" : "ページ情報設定");
    Eslib_ChgBtnStyleOwnerDraw(dialog, 1);
    HWND tree = GetDlgItem(dialog, IDC_PF_TREE);
    if (tree) {
        SetPropA(tree, kTreeProcProp,
                 reinterpret_cast<HANDLE>(SetWindowLongPtrA(tree, GWLP_WNDPROC,
                                                           reinterpret_cast<LONG_PTR>(PageTreeWndProc))));
        g_edit.images = MakePageImages();
        SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(g_edit.images));
        SendMessageA(tree, TVM_SETINDENT, kLevelWidth, 0);
        g_edit.filling = true;
        FillPageTree(tree);
        SelectRowItem(tree, g_selectedPageRow);
        g_edit.filling = false;
    }
    return TRUE;
}

// Handles both the ANSI and the wide codes. The return value becomes the dialog's message result,
// and TRUE on a selection-changing notification stops the change.
LRESULT OnEditTreeNotify(HWND dialog, const NMHDR* hdr) {
    if (g_edit.filling) return FALSE;
    const auto* tv = reinterpret_cast<const NMTREEVIEWA*>(hdr);
    if (hdr->code == TVN_SELCHANGINGA || hdr->code == TVN_SELCHANGINGW) {
        // The fields go into the row that was shown; a refused read keeps the selection.
        PageListEntry* shown = FindPageListEntry(g_selectedPageRow);
        // When there is no shown row, nothing is read and the change goes ahead.
        if (shown && !ReadPageEntryFields(dialog, shown)) return TRUE;
        return FALSE;
    }
    if (hdr->code == TVN_SELCHANGEDA || hdr->code == TVN_SELCHANGEDW) {
        if (PageListEntry* row = RowOfItem(hdr->hwndFrom, tv->itemNew.hItem)) {
            g_selectedPageRow = row->key;
            ShowPageEntryFields(dialog, row);
        }
    }
    return FALSE;
}

// Handles the background, control colours and owner-drawn buttons that the three dialogs share;
// handled stays false for any other message and for owner-drawn items that are not buttons.
INT_PTR CommonDialogMessage(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (msg) {
    case WM_ERASEBKGND:
        return Eslib_OnEraseBkgnd(dialog, wParam);
    case WM_CTLCOLORBTN:
        return reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(dialog, wParam, lParam, 3));
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<INT_PTR>(Eslib_OnCtlColor(dialog, wParam, lParam, 6));
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_BUTTON) break;
        // The OK button gets its own drawing; all other owner-drawn buttons go to
        // Eslib_OnDrawItem.
        if (item->CtlID == IDOK) DrawDefaultColorButton(item);
        else Eslib_OnDrawItem(dialog, lParam);
        return TRUE;
    }
    default:
        break;
    }
    handled = false;
    return FALSE;
}

// ---- the page list (PAGE_APD) ------------------------------------------------------

void MeasurePageListItem(HWND dialog, MEASUREITEMSTRUCT* item) {
    HDC dc = GetDC(dialog);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    // When the font gives no width or height, the unit falls back to 8 and the item height to 16.
    g_listUnit = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
    item->itemHeight = static_cast<UINT>(tm.tmHeight > 0 ? tm.tmHeight + 4 : 16);
}

// Draws one vertical line per level at rc.left + (2·level − 1)·unit. The deepest line stops at the
// middle and turns right for one unit. With unit 8 and depth 2, lines sit at x 8 and 24, and the
// second ends with a stroke to 32.
void DrawPageListTreeLines(HDC dc, const RECT& rc, int depth) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    const int mid = (rc.top + rc.bottom) / 2;
    for (int level = 1; level <= depth; ++level) {
        const int x = rc.left + (2 * level - 1) * g_listUnit;
        MoveToEx(dc, x, rc.top, nullptr);
        LineTo(dc, x, level == depth ? mid : rc.bottom);
        if (level == depth) LineTo(dc, x + g_listUnit, mid);
    }
    SelectObject(dc, old);
}

// Draws a square two thirds of the item height at a fixed x of 670 plus a sixth of the height,
// vertically centred, filled green for a reference and in the window colour otherwise. With height
// 18 the square is 12 wide, starts at x 673 and sits 3 pixels below the top.
void DrawPageListMarker(HDC dc, const RECT& rc, bool reference) {
    const int h = rc.bottom - rc.top;
    const int x = 670 + h / 6;
    const int size = h * 2 / 3;
    RECT box = {x, rc.top + (h - size) / 2, x + size, rc.top + (h - size) / 2 + size};
    HBRUSH fill = CreateSolidBrush(reference ? RGB(0, 255, 0) : GetSysColor(COLOR_WINDOW));
    FillRect(dc, &box, fill);
    DeleteObject(fill);
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// Only full draws and selection changes repaint, and item index −1 (an empty list) draws nothing.
// The item index is the row key.
void DrawPageListItem(const DRAWITEMSTRUCT* item) {
    if (!(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    if (item->itemID == static_cast<UINT>(-1)) return;
    const PageListEntry* row = FindPageListEntry(static_cast<int>(item->itemID));
    if (!row) return;
    HDC dc = item->hDC;
    RECT all = item->rcItem;
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    DrawPageListTreeLines(dc, all, row->depth);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    RECT body = all;
    // The highlight begins after the tree lines (2·unit per level), and the text also starts with
    // two spaces per level.
    body.left += 2 * g_listUnit * row->depth;
    FillRect(dc, &body, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    std::string text(static_cast<size_t>(2 * row->depth), ' ');
    text += (row->flags & kPageReference) ? row->fileName : row->drawingName;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    TextOutA(dc, all.left + 5, all.top + 2, text.c_str(), static_cast<int>(text.size()));
    DrawPageListMarker(dc, all, (row->flags & kPageReference) != 0);
}

bool RefuseWhenFull(HWND dialog) {
    // The check is made before adding, so rows can be added while the count is at most
    // kPageListMaxAdd.
    if (g_pageListCount <= kPageListMaxAdd) return false;
    const bool english = PageDialogsInEnglish();
    CadMessageBox(dialog, english ? "Not Add Page." : "これ以上ページは追加できません。",
                english ? "Add Page" : "ページ追加", MB_OK);
    return true;
}

}  // namespace

// Detectable without displayed gives the same picture as neither flag.
int PageTreeImage(uint8_t flags) {
    if ((flags & kPageDisplayed) && (flags & kPageDetectable)) return 2;
    return (flags & kPageDisplayed) ? 1 : 0;
}

// Flags other than these two are kept. The left button switches between both set and neither set;
// any other state, such as detectable only, becomes both. The right button switches between
// displayed only and neither set, so both set becomes displayed only.
uint8_t TogglePageTreeState(uint8_t flags, bool leftButton) {
    const uint8_t state = flags & (kPageDisplayed | kPageDetectable);
    const uint8_t rest = flags & static_cast<uint8_t>(~(kPageDisplayed | kPageDetectable));
    if (leftButton) return rest | (state == (kPageDisplayed | kPageDetectable) ? 0 : kPageDisplayed | kPageDetectable);
    return rest | (state == kPageDisplayed ? 0 : kPageDisplayed);
}

// Zones measured from the label's left edge: 0 is the indent, 1 the picture, 2 the label up to the
// client's right edge, and −1 anything else. With labelLeft 60: x 0–30 gives 0, 31–47 gives 1,
// 48–59 gives −1 and 60 or more gives 2.
int HitTestPageTree(int x, int labelLeft, int clientRight) {
    if (x >= 0 && x <= labelLeft - kLevelWidth - 1) return 0;
    if (x >= labelLeft - kLevelWidth && x <= labelLeft - 13) return 1;
    if (x >= labelLeft && x <= clientRight) return 2;
    return -1;
}

// Clears the tree and each row's item handle, then inserts the rows in list order, keeping each
// new handle in the row so later rows can find their parents. Row 0 goes at the root. Finally
// every item is expanded.
void FillPageTree(HWND tree) {
    SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    HTREEITEM last = nullptr;
    for (PageListEntry* row = g_pageListRoot; row && row->key < g_pageListCount; row = row->next) row->treeItem = nullptr;
    for (PageListEntry* row = g_pageListRoot; row && row->key < g_pageListCount; row = row->next) {
        HTREEITEM parent = TVI_ROOT;
        if (row->key > 0) {
            const PageListEntry* up = FindPageListRowOfPage(row->parent);
            // A parent not yet in the tree (or none at all) places the row under the item before it.
            parent = up && up->treeItem ? up->treeItem : last;
        }
        TVINSERTSTRUCTA ins = {};
        ins.hParent = parent;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        ins.item.pszText = row->drawingName;
        ins.item.iImage = ins.item.iSelectedImage = PageTreeImage(row->flags);
        ins.item.lParam = row->key;
        row->treeItem = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
        last = row->treeItem;
    }
    for (PageListEntry* row = g_pageListRoot; row && row->key < g_pageListCount; row = row->next)
        if (row->treeItem) SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(row->treeItem));
}

INT_PTR CALLBACK PageEditDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    switch (msg) {
    case WM_INITDIALOG:
        return InitEditDialog(dialog);
    case WM_PAINT:
        PaintEditDialog(dialog);
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        // The legend sits on the white frame of the tree.
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id != IDC_PF_LEGEND_BOTH && id != IDC_PF_LEGEND_DISPLAY) break;
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    }
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr->idFrom != IDC_PF_TREE) return FALSE;
        // The notification result must go through DWLP_MSGRESULT, because a dialog procedure's
        // return value only tells whether it handled the message.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, OnEditTreeNotify(dialog, hdr));
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // The place scale text is remembered when the box gains the focus and compared when it
        // loses it. Only a change is copied into the Y scale field, so an untouched box leaves a
        // separate Y scale as it was.
        if (id == IDC_PF_PLACE_SCALE && HIWORD(wParam) == CBN_SETFOCUS) {
            char text[kLayerNameSize] = {};
            GetDlgItemTextA(dialog, IDC_PF_PLACE_SCALE, text, sizeof text);
            g_edit.placeScaleText = text;
            return TRUE;
        }
        if (id == IDC_PF_PLACE_SCALE && HIWORD(wParam) == CBN_KILLFOCUS) {
            char text[kLayerNameSize] = {};
            GetDlgItemTextA(dialog, IDC_PF_PLACE_SCALE, text, sizeof text);
            if (g_edit.placeScaleText != text) SetDlgItemTextA(dialog, IDC_PF_SCALE_Y, text);
            return TRUE;
        }
        // Shared page field commands go first; only after them are OK, cancel and transform
        // checked.
        if (OnPageFieldsCommand(dialog, wParam, lParam)) return TRUE;
        PageListEntry* selected = FindPageListEntry(g_selectedPageRow);
        if (id == IDOK) {
            // When a read is refused, the dialog stays open.
            if (ReadPageEntryFields(dialog, selected)) EndDialog(dialog, 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (id == IDC_PF_TRANSFORM) {
            // The fields are read before leaving, so the transform works on the values just typed.
            if (ReadPageEntryFields(dialog, selected)) {
                g_pageTransformRequest = 1;
                EndDialog(dialog, 1);
            }
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        RemovePropA(dialog, "KelvoraPageHistory");
        if (g_edit.images) ImageList_Destroy(g_edit.images);
        g_edit = EditDialogState{};
        return FALSE;
    default:
        break;
    }
    const INT_PTR result = CommonDialogMessage(dialog, msg, wParam, lParam, handled);
    return handled ? result : FALSE;
}

// Pads the name with spaces to 80 characters, appends a fixed two-byte tail and copies the result
// into out within size.
void FormatNewPageLine(const char* name, char* out, size_t size) {
    std::string line = name ? name : "";
    if (line.size() < 80) line.append(80 - line.size(), ' ');
    line += "\x81\xA0";
    CopyTextBounded(out, size, line);
}

INT_PTR CALLBACK NewPageDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowTextA(dialog, PageDialogsInEnglish() ? "Add Page" : "ページ追加");
        InitPageFieldsDialog(dialog);
        Eslib_ChgBtnStyleOwnerDraw(dialog, 1);
        return TRUE;
    case WM_COMMAND: {
        if (OnPageFieldsCommand(dialog, wParam, lParam)) return TRUE;
        const int id = LOWORD(wParam);
        if (id == IDOK) {
            // Reading into a temporary leaves the list unchanged when the read is refused.
            PageListEntry read = {};
            read.scaleX = read.scaleY = 1.0;
            if (!ReadPageEntryFields(dialog, &read)) return TRUE;
            PageListEntry* row = GetPageListEntry(g_pageListCount);
            if (!row) return TRUE;
            // Assigning the whole read row would overwrite the slot's key and list links, so they
            // are saved here and restored afterwards.
            const int key = row->key;
            PageListEntry* next = row->next;
            PageListEntry* previous = row->previous;
            *row = read;
            row->key = key;
            row->next = next;
            row->previous = previous;
            row->treeItem = nullptr;
            // The new row gets a free page number, state kPageToCreate and only the detectable
            // flag; AppendPagesDialog creates the page on OK.
            row->page = FindFreePageNumber();
            CopyTextBounded(row->formatTag, sizeof row->formatTag, "CW2");
            row->state = kPageToCreate;
            row->flags = kPageDetectable;
            char line[kLayerNameSize + 90];
            FormatNewPageLine(row->drawingName, line, sizeof line);
            // The management dialog that owns this one gets an item for the row, and the count
            // grows to match.
            if (HWND owner = GetWindow(dialog, GW_OWNER))
                SendDlgItemMessageA(owner, IDC_PA_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
            ++g_pageListCount;
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        RemovePropA(dialog, "KelvoraPageHistory");
        return FALSE;
    default: {
        const INT_PTR result = CommonDialogMessage(dialog, msg, wParam, lParam, handled);
        return handled ? result : FALSE;
    }
    }
}

// Marks for removal each selected row and each row whose chain of parents reaches a selected row.
// List item i is taken as row i.
void DeleteSelectedPageRows(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_PA_LIST);
    std::vector<PageListEntry*> rows;
    for (PageListEntry* row = g_pageListRoot; row && row->key < g_pageListCount; row = row->next) rows.push_back(row);
    std::vector<char> selected(rows.size(), 0);
    for (size_t i = 0; i < rows.size(); ++i)
        selected[i] = list && SendMessageA(list, LB_GETSEL, i, 0) > 0 ? 1 : 0;
    std::vector<char> doomed = selected;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (doomed[i]) continue;
        int parent = rows[i]->parent;
        // Parent links come from the file: the walk ends after as many steps as there are rows.
        for (size_t steps = 0; parent != 0 && steps < rows.size(); ++steps) {
            size_t up = 0;
            while (up < rows.size() && rows[up]->page != parent) ++up;
            // A parent page that no row holds ends the walk, and the row stays.
            if (up == rows.size()) break;
            if (selected[up]) {
                doomed[i] = 1;
                break;
            }
            parent = rows[up]->parent;
        }
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (doomed[i]) rows[i]->state = kPageDone;
    // Removing from the back keeps the indices of the rows not yet visited valid, both in the list
    // box and in the page list.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        if (!doomed[i]) continue;
        if (list) SendMessageA(list, LB_DELETESTRING, i, 0);
        RemovePageListEntry(i);
    }
}

INT_PTR CALLBACK PageAppendDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    switch (msg) {
    case WM_INITDIALOG: {
        if (!PageDialogsInEnglish()) {
            SetDlgItemTextA(dialog, IDC_PA_REFERENCE_LABEL, "外部参照");
            SetDlgItemTextA(dialog, IDC_PA_FILE_LABEL, "ファイル名");
            SetDlgItemTextA(dialog, IDC_PA_ADD_REFERENCE, "外部参照追加");
            SetDlgItemTextA(dialog, IDC_PA_ADD_PAGE, "ページ追加");
            SetDlgItemTextA(dialog, IDC_PA_DELETE, "ページ削除");
            SetDlgItemTextA(dialog, IDCANCEL, "キャンセル");
            SetWindowTextA(dialog, "ページ管理（指定後 [OK] ｸﾘｯｸしてください。）");
        }
        // One empty item per row: the owner-drawn items take their text from the rows by index.
        for (int i = 0; i < g_pageListCount; ++i)
            SendDlgItemMessageA(dialog, IDC_PA_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
        g_pageAppendDialog = dialog;
        Eslib_ChgBtnStyleOwnerDraw(dialog, 1);
        return TRUE;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_LISTBOX) return FALSE;
        MeasurePageListItem(dialog, item);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType == ODT_LISTBOX) {
            DrawPageListItem(item);
            return TRUE;
        }
        break;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDC_PA_ADD_REFERENCE || id == IDC_PA_ADD_PAGE || id == IDC_PA_DELETE) {
            if (id == IDC_PA_ADD_REFERENCE && !RefuseWhenFull(dialog)) OpenDrawingDialog(dialog, 20);
            if (id == IDC_PA_ADD_PAGE && !RefuseWhenFull(dialog))
                DialogBoxParamA(GetModuleHandleA(nullptr), IDD_NEWDB_NAME, dialog, NewPageDlgProc, 0);
            if (id == IDC_PA_DELETE) {
                const bool english = PageDialogsInEnglish();
                if (CadMessageBox(dialog, english ? "Delete Page OK?" : "ページを削除します。\nよろしいですか？",
                                english ? "Del Page" : "ページ削除", MB_OKCANCEL) == IDOK)
                    DeleteSelectedPageRows(dialog);
            }
            // After any of the three buttons the depths are computed again and the list repainted,
            // so it shows added or removed rows.
            ComputePageDepths(1);
            InvalidateRect(GetDlgItem(dialog, IDC_PA_LIST), nullptr, TRUE);
            return TRUE;
        }
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(dialog, id == IDOK ? 1 : 0);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        g_pageAppendDialog = nullptr;
        return FALSE;
    default:
        break;
    }
    const INT_PTR result = CommonDialogMessage(dialog, msg, wParam, lParam, handled);
    return handled ? result : FALSE;
}
