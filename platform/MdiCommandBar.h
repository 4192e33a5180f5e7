#pragma once
// The menu bar of an MDI frame as a tool bar: one drop-down button per item of
// the menu, images from a tool-bar resource beside the menu items, Alt+letter
// and the arrow keys to move between the menus, and the menu that the MDI
// client installs (WM_MDISETMENU) taken over in place of the frame's menu;
// WM_MDISETMENU (0, 0) brings the frame's own menu back. While an MDI child is
// maximised its icon stands at the bar's left end and its minimise, restore and
// close buttons at the bar's right end.
#include <windows.h>

#include <vector>

#include "platform/Handles.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

class CMdiCommandBar : public CHookedWindow, public CMessageFilter {
public:
    // Command ids of the buttons of a maximised MDI child: its icon, which opens its system
    // menu, then minimise, restore and close.
    static constexpr UINT kChildSysMenuId = 0xEFF0;
    static constexpr UINT kChildMinimizeId = 0xEFF1;
    static constexpr UINT kChildRestoreId = 0xEFF2;
    static constexpr UINT kChildCloseId = 0xEFF3;

    CMdiCommandBar() = default;
    ~CMdiCommandBar() override;

    // Creates the bar as a child of parent (a tool bar window).
    HWND Create(HWND parent, DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                UINT id = 0xE803);
    // The bar shows the items of this menu; the bar does not own it.
    BOOL AttachMenu(HMENU menu);
    HMENU GetMenu() const { return m_hMenu; }
    // Images for menu items: the tool-bar resource (its ids) over the bitmap of
    // the same id; each image is width x height.
    BOOL LoadImages(UINT toolBarId);
    // Watches the MDI client for the menus its children install; the menu the
    // bar carries now is the frame's own menu.
    BOOL SetMDIClient(HWND mdiClient);
    HMENU GetFrameMenu() const { return m_hFrameMenu; }
    // The right edge and height of the last button, without the stretch before a maximised
    // child's buttons (the bar's minimum size).
    SIZE GetMinSize() const;
    // Opens the drop-down menu of menu item index.
    void TrackMenu(int index);
    // Shows or removes the buttons of a maximised MDI child (its system menu,
    // minimise, restore, close) as the MDI client's state changed.
    void SyncMdiChild();
    HWND GetMaximizedChild() const { return m_maximizedChild; }

    BOOL PreTranslateMessage(MSG* msg) override;

    BEGIN_MESSAGE_TABLE(CMdiCommandBar)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(WM_SIZE, OnSize)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_PRINTCLIENT, OnPaint)
        MSG_ENTRY(WM_INITMENU, OnMenuMessage)
        MSG_ENTRY(WM_INITMENUPOPUP, OnInitMenuPopup)
        MSG_ENTRY(WM_MEASUREITEM, OnMeasureItem)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        MSG_ENTRY(WM_MENUSELECT, OnMenuMessage)
        MSG_ENTRY(WM_COMMAND, OnCommand)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
    END_MESSAGE_TABLE()

protected:
    // The frame the commands and menu messages go to.
    HWND GetFrame() const { return GetAncestor(m_hWnd, GA_ROOT); }
    LRESULT OnMenuMessage(UINT, WPARAM, LPARAM, BOOL&);

private:
    // Watches the MDI client's WM_MDISETMENU.
    class CClientHook : public CHookedWindow {
    public:
        CMdiCommandBar* m_bar = nullptr;
        BEGIN_MESSAGE_TABLE(CClientHook)
            MSG_ENTRY(WM_MDISETMENU, OnMDISetMenu)
        END_MESSAGE_TABLE()
        LRESULT OnMDISetMenu(UINT, WPARAM, LPARAM, BOOL&);
    };

    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnInitMenuPopup(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMeasureItem(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDrawItem(UINT, WPARAM, LPARAM, BOOL&);
    void ReserveImageColumn(HMENU popup) const;
    LRESULT OnCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    void RebuildButtons();
    // The rebar band that holds the bar takes the height of its buttons: the bar hides a button
    // it cuts.
    void FitBand();
    void AddChildButton(UINT id);
    void SetButtonWidth(UINT id, int width);
    int ButtonWidth(UINT id) const;
    // The stretch before a maximised child's buttons takes the room the bar's width leaves, so
    // that the buttons end at the bar's right end.
    void StretchBeforeChildButtons();
    void MakeChildImages();
    // The child's images, drawn by the bar over its buttons: an image list of the tool bar would
    // give every menu button an image's room before its title.
    void PaintChildImages(HDC dc) const;
    void OnChildButton(UINT id);
    int ButtonIdAt(POINT clientPt) const;
    int MenuIndexAt(POINT clientPt) const;
    void ApplyImages(HMENU menu);
    int FindMnemonic(char ch) const;
    static LRESULT CALLBACK MenuHookProc(int code, WPARAM wParam, LPARAM lParam);

    HMENU m_hMenu = nullptr;
    HMENU m_hFrameMenu = nullptr;
    CClientHook m_clientHook;
    struct Image {
        UINT id;
        CBitmapHandle bitmap;
    };
    std::vector<Image> m_images;
    SIZE m_imageSize = {};
    int m_trackIndex = -1;   // the button whose menu is open
    int m_nextIndex = -1;    // the menu to open when the open one closes
    HHOOK m_hook = nullptr;
    HWND m_maximizedChild = nullptr;
    CImageListHandle m_childImages;
    POINT m_lastMouse = {-1, -1};
};
