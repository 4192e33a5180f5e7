#pragma once
// A real main frame whose pane "基本操作" shows all four sections of the tool
// panel, with the picker classes registered; drawings are made in its MDI client.
#include "cmdhost/ServicesFixture.h"

#include "core/AppInstance.h"
#include "panels/ToolPanel.h"
#include "pbox/LayerPicker.h"
#include "pbox/PointPicker.h"

namespace paneltest {

class ToolPanelTest : public servicetest::ServicesTest {
public:
    static void SetUpTestSuite()
    {
        RegisterLayerPickerClasses(GetModuleHandleA(nullptr));
        RegisterPointPickerClasses(GetModuleHandleA(nullptr));
        GetCadSystem().m_window.ToolPanelDispMode = 15;
        servicetest::ServicesTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        servicetest::ServicesTest::SetUp();
        g_curColorNo = 4;
        g_curLineType = g_curLineWidth = g_curLineEndStart = g_curLineEndEnd = 0;
        CToolPanel::SetLineSettingsRunner(nullptr);
    }
    static HWND Panel() { return GetToolPanelWnd(); }
    static HWND Item(int id) { return GetDlgItem(Panel(), id); }
    // A click on a child as the user makes it: press and release at its centre.
    static void Click(HWND w)
    {
        RECT rc;
        GetClientRect(w, &rc);
        const LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(w, WM_LBUTTONUP, 0, at);
    }
    static std::string Text(int id)
    {
        char buf[512] = {};
        GetWindowTextA(Item(id), buf, sizeof buf);
        return buf;
    }
};

}  // namespace paneltest
