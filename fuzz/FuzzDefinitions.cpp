// Fuzz child of the definition files: the command table ("CadAppCmd.def"), the
// command panels ("CmdPanel.def", "CmdPanelBase.def", "CmdKeyBase.def"), the key
// file ("ZirIzeziz.key"), the menu file ("ZirIzeziz.mnu") and the popup menu file
// ("rightmenu.ini"). Each mutant is read by its own reader, and what the reader
// built is used as the program uses it (the menu built, the popup replayed).
// Seeds: the shipped files.
#include "cmdhost/CadAppCmd.h"
#include "core/CadSystem.h"
#include "fuzz/FuzzChild.h"
#include "panels/CmdPanelSet.h"
#include "panels/MainAccelerator.h"
#include "panels/MainMenu.h"
#include "pbox/PopupMenuDef.h"

namespace {

// Counts what a replay gives.
class CountingSink : public PopupMenuSink {
public:
    void Entry(int, int, const char* caption) override { m_bytes += std::strlen(caption); }
    void Separator(int) override { ++m_bytes; }
    void BeginGroup(int, const char* caption) override { m_bytes += std::strlen(caption); }
    void EndGroup() override { ++m_bytes; }
    size_t m_bytes = 0;
};

bool Has(const std::string& seed, const char* part) { return seed.find(part) != std::string::npos; }

int OpenDefinition(const std::string& seed, const std::string& path) {
    if (Has(seed, "CadAppCmd")) {
        CCadAppCmd table;
        return table.LoadDefFileFrom(path, false);
    }
    if (Has(seed, ".key")) {
        CMainAccelerator editor;
        AccelList list;
        const int read = editor.ReadKeyFile(path.c_str(), list, true, false);
        CMainAccelerator table;
        return read * 10 + table.Load(path.c_str());
    }
    if (Has(seed, ".mnu")) {
        CMainMenu menu;
        const int result = menu.LoadFile(path.c_str());
        menu.Destroy();
        return result;
    }
    if (Has(seed, "rightmenu")) {
        PopupMenuDef def;
        if (!AllocPopupMenuBuffer(def)) return -9;
        const int result = LoadPopupMenuFile(def, path.c_str());
        CountingSink sink;
        ReplayPopupMenu(def, 0, sink);
        FreePopupMenuBuffer(def);
        return result;
    }
    // The panel files: the default section and the two others the program reads.
    CCmdPanelSet pages;
    const int a = pages.Load(path.c_str());
    CCmdPanelSet keys;
    const int b = keys.Load(path.c_str(), "KeyInfo");
    CCmdPanelSet panel;
    const int c = panel.Load(path.c_str(), "PanelInfo");
    return a * 100 + b * 10 + c;
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::Adapter adapter;
    adapter.writeSeeds = [](const std::string& folder) {
        return fuzz::CopyShipped(folder, {"CadAppCmd.def", "CmdPanel.def", "CmdPanelBase.def", "CmdKeyBase.def",
                                          "ZirIzeziz.key", "ZirIzeziz.mnu", "SETTEI\\rightmenu.ini"});
    };
    adapter.open = OpenDefinition;
    // The menu looks its commands up in the program's table.
    if (GetCadSystem().m_appCmd.m_groups.empty()) GetCadSystem().m_appCmd.LoadDefFile();
    g_cadSystemTestHooks.quietMessageBoxes = false;
    return fuzz::RunChild(argc, argv, adapter);
}
