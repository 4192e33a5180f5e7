/*
 * Builds and shows the item windows of a parameter box. DisplayPBox reads the box number, width
 * and height from the request; heights above 79 or negative go to the box's floating dialog, the
 * others dock in the application panel. BuildPBoxItems then makes one window per used item, chosen
 * by its type, and records an Enter push. The g_pboxBuild globals carry the box, current item and
 * floating flag into the build.
 */
#include "pbox/PBoxDisplay.h"

#include <algorithm>
#include <cstring>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "core/MainFrame.h"
#include "pbox/AppPanel.h"
#include "pbox/AppPanelButton.h"
#include "pbox/AppPanelComboBox.h"
#include "pbox/AppPanelComboList.h"
#include "pbox/AppPanelEditBox.h"
#include "pbox/AppPanelTextBox.h"
#include "pbox/PBoxServices.h"
#include "pbox/PBoxTable.h"

int g_pboxBuildBox = -1;
// The slot being built, -1 outside a build.
int g_pboxBuildItem = -1;
int g_pboxBuildFloating = 0;
// Reset only before a docked build, so a floating build keeps growing the last value.
int g_pboxMaxRight = 0;

namespace {

constexpr int kFloatShift = -15;  // items of a floating form sit 15 pixels higher than their records
// Heights up to this dock: 79 docks, 80 floats.
constexpr int kDockedMaxHeight = 79;

// Unknown types give null and the slot gets no window.
CPanelItemBase* MakeItemWindow(const PBoxItem& item, PBoxItem* record)
{
    switch (item.type) {
    case PBOX_PUSH: return new CAppPanelButton(&g_cmdEvent, record);
    case PBOX_RADIO: return new CAppPanelRadioButton(&g_cmdEvent, record);
    case PBOX_CHECK: return new CAppPanelCheckButton(&g_cmdEvent, record);
    case PBOX_LIST: return new CAppPanelComboList(&g_cmdEvent, record);
    case PBOX_EDIT: return new CAppPanelEditBox(&g_cmdEvent, record);
    case PBOX_TEXT: return new CAppPanelTextBox(&g_cmdEvent, record);
    case PBOX_COMBO: return new CAppPanelComboBox(&g_cmdEvent, record);
    default: return nullptr;
    }
}

// Brings the pane "作図メニュー" back when the user closed it: a box docking there must show.
void ShowAppPane(HWND main, HWND panel)
{
    // The pane is the panel's parent; kIdPaneApp asks the main window to show it again.
    HWND pane = GetParent(panel);
    if (pane && main && !(GetWindowLongA(pane, GWL_STYLE) & WS_VISIBLE))
        SendMessageA(main, WM_COMMAND, kIdPaneApp, 0);
}

}  // namespace

bool IsEnterLabel(const char* label)
{
    return label && (std::strcmp(label, "OK") == 0 || std::strcmp(label, "完了") == 0 || std::strcmp(label, "Ok") == 0);
}

int BuildPBoxItems(HWND parent, int* maxY, int mode)
{
    int source = g_pboxBuildBox;
    int target = g_pboxBuildBox;
    if (mode == 1) {
        // Mode 1 needs a docked box; its copy goes into the popup slot and is linked to the docked
        // windows.
        if (g_pboxDockedBox == -1 || !CopyDockedPBoxToPopup())
            return 0;
        source = GetPopupPBoxSource();
        target = GetPopupPBoxIndex();
    }
    PBox* box = GetPBox(target);
    PBox* from = GetPBox(source);
    if (!box || !from)
        return 0;
    // Old windows go first so a rebuild never leaves two windows for one slot.
    box->DeleteItemWindows();
    int made = 0;
    int bottom = 0;
    const int dy = g_pboxBuildFloating ? kFloatShift : 0;
    for (int i = 0; i < kPBoxItemCount; ++i) {
        PBoxItem& item = box->items[i];
        if (item.type < PBOX_PUSH || item.type > PBOX_COMBO)
            continue;
        g_pboxBuildItem = i;
        CPanelItemBase* window = MakeItemWindow(item, &item);
        const char* text = item.type == PBOX_COMBO ? item.editText : item.label;
        // A failed create leaves the slot empty, yet the item still widens g_pboxMaxRight and
        // bottom.
        if (!window || !window->CreateItem(parent, dy, text)) {
            delete window;
        } else {
            box->itemWindows[i] = window;
            ++made;
            if (box != from && item.type != PBOX_TEXT)
                window->Link(static_cast<CPanelItemBase*>(from->itemWindows[i]));
            // Among several Enter pushes the last in slot order sets g_pboxEnterId.
            if (item.type == PBOX_PUSH && IsEnterLabel(item.label)) {
                g_pboxHasEnter = 1;
                g_pboxEnterId = item.id;
            }
        }
        // An item at x 10 with cx 60 raises the right edge to 70.
        g_pboxMaxRight = (std::max)(g_pboxMaxRight, item.x + item.cx);
        bottom = (std::max)(bottom, item.y);
    }
    g_pboxBuildItem = -1;
    if (maxY)
        *maxY = bottom;
    return made ? 1 : 0;
}

LRESULT DisplayPBox(HWND hWnd, WPARAM, LPARAM lParam)
{
    const PBoxRequest* req = reinterpret_cast<const PBoxRequest*>(lParam);
    const int number = req->addBox;
    const int width = req->addId;
    // The height travels in addLabel.
    const int height = static_cast<INT32>(req->addLabel);
    if (!IsValidPBoxIndex(number))
        return 0;
    PBox& box = g_pboxTable[number];
    g_pboxBuildBox = number;
    POINT origin = {0, 0};
    if (HWND client = GetMDIClientWnd()) {
        RECT rc;
        GetWindowRect(client, &rc);
        origin = {rc.left, rc.top};
        // The form is placed from the MDI client's top-left in hWnd's client coordinates, offset
        // by 10 and 18.
        ScreenToClient(hWnd, &origin);
    }
    HWND host = nullptr;
    // The unsigned compare also sends negative heights to the form: -200 floats with height 200.
    if (static_cast<unsigned>(height) > kDockedMaxHeight) {
        if (!box.floatDlg.IsWindow()) {
            if (!box.floatDlg.Create(hWnd))
                return 0;
            box.hostWord = 0;  // from now on the form's visibility keeps the box in use
        }
        host = box.floatDlg.m_hWnd;
        box.floatDlg.ShowWindow(SW_SHOW);
        g_pboxBuildFloating = 1;
        BuildPBoxItems(host, nullptr, 0);
        g_pboxBuildFloating = 0;
        // Height -200 gives h 200 and a form 187 high; width 300 gives 313.
        const int h = height < 0 ? -height : height;
        SetWindowPos(host, HWND_TOP, origin.x + 10, origin.y + 18, width + 13, h - 13, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    } else {
        host = GetCadSystem().m_hWndAppPanel;
        if (!host || !IsWindow(host))
            return 0;
        g_pboxDockedBox = number;
        // The panel handle marks the box as in use while docked.
        box.hostWord = reinterpret_cast<INT_PTR>(host);
        g_pboxMaxRight = 0;
        BuildPBoxItems(host, nullptr, 0);
        SendMessageA(host, WM_COMMAND, kAppPanelBoxBuilt, 0);
        ShowAppPane(hWnd, host);
        SendMessageA(hWnd, WM_SIZE, 0, 0);
    }
    // Every child of the host but hWnd is shown without moving, resizing or reordering.
    for (HWND child = GetWindow(host, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (child != hWnd)
            SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The panes moved under the host: paint it and its items anew.
    RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return 1;
}
