/*
 * Implements the behaviour shared by the application-panel item windows: it creates the child at
 * the item's rectangle, stores value2 and the build state in the window words, raises events into
 * the command event record and copies text to a linked window. It also holds helpers that write a
 * label into its block and take a pick from the input-history menu.
 */
#include "pbox/PanelItem.h"

#include <cstring>

#include "core/StrUtil.h"
#include "pbox/RoundButtonFace.h"

CPanelItemBase::CPanelItemBase(CmdEvent* event, PBoxItem* item) : m_event(event)
{
    InitPBoxItem(m_ownItem);
    // Without a record, the window works on its own zeroed record, so m_item is never null.
    m_item = item ? item : &m_ownItem;
}

HWND CPanelItemBase::CreateItem(HWND parent, int dy, const char* text)
{
    // dy moves the item only vertically; for example y 10, cy 20 and dy 30 give top 40 and bottom
    // 60.
    const RECT rc = {m_item->x, m_item->y + dy, m_item->x + m_item->cx, m_item->y + dy + m_item->cy};
    HWND hWnd = Create(parent, &rc, text ? text : "", WS_CHILD | WS_VISIBLE, 0,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_item->id)));
    // value2 is stored only once, at creation; later changes to the record do not update the
    // window word.
    if (hWnd)
        SetWindowLongA(hWnd, kItemWordValue, static_cast<LONG>(m_item->value2));
    return hWnd;
}

void CPanelItemBase::SetBuildWords()
{
    // Reads the build globals, so it must run while they still describe this item.
    SetWindowLongA(m_hWnd, kItemWordBox, g_pboxBuildBox);
    SetWindowLongA(m_hWnd, kItemWordIndex, g_pboxBuildItem);
}

void CPanelItemBase::Raise(UINT event, int kind, const INT_PTR* value)
{
    if (!m_event)
        return;
    m_event->event = static_cast<INT32>(event);
    m_event->pboxKind = kind;
    m_event->pboxId = m_item->id;
    // Without a value, the record keeps its previous pboxValue.
    if (value)
        m_event->pboxValue = *value;
}

void CPanelItemBase::RedrawNow()
{
    if (IsWindow())
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CPanelItemBase::ShowText(const char* text)
{
    SetWindowTextA(m_hWnd, text);
    RedrawNow();
    if (m_linked && m_linked->IsWindow()) {
        SetWindowTextA(m_linked->m_hWnd, text);
        m_linked->RedrawNow();
    }
}

void SetItemLabel(PBoxItem& item, const char* text)
{
    if (!item.label)
        return;
    const size_t size = PBoxLabelSize(item.label);
    // Cutting to size - 1 leaves one byte for the terminator.
    const size_t length = SjisCut(text, std::strlen(text), size - 1);
    std::memcpy(item.label, text, length);
    item.label[length] = '\0';
}

int HistoryPickIndex(WPARAM wParam)
{
    constexpr int kFirst = 1236, kLast = 1259;
    const int id = LOWORD(wParam);
    // For example, a low word of 1240 with a high word of 0 gives entry 4; a nonzero high word
    // gives -1.
    return HIWORD(wParam) == 0 && id >= kFirst && id <= kLast ? id - kFirst : -1;
}

bool TakeHistoryPick(WPARAM wParam, const char* historyKey, char (&text)[kInputHistoryTextSize])
{
    const int index = HistoryPickIndex(wParam);
    if (index < 0)
        return false;
    // Cleared first so that the text is empty if the history lookup writes nothing.
    text[0] = '\0';
    GetInputHistoryItem(text, index);
    AddInputHistory(text, historyKey);
    return true;
}
