/*
 * Runs a tool bar that stands in for an MDI frame's menu bar. RebuildButtons makes one drop-down
 * button per top-level item of the attached menu, with id kButtonIdBase plus its position. While
 * the MDI client reports a maximised child, it also adds the child's icon at the left end and a
 * stretch plus minimise, restore and close buttons at the right end, whose images PaintChildImages
 * draws over the tool bar's own painting. Clicks, Alt+letter through the message filter, and a
 * WH_MSGFILTER hook set during TrackMenu open the submenus and move between them. SetMDIClient
 * records the menu attached at that moment as the frame's own, so AttachMenu is to come first.
 */
#include "platform/MdiCommandBar.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/MenuWalk.h"

namespace {

constexpr UINT kButtonIdBase = 0xEF00;  // command ids of the menu buttons: base + menu index
// The empty, disabled button that pushes a maximised child's buttons to the bar's right end.
constexpr UINT kStretchId = 0xEFF4;
// Pixel side of every child image. Create also uses it as the button image height, and
// AddChildButton adds the padding to it for a child button's width.
constexpr int kChildImageSize = 16;
// A maximised child's buttons and the image each shows.
struct ChildButton {
    UINT id;
    int image;
};
// PaintChildImages walks this table, and each image is an index into the list that MakeChildImages
// builds; index 0 is the child's icon, which RebuildButtons fills in.
constexpr ChildButton kChildButtons[] = {{CMdiCommandBar::kChildSysMenuId, 0},
                                         {CMdiCommandBar::kChildMinimizeId, 1},
                                         {CMdiCommandBar::kChildRestoreId, 2},
                                         {CMdiCommandBar::kChildCloseId, 3}};
// The bar whose submenu TrackMenu is showing on this thread. The hook procedure is static and
// reaches the bar only through this; TrackMenu saves and restores the previous value around each
// menu.
thread_local CMdiCommandBar* t_trackingBar = nullptr;

// Tool-bar resource: version, image width, image height, count, then the ids.
struct ToolBarResource {
    WORD version;
    WORD width;
    WORD height;
    WORD count;
};

}  // namespace

// Gives the MDI client back its own window procedure if SetMDIClient hooked it, so WM_MDISETMENU
// no longer reaches this object.
CMdiCommandBar::~CMdiCommandBar() {
    if (m_clientHook.m_hWnd) m_clientHook.UnsubclassWindow();
}

// Subclasses the new window so the message table here sees its messages, and registers the bar
// with this thread's message loop so PreTranslateMessage sees Alt+letter. If subclassing fails,
// the window is destroyed and null returned.
HWND CMdiCommandBar::Create(HWND parent, DWORD style, UINT id) {
    // CCS_NORESIZE and CCS_NOPARENTALIGN leave position and size to the parent, such as the rebar
    // that FitBand looks for; 100 by 22 is only the starting size.
    HWND hWnd = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                                style | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TRANSPARENT | CCS_NODIVIDER |
                                    CCS_NORESIZE | CCS_NOPARENTALIGN,
                                0, 0, 100, 22, parent, reinterpret_cast<HMENU>(UINT_PTR(id)),
                                GetWindowModuleInstance(), nullptr);
    if (!hWnd) return nullptr;
    ::SendMessageA(hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The buttons are as high as a maximised child's buttons from the start, so that the bar, and
    // everything below it, stays where it is when a child is maximised.
    ::SendMessageA(hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, kChildImageSize));
    ::SendMessageA(hWnd, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_HIDECLIPPEDBUTTONS);
    if (!SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        return nullptr;
    }
    // With no loop registered for this thread, Alt+letter never reaches FindMnemonic. OnDestroy
    // removes the filter again.
    if (CMessageLoop* loop = g_windowModule.GetMessageLoop()) loop->AddMessageFilter(this);
    return hWnd;
}

// Stores the menu without taking ownership, puts the loaded images on its command items, and
// rebuilds the buttons; it always reports success. A null menu leaves only the child buttons, if
// any.
BOOL CMdiCommandBar::AttachMenu(HMENU menu) {
    m_hMenu = menu;
    if (menu) ApplyImages(menu);
    RebuildButtons();
    return TRUE;
}

