#pragma once
// Driving the settings sheet in tests: the sheet runs modally over the shared
// stand-in frame while steps work on its current page.
#include "common/TestCommon.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "dialogs/SetConfigDlg.h"

namespace sheettest {

inline HWND CurrentPage(HWND sheet) {
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}
inline void GoTo(HWND sheet, int index) { SendMessageA(sheet, PSM_SETCURSEL, index, 0); }
inline void SetCheck(HWND page, int id, bool on) {
    SendDlgItemMessageA(page, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}
inline bool Checked(HWND page, int id) { return SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
inline int Selected(HWND page, int id) { return static_cast<int>(SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0)); }
// Selects a list position and notifies the page as a user's choice does.
inline void Select(HWND page, int id, int index) {
    SendDlgItemMessageA(page, id, CB_SETCURSEL, index, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}
inline void SetText(HWND page, int id, const std::string& text) { SetDlgItemTextA(page, id, text.c_str()); }
inline std::string Text(HWND page, int id) { return dlgtest::ItemText(page, id); }

// Runs a sheet from the start page with the steps; each step gets the sheet
// (or a message box the sheet opened, which takes the input then).
class SheetRun {
public:
    using Step = dlgtest::DialogDriver::Step;
    explicit SheetRun(UINT startPage = 0) : m_start(startPage) {}
    SheetRun& Then(Step step) {
        m_driver.Then(std::move(step));
        return *this;
    }
    // A step on the current page of the sheet.
    SheetRun& OnPage(std::function<void(HWND page)> step) {
        return Then([step](HWND sheet) { step(CurrentPage(sheet)); });
    }
    SheetRun& Ok() {
        return Then([](HWND sheet) { dlgtest::ClickButton(sheet, IDOK); });
    }
    SheetRun& Cancel() {
        return Then([](HWND sheet) { dlgtest::ClickButton(sheet, IDCANCEL); });
    }
    // A message box the sheet opened: its text is kept and OK pressed.
    SheetRun& AnswerBox() {
        return Then([this](HWND box) {
            char caption[128] = {};
            GetWindowTextA(box, caption, sizeof caption);
            m_boxes.push_back(std::string(caption) + "|" + dlgtest::MessageBoxText(box));
            SendMessageA(box, WM_COMMAND, IDOK, 0);
        });
    }
    INT_PTR Run(HWND owner) {
        m_sheet.reset(new CSetConfigDlg("環境設定", m_start));
        INT_PTR result = m_driver.Run([&] { return m_sheet->DoModal(owner); });
        EXPECT_TRUE(m_driver.AllStepsRan());
        EXPECT_FALSE(m_driver.TimedOut());
        return result;
    }
    CSetConfigDlg& Sheet() { return *m_sheet; }
    // "caption|text" of every message box answered.
    const std::vector<std::string>& Boxes() const { return m_boxes; }

private:
    UINT m_start;
    dlgtest::DialogDriver m_driver;
    std::unique_ptr<CSetConfigDlg> m_sheet;
    std::vector<std::string> m_boxes;
};

}  // namespace sheettest
