// Fuzz child of the XML settings files: each mutant of "ConfigData.xml" or
// "LocalSettings.xml" is loaded by path and applied, as a start-up does with
// the user's copy. Seeds: the installed files.
#include "core/CadSystem.h"
#include "fuzz/FuzzChild.h"

int main(int argc, char** argv) {
    fuzz::Adapter adapter;
    adapter.writeSeeds = [](const std::string& folder) {
        return fuzz::CopyShipped(folder, {"ConfigData.xml", "LocalSettings.xml"});
    };
    adapter.open = [](const std::string& seed, const std::string& path) {
        CCadSystem& sys = GetCadSystem();
        if (seed.find("ConfigData") != std::string::npos) return sys.LoadConfigData(1, path.c_str());
        return sys.LoadLocalSettings(1, path.c_str());
    };
    g_cadSystemTestHooks.quietMessageBoxes = false;
    return fuzz::RunChild(argc, argv, adapter);
}