// The button has no image or text; its picture comes from PaintChildImages. The stretch is added
// disabled so it can't be clicked. A child button is the image side plus the horizontal padding
// wide, e.g. 16 + 7 = 23 with a padding of 7; the stretch starts at 1 and
// StretchBeforeChildButtons widens it.
void CMdiCommandBar::AddChildButton(UINT id) {
    TBBUTTON b = {};
    b.iBitmap = I_IMAGENONE;
    b.idCommand = static_cast<int>(id);
    b.fsState = id == kStretchId ? 0 : TBSTATE_ENABLED;
    b.fsStyle = BTNS_BUTTON;
    b.iString = -1;
    ::SendMessageA(m_hWnd, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
    const int padding = LOWORD(::SendMessageA(m_hWnd, TB_GETPADDING, 0, 0));
    // A width of 0 would give the stretch the bar's default button width.
    SetButtonWidth(id, id == kStretchId ? 1 : kChildImageSize + padding);
}

// TBIF_SIZE gives the button a fixed width, cut to a WORD.
void CMdiCommandBar::SetButtonWidth(UINT id, int width) {
    TBBUTTONINFOA info = {sizeof info};
    info.dwMask = TBIF_SIZE;
    info.cx = static_cast<WORD>(width);
    ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, id, reinterpret_cast<LPARAM>(&info));
}

// Reads the width from the button's item rectangle, or returns 0 when the id isn't on the bar or
// the rectangle can't be read, so GetMinSize subtracts nothing when there is no stretch.
int CMdiCommandBar::ButtonWidth(UINT id) const {
    RECT rc = {};
    const LRESULT index = ::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, id, 0);
    if (index < 0 || !::SendMessageA(m_hWnd, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc))) return 0;
    return rc.right - rc.left;
}

// Example: the client's right edge is 800, the button before the stretch ends at 300, the stretch
// is 1 wide and the last button ends at 370. The buttons after it take 370 - 300 - 1 = 69, so the
// stretch becomes 800 - 300 - 69 = 431 and the close button ends at 800.
void CMdiCommandBar::StretchBeforeChildButtons() {
    const int stretch = static_cast<int>(::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, kStretchId, 0));
    // No stretch means no maximised child, so there is nothing to size.
    if (stretch < 0) return;
    RECT client = {}, before = {}, last = {};
    const int count = static_cast<int>(::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0));
    // RebuildButtons puts the icon button before the stretch, and the stretch == 0 test keeps
    // stretch - 1 a valid index.
    if (!::GetClientRect(m_hWnd, &client) || stretch == 0 ||
        !::SendMessageA(m_hWnd, TB_GETITEMRECT, stretch - 1, reinterpret_cast<LPARAM>(&before)) ||
        !::SendMessageA(m_hWnd, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last)))
        return;
    const int current = ButtonWidth(kStretchId);
    // What stands after the stretch keeps its width; the stretch takes what is left (a pixel
    // when the bar is too narrow for all of its buttons).
    const int after = last.right - before.right - current;
    const int width = std::max(1, static_cast<int>(client.right - before.right) - after);
    // A width is sent only when it changes, so a resize that leaves the stretch as it is sends no
    // TB_SETBUTTONINFO.
    if (width != current) SetButtonWidth(kStretchId, width);
}

