#pragma once
// Interim item windows of a shown parameter box: each item is a small window holding one
// standard control (push button, check button, drop-down list for radio and list items, edit
// field, static text) that works on the item record and raises the box events in the shared
// event record as the application-panel items do. The owner-drawn application-panel items
// replace it.
#include <windows.h>

#include "cmdhost/HostInterface.h"
#include "pbox/PBoxTable.h"
#include "platform/Window.h"

class CPanelItemInterim : public CMsgWindow {
public:
    CPanelItemInterim(CmdEvent* event, PBoxItem* item) : m_event(event), m_item(item) {}
    // Creates the item window with the item's rectangle (moved by dy) and id; null on failure.
    HWND CreateItem(HWND parent, int dy);
    // The standard control inside the window.
    HWND Control() const { return m_control; }

    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;

protected:
    const char* GetWndClassName() const override { return "KvPBoxItem"; }
    HBRUSH GetClassBackground() const override { return reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1); }

private:
    // The edit control of edit and combo items: Enter commits, Esc reverts.
    class CEditHook : public CHookedWindow {
    public:
        explicit CEditHook(CPanelItemInterim& owner) : m_owner(owner) {}
        BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult) override;

    private:
        CPanelItemInterim& m_owner;
    };

    void CreateControl();
    void SyncControl();
    void OnControlCommand(WORD code);
    void Commit();
    void Revert();
    void Raise(UINT event, int kind, const INT_PTR* value);

    CmdEvent* m_event;
    PBoxItem* m_item;
    HWND m_control = nullptr;
    CEditHook m_editHook{*this};
};
