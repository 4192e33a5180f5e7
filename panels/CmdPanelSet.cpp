/*
 * Loads a panel's pages from an XML definition file, writes them back, and drives the page
 * windows. Load fills the page list and the names for the combo box; Build makes the combo and
 * every page's buttons. SelectPage and Layout switch to and place the current page while the
 * others stay hidden. m_pageNames and m_pages are filled together, so a combo index is also a page
 * index.
 */
#include "panels/CmdPanelSet.h"

#include <commctrl.h>

#include <exception>
#include <set>

#include "core/CadSystem.h"
#include "core/DefFile.h"
#include "core/Log.h"
#include "core/ProfileAccess.h"

CCmdPanelSet g_cmdPanelBaseSet;
CCmdPanelSet g_cmdKeyBaseSet;

namespace {

// The placeholder is expanded by ResolveSettingsPath whenever the path is needed.
constexpr char kDefaultPath[] = "%USER_LOCAL_APPDATA%CmdPanel.def";
constexpr char kDefaultSection[] = "PanelInfo";

void ShowFileError(const std::string& text) {
    // An empty error text falls back to a fixed message.
    CadMessageBox(nullptr, text.empty() ? "定義ファイルを読み書きできません" : text.c_str(), "エラー", MB_ICONWARNING);
}

std::string DefaultPath() {
    std::string path;
    ResolveSettingsPath(kDefaultPath, path);
    return path;
}

// The item lines of a page element: the texts of its "data/item" elements.
bool ReadPageLines(const XmlNode& page, std::vector<std::string>& lines) {
    std::vector<XmlNode> items;
    if (FAILED(page.SelectAll("data/item", items))) return false;
    for (const XmlNode& item : items) {
        std::string text;
        if (FAILED(item.GetText(text))) return false;
        lines.push_back(text);
    }
    return true;
}

}  // namespace

// The pages go first, taking their buttons and tooltip windows with them, then the combo box.
CCmdPanelSet::~CCmdPanelSet() {
    m_pages.clear();
    DestroyCombo();
}

void CCmdPanelSet::DestroyCombo() {
    if (m_combo && ::IsWindow(m_combo)) ::DestroyWindow(m_combo);
    m_combo = nullptr;
}

// Returns -1, after a message box, when the file cannot be opened or a page's items cannot be
// read. Otherwise it returns 0, including for a file whose root is not the section, which leaves
// the set empty.
int CCmdPanelSet::Load(const char* path, const char* section) {
    try {
        const std::string file = path && *path ? std::string(path) : DefaultPath();
        const std::string root = section && *section ? section : kDefaultSection;
        CDefFile def(file.c_str());
        if (!def.m_doc) {
            WriteLog(0, "[CmdPanel    ] : %s: %s", file.c_str(), def.m_errorText.c_str());
            ShowFileError(def.m_errorText);
            return -1;
        }
        // Cleared only once the file has opened, so a failed open keeps the pages already loaded.
        m_pages.clear();
        m_pageNames.clear();
        XmlNode top = def.m_doc.Root();
        if (!top || top.Name() != root) {
            WriteLog(0, "[CmdPanel    ] : %s: no element %s", file.c_str(), root.c_str());
            return 0;
        }
        // Pages are read in document order, each from its own element, so that
        // two pages of one name keep their own lines.
        std::set<std::string> seen;
        for (XmlNode page = top.FirstChild(); page; page = page.NextSibling()) {
            // Nodes other than elements are skipped.
            if (page.Type() != kXmlElement) continue;
            const std::string name = page.Name();
            // A repeated name is only logged: the page is kept, and both names appear in the combo
            // box.
            if (!seen.insert(name).second)
                WriteLog(0, "[CmdPanel    ] : %s: the page name %s is repeated", file.c_str(), name.c_str());
            auto data = std::make_unique<CCmdPanelData>(name, &m_combo);
            if (!ReadPageLines(page, data->m_lines)) {
                WriteLog(0, "[CmdPanel    ] : %s: the items of page %s cannot be read", file.c_str(), name.c_str());
                ShowFileError(file + ": " + name);
                // One unreadable page drops all pages, so the set is never left half loaded.
                m_pages.clear();
                m_pageNames.clear();
                return -1;
            }
            m_pageNames.push_back(name);
            m_pages.push_back(std::move(data));
        }
        return 0;
    } catch (const std::exception& e) {
        WriteLog(0, "[CmdPanel    ] : load failed: %s", e.what());
        return -1;
    }
}

int CCmdPanelSet::Save() { return Save(DefaultPath().c_str()); }

