/*
 * Holds the five parameter boxes, the popup copy and the state shared by the box interface, and
 * handles their lifetime. Items sit in fixed arrays, and a slot is free when its type is
 * PBOX_FREE, so FindItem and FindFreeItem scan all fifty slots in order. Closing a box goes
 * through Clear, which destroys the item windows and classic controls; ClosePBoxNumber then resets
 * hostWord and the docked and ENTER globals. The popup copy shares its label blocks with its
 * source box, so ClosePopupPBox forgets them instead of freeing them, and ClosePBoxNumber closes
 * the popup first when it was copied from the box being closed.
 */
#include "pbox/PBoxTable.h"

#include <cstring>

#include "core/CadSystem.h"
#include "platform/Window.h"

PBox g_pboxTable[kPBoxCount];
char g_pboxBoxName[64] = "";
int g_pboxDockedBox = -1;
int g_pboxHasEnter = 0;
int g_pboxEnterId = 0;

namespace {

// The right-click popup's copy of the docked box, and the box it was taken from (-1: none).
PBox s_popupCopy;
// Stays -1 until CopyDockedPBoxToPopup runs; GetPopupMirror uses it to decide whether setters
// mirror into the copy.
int s_popupSource = -1;

}  // namespace

void InitPBoxItem(PBoxItem& item)
{
    // Zeroing makes type PBOX_FREE, both colours 0 and every text empty, so only enabled needs
    // setting.
    std::memset(&item, 0, sizeof item);
    item.enabled = 1;
}

PBox::PBox()
{
    InitItems();
    for (CMsgWindow*& w : itemWindows)
        w = nullptr;
}

int PBox::FindFreeItem() const
{
    for (int i = 0; i < kPBoxItemCount; ++i)
        if (items[i].type == PBOX_FREE)
            return i;
    return -1;
}

PBoxItem* PBox::FindItem(int id, CMsgWindow** window, int* index)
{
    for (int i = 0; i < kPBoxItemCount; ++i) {
        // ReleaseItems resets only type, not id, so the type test keeps a freed slot's stale id
        // from matching.
        if (items[i].type != PBOX_FREE && items[i].id == id) {
            if (window)
                *window = itemWindows[i];
            if (index)
                *index = i;
            return &items[i];
        }
    }
    return nullptr;
}

void PBox::InitItems()
{
    for (PBoxItem& item : items)
        InitPBoxItem(item);
}

int PBox::IsFree() const
{
    // A zero hostWord alone is not enough, because a box still showing in its floating form counts
    // as taken.
    return hostWord == 0 && !floatDlg.IsWindowVisible() ? 1 : 0;
}

void PBox::DeleteItemWindows()
{
    for (CMsgWindow*& w : itemWindows) {
        if (!w)
            continue;
        if (w->IsWindow())
            w->DestroyWindow();
        // The window objects belong to the box and are deleted even when their window is already
        // gone.
        delete w;
        w = nullptr;
    }
}

void PBox::Clear()
{
    DeleteItemWindows();
    for (PBoxItem& item : items) {
        item.innerWnd = nullptr;  // the inner combo box died with its item window
        HWND control = item.controlWnd;
        item.controlWnd = nullptr;
        if (control && IsWindow(control))
            DestroyWindow(control);  // a classic control showing the item
    }
    if (floatDlg.IsWindow())
        floatDlg.ShowWindow(SW_HIDE);
}

void PBox::CopyFrom(const PBox& other)
{
    // The raw copy takes the label pointers, so both boxes point at the same blocks;
    // labelsBorrowed marks that.
    std::memcpy(items, other.items, sizeof items);
    for (PBoxItem& item : items) {
        item.innerWnd = nullptr;  // the source's windows stay the source's
        item.controlWnd = nullptr;
    }
    labelsBorrowed = 1;
}

