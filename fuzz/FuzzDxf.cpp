// Fuzz child of the DXF import: mutants open through the open road, which hands
// them to the import module as a user's "開く" does. Seeds: the drawings of
// Debian's librecad-data library (folder given as the second argument of
// --seeds, or its installed place).
#include "fuzz/FuzzOpenRoad.h"

namespace {

// Copies every DXF of the library's folders (one level down) into the seed folder.
bool CopyLibrary(const std::string& folder) {
    const std::string root = "Z:\\usr\\share\\librecad\\library\\";
    WIN32_FIND_DATAA dir;
    HANDLE dirs = FindFirstFileA((root + "*").c_str(), &dir);
    if (dirs == INVALID_HANDLE_VALUE) {
        std::printf("no librecad-data library under %s\n", root.c_str());
        return false;
    }
    int copied = 0;
    do {
        if (!(dir.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || dir.cFileName[0] == '.') continue;
        const std::string sub = root + dir.cFileName + "\\";
        WIN32_FIND_DATAA file;
        HANDLE files = FindFirstFileA((sub + "*.dxf").c_str(), &file);
        if (files == INVALID_HANDLE_VALUE) continue;
        do {
            const std::string bytes = fuzz::ReadBytes(sub + file.cFileName);
            if (!bytes.empty() && fuzz::WriteBytes(folder + "\\" + dir.cFileName + "-" + file.cFileName, bytes))
                ++copied;
        } while (FindNextFileA(files, &file));
        FindClose(files);
    } while (FindNextFileA(dirs, &dir));
    FindClose(dirs);
    std::printf("%d seeds\n", copied);
    return copied > 0;
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::OpenRoad road;
    fuzz::Adapter adapter;
    adapter.writeSeeds = CopyLibrary;
    adapter.open = [&road](const std::string&, const std::string& path) { return road.Open(path); };
    adapter.made = [&road] { return road.Made(); };
    adapter.afterEach = [&road] { road.CloseDrawings(); };
    if (!(argc == 3 && strcmp(argv[1], "--seeds") == 0) && !road.Start()) return 2;
    return fuzz::RunChild(argc, argv, adapter);
}
