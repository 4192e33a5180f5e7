#pragma once
// Drives a modal dialog from inside its own message loop: a thread timer runs one
// step per tick on the dialog that currently takes input, so a test can type
// values, press buttons and answer message boxes the dialog opens.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace dlgtest {

// The enabled, visible dialog window ("#32770") of this thread that is highest
// in the z-order: the modal dialog, or a message box it opened.
HWND TopDialog();
// The text of a dialog item, or of the window itself for id 0.
std::string ItemText(HWND dlg, int id);
// The message text of a message box.
std::string MessageBoxText(HWND box);
// Types the text into an edit (or the edit of a combo box) as keystrokes,
// replacing what it held.
void TypeText(HWND control, const std::string& text);
// Selects the item with the text in a drop-down list and notifies the dialog as
// a user's choice does (CBN_SELCHANGE).
void ChooseComboItem(HWND dlg, int id, const std::string& text);
// Presses a push button as a click does (BN_CLICKED to the dialog).
void ClickButton(HWND dlg, int id);

class DialogDriver {
public:
    using Step = std::function<void(HWND dlg)>;

    DialogDriver& Then(Step step) {
        m_steps.push_back(std::move(step));
        m_ready.push_back(std::move(m_pendingReady));
        m_pendingReady = nullptr;
        return *this;
    }
    // The next step runs once the condition holds for the dialog (the focus back after a message
    // box, for example), or after a bound of 30 seconds, when its own checks tell what is wrong.
    DialogDriver& When(std::function<bool(HWND dlg)> ready) {
        m_pendingReady = std::move(ready);
        return *this;
    }
    // Runs the function that shows the modal dialog while the steps drive it;
    // returns its result. A dialog left open after the last step is cancelled
    // after a few seconds, and TimedOut() tells so; that fails the test.
    INT_PTR Run(const std::function<INT_PTR()>& show);

    bool AllStepsRan() const { return m_next == m_steps.size(); }
    bool TimedOut() const { return m_timedOut; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();

    std::vector<Step> m_steps;
    std::vector<std::function<bool(HWND)>> m_ready;  // per step: when it may run (empty: at once)
    std::function<bool(HWND)> m_pendingReady;
    ULONGLONG m_readyEnd = 0;
    size_t m_next = 0;
    int m_idleTicks = 0;
    bool m_timedOut = false;
};

}  // namespace dlgtest