void PBox::ReleaseItems()
{
    for (PBoxItem& item : items) {
        // Borrowed labels are left for the owning box to free.
        if (!labelsBorrowed)
            FreePBoxLabel(item.label);
        item.label = nullptr;
        item.type = PBOX_FREE;
        item.controlWnd = nullptr;
    }
}

int IsValidPBoxIndex(int n)
{
    // The unsigned cast turns -1 into a huge value, so one compare rejects both negative and too
    // large numbers: 4 passes, 5 and -1 fail.
    return static_cast<unsigned>(n) < static_cast<unsigned>(kPBoxCount) ? 1 : 0;
}

PBox* GetPBox(int n)
{
    if (IsValidPBoxIndex(n))
        return &g_pboxTable[n];
    return n == kPopupPBox ? &s_popupCopy : nullptr;
}

int GetPopupPBoxIndex()
{
    return kPopupPBox;
}

int CopyDockedPBoxToPopup()
{
    if (!IsValidPBoxIndex(g_pboxDockedBox))
        return 0;
    // The previous copy is closed first so that its item windows are destroyed before the items
    // are overwritten.
    ClosePopupPBox();
    s_popupCopy.CopyFrom(g_pboxTable[g_pboxDockedBox]);
    s_popupSource = g_pboxDockedBox;
    return 1;
}

int GetPopupPBoxSource()
{
    return s_popupSource;
}

PBoxItem* GetPopupMirror(int box, int index)
{
    if (s_popupSource < 0 || box != s_popupSource || index < 0 || index >= kPBoxItemCount)
        return nullptr;
    return &s_popupCopy.items[index];
}

int ClosePopupPBox()
{
    s_popupCopy.Clear();
    // The copy only borrowed the labels: forget them, never free them.
    s_popupCopy.labelsBorrowed = 1;
    s_popupCopy.ReleaseItems();
    s_popupSource = -1;
    return 1;
}

int ClosePBoxNumber(int box)
{
    if (!IsValidPBoxIndex(box))
        return 0;
    PBox& pbox = g_pboxTable[box];
    if (box == s_popupSource)
        ClosePopupPBox();
    pbox.Clear();
    HWND panel = GetCadSystem().m_hWndAppPanel;
    HWND host = reinterpret_cast<HWND>(pbox.hostWord);
    // Values 0 and 1 are markers, not windows, and the application panel is shared, so only
    // another live host window is destroyed; hostWord 1, for example, destroys nothing.
    if (pbox.hostWord != 0 && pbox.hostWord != 1 && host != panel && IsWindow(host))
        DestroyWindow(host);
    if (panel && IsWindow(panel))
        RedrawWindow(panel, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    pbox.hostWord = 0;
    g_pboxHasEnter = 0;
    if (g_pboxDockedBox == box)
        g_pboxDockedBox = -1;
    return 1;
}

int ClearAllPBoxes()
{
    ClosePopupPBox();
    for (int box = 0; box < kPBoxCount; ++box)
        ClosePBoxNumber(box);
    g_pboxDockedBox = -1;
    g_pboxHasEnter = 0;
    return 1;
}

char* AllocPBoxLabel(const char* text, size_t minSize)
{
    const size_t length = text ? std::strlen(text) : 0;
    // For example, "OK" needs 3 bytes but gets 257, while a 300-character text gets 301.
    const size_t size = length + 1 > minSize ? length + 1 : minSize;
    // GPTR zero-fills the block, so the terminator and the unused rest are already zero.
    char* label = static_cast<char*>(GlobalAlloc(GPTR, size));
    if (label && length)
        std::memcpy(label, text, length);
    return label;
}

void FreePBoxLabel(char* label)
{
    if (label)
        GlobalFree(label);
}

size_t PBoxLabelSize(const char* label)
{
    // GlobalSize gives the block's actual size, which SetItemLabel uses as its bound.
    return label ? GlobalSize(const_cast<char*>(label)) : 0;
}
