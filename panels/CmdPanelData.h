#pragma once
// One page of a command panel: its name, its item lines as the definition file
// has them, and the buttons made from them (a null entry is a row break).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "panels/CmdPnlButton.h"

class CCmdPanelData {
public:
    CCmdPanelData(const std::string& name, HWND* comboWnd);
    virtual ~CCmdPanelData();
    CCmdPanelData(const CCmdPanelData&) = delete;
    CCmdPanelData& operator=(const CCmdPanelData&) = delete;

    // Makes the buttons (hidden) as children of parent; their tooltips come
    // when the page is first shown.
    void Build(HWND parent, int layoutMode, int rightMargin, int topMargin, int hGap, int vGap);
    // Places the buttons in the parent's client area.
    void Layout();
    void Show(bool show);
    // Sets the running mark of every button of the id.
    void MarkCommand(int id, bool running);
    void ActivateToolTips(bool on);
    void DestroyButtons();

    std::string m_name;
    std::vector<std::string> m_lines;
    std::vector<std::unique_ptr<CCmdPnlButton>> m_buttons;  // null: a row break
    int m_rightMargin = 10;
    int m_topMargin = 4;

private:
    void LayoutColumns(int width);
    void CreateToolTips();

    HWND* m_comboWnd;
    HWND m_parent = nullptr;
    int m_layoutMode = 0;
    int m_hGap = 0;
    int m_vGap = 0;
    HWND m_toolTip = nullptr;
    bool m_toolTipsOn = true;
    CFontHandle m_toolTipFont;
};