// Builds the four images once; later calls return at once. Each image is drawn into a
// screen-compatible bitmap over the button face colour and added with that colour as the mask, so
// the face becomes transparent. Image 0 stays a blank face until RebuildButtons replaces it with
// the child's icon.
void CMdiCommandBar::MakeChildImages() {
    if (m_childImages.IsValid()) return;
    m_childImages.Attach(ImageList_Create(kChildImageSize, kChildImageSize, ILC_COLOR32 | ILC_MASK, 4, 0));
    if (!m_childImages.IsValid()) return;
    // Image 0 is the child's icon (RebuildButtons puts it in); 1 to 3 are its caption buttons.
    // DFCS_CAPTIONCLOSE is 0: the image's index, not the state, says whether a button is drawn.
    const UINT frames[] = {0, DFCS_CAPTIONMIN, DFCS_CAPTIONRESTORE, DFCS_CAPTIONCLOSE};
    HDC screen = GetDC(nullptr);
    for (int image = 0; image < 4; ++image) {
        HBITMAP bmp = CreateCompatibleBitmap(screen, kChildImageSize, kChildImageSize);
        {
            // The inner scope ends the selection and frees the memory DC before the bitmap goes to
            // the image list and is deleted.
            CMemoryDC dc(screen);
            CSelectObject sel(dc, bmp);
            RECT rc = {0, 0, kChildImageSize, kChildImageSize};
            FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
            if (image > 0) DrawFrameControl(dc, &rc, DFC_CAPTION, frames[image]);
        }
        // The image list keeps its own copy of the pixels, so the bitmap is deleted right after.
        ImageList_AddMasked(m_childImages, bmp, GetSysColor(COLOR_BTNFACE));
        DeleteObject(bmp);
    }
    ReleaseDC(nullptr, screen);
}

// Asks the MDI client for the active child and whether it is maximised. The buttons are rebuilt
// only when the maximised child changes, e.g. from none to a child or from one maximised child to
// another. With no hooked client, the maximised child is taken as none.
void CMdiCommandBar::SyncMdiChild() {
    HWND client = m_clientHook.m_hWnd;
    BOOL maximized = FALSE;
    HWND active = client ? reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0,
                                                                reinterpret_cast<LPARAM>(&maximized)))
                         : nullptr;
    HWND child = (active && maximized) ? active : nullptr;
    if (child == m_maximizedChild) return;
    m_maximizedChild = child;
    RebuildButtons();
}

// Removes every button and adds them again in order: child icon, one button per menu item, then
// the stretch, minimise, restore and close. It then autosizes, lets FitBand set the band height,
// and sends the parent WM_SIZE so it lays out with the new size; only after that is the stretch
// sized against the bar's new width.
void CMdiCommandBar::RebuildButtons() {
    if (!m_hWnd) return;
    // TB_DELETEBUTTON fails once index 0 no longer exists, which ends the loop on an empty bar.
    while (::SendMessageA(m_hWnd, TB_DELETEBUTTON, 0, 0)) {
    }
    if (m_maximizedChild) {
        MakeChildImages();
        // Image 0 gets the child's small icon, else its class's small icon, else the stock
        // application icon.
        HICON icon = reinterpret_cast<HICON>(::SendMessageA(m_maximizedChild, WM_GETICON, ICON_SMALL, 0));
        if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(m_maximizedChild, GCLP_HICONSM));
        if (!icon) icon = LoadIcon(nullptr, IDI_APPLICATION);
        if (m_childImages.IsValid()) ImageList_ReplaceIcon(m_childImages, 0, icon);
        AddChildButton(kChildSysMenuId);
    }
    int count = m_hMenu ? GetMenuItemCount(m_hMenu) : 0;
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        GetMenuStringA(m_hMenu, i, text, sizeof text, MF_BYPOSITION);
        TBBUTTON b = {};
        b.iBitmap = I_IMAGENONE;
        b.idCommand = static_cast<int>(kButtonIdBase + i);
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_DROPDOWN | BTNS_NOPREFIX;
        b.iString = reinterpret_cast<INT_PTR>(text);
        // The text keeps its "&" for the mnemonic; shown without the prefix mark.
        std::string shown;
        // Each single & is dropped; in "&&" the first & is kept and the second dropped. So "&File"
        // shows as "File" and "Save && Exit" as "Save & Exit".
        for (const char* p = text; *p; ++p) {
            if (*p == '&' && p[1] != '&') continue;
            shown.push_back(*p);
        }
        b.iString = reinterpret_cast<INT_PTR>(shown.c_str());
        ::SendMessageA(m_hWnd, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
    }
    if (m_maximizedChild) {
        AddChildButton(kStretchId);
        AddChildButton(kChildMinimizeId);
        AddChildButton(kChildRestoreId);
        AddChildButton(kChildCloseId);
    }
    ::SendMessageA(m_hWnd, TB_AUTOSIZE, 0, 0);
    FitBand();
    HWND parent = ::GetParent(m_hWnd);
    if (parent) ::SendMessageA(parent, WM_SIZE, 0, 0);
    StretchBeforeChildButtons();
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

