#include "pbox/PBoxServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cmdhost/CmdExecutor.h"
#include "cmdhost/HostInterface.h"
#include "cmdhost/RequestCheck.h"
#include "core/ProfileAccess.h"
#include "core/StrUtil.h"
#include "dialogs/Dentaku.h"
#include "pbox/PBoxTable.h"
#include "platform/Window.h"

namespace {

constexpr int kCalcSettingBox = -100;    // CWM_PBOX_ITEM_DATA: ask for the calculator setting
constexpr int kMaxColorNumber = 257;     // 257 is the custom background colour

PBoxRequest* Request(LPARAM lParam)
{
    return reinterpret_cast<PBoxRequest*>(lParam);
}

// Reads a module's text into out, cut at a character boundary after at most maxLen bytes.
// False when the text cannot be read at all; a null text is empty when nullOk.
bool ReadModuleText(const char* text, size_t maxLen, std::string& out, bool nullOk)
{
    out.clear();
    if (!text)
        return nullOk;
    if (IsReadableText(text, maxLen)) {
        out = text;
        return true;
    }
    // Longer than the field: cut, looking one byte further when it can be read, so that a
    // double-byte character across the end is left out whole.
    const size_t readable = IsReadableBlock(text, maxLen + 1) ? maxLen + 1 : maxLen;
    if (!IsReadableBlock(text, readable))
        return false;
    out.assign(text, SjisPrefixLength(text, readable, maxLen));
    return true;
}

// Copies a text into a module's buffer that must hold it with its zero; false when it cannot.
bool WriteModuleText(char* dest, const char* text)
{
    const size_t size = std::strlen(text) + 1;
    if (!IsWritableBlock(dest, size))
        return false;
    std::memcpy(dest, text, size);
    return true;
}

HWND WindowOf(CMsgWindow* window)
{
    return window && window->IsWindow() ? window->m_hWnd : nullptr;
}

void RepaintErase(HWND hWnd)
{
    if (!hWnd)
        return;
    InvalidateRect(hWnd, nullptr, TRUE);
    UpdateWindow(hWnd);
}

void RedrawNow(HWND hWnd)
{
    if (hWnd)
        RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// The item a request addresses (box and id), with its window and mirror in the popup copy.
struct FoundItem {
    int box = -1;
    int index = -1;
    PBoxItem* item = nullptr;
    HWND window = nullptr;
    PBoxItem* mirror = nullptr;  // the popup copy's item while the popup shows this box
    HWND mirrorWindow = nullptr;
    HWND control = nullptr;  // the classic control recorded in the item
};

bool FindRequestItem(const PBoxRequest* req, FoundItem& found)
{
    if (!IsValidPBoxIndex(req->box))
        return false;
    CMsgWindow* window = nullptr;
    found.box = req->box;
    found.item = g_pboxTable[req->box].FindItem(req->id, &window, &found.index);
    if (!found.item)
        return false;
    found.window = WindowOf(window);
    if (found.item->controlWnd && IsWindow(found.item->controlWnd))
        found.control = found.item->controlWnd;
    found.mirror = GetPopupMirror(found.box, found.index);
    if (found.mirror)
        found.mirrorWindow = WindowOf(GetPBox(GetPopupPBoxIndex())->itemWindows[found.index]);
    return true;
}

// Writes an int field of the item and of its popup mirror.
template <class Field, class Value>
void SetField(FoundItem& found, Field PBoxItem::*field, Value value)
{
    found.item->*field = value;
    if (found.mirror)
        found.mirror->*field = value;
}

// The item's window and its popup copy's, invalidated and updated.
void RepaintErase(const FoundItem& found)
{
    RepaintErase(found.window);
    RepaintErase(found.mirrorWindow);
    RepaintErase(found.control);
}

// The item's window and its popup copy's, redrawn at once.
void RedrawNow(const FoundItem& found)
{
    RedrawNow(found.window);
    RedrawNow(found.mirrorWindow);
    RedrawNow(found.control);
}

enum class Access { Done, Refused, Set };

// The int that pValue points to: a get (flag 0) writes current there, a set reads the new value
// from there; Refused when the module's address cannot be used.
Access AccessThroughPointer(const PBoxRequest* req, INT32 current, INT32& newValue)
{
    INT32* p = reinterpret_cast<INT32*>(req->pValue);
    if (req->flag == 0) {
        if (!IsWritableBlock(p, sizeof *p))
            return Access::Refused;
        *p = current;
        return Access::Done;
    }
    if (!IsReadableBlock(p, sizeof *p))
        return Access::Refused;
    newValue = *p;
    return Access::Set;
}

int ColorNumberOrDefault(INT_PTR n)
{
    return n >= 0 && n <= kMaxColorNumber ? static_cast<int>(n) : -1;
}

// A colour number from the colour file: a whole number, maybe after blanks; anything that does
// not start with one (a damaged value) gives the default.
int ParseColorNumber(const std::string& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
    if (*digits < '0' || *digits > '9')
        return -1;
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    return ColorNumberOrDefault(n);
}

// Reads the text and background colour keys of a label in one section; false when either is empty.
bool ReadColorKeys(const std::string& section, const char* label, std::string& text, std::string& back)
{
    const std::string base = label ? label : "";
    GetPBoxColProfileString(section.c_str(), (base + "_TextColor").c_str(), "", text);
    GetPBoxColProfileString(section.c_str(), (base + "_BakColor").c_str(), "", back);
    return !text.empty() && !back.empty();
}

// The colours of a push, radio or check item from the button colour file: first the section of
// the running command (with the box name for the element selection box), then the section named
// by the box; when a key is missing in both the colours stay default.
void LookupPBoxItemColors(PBoxItem& item)
{
    char section[96];
    if (std::strcmp(g_pboxBoxName, "SELECT ELEM") == 0)
        std::snprintf(section, sizeof section, "%d_%s", g_runningCmdId, g_pboxBoxName);
    else
        std::snprintf(section, sizeof section, "%d", g_runningCmdId);
    std::string text, back;
    if (!ReadColorKeys(section, item.label, text, back) && !ReadColorKeys(g_pboxBoxName, item.label, text, back))
        return;
    item.textColor = ParseColorNumber(text);
    item.backColor = ParseColorNumber(back);
}

// Reads the label of an add request: null is empty, an unreadable or over-long label refuses.
bool ReadAddLabel(const PBoxRequest* req, std::string& label)
{
    const char* text = reinterpret_cast<const char*>(req->addLabel);
    if (!text)
        return true;
    if (!IsReadableText(text, kPBoxLabelMaxLength))
        return false;
    label = text;
    return true;
}

// Adds an item to the box of the request with its label (after prefix); null when the box
// number is bad, the box is full or the label cannot be read or allocated.
PBoxItem* AddItem(const PBoxRequest* req, int type, const std::string& prefix = std::string())
{
    std::string label;
    if (!IsValidPBoxIndex(req->addBox) || !ReadAddLabel(req, label))
        return nullptr;
    label.insert(0, prefix);
    PBox& box = g_pboxTable[req->addBox];
    const int index = box.FindFreeItem();
    if (index < 0)
        return nullptr;
    char* block = AllocPBoxLabel(label.c_str());
    if (!block)
        return nullptr;
    PBoxItem& item = box.items[index];
    if (!box.labelsBorrowed)
        FreePBoxLabel(item.label);
    item.type = type;
    item.id = req->addId;
    item.label = block;
    item.x = req->x;
    item.y = req->y;
    item.cx = req->cx;
    item.cy = req->cy;
    item.value = 0;
    item.value2 = 0;
    item.enabled = 1;
    item.backColor = -1;
    item.calcKind = 0;
    item.calcParam[0] = '\0';
    return &item;
}

LRESULT AddButtonItem(LPARAM lParam, int type)
{
    PBoxRequest* req = Request(lParam);
    PBoxItem* item = AddItem(req, type);
    if (!item)
        return 0;
    if (type != PBOX_PUSH)
        item->value2 = static_cast<INT32>(req->addValue);  // option count or check state
    LookupPBoxItemColors(*item);
    return 1;
}

}  // namespace

LRESULT OpenPBox(HWND, WPARAM, LPARAM lParam)
{
    CopyTextBounded(g_pboxBoxName, lParam ? reinterpret_cast<const char*>(lParam) : "");
    for (int n = 1; n < kPBoxCount; ++n) {
        PBox& box = g_pboxTable[n];
        if (!box.IsFree())
            continue;
        if (GetPopupPBoxSource() == n)
            ClosePopupPBox();
        // Windows first: nothing may still show a label when it is released.
        box.DeleteItemWindows();
        box.ReleaseItems();
        box.labelsBorrowed = 0;
        box.hostWord = 1;
        for (PBoxItem& item : box.items) {
            item.backColor = -1;
            item.textColor = -1;
            item.historyKey[0] = '\0';
        }
        return n;
    }
    return 0;
}

LRESULT ClosePBox(HWND, WPARAM, LPARAM lParam)
{
    if (lParam < 0 || lParam >= kPBoxCount)
        return 0;
    return ClosePBoxNumber(static_cast<int>(lParam));
}

LRESULT ShowPBoxWindow(HWND, WPARAM, LPARAM lParam)
{
    ShowWindow(reinterpret_cast<HWND>(lParam), SW_SHOW);
    return 1;
}

LRESULT HidePBoxWindow(HWND, WPARAM, LPARAM lParam)
{
    ShowWindow(reinterpret_cast<HWND>(lParam), SW_HIDE);
    return 1;
}

LRESULT AddPBoxPush(HWND, WPARAM, LPARAM lParam)
{
    return AddButtonItem(lParam, PBOX_PUSH);
}

LRESULT AddPBoxRadio(HWND, WPARAM, LPARAM lParam)
{
    return AddButtonItem(lParam, PBOX_RADIO);
}

LRESULT AddPBoxCheck(HWND, WPARAM, LPARAM lParam)
{
    return AddButtonItem(lParam, PBOX_CHECK);
}

LRESULT AddPBoxList(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    // The drop-width mode travels in front of the entries: "\n<mode>\n".
    char prefix[32] = "";
    if (req->aux != 0)
        std::snprintf(prefix, sizeof prefix, "\n%d\n", static_cast<int>(req->aux));
    PBoxItem* item = AddItem(req, PBOX_LIST, prefix);
    if (!item)
        return 0;
    item->value = static_cast<INT32>(req->addValue);
    return 1;
}

LRESULT AddPBoxEdit(HWND, WPARAM, LPARAM lParam)
{
    PBoxItem* item = AddItem(Request(lParam), PBOX_EDIT);
    if (!item)
        return 0;
    item->historyKey[0] = '\0';
    return 1;
}

LRESULT AddPBoxText(HWND, WPARAM, LPARAM lParam)
{
    return AddItem(Request(lParam), PBOX_TEXT) ? 1 : 0;
}

LRESULT AddPBoxCombo(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    std::string text;
    if (!ReadModuleText(reinterpret_cast<const char*>(req->addValue), sizeof(PBoxItem::editText) - 1, text, true))
        return 0;
    PBoxItem* item = AddItem(req, PBOX_COMBO);
    if (!item)
        return 0;
    CopyTextBounded(item->editText, text);
    return 1;
}

LRESULT AddPBoxOwnerDrawList(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    PBoxItem* item = AddItem(req, PBOX_LIST);
    if (!item)
        return 0;
    item->value = static_cast<INT32>(req->addValue);
    item->value2 = req->aux;  // the module's drawing routine
    return 1;
}

LRESULT GetPBoxItemLabel(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    FoundItem found;
    if (!FindRequestItem(req, found))
        return 0;
    return WriteModuleText(req->text, found.item->label ? found.item->label : "") ? 1 : 0;
}

LRESULT GetSetPBoxItemValue(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    FoundItem found;
    if (!FindRequestItem(req, found))
        return 0;
    INT32 value = 0;
    if (req->flag == 0)
        return AccessThroughPointer(req, found.item->value, value) == Access::Done ? 1 : 0;
    // A set carries the value itself in pValue, not its address.
    SetField(found, &PBoxItem::value, static_cast<INT32>(req->pValue));
    RepaintErase(found);
    return 1;
}

LRESULT GetSetPBoxItemValue2(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    FoundItem found;
    if (!FindRequestItem(req, found))
        return 0;
    INT32 value = 0;
    const Access access = AccessThroughPointer(req, static_cast<INT32>(found.item->value2), value);
    if (access != Access::Set)
        return access == Access::Done ? 1 : 0;
    SetField(found, &PBoxItem::value2, value);
    RedrawNow(found);
    return 1;
}

LRESULT GetSetPBoxComboSel(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    FoundItem found;
    if (!FindRequestItem(req, found))
        return 0;
    INT32 value = 0;
    const Access access = AccessThroughPointer(req, found.item->value, value);
    if (access != Access::Set)
        return access == Access::Done ? 1 : 0;
    SetField(found, &PBoxItem::value, value);
    if (found.item->innerWnd && IsWindow(found.item->innerWnd))
        SendMessageA(found.item->innerWnd, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
    RedrawNow(found);
    return 1;
}

LRESULT SetPBoxItemLabel(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    FoundItem found;
    if (!FindRequestItem(req, found))
        return 0;
    if (!found.item->label) {
        found.item->label = AllocPBoxLabel(nullptr);
        if (!found.item->label)
            return 0;
        if (found.mirror)
            found.mirror->label = found.item->label;
    }
    // The label block keeps its size (the popup copy shares it): a longer text is cut.
    const size_t size = PBoxLabelSize(found.item->label);
    std::string text;
    if (!ReadModuleText(req->text, size - 1, text, false))
        return 0;
    CopyTextBounded(found.item->label, size, text);
    for (HWND w : {found.window, found.control}) {
        if (w) {
            SetWindowTextA(w, found.item->label);
            RedrawNow(w);
        }
    }
    return 1;
}

LRESULT EnablePBoxItem(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    FoundItem found;
    if (!FindRequestItem(req, found))
        return 0;
    SetField(found, &PBoxItem::enabled, req->flag);
    RepaintErase(found);
    if (found.item->type == PBOX_LIST && found.window)
        EnableWindow(found.window, req->flag != 0);
    return 1;
}

LRESULT SetPBoxItemColors(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    FoundItem found;
    if (!FindRequestItem(req, found))
        return 0;
    SetField(found, &PBoxItem::textColor, ColorNumberOrDefault(req->flag));
    SetField(found, &PBoxItem::backColor, ColorNumberOrDefault(req->aux));
    return 1;
}

LRESULT PressPBoxItem(HWND hWnd, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    FoundItem found;
    if (!FindRequestItem(req, found))
        return 0;
    if (HWND target = found.window ? found.window : found.control)
        PostMessageA(target, WM_LBUTTONDOWN, 0, 0);
    HINSTANCE module = hWnd ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hWnd, GWLP_HINSTANCE)) : nullptr;
    if (HCURSOR cursor = LoadCursorA(module, "CURNUL"))
        SetCursor(cursor);
    return 1;
}

