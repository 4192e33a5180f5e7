#pragma once
// The line-attribute choosers: a field showing the current colour, line type,
// line width or line-end symbol with a drop button that opens an owner-drawn
// list of all values. Style flags (the table's mode word): 1 no list (a click
// only notifies the parent), 2 compact (12-pixel text, narrow drop button).
// The parent hears WM_COMMAND (id, code 1, the chooser) after every choice,
// also when the list was closed without one.
#include <windows.h>

#include "panels/LineAttrTables.h"
#include "pbox/PickerParts.h"
#include "platform/Window.h"

class CLineAttrCombo;

// The drop-down list window of a chooser: a child holding the combo box (id 100).
class CLineAttrComboList : public CMsgWindow {
public:
    CLineAttrComboList(CLineAttrCombo& owner, const char* className) : m_owner(owner), m_className(className) {}

    BEGIN_MESSAGE_TABLE(CLineAttrComboList)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_DRAWITEM, OnDrawItem)
        MSG_ENTRY(WM_MEASUREITEM, OnMeasureItem)
        MSG_ENTRY(WM_COMMAND, OnCommand)
        MSG_ENTRY(kDestroyList, OnDestroyList)
    END_MESSAGE_TABLE()

    static constexpr UINT kDestroyList = WM_APP + 2;
    static constexpr int kComboId = 100;
    static constexpr LONG kPending = 100;

protected:
    const char* GetWndClassName() const override { return m_className; }
    UINT GetClassStyle() const override { return CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS; }
    int GetClassExtraBytes() const override { return 12; }

private:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDrawItem(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMeasureItem(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCommand(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroyList(UINT, WPARAM, LPARAM, BOOL&);

    CLineAttrComboList(const CLineAttrComboList&) = delete;
    CLineAttrCombo& m_owner;
    const char* m_className;
    bool m_cancelled = false;  // the list was dismissed (Esc, a click elsewhere)
};

class CLineAttrCombo : public CMsgWindow {
public:
    CLineAttrCombo(int& current, int& mode, const char* className, const char* listClassName)
        : m_list(*this, listClassName), m_current(current), m_mode(mode), m_className(className) {}

    BEGIN_MESSAGE_TABLE(CLineAttrCombo)
        MSG_ENTRY(WM_CREATE, OnCreate)
        MSG_ENTRY(WM_DESTROY, OnDestroy)
        MSG_ENTRY(WM_ENABLE, OnEnable)
        MSG_ENTRY(WM_PAINT, OnPaint)
        MSG_ENTRY(WM_MOUSEMOVE, OnMouseMove)
        MSG_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
        MSG_ENTRY(CWM_ATTR_NOTIFY, OnNotify)
        MSG_ENTRY(CWM_ATTR_RELOAD, OnReload)
        MSG_ENTRY(CWM_ATTR_SETSEL, OnSetSel)
        MSG_ENTRY(CWM_ATTR_GETSEL, OnGetSel)
        MSG_ENTRY(CWM_ATTR_SETFLAGS, OnSetFlags)
    END_MESSAGE_TABLE()

    int GetValue() const { return m_current; }
    int GetFlags() const { return m_mode; }
    // The list window while it is open.
    HWND GetListWnd() const { return m_list.m_hWnd; }

    // What each member does differently.
    virtual void FillTable() = 0;
    virtual void BeforeOpen() {}
    virtual void BeforePaint() {}
    virtual void PaintSample(HDC dc, const RECT& r, int dropWidth) = 0;
    // The value text; false when none is shown.
    virtual bool ValueText(char* out, size_t size);
    virtual void AddListItems(HWND combo) = 0;
    virtual void DrawListItem(HDC dc, const DRAWITEMSTRUCT& di, bool selected) = 0;
    // Entries in the table; a value outside 0..count-1 paints entry 0.
    virtual int TableSize() const = 0;
    virtual bool AnswersReload() const { return false; }

protected:
    const char* GetWndClassName() const override { return m_className; }
    UINT GetClassStyle() const override { return CS_HREDRAW | CS_VREDRAW; }
    int GetClassExtraBytes() const override { return 12; }
    int Shown() const { return m_current >= 0 && m_current < TableSize() ? m_current : 0; }

    std::string m_faceName = "ＭＳ ゴシック";
    CLineAttrComboList m_list;
    int& m_current;
    int& m_mode;

private:
    friend class CLineAttrComboList;
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEnable(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnNotify(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnReload(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetSel(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnGetSel(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSetFlags(UINT, WPARAM, LPARAM, BOOL&);
    void Paint(HDC dc);
    void OpenList();
    // The list closed: the choice (kept on CB_ERR) and one notification.
    void EndChoice(LRESULT selection);
    const char* m_className;
};

class CLineColorCombo : public CLineAttrCombo {
public:
    CLineColorCombo() : CLineAttrCombo(m_table.current, m_table.mode, "LineAttrColorCombo", "LineColorComboList") {}
    LineColorTable m_table;

    void FillTable() override;
    void BeforeOpen() override { m_table.AttachDbPalette(); }
    void BeforePaint() override { m_table.AttachDbPalette(); }
    void PaintSample(HDC dc, const RECT& r, int dropWidth) override;
    bool ValueText(char* out, size_t size) override;
    void AddListItems(HWND combo) override;
    void DrawListItem(HDC dc, const DRAWITEMSTRUCT& di, bool selected) override;
    int TableSize() const override { return m_table.GetCount(); }
    bool AnswersReload() const override { return true; }
};

class CLineTypeCombo : public CLineAttrCombo {
public:
    CLineTypeCombo() : CLineAttrCombo(m_table.current, m_table.mode, "LineTypeCombo", "LineTypeComboList") {}
    LineTypeTable m_table;

    void FillTable() override { m_table.Load(nullptr); }
    void BeforeOpen() override { m_table.Load(nullptr); }
    void PaintSample(HDC dc, const RECT& r, int dropWidth) override;
    void AddListItems(HWND combo) override;
    void DrawListItem(HDC dc, const DRAWITEMSTRUCT& di, bool selected) override;
    int TableSize() const override { return static_cast<int>(m_table.entries.size()); }
};

class CLineWidthCombo : public CLineAttrCombo {
public:
    CLineWidthCombo() : CLineAttrCombo(m_table.current, m_table.mode, "LineAttrWidthCombo", "LineWidthComboList") {}
    LineWidthTable m_table;

    void FillTable() override { m_table.Load(nullptr); }
    void PaintSample(HDC dc, const RECT& r, int dropWidth) override;
    void AddListItems(HWND combo) override;
    void DrawListItem(HDC dc, const DRAWITEMSTRUCT& di, bool selected) override;
    int TableSize() const override { return kPenWidthCount; }
};

class CLineEndTypeCombo : public CLineAttrCombo {
public:
    explicit CLineEndTypeCombo(int side = 0)
        : CLineAttrCombo(m_table.current, m_table.mode, "LineAttrEndCombo", "LineEndTypeComboList"), m_side(side) {}
    LineEndTypeTable m_table;
    int m_side;  // 0 start symbol, 1 end symbol

    void FillTable() override { m_table.Load(nullptr); }
    void PaintSample(HDC dc, const RECT& r, int dropWidth) override;
    void AddListItems(HWND combo) override;
    void DrawListItem(HDC dc, const DRAWITEMSTRUCT& di, bool selected) override;
    int TableSize() const override { return static_cast<int>(m_table.entries.size()); }
};