// The default handling lays the bar out at its new size first; then the stretch is fitted to the
// new client width.
LRESULT CMdiCommandBar::OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    const LRESULT result = DefWindowProc(uMsg, wParam, lParam);
    StretchBeforeChildButtons();
    return result;
}

// Serves WM_PAINT and WM_PRINTCLIENT. Without a maximised child or its images, the tool bar paints
// alone. Otherwise a device context in wParam is drawn into directly, or BeginPaint supplies one.
LRESULT CMdiCommandBar::OnPaint(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if (!m_maximizedChild || !m_childImages.IsValid()) {
        handled = FALSE;
        return 0;
    }
    PAINTSTRUCT ps = {};
    HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(m_hWnd, &ps);
    if (!dc) return 0;
    // The tool bar paints into the given device context, then the images go over its buttons.
    const LRESULT result = DefWindowProc(uMsg, reinterpret_cast<WPARAM>(dc), lParam);
    PaintChildImages(dc);
    if (!wParam) EndPaint(m_hWnd, &ps);
    return result;
}

// Each image is centred in its button: a button from x 700 to 723 and y 0 to 22 gives x = (700 +
// 723 - 16) / 2 = 703 and y = (0 + 22 - 16) / 2 = 3.
void CMdiCommandBar::PaintChildImages(HDC dc) const {
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    for (const ChildButton& button : kChildButtons) {
        const LRESULT index = ::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, button.id, 0);
        RECT rc = {};
        // A button the bar cuts at its right end is hidden: so is its image.
        if (index < 0 || !::SendMessageA(m_hWnd, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc)) ||
            rc.right > client.right)
            continue;
        const int x = (rc.left + rc.right - kChildImageSize) / 2;
        const int y = (rc.top + rc.bottom - kChildImageSize) / 2;
        ImageList_Draw(m_childImages, button.image, dc, x, y, ILD_TRANSPARENT);
    }
}

// Does nothing unless the parent's class is the rebar class. It finds the band holding this bar
// and sets that band's minimum child height to GetMinSize's height, skipping the update when the
// heights already match or the height is 0 or less.
void CMdiCommandBar::FitBand() {
    HWND rebar = ::GetParent(m_hWnd);
    char cls[32] = {};
    if (!rebar || !GetClassNameA(rebar, cls, sizeof cls) || lstrcmpiA(cls, REBARCLASSNAMEA) != 0) return;
    const LONG height = GetMinSize().cy;
    const int count = static_cast<int>(::SendMessageA(rebar, RB_GETBANDCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOA band = {};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE;
        if (!::SendMessageA(rebar, RB_GETBANDINFOA, i, reinterpret_cast<LPARAM>(&band)) || band.hwndChild != m_hWnd)
            continue;
        if (height > 0 && band.cyMinChild != static_cast<UINT>(height)) {
            band.fMask = RBBIM_CHILDSIZE;
            band.cyMinChild = height;
            ::SendMessageA(rebar, RB_SETBANDINFOA, i, reinterpret_cast<LPARAM>(&band));
        }
        return;
    }
}

// Example: the last button runs from x 400 to 423 and y 0 to 22, and the stretch is 60 wide; the
// result is 363 by 22. With no buttons, or a rectangle of no height, the height falls back to the
// high word of TB_GETBUTTONSIZE.
SIZE CMdiCommandBar::GetMinSize() const {
    SIZE size = {0, 0};
    int count = static_cast<int>(::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0));
    if (count > 0) {
        RECT rc = {};
        ::SendMessageA(m_hWnd, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&rc));
        size.cx = rc.right - ButtonWidth(kStretchId);
        size.cy = rc.bottom - rc.top;
    }
    if (size.cy <= 0) size.cy = HIWORD(::SendMessageA(m_hWnd, TB_GETBUTTONSIZE, 0, 0));
    return size;
}

