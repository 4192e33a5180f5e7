// Interim: showing a box. The box is shown docked (heights up to 79) in the application panel or
// floating in its form over the drawing area, with plain item windows (pbox/PanelItemInterim.h);
// the owner-drawn items, the form's drag and end-command menu come with the box display.
#include "pbox/PBoxDisplay.h"

#include <cstring>

#include "cmdhost/HostInterface.h"
#include "core/CadSystem.h"
#include "pbox/PBoxServices.h"
#include "pbox/PBoxTable.h"
#include "pbox/PanelItemInterim.h"

namespace {

constexpr UINT kPanelBoxBuilt = 33025;  // told to the application panel after a docked build
constexpr int kFloatShift = -15;        // items of a floating form sit 15 pixels higher
int s_buildBox = -1;                    // the box being displayed
int s_buildFloating = 0;                // 1 while a floating form or the popup copy is built

bool IsEnterLabel(const char* label)
{
    return label && (std::strcmp(label, "OK") == 0 || std::strcmp(label, "完了") == 0 ||
                     std::strcmp(label, "Ok") == 0);
}

}  // namespace

int BuildPBoxItems(HWND parent, int* maxY, int mode)
{
    int source = s_buildBox;
    int target = s_buildBox;
    if (mode == 1) {
        if (!CopyDockedPBoxToPopup())
            return 0;
        source = GetPopupPBoxSource();
        target = GetPopupPBoxIndex();
    }
    PBox* box = GetPBox(target);
    if (!box || !GetPBox(source))
        return 0;
    box->DeleteItemWindows();
    int made = 0;
    int bottom = 0;
    for (int i = 0; i < kPBoxItemCount; ++i) {
        PBoxItem& item = box->items[i];
        if (item.type < PBOX_PUSH || item.type > PBOX_COMBO)
            continue;
        CPanelItemInterim* window = new CPanelItemInterim(&g_cmdEvent, &item);
        if (!window->CreateItem(parent, s_buildFloating ? kFloatShift : 0)) {
            delete window;
            continue;
        }
        box->itemWindows[i] = window;
        ++made;
        if (item.type == PBOX_PUSH && IsEnterLabel(item.label)) {
            g_pboxHasEnter = 1;
            g_pboxEnterId = item.id;
        }
        if (item.y > bottom)
            bottom = item.y;
    }
    if (maxY)
        *maxY = bottom;
    return made ? 1 : 0;
}

LRESULT DisplayPBox(HWND hWnd, WPARAM, LPARAM lParam)
{
    const PBoxRequest* req = reinterpret_cast<const PBoxRequest*>(lParam);
    const int number = req->addBox;
    const int width = req->addId;
    const int height = static_cast<INT32>(req->addLabel);
    if (!IsValidPBoxIndex(number))
        return 0;
    PBox& box = g_pboxTable[number];
    s_buildBox = number;
    POINT origin = {0, 0};
    if (HWND client = GetMDIClientWnd()) {
        RECT rc;
        GetWindowRect(client, &rc);
        origin = {rc.left, rc.top};
        ScreenToClient(hWnd, &origin);
    }
    HWND host = nullptr;
    if (static_cast<unsigned>(height) > 79) {
        if (!box.floatDlg.IsWindow()) {
            if (!box.floatDlg.Create(hWnd))
                return 0;
            box.hostWord = 0;  // from now on the form's visibility keeps the box in use
        }
        host = box.floatDlg.m_hWnd;
        box.floatDlg.ShowWindow(SW_SHOW);
        s_buildFloating = 1;
        BuildPBoxItems(host, nullptr, 0);
        s_buildFloating = 0;
        const int h = height < 0 ? -height : height;
        SetWindowPos(host, HWND_TOP, origin.x + 10, origin.y + 18, width + 13, h - 13,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    } else {
        host = GetCadSystem().m_hWndAppPanel;
        if (!host || !IsWindow(host))
            return 0;
        g_pboxDockedBox = number;
        box.hostWord = reinterpret_cast<INT_PTR>(host);
        BuildPBoxItems(host, nullptr, 0);
        SendMessageA(host, WM_COMMAND, kPanelBoxBuilt, 0);
        SendMessageA(hWnd, WM_SIZE, 0, 0);
    }
    for (HWND child = GetWindow(host, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (child != hWnd)
            SetWindowPos(child, nullptr, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return 1;
}