// Returns 0 once written and -1 after showing an error; the file's root must be named after the
// default section.
int CCmdPanelSet::Save(const char* path) {
    try {
        // Pages are written by name: two pages of one name would become one.
        std::set<std::string> names;
        for (const auto& page : m_pages) {
            if (!names.insert(page->m_name).second) {
                WriteLog(0, "[CmdPanel    ] : not saved: the page name %s is repeated", page->m_name.c_str());
                ShowFileError("ページ名「" + page->m_name + "」が重複しているため保存できません");
                return -1;
            }
        }
        CDefFile def(path);
        if (!def.m_doc) {
            ShowFileError(def.m_errorText);
            return -1;
        }
        XmlNode top = def.m_doc.Root();
        if (!top || top.Name() != kDefaultSection) {
            ShowFileError(std::string(path) + ": " + kDefaultSection);
            return -1;
        }
        // Every item of every page goes; then the pages are written again.
        for (const auto& page : m_pages) {
            std::vector<XmlNode> items;
            if (FAILED(top.SelectAll(page->m_name + "/data/item", items))) continue;
            for (XmlNode& item : items) {
                XmlNode parent = item.Parent();
                if (parent) parent.RemoveChild(item);
            }
        }
        def.RemoveEmptyElements();
        for (const auto& page : m_pages) {
            const std::string section = page->m_name + "/data";
            for (const std::string& line : page->m_lines) {
                if (def.SetString(section.c_str(), "item", line.c_str(), 1) != 0) {
                    ShowFileError(def.m_errorText);
                    return -1;
                }
            }
        }
        if (!def.SaveIndented(path)) {
            WriteLog(0, "[CmdPanel    ] : %s not saved: %s", path, def.m_errorText.c_str());
            ShowFileError(def.m_errorText);
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        WriteLog(0, "[CmdPanel    ] : save failed: %s", e.what());
        return -1;
    }
}

// An index out of range becomes 0: with three pages, both 5 and -1 give page 0. Callers check
// HasPages before they use the result.
int CCmdPanelSet::ValidPage(int index) const {
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? index : 0;
}

void CCmdPanelSet::Build(HWND panel, int layoutMode) {
    DestroyCombo();
    m_parent = panel;
    m_layoutMode = layoutMode;
    m_currPage = ValidPage(m_currPage);
    // For a drop-down list, the height 640 is the height of the open list; the id kComboId brings
    // the combo's notifications to the panel's OnComboCommand.
    m_combo = CreateWindowExA(0, WC_COMBOBOXA, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0,
                              100, 640, panel, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kComboId)),
                              GetWindowModuleInstance(), nullptr);
    if (m_combo) {
        for (const std::string& name : m_pageNames)
            ::SendMessageA(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // By index: selecting by text could name another page that begins alike.
        if (HasPages()) ::SendMessageA(m_combo, CB_SETCURSEL, m_currPage, 0);
        ::SendMessageA(m_combo, CB_SETMINVISIBLE, 32, 0);
        LOGFONTA lf = {};
        lf.lfHeight = -16;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        lstrcpynA(lf.lfFaceName, "ＭＳ ゴシック", LF_FACESIZE);
        m_comboFont.Attach(CreateFontIndirectA(&lf));
        ::SendMessageA(m_combo, WM_SETFONT, reinterpret_cast<WPARAM>(m_comboFont.Get()), TRUE);
    }
    // Every page gets its buttons now, but only the current one is shown; SelectPage shows the
    // others later.
    for (auto& page : m_pages) page->Build(panel, layoutMode, 10, 4, 0, 0);
    if (HasPages()) m_pages[m_currPage]->Show(true);
}

void CCmdPanelSet::Layout() {
    if (!m_parent) return;
    RECT client = {};
    ::GetClientRect(m_parent, &client);
    if (m_combo) {
        // The combo keeps its size and sits 10 pixels from the right edge and 4 from the top.
        RECT combo = {};
        ::GetClientRect(m_combo, &combo);
        ::SetWindowPos(m_combo, nullptr, client.right - combo.right - 10, 4, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(m_combo, nullptr, TRUE);
    }
    if (!HasPages()) return;
    m_currPage = ValidPage(m_currPage);
    CCmdPanelData& page = *m_pages[m_currPage];
    // The margins are reset before each layout to the values Build gave the page.
    page.m_rightMargin = 10;
    page.m_topMargin = 4;
    page.Layout();
}

void CCmdPanelSet::SelectPage() {
    if (!HasPages()) return;
    m_pages[ValidPage(m_currPage)]->Show(false);
    // With no selection (CB_ERR, -1) or no combo, page 0 is chosen.
    const int selected = m_combo ? static_cast<int>(::SendMessageA(m_combo, CB_GETCURSEL, 0, 0)) : 0;
    m_currPage = ValidPage(selected);
    m_pages[m_currPage]->Show(true);
}

// Every page is marked, hidden ones too, so a later page switch shows the right faces.
void CCmdPanelSet::MarkCommand(int id, bool running) {
    for (auto& page : m_pages) page->MarkCommand(id, running);
}

// Every page keeps the setting, and a page with no tooltip window yet applies it when Show creates
// one.
void CCmdPanelSet::ActivateToolTips(bool on) {
    for (auto& page : m_pages) page->ActivateToolTips(on);
}