// Checks the resource header and ids, loads the bitmap of the same id, and cuts it left to right
// into width-by-height pieces, one per non-zero id, appending each to m_images; the images then go
// on the attached menu. Returns FALSE for a missing or short resource or a bitmap that won't load.
// A failed piece stops the cut, keeps the pieces so far and still returns TRUE.
BOOL CMdiCommandBar::LoadImages(UINT toolBarId) {
    HINSTANCE hInst = GetWindowModuleInstance();
    HRSRC res = FindResourceA(hInst, MAKEINTRESOURCEA(toolBarId), MAKEINTRESOURCEA(241));
    HGLOBAL data = res ? LoadResource(hInst, res) : nullptr;
    auto* head = data ? static_cast<const ToolBarResource*>(LockResource(data)) : nullptr;
    // The header plus count words must fit: count 10 needs 8 + 20 = 28 bytes.
    if (!head || SizeofResource(hInst, res) < sizeof(ToolBarResource) + head->count * sizeof(WORD)) return FALSE;
    const WORD* ids = reinterpret_cast<const WORD*>(head + 1);
    CBitmapHandle strip(static_cast<HBITMAP>(
        LoadImageA(hInst, MAKEINTRESOURCEA(toolBarId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!strip.IsValid()) return FALSE;
    HDC screen = GetDC(nullptr);
    {
        CMemoryDC from(screen), to(screen);
        CSelectObject selFrom(from, strip);
        int image = 0;
        // image counts only non-zero ids, so the strip has no pieces for separators: ids {100, 0,
        // 101} take pieces 0 and 1.
        for (WORD i = 0; i < head->count; ++i) {
            if (ids[i] == 0) continue;  // a separator takes no image
            HBITMAP bmp = CreateCompatibleBitmap(screen, head->width, head->height);
            if (!bmp) break;
            {
                CSelectObject selTo(to, bmp);
                BitBlt(to, 0, 0, head->width, head->height, from, image * head->width, 0, SRCCOPY);
            }
            // Another load appends; for an id loaded twice, ApplyImages sets each match in turn,
            // so the later one ends up on the item.
            m_images.push_back(Image{ids[i], CBitmapHandle(bmp)});
            m_imageSize = {head->width, head->height};
            ++image;
        }
    }
    ReleaseDC(nullptr, screen);
    if (m_hMenu) ApplyImages(m_hMenu);
    return TRUE;
}

// Sets the bitmap of every command item, at any depth, whose id matches a loaded image; items
// without a match keep what they had. The menu only refers to the bitmaps, which m_images keeps
// owning.
void CMdiCommandBar::ApplyImages(HMENU menu) {
    ForEachMenuCommand(menu, [this](HMENU owner, int position, UINT id) {
        for (const Image& img : m_images) {
            if (img.id != id) continue;
            MENUITEMINFOA set = {sizeof set};
            set.fMask = MIIM_BITMAP;
            set.hbmpItem = img.bitmap;
            SetMenuItemInfoA(owner, position, TRUE, &set);
        }
    });
}

// The menu attached now becomes the frame menu that WM_MDISETMENU (0, 0) brings back; the result
// is that of subclassing the client.
BOOL CMdiCommandBar::SetMDIClient(HWND mdiClient) {
    m_clientHook.m_bar = this;
    m_hFrameMenu = m_hMenu;
    return m_clientHook.SubclassWindow(mdiClient);
}

// wParam is the new frame menu and lParam the window submenu. Only the window submenu is passed
// on, with a null frame menu, so the client updates its child list without touching the frame's
// menu. Returns the previous menu, as the client's own handling of WM_MDISETMENU does.
LRESULT CMdiCommandBar::CClientHook::OnMDISetMenu(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    // The MDI client would put the menu on the frame: the bar carries it instead.
    HMENU old = m_bar->m_hMenu;
    HMENU frameMenu = reinterpret_cast<HMENU>(wParam);
    if (!frameMenu && !lParam && IsMenu(m_bar->m_hFrameMenu)) frameMenu = m_bar->m_hFrameMenu;
    // The client still keeps the list of its children in the window submenu.
    if (lParam) DefWindowProc(uMsg, 0, lParam);
    // The same menu is not attached again. SyncMdiChild runs either way, so a change in the
    // maximised child is picked up even when the menu stays.
    if (frameMenu && frameMenu != old) m_bar->AttachMenu(frameMenu);
    m_bar->SyncMdiChild();
    return reinterpret_cast<LRESULT>(old);
}

// Returns the position of the first top-level item whose mnemonic matches ch regardless of case,
// or -1. In each text, the scan stops at the first & that is followed by a character other than &,
// and only that character is compared. "&File" matches both 'f' and 'F'.
int CMdiCommandBar::FindMnemonic(char ch) const {
    if (!m_hMenu) return -1;
    int count = GetMenuItemCount(m_hMenu);
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        GetMenuStringA(m_hMenu, i, text, sizeof text, MF_BYPOSITION);
        for (const char* p = text; *p; ++p) {
            if (*p == '&' && p[1] && p[1] != '&') {
                if (toupper(static_cast<unsigned char>(p[1])) == toupper(static_cast<unsigned char>(ch))) return i;
                break;
            }
        }
    }
    return -1;
}

// Acts only on Alt+letter (WM_SYSCHAR) sent to a window within this bar's frame. A letter with no
// matching item falls through to normal dispatch; a match opens its menu and returns TRUE, so the
// message is neither translated nor dispatched.
BOOL CMdiCommandBar::PreTranslateMessage(MSG* msg) {
    if (!m_hWnd || msg->message != WM_SYSCHAR) return FALSE;
    HWND root = GetAncestor(msg->hwnd, GA_ROOT);
    if (root != GetFrame()) return FALSE;
    int index = FindMnemonic(static_cast<char>(msg->wParam));
    if (index < 0) return FALSE;
    TrackMenu(index);
    return TRUE;
}

// TB_HITTEST gives a negative value when the point is on no button, which turns into -1; otherwise
// the result is the command id of the button at that index.
int CMdiCommandBar::ButtonIdAt(POINT clientPt) const {
    int index = static_cast<int>(::SendMessageA(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&clientPt)));
    int count = static_cast<int>(::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0));
    if (index < 0 || index >= count) return -1;
    TBBUTTON b = {};
    ::SendMessageA(m_hWnd, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b));
    return b.idCommand;
}

