#pragma once
// The base of the application-panel item windows: one window per item of a shown parameter box
// (docked in the application panel, floating in its dialog, or copied into the right-click
// popup). An item window shows its PBoxItem, writes the user's changes into it and raises the
// box events in the shared event record.
#include <windows.h>

#include "cmdhost/CmdHistory.h"
#include "cmdhost/HostInterface.h"
#include "pbox/PBoxTable.h"
#include "platform/Window.h"

// Messages between an item window and its in-place edit or drop-down.
constexpr UINT CWM_EDIT_COMMIT = WM_USER;          // the edit was left with Enter
constexpr UINT CWM_EDIT_REVERT = WM_USER + 1;      // the edit was left with Esc
constexpr UINT CWM_DROPDOWN_CANCEL = WM_USER + 3;  // the drop-down closes without a pick
constexpr UINT CWM_EDIT_KEY = WM_USER + 5;         // Enter (13) or Esc (27) for an open edit
constexpr UINT CWM_DROPDOWN_PICK = WM_USER + 10;   // the drop-down's selection is picked
constexpr UINT CWM_ITEM_NOTIFY = 1074;             // the cursor moved over an item's frame

// Window words of every item window.
constexpr int kItemWordValue = 0;  // the item's value2 after creation
constexpr int kItemWordBox = 4;    // the box number being built (edit, combo, list)
constexpr int kItemWordIndex = 8;  // the item's index in its box (edit, combo, list)

// The history entry of a history-menu pick (WM_COMMAND 1236 to 1259), -1 for any other command.
int HistoryPickIndex(WPARAM wParam);
// A history-menu pick: the entry's text into text, and the entry made the newest one under the
// history key. False for any other command.
bool TakeHistoryPick(WPARAM wParam, const char* historyKey, char (&text)[kInputHistoryTextSize]);

// Control id of the in-place edit.
constexpr int kInPlaceEditId = 5000;

class CPanelItemBase : public CMsgWindow {
public:
    // item null: the window works on a record of its own. event null: it raises no events.
    CPanelItemBase(CmdEvent* event, PBoxItem* item);

    PBoxItem* Item() const { return m_item; }
    // Creates the visible child with the item's rectangle moved by dy, id and text.
    HWND CreateItem(HWND parent, int dy, const char* text);
    // The docked box's window that this popup copy mirrors (not for text items).
    void Link(CPanelItemBase* source) { m_linked = source; }
    CPanelItemBase* Linked() const { return m_linked; }

    // Stores event with the item's id and kind (and value when given) in the event record.
    void Raise(UINT event, int kind, const INT_PTR* value = nullptr);
    // Repaints at once (update now, erase, invalidate).
    void RedrawNow();
    // Window text and redraw, also of the linked window.
    void ShowText(const char* text);

protected:
    int GetClassExtraBytes() const override { return 12; }
    HBRUSH GetClassBackground() const override { return nullptr; }
    // Sets the window words 4 and 8 from the build state (box and index being built).
    void SetBuildWords();

    PBoxItem m_ownItem;
    PBoxItem* m_item;
    CmdEvent* m_event;
    CPanelItemBase* m_linked = nullptr;
};

// An item window class T with its own window class name T::kClassName.
template <class T>
class CPanelItem : public CPanelItemBase {
public:
    using CPanelItemBase::CPanelItemBase;

protected:
    const char* GetWndClassName() const override { return T::kClassName; }
};

// The build state that a new item window reads when it is created.
extern int g_pboxBuildBox;       // the box being displayed
extern int g_pboxBuildItem;      // the index of the item whose window is being made
extern int g_pboxBuildFloating;  // 1 while the floating form or the popup copy is built
extern int g_pboxMaxRight;       // largest x + cx of the items built

// 1 when the label is the caption of an ENTER button ("OK", "完了" or "Ok").
bool IsEnterLabel(const char* label);
// Writes text into the item's label block, cut on a character to the block's size.
void SetItemLabel(PBoxItem& item, const char* text);
