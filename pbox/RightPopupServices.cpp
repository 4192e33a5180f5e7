/*
 * Keeps the command stack and the right-click popup settings as globals that the host-message
 * entries write and the popup reads. AddStackCommand fills the first free slot, ClearStackCommands
 * and ResetStackCommands empty the stack, and ChooseStackCommand turns a chosen slot into a
 * push-button event in g_cmdEvent.
 */
#include "pbox/RightPopupServices.h"

#include <cstring>
#include <string>

#include "cmdhost/HostInterface.h"
#include "pbox/PBoxClasses.h"
#include "pbox/PBoxServices.h"

StackCommand g_stackCommands[kStackCommandCount] = {};
int g_rightPopupShown = 0;
int g_stackEnabled = 0;
int g_rightClickEnter = 0;
int g_popupHideFlags = 0;

LRESULT ClearStackCommands(HWND, WPARAM, LPARAM)
{
    // Zeroes every slot, including text and value, whereas ResetStackCommands only frees the kinds
    // and leaves the old captions in place.
    memset(g_stackCommands, 0, sizeof g_stackCommands);
    return 1;
}

LRESULT EnableStackCommands(HWND, WPARAM, LPARAM lParam)
{
    // Only exactly 1 enables the section; 0, 2 or -1 all turn it off.
    g_stackEnabled = lParam == 1 ? 1 : 0;
    return 1;
}

LRESULT AddStackCommand(HWND, WPARAM, LPARAM lParam)
{
    const PBoxRequest* request = reinterpret_cast<const PBoxRequest*>(lParam);
    // Only the first free slot (kind 0) takes the entry; with all 39 slots in use the loop ends
    // and 0 is returned.
    for (StackCommand& entry : g_stackCommands) {
        if (entry.kind != 0)
            continue;
        // Only kind 1 copies a caption and value; a separator (2) or column break (4) keeps
        // whatever text and value the slot held before.
        const int kind = static_cast<int>(request->aux);
        if (kind == 1) {
            // The caption is cut to the field on a character boundary; an unreadable text is refused.
            std::string text;
            // Asks for at most 79 bytes, so the 80-byte field zeroed below keeps a terminating
            // zero.
            if (!ReadModuleText(request->text, sizeof entry.text - 1, text, true))
                return 0;
            memset(entry.text, 0, sizeof entry.text);
            memcpy(entry.text, text.data(), text.size());
            entry.value = request->aux2;
        }
        // The slot is marked used only after the copy, so a refused text leaves it free.
        entry.kind = kind;
        return 1;
    }
    return 0;
}

LRESULT SetRightClickEnter(HWND, WPARAM, LPARAM lParam)
{
    g_rightClickEnter = static_cast<int>(lParam);
    return 1;
}

LRESULT SetRightPopupHideFlags(HWND, WPARAM, LPARAM lParam)
{
    g_popupHideFlags = static_cast<int>(lParam);
    return 1;
}

int ResetStackCommands(int enabled)
{
    g_stackEnabled = enabled;
    for (StackCommand& entry : g_stackCommands)
        entry.kind = 0;
    return 1;
}

int ChooseStackCommand(int index)
{
    // An out-of-range index leaves g_cmdEvent untouched.
    if (index < 0 || index >= kStackCommandCount)
        return 0;
    g_cmdEvent.event = PEV_PBOX;
    g_cmdEvent.pboxKind = PBOX_EVENT_PUSH;
    g_cmdEvent.pboxId = g_stackCommands[index].value;
    return 1;
}