// Turns a button id back into a menu position: id 0xEF02 with 5 items gives 2. Child button ids,
// and ids at or past base + count, give -1.
int CMdiCommandBar::MenuIndexAt(POINT clientPt) const {
    int id = ButtonIdAt(clientPt);
    int count = m_hMenu ? GetMenuItemCount(m_hMenu) : 0;
    return (id >= static_cast<int>(kButtonIdBase) && id < static_cast<int>(kButtonIdBase) + count)
               ? id - static_cast<int>(kButtonIdBase)
               : -1;
}

// The icon button shows the child's system menu below the button in screen coordinates.
// TPM_RETURNCMD makes the call return the chosen command, which is posted to the child; 0 means
// nothing was chosen.
void CMdiCommandBar::OnChildButton(UINT id) {
    HWND child = m_maximizedChild;
    if (!child || !::IsWindow(child)) return;
    if (id == kChildSysMenuId) {
        int index = static_cast<int>(::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, id, 0));
        RECT rc = {};
        ::SendMessageA(m_hWnd, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
        MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        UINT cmd = TrackPopupMenu(GetSystemMenu(child, FALSE), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                  rc.left, rc.bottom, 0, m_hWnd, nullptr);
        if (cmd) ::PostMessageA(child, WM_SYSCOMMAND, cmd, 0);
        return;
    }
    // Every id other than minimise and restore becomes SC_CLOSE; OnLButtonDown passes only ids
    // from kChildSysMenuId to kChildCloseId, so the stretch never gets here.
    UINT sc = id == kChildMinimizeId ? SC_MINIMIZE : id == kChildRestoreId ? SC_RESTORE : SC_CLOSE;
    ::PostMessageA(child, WM_SYSCOMMAND, sc, 0);
}