LRESULT SetPBoxItemHistoryKey(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    FoundItem found;
    if (!FindRequestItem(req, found))
        return 0;
    // With or without the cut flag the key never runs past its field.
    std::string key;
    if (!ReadModuleText(req->text, sizeof(PBoxItem::historyKey) - 1, key, false))
        return 0;
    CopyTextBounded(found.item->historyKey, key);
    return 1;
}

LRESULT GetPBoxEditText(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    FoundItem found;
    if (!FindRequestItem(req, found))
        return 0;
    return WriteModuleText(req->text, found.item->editText) ? 1 : 0;
}

LRESULT SetPBoxEditText(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    FoundItem found;
    if (!FindRequestItem(req, found))
        return 0;
    std::string text;
    if (!ReadModuleText(req->text, sizeof(PBoxItem::editText) - 1, text, false))
        return 0;
    CopyTextBounded(found.item->editText, text);
    HWND combo = found.item->type == PBOX_COMBO ? found.control : nullptr;  // an edit shows its label
    for (HWND w : {found.window, combo}) {
        if (w) {
            SetWindowTextA(w, found.item->editText);
            RepaintErase(w);
        }
    }
    return 1;
}

LRESULT GetSetPBoxCalcInput(HWND, WPARAM, LPARAM lParam)
{
    PBoxRequest* req = Request(lParam);
    if (req->box == kCalcSettingBox)
        return GetDspNumDlgFg();
    if (!IsValidPBoxIndex(req->box))
        return 0;
    FoundItem found;
    const bool exists = FindRequestItem(req, found);
    if (req->flag == 0)
        return exists ? found.item->calcKind : -1;
    if (!exists)
        return 0;
    std::string title;
    if (!ReadModuleText(req->text, sizeof(PBoxItem::calcParam) - 1, title, true))
        return 0;
    found.item->calcKind = static_cast<INT32>(req->aux);
    CopyTextBounded(found.item->calcParam, title);
    return 1;
}
