#pragma once
// The parameter-box table: five boxes of fifty items that command modules fill through the
// parameter-box host messages, and the state shared by the box interface.
//
// Boxes 1 to 4 are handed out by CWM_PBOX_OPEN; box 0 is never handed out. The right-click
// popup works on a copy of the docked box kept in a slot of its own (number kPopupPBox), so no
// box a module holds is ever overwritten by it; setters mirror into that copy only while it
// exists, that is while the popup shows it.
#include <windows.h>

#include "pbox/AppPanelDlg.h"

class CMsgWindow;

// The type word of an item.
enum PBoxItemType {
    PBOX_FREE = 0,
    PBOX_PUSH = 10,
    PBOX_RADIO = 11,   // the label is a comma-separated list of option captions
    PBOX_CHECK = 12,
    PBOX_LIST = 13,    // the label is a comma-separated list of entries, maybe after a mode prefix
    PBOX_EDIT = 14,    // the label is the text
    PBOX_TEXT = 15,
    PBOX_COMBO = 16,
};

constexpr int kPBoxCount = 5;            // boxes of g_pboxTable
constexpr int kPBoxItemCount = 50;       // items of one box
constexpr int kPopupPBox = kPBoxCount;   // slot number of the popup copy (never a module's box)
constexpr size_t kPBoxLabelMinSize = 257;
constexpr size_t kPBoxLabelMaxLength = 4095;  // longer labels are refused

// One item of a box.
struct PBoxItem {
    INT32 type;          // PBoxItemType; 0 marks a free slot
    INT32 id;            // the module's id of the item
    char* label;         // global block of at least kPBoxLabelMinSize bytes, or null
    INT32 value;         // chosen option of a radio item, selection of a list item
    INT_PTR value2;      // option count, check state, or the drawing routine of an owner-drawn list
    INT32 x, y, cx, cy;  // rectangle in box coordinates
    HWND controlWnd;     // the classic control showing the item; destroyed when the box is cleared
    HWND innerWnd;       // the inner combo box of a list item
    INT32 enabled;       // 1 enabled, 0 greyed
    INT32 backColor;     // colour number, -1 default
    INT32 textColor;     // colour number, -1 default
    char historyKey[64]; // key of the input history; empty = the default key
    char editText[256];  // current text of a combo item
    INT32 calcKind;      // 0 none, 1-6 numeric with the calculator, 7 free text
    char calcParam[64];  // title handed to the calculator
};

// A new item record: zero except enabled 1, both colours 0 and empty texts.
void InitPBoxItem(PBoxItem& item);

// One parameter box.
class PBox {
public:
    INT_PTR hostWord = 0;  // 0 free, 1 opened, the application panel window while docked
    PBoxItem items[kPBoxItemCount];
    CMsgWindow* itemWindows[kPBoxItemCount];  // item window objects, index for index; owned
    CAppPanelDlg floatDlg;                     // the floating form; no window until first shown
    INT32 labelsBorrowed = 0;                  // 1 when the labels belong to another box

    PBox();
    // Index of the first free item, -1 when all are used.
    int FindFreeItem() const;
    // The first item with the id, with its window object and index (either out may be null).
    PBoxItem* FindItem(int id, CMsgWindow** window = nullptr, int* index = nullptr);
    void InitItems();
    // 1 when the box is neither claimed nor shown floating.
    int IsFree() const;
    // Destroys the item windows and hides the floating form; items keep their type and label.
    void Clear();
    // Copies the items of another box (not their windows); the labels become borrowed.
    void CopyFrom(const PBox& other);
    // Destroys and deletes every item window object.
    void DeleteItemWindows();
    // Releases the labels (unless borrowed) and frees every item.
    void ReleaseItems();
};

extern PBox g_pboxTable[kPBoxCount];
extern char g_pboxBoxName[64];  // name of the last CWM_PBOX_OPEN, the colour section
extern int g_pboxDockedBox;     // the box shown docked in the application panel, -1 when none
extern int g_pboxHasEnter;      // the shown box has an ENTER push item
extern int g_pboxEnterId;       // its id

// 1 when n, taken unsigned, is a box number of the table.
int IsValidPBoxIndex(int n);
// The box of a table number (0-4) or of kPopupPBox; null for any other number.
PBox* GetPBox(int n);
// The slot number of the popup copy.
int GetPopupPBoxIndex();

// Copies the docked box into the popup slot for the right-click popup; 0 when no box is docked.
int CopyDockedPBoxToPopup();
// The box the popup copy was taken from, -1 while the popup shows no copy.
int GetPopupPBoxSource();
// The popup copy's item at index when the popup currently mirrors the box, else null.
PBoxItem* GetPopupMirror(int box, int index);
// Clears the popup copy when the popup is dismissed; the source box is untouched.
int ClosePopupPBox();

// Closes a box: destroys its windows, frees it (hostWord 0), forgets it as the docked box and
// clears the ENTER state. 0 for a bad box number.
int ClosePBoxNumber(int box);
// Closes every box and the popup copy, so that all boxes are free again (the executor runs it
// after a module fault). Returns 1.
int ClearAllPBoxes();

// Allocates a label block holding text (null = empty), at least kPBoxLabelMinSize bytes;
// null when memory runs out.
char* AllocPBoxLabel(const char* text, size_t minSize = kPBoxLabelMinSize);
void FreePBoxLabel(char* label);
// Size of a label block in bytes, 0 for null.
size_t PBoxLabelSize(const char* label);