LRESULT CMdiCommandBar::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    // Casting through short keeps positions left of or above the origin negative.
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    int id = ButtonIdAt(pt);
    if (id >= static_cast<int>(kChildSysMenuId) && id <= static_cast<int>(kChildCloseId)) {
        OnChildButton(static_cast<UINT>(id));
        return 0;
    }
    int index = MenuIndexAt(pt);
    // A click on no menu button, such as the stretch, goes to the tool bar's default handling.
    if (index < 0) {
        handled = FALSE;
        return 0;
    }
    TrackMenu(index);
    return 0;
}

// Sees the messages of the menu's modal loop on this thread while TrackMenu's hook is set. Moving
// the mouse onto another menu button stores that menu in m_nextIndex and closes the open one, so
// TrackMenu's loop opens the new one. A mouse move that leaves the position unchanged is ignored.
LRESULT CALLBACK CMdiCommandBar::MenuHookProc(int code, WPARAM wParam, LPARAM lParam) {
    CMdiCommandBar* bar = t_trackingBar;
    if (code == MSGF_MENU && bar) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        int count = bar->m_hMenu ? GetMenuItemCount(bar->m_hMenu) : 0;
        if (msg->message == WM_MOUSEMOVE) {
            POINT pt = msg->pt;
            if (pt.x != bar->m_lastMouse.x || pt.y != bar->m_lastMouse.y) {
                bar->m_lastMouse = pt;
                ScreenToClient(bar->m_hWnd, &pt);
                int index = bar->MenuIndexAt(pt);
                if (index >= 0 && index != bar->m_trackIndex) {
                    bar->m_nextIndex = index;
                    ::SendMessageA(bar->m_hWnd, WM_CANCELMODE, 0, 0);
                    EndMenu();
                }
            }
        } else if (msg->message == WM_KEYDOWN && count > 0 &&
                   (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT)) {
            // Left and right at the top level of a menu move to the next menu.
            int step = msg->wParam == VK_LEFT ? count - 1 : 1;
            // With 5 items and menu 0 open, left gives (0 + 4) % 5 = 4; with menu 4 open, right
            // gives (4 + 1) % 5 = 0. Returning 1 keeps the key from the menu.
            bar->m_nextIndex = (bar->m_trackIndex + step) % count;
            EndMenu();
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Opens the submenu at index below its button, which stays pressed while the menu is open. When
// the hook closes the menu to switch, m_nextIndex names the next menu and the loop opens it; a
// normal close leaves -1 and ends the loop. An item without a submenu ends it at once.
void CMdiCommandBar::TrackMenu(int index) {
    while (index >= 0 && m_hMenu) {
        HMENU sub = GetSubMenu(m_hMenu, index);
        if (!sub) return;
        UINT buttonId = kButtonIdBase + index;
        int buttonIndex = static_cast<int>(::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, buttonId, 0));
        RECT rc = {};
        ::SendMessageA(m_hWnd, TB_GETITEMRECT, buttonIndex, reinterpret_cast<LPARAM>(&rc));
        MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        ::SendMessageA(m_hWnd, TB_PRESSBUTTON, buttonId, TRUE);
        m_trackIndex = index;
        m_nextIndex = -1;
        GetCursorPos(&m_lastMouse);
        CMdiCommandBar* outer = t_trackingBar;
        t_trackingBar = this;
        // TrackPopupMenuEx returns only when the menu closes; until then this thread hook passes
        // the menu loop's messages to MenuHookProc.
        m_hook = SetWindowsHookExA(WH_MSGFILTER, MenuHookProc, nullptr, GetCurrentThreadId());
        // The button rectangle is excluded, so a menu moved to stay on screen doesn't cover its
        // button.
        TPMPARAMS tpm = {sizeof tpm, rc};
        TrackPopupMenuEx(sub, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_LEFTBUTTON, rc.left, rc.bottom,
                         m_hWnd, &tpm);
        if (m_hook) UnhookWindowsHookEx(m_hook);
        m_hook = nullptr;
        t_trackingBar = outer;
        // m_hWnd is checked again in case the bar was destroyed while the menu was open.
        if (m_hWnd) ::SendMessageA(m_hWnd, TB_PRESSBUTTON, buttonId, FALSE);
        m_trackIndex = -1;
        index = m_nextIndex;
        m_nextIndex = -1;
    }
}

// WM_INITMENU and WM_MENUSELECT from menus the bar shows go on to the frame, so its handlers see
// them as they would for its own menu.
LRESULT CMdiCommandBar::OnMenuMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    return ::SendMessageA(GetFrame(), uMsg, wParam, lParam);
}

// The frame handles the popup first, so items it adds or changes are already in place when
// ReserveImageColumn checks them.
LRESULT CMdiCommandBar::OnInitMenuPopup(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    const LRESULT result = ::SendMessageA(GetFrame(), uMsg, wParam, lParam);
    ReserveImageColumn(reinterpret_cast<HMENU>(wParam));
    return result;
}

// The text of every entry of a menu starts after the image column, but the system sizes an
// entry without an image as if it had no such column, so the widest of those was cut at the
// menu's right edge. Entries without an image get an image of their own that paints nothing
// (drawn by the bar), so that every entry is measured with the column; items added later (the
// window list of the MDI client) are met when the menu opens.
void CMdiCommandBar::ReserveImageColumn(HMENU popup) const {
    const int count = GetMenuItemCount(popup);
    bool hasImage = false;
    // Only a real image counts: placeholders set here earlier don't, so a popup holding only
    // placeholders is left as it is.
    for (int i = 0; i < count && !hasImage; ++i) {
        MENUITEMINFOA mii = {sizeof mii};
        mii.fMask = MIIM_BITMAP;
        hasImage = GetMenuItemInfoA(popup, i, TRUE, &mii) && mii.hbmpItem && mii.hbmpItem != HBMMENU_CALLBACK;
    }
    if (!hasImage) return;
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA mii = {sizeof mii};
        mii.fMask = MIIM_BITMAP | MIIM_FTYPE;
        // Items that already have a bitmap, separators and owner-drawn items keep what they have.
        if (!GetMenuItemInfoA(popup, i, TRUE, &mii) || mii.hbmpItem || (mii.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)))
            continue;
        MENUITEMINFOA set = {sizeof set};
        set.fMask = MIIM_BITMAP;
        set.hbmpItem = HBMMENU_CALLBACK;
        SetMenuItemInfoA(popup, i, TRUE, &set);
    }
}

// For a menu's placeholder image, reports the loaded image size so it takes as much room as a real
// image; before LoadImages that size is 0 by 0.
LRESULT CMdiCommandBar::OnMeasureItem(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (!item || item->CtlType != ODT_MENU) {
        handled = FALSE;
        return 0;
    }
    item->itemWidth = static_cast<UINT>(m_imageSize.cx);
    item->itemHeight = static_cast<UINT>(m_imageSize.cy);
    return TRUE;
}

LRESULT CMdiCommandBar::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    handled = item && item->CtlType == ODT_MENU;  // the empty image of an entry: nothing to paint
    return handled ? TRUE : 0;
}

// Bar commands (lParam is the bar) for menu buttons are dropped, because OnLButtonDown opens the
// menus; other bar ids go to default handling. Everything else, including commands from menus with
// lParam 0, goes to the frame.
LRESULT CMdiCommandBar::OnCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    UINT id = LOWORD(wParam);
    if (lParam == 0 || reinterpret_cast<HWND>(lParam) != m_hWnd) {
        // A menu item: the frame runs it.
        return ::SendMessageA(GetFrame(), uMsg, wParam, lParam);
    }
    if (id >= kButtonIdBase && id < kButtonIdBase + 0x100) return 0;  // a button click opens its menu
    handled = FALSE;
    return 0;
}

// Removes the filter so the loop stops calling into this bar; handled = FALSE lets the default
// destroy handling run too.
LRESULT CMdiCommandBar::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
    if (CMessageLoop* loop = g_windowModule.GetMessageLoop()) loop->RemoveMessageFilter(this);
    handled = FALSE;
    return 0;
}
