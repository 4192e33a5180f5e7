// The layer pattern file: save, load and apply give the same layers; the old layout converts
// once and the same way for both callers; bad values, names and files lose nothing.
#include "view/ViewFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "cmdhost/HostInterface.h"
#include "common/MainWindows.h"
#include "core/CadSystem.h"
#include "document/LayerModel.h"
#include "document/LayerPattern.h"
#include "engine/EngineDb.h"

namespace {

// Quiet boxes answered Yes, the shared frame answering the config path request with m_file, and an
// active drawing window with its database.
class LayerPatternTest : public viewtest::MdiFixture {
protected:
    void SetUp() override {
        MdiFixture::SetUp();
        m_hooks = g_cadSystemTestHooks;
        g_cadSystemTestHooks.quietMessageBoxes = true;
        // Yes accepts the confirmations for replacing and deleting; ListLimitsAndDeletion switches
        // to No to see them declined.
        g_cadSystemTestHooks.quietAnswer = IDYES;
        m_main = &testutil::SharedFrame();
        m_file = m_dir.File("LayerPattern.ini");
        // Only CWM_CFG_GET_PATH is answered: the path goes back in pszSection with result 1.
        // Returning false leaves every other message unhandled here.
        m_main->handler = [this](UINT msg, WPARAM, LPARAM l, LRESULT& result) {
            if (msg != CWM_CFG_GET_PATH) return false;
            auto* request = reinterpret_cast<CmdConfigRequest*>(l);
            // m_file is read at each request, so a test that clears it gets an empty path.
            lstrcpynA(request->pszSection, m_file.c_str(), MAX_PATH);
            result = 1;
            return true;
        };
        m_view = NewWindow();
        ASSERT_NE(m_view, nullptr);
        m_db = GetActiveDb();
    }
    void TearDown() override {
        // Detached first, so no later message reaches a lambda that holds this fixture.
        m_main->handler = nullptr;
        // g_layerModel is the global model that patterns are loaded into; it is freed so no test
        // sees the rows of another.
        FreeLayerModel(&g_layerModel);
        g_cadSystemTestHooks = m_hooks;
        MdiFixture::TearDown();
    }

    // Names a layer of page 0 and sets its group and both flag bits in the drawing's page block.
    void Name(DrawingDb* db, int layer, const char* name, const char* group, bool display = true, bool detect = true) {
        MZioSetLayerName(0, layer, name, db);
        PageLayerBlock& lb = MZioGetDbInfoPtr(0, db)->layers;
        std::strncpy(lb.groupNames[layer], group, kGroupNameSize - 1);
        SetLayerBit(lb.displayMask, layer, display);
        SetLayerBit(lb.detectMask, layer, detect);
    }
    // Page 0's named layers as text: number, name, group, display and detect bits.
    static std::string Describe(DrawingDb* db) {
        std::string s;
        const PageLayerBlock& lb = MZioGetDbInfoPtr(0, db)->layers;
        for (int l = 0; l < kLayerCount; ++l) {
            char name[kLayerNameSize] = {};
            MZioGetLayerName(0, l, 1, name, db);
            // Unnamed layers are left out, so the text lists only what a pattern carries.
            if (!name[0]) continue;
            s += std::to_string(l) + ":" + name + "/" + lb.groupNames[l] + "/" +
                 (TestLayerBit(lb.displayMask, l) ? "D" : "-") + (TestLayerBit(lb.detectMask, l) ? "E" : "-") + ";";
        }
        return s;
    }
    void Write(const char* section, const char* key, const char* value) {
        WritePrivateProfileStringA(section, key, value, m_file.c_str());
    }
    int Names() {
        char names[kLayerPatternMax][kLayerPatternNameSize];
        return ReadLayerPatternNames(names);
    }

    testutil::TempDir m_dir;
    std::string m_file;
    testutil::StandInFrame* m_main = nullptr;
    CadSystemTestHooks m_hooks;
    HWND m_view = nullptr;
    DrawingDb* m_db = nullptr;
};

TEST_F(LayerPatternTest, SaveLoadAndApplyGiveTheSameLayers) {
    Name(m_db, 0, "基本", "");
    Name(m_db, 4, "Supply", "Air", true, false);
    Name(m_db, 9, "Return", "Air", false, false);
    Name(m_db, 700, "Notes", "Text");
    const std::string source = Describe(m_db);
    BuildLayerModel(&g_layerModel);
    ASSERT_EQ(SaveLayerPattern(m_view, "空調"), 1);
    char names[kLayerPatternMax][kLayerPatternNameSize];
    ASSERT_EQ(ReadLayerPatternNames(names), 1);
    EXPECT_STREQ(names[0], "空調");

    // A new drawing made with the pattern.
    HWND fresh = NewWindow();
    DrawingDb* db = GetViewDb(fresh);
    // The default name of layer 0 is cleared, so only the pattern's names show in Describe.
    MZioSetLayerName(0, 0, "", db);
    ASSERT_EQ(ApplyLayerPattern(fresh, "空調", db), 1);
    EXPECT_EQ(Describe(db), source);
    // Applying leaves the input layer at 0.
    EXPECT_EQ(MZioGetDbInfoPtr(0, db)->layers.inputLayer, 0);

    // Loaded into the page of another drawing through the model, then applied.
    HWND third = NewWindow();
    DrawingDb* db3 = GetViewDb(third);
    // The newest window is active, so LoadLayerPatternToPage goes through the model built from it.
    ASSERT_EQ(GetActiveDb(), db3);
    BuildLayerModel(&g_layerModel);
    MZioSetLayerName(0, 0, "", db3);
    ASSERT_EQ(LoadLayerPatternToPage(third, "空調"), 1);
    ASSERT_EQ(ApplyLayerModel(&g_layerModel), 1);
    EXPECT_EQ(Describe(db3), source);

    // An unknown pattern name changes nothing and reports 0.
    EXPECT_EQ(ApplyLayerPattern(fresh, "無い", db), 0);
    EXPECT_EQ(LoadLayerPatternToPage(third, "無い"), 0);
}

TEST_F(LayerPatternTest, LoadingKeepsUsedLayersThePatternDoesNotName) {
    // Values are quoted as in the current layout. "000211Walls" is layer 2 with both flags 1 and
    // the name Walls, the field order the next test's table bears out.
    Write("PLISTNAME", "0", "\"P\"");
    Write("P", "0", "\"000211Walls\"");
    Write("P", "0Grp", "\"G\"");
    ElementRecord r = {};
    r.type = ELT_LINE;
    r.layer = 5;
    MZioAppendElement(&r, m_db);
    MZioSetLayerName(0, 5, "Mine", m_db);
    std::strcpy(MZioGetDbInfoPtr(0, m_db)->layers.groupNames[5], "Own");
    BuildLayerModel(&g_layerModel);
    ASSERT_EQ(LoadLayerPatternToPage(m_view, "P"), 1);
    const LayerPageRec& row = g_layerModel.rows[0];
    ASSERT_EQ(row.groupCount, 2);
    EXPECT_STREQ(row.groups[0].name, "G");
    // The pattern's group comes first. Layer 5 is used but not in the pattern, so it follows with
    // its own name and group.
    EXPECT_EQ(row.groups[0].layers[0].layer, 2);
    EXPECT_STREQ(row.groups[1].name, "Own");
    EXPECT_EQ(row.groups[1].layers[0].layer, 5);
    EXPECT_EQ(row.groups[1].layers[0].used, 1);
}

TEST_F(LayerPatternTest, EntriesReadAsWrittenAndBadOnesAreSkippedByEveryReader) {
    const std::string longName(300, 'n');
    std::string wideName;
    for (int i = 0; i < 130; ++i) wideName += "配";   // 260 bytes of double-byte characters
    Write("PLISTNAME", "0", "\"P\"");
    // Each entry is a four-digit layer, a display flag, a detect flag and then the name; the key
    // with "Grp" added holds the group.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"\"001210Walls\"", "\"\""}, {"\"12\"", ""},           {"\"12ab11Bad\"", ""},
        {"\"102411Over\"", ""},         {"\"999911Far\"", ""},    {"\"0003" "11" + longName + "\"", "\"GroupNameTooLong\""},
        {"\"000411" + wideName + "\"", "\"配管配管配管\""}, {"\"000500\"", ""},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        Write("P", std::to_string(i).c_str(), entries[i].first.c_str());
        if (!entries[i].second.empty()) Write("P", (std::to_string(i) + "Grp").c_str(), entries[i].second.c_str());
    }
    struct Expect { int result; int layer; char display, detect; size_t nameBytes; const char* group; };
    // -1 marks an entry that is too short, has a non-digit layer, or has a layer of 1024 or more.
    // Names are cut to 256 bytes and groups to 10 bytes, the double-byte group at a whole
    // character (five characters, ten bytes).
    const Expect expected[] = {
        {1, 12, '1', '0', 5, ""}, {-1}, {-1}, {-1}, {-1}, {1, 3, '1', '1', 256, "GroupNameT"},
        {1, 4, '1', '1', 256, "配管配管配"}, {1, 5, '0', '0', 1, ""},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        LayerPatternEntry e;
        ASSERT_EQ(ReadLayerPatternEntry(&e, "P", static_cast<int>(i)), expected[i].result) << i;
        if (expected[i].result != 1) continue;
        EXPECT_EQ(e.layer, expected[i].layer) << i;
        EXPECT_EQ(e.display, expected[i].display) << i;
        EXPECT_EQ(e.detect, expected[i].detect) << i;
        EXPECT_EQ(std::strlen(e.name), expected[i].nameBytes) << i;
        EXPECT_STREQ(e.group, expected[i].group) << i;
    }
    LayerPatternEntry e;
    // Index 8 has no key, which gives 0 rather than -1, and e keeps the last entry read.
    EXPECT_EQ(ReadLayerPatternEntry(&e, "P", static_cast<int>(entries.size())), 0);
    EXPECT_STREQ(e.name, " ");   // the last entry read: an empty name reads as a blank

    // Applying and loading skip the same entries and never touch a layer outside 0..1023.
    ASSERT_EQ(ApplyLayerPattern(m_view, "P", m_db), 1);
    char name[kLayerNameSize] = {};
    // Layer 12 from entry 0 is applied while the bad entries are passed over.
    MZioGetLayerName(0, 12, 1, name, m_db);
    EXPECT_STREQ(name, "Walls");
    BuildLayerModel(&g_layerModel);
    ASSERT_EQ(LoadLayerPatternToPage(m_view, "P"), 1);
    // Every layer in the row, whether from the pattern or from the drawing, must be within
    // 0..kLayerCount-1.
    for (int g = 0; g < g_layerModel.rows[0].groupCount; ++g)
        for (int l = 0; l < g_layerModel.rows[0].groups[g].layerCount; ++l) {
            const int layer = g_layerModel.rows[0].groups[g].layers[l].layer;
            EXPECT_TRUE(layer >= 0 && layer < kLayerCount) << layer;
        }
}

// A pattern holds one entry for each layer at most: a file of more (the fuzz
// driver's 1 MB pattern took 30 s, every key looked up through the whole
// section) is read up to that many, and deleting the pattern removes them all.
TEST_F(LayerPatternTest, EntriesPastOnePerLayerAreNotRead) {
    // The file is written whole, with VER 3.0 and quoted values, as the converted layout is.
    std::string text = "[VER]\r\nVER=3.0\r\n[PLISTNAME]\r\n0=\"P\"\r\n[P]\r\n";
    for (int i = 0; i <= kLayerCount; ++i) {
        // Entries 0..1023 name layers 0..1023 with group G; entry 1024 names layer 7 again with
        // group Past.
        const int layer = i < kLayerCount ? i : 7;
        char entry[96];
        std::snprintf(entry, sizeof entry, "%d=\"%04d11L%d\"\r\n%dGrp=\"%s\"\r\n", i, layer, i, i,
                      i < kLayerCount ? "G" : "Past");
        text += entry;
    }
    ASSERT_TRUE(testutil::WriteFileBytes(m_file, text));
    ASSERT_EQ(ApplyLayerPattern(m_view, "P", m_db), 1);
    const PageLayerBlock& lb = MZioGetDbInfoPtr(0, m_db)->layers;
    EXPECT_STREQ(lb.groupNames[7], "G");   // entry 1024 names layer 7 again: not read
    EXPECT_STREQ(lb.groupNames[kLayerCount - 1], "G");
    char name[kLayerNameSize] = {};
    MZioGetLayerName(0, 7, 1, name, m_db);
    EXPECT_STREQ(name, "L7");

    ASSERT_EQ(DeleteLayerPattern(m_view, "P"), 1);
    char value[32] = "x";
    for (const char* key : {"0", "1023Grp", "1024"}) {
        GetPrivateProfileStringA("P", key, "", value, sizeof value, m_file.c_str());
        EXPECT_STREQ(value, "") << key;
    }
}

TEST_F(LayerPatternTest, OldLayoutConvertsOnceAndTheSameForBothCallers) {
    // The old layout has unquoted values and no VER section. Entry 1 holds the group, blank-padded
    // before '-', and then the name.
    auto writeOld = [this]() {
        DeleteFileA(m_file.c_str());
        Write("PLISTNAME", "0", "Old");
        Write("PLISTNAME", "1", "Two");
        Write("Old", "0", "000310Walls");
        Write("Old", "1", "001211Air       -Supply");
        Write("Old", "2", "12ab11Bad");
        Write("Old", "3", "102411Over");
        Write("Old", "4", "000001");
        Write("Two", "0", "000711Text");
    };
    writeOld();
    // Names() reads through ReadLayerPatternNames, and the file it leaves is kept to compare with
    // the other caller's result.
    EXPECT_EQ(Names(), 2);
    const std::string byNames = testutil::ReadFileBytes(m_file);
    writeOld();
    // ListLayerPatterns, run on the same fresh old file, must leave the same bytes.
    EXPECT_EQ(ListLayerPatterns(nullptr), 2);
    EXPECT_EQ(testutil::ReadFileBytes(m_file), byNames);
    // A second read converts nothing more.
    EXPECT_EQ(Names(), 2);
    EXPECT_EQ(testutil::ReadFileBytes(m_file), byNames);

    struct { int layer; const char* name; const char* group; } expected[] = {
        {3, "Walls", ""}, {12, "Supply", "Air"}, {0, " ", ""}};
    LayerPatternEntry e;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(ReadLayerPatternEntry(&e, "Old", i), 1) << i;
        EXPECT_EQ(e.layer, expected[i].layer);
        EXPECT_STREQ(e.name, expected[i].name);
        EXPECT_STREQ(e.group, expected[i].group);
    }
    // The bad entries 2 and 3 were dropped by the conversion and the rest renumbered 0..2, so
    // index 3 is now past the end.
    EXPECT_EQ(ReadLayerPatternEntry(&e, "Old", 3), 0);
    char ver[8] = {};
    GetPrivateProfileStringA("VER", "VER", "", ver, sizeof ver, m_file.c_str());
    // The converted file carries VER 3.0.
    EXPECT_STREQ(ver, "3.0");
}

TEST_F(LayerPatternTest, ListLimitsAndDeletion) {
    BuildLayerModel(&g_layerModel);
    // Fills the list to kLayerPatternMax names, p0 up to one below the limit.
    for (int i = 0; i < kLayerPatternMax; ++i)
        Write("PLISTNAME", std::to_string(i).c_str(), ("\"p" + std::to_string(i) + "\"").c_str());
    Write("VER", "VER", "3.0");
    const std::string before = testutil::ReadFileBytes(m_file);
    // A name past the limit is refused before anything is written.
    EXPECT_EQ(SaveLayerPattern(m_view, "p300"), 0);   // a 301st name
    EXPECT_EQ(testutil::ReadFileBytes(m_file), before);
    EXPECT_EQ(Names(), kLayerPatternMax);
    // Empty names and names with '[' or ']', which would break a section header, are refused.
    for (const char* bad : {"", "a]b", "[x"}) EXPECT_EQ(SaveLayerPattern(m_view, bad), 0) << bad;
    EXPECT_EQ(testutil::ReadFileBytes(m_file), before);

    // Deleting the second of three renumbers the list and removes the last key.
    DeleteFileA(m_file.c_str());
    for (const char* n : {"A", "B", "C"}) ASSERT_EQ(SaveLayerPattern(m_view, n), 1);
    ASSERT_EQ(DeleteLayerPattern(m_view, "B"), 1);
    char names[kLayerPatternMax][kLayerPatternNameSize];
    ASSERT_EQ(ReadLayerPatternNames(names), 2);
    EXPECT_STREQ(names[0], "A");
    EXPECT_STREQ(names[1], "C");
    char value[32] = "x";
    // After B is deleted the list has two keys, so key "2" is gone; B's own section is gone as
    // well.
    GetPrivateProfileStringA("PLISTNAME", "2", "", value, sizeof value, m_file.c_str());
    EXPECT_STREQ(value, "");
    GetPrivateProfileStringA("B", "0", "", value, sizeof value, m_file.c_str());
    EXPECT_STREQ(value, "");
    // Deleting a name that is no longer listed gives 0.
    EXPECT_EQ(DeleteLayerPattern(m_view, "B"), 0);
    // From here on the confirmations are answered No.
    g_cadSystemTestHooks.quietAnswer = IDNO;
    EXPECT_EQ(DeleteLayerPattern(m_view, "A"), 0);
    EXPECT_EQ(SaveLayerPattern(m_view, "A"), 0);   // replacing declined
    EXPECT_EQ(Names(), 2);
}

TEST_F(LayerPatternTest, ImportExportAndMissingFilesLoseNothing) {
    // Without a file the list is simply empty.
    EXPECT_EQ(Names(), 0);   // no pattern file yet: an empty list
    BuildLayerModel(&g_layerModel);
    ASSERT_EQ(SaveLayerPattern(m_view, "Keep"), 1);
    const std::string kept = testutil::ReadFileBytes(m_file);

    const std::string notPattern = m_dir.File("other.PTN");
    ASSERT_TRUE(testutil::WriteFileBytes(notPattern, "[X]\r\na=1\r\n"));
    // Direction 0 imports. A file without the pattern list and version is refused, as is a missing
    // file, and the pattern file stays as it was.
    EXPECT_EQ(ExchangeLayerPatternFile(m_view, 0, notPattern.c_str()), 0);
    EXPECT_EQ(ExchangeLayerPatternFile(m_view, 0, m_dir.File("missing.PTN").c_str()), 0);
    EXPECT_EQ(testutil::ReadFileBytes(m_file), kept);

    const std::string exported = m_dir.File("out.PTN");
    // Direction 1 exports a byte copy of the pattern file.
    EXPECT_EQ(ExchangeLayerPatternFile(m_view, 1, exported.c_str()), 1);
    EXPECT_EQ(testutil::ReadFileBytes(exported), kept);
    // An export into a folder that does not exist fails.
    EXPECT_EQ(ExchangeLayerPatternFile(m_view, 1, m_dir.File("no\\such\\folder\\x.PTN").c_str()), 0);

    const std::string other = m_dir.File("in.PTN");
    ASSERT_TRUE(testutil::WriteFileBytes(other, "[PLISTNAME]\r\n0=\"Z\"\r\n[VER]\r\nVER=3.0\r\n"));
    EXPECT_EQ(ExchangeLayerPatternFile(m_view, 0, other.c_str()), 1);
    // A good import replaces the pattern file byte for byte.
    EXPECT_EQ(testutil::ReadFileBytes(m_file), testutil::ReadFileBytes(other));
}

TEST_F(LayerPatternTest, WithoutAConfiguredPathNothingIsReadOrWritten) {
    // From here the frame handler returns an empty path.
    m_file.clear();
    BuildLayerModel(&g_layerModel);
    EXPECT_EQ(Names(), 0);
    EXPECT_EQ(ListLayerPatterns(nullptr), 0);
    EXPECT_EQ(SaveLayerPattern(m_view, "X"), 0);
    EXPECT_EQ(ApplyLayerPattern(m_view, "X", m_db), 0);
    EXPECT_EQ(ExchangeLayerPatternFile(m_view, 1, m_dir.File("x.PTN").c_str()), 0);
    WIN32_FIND_DATAA found;
    // Counts the files in the temporary folder, skipping "." and "..".
    HANDLE h = FindFirstFileA((m_dir.Path() + "\\*.*").c_str(), &found);
    int files = 0;
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (found.cFileName[0] != '.') ++files;
        } while (FindNextFileA(h, &found));
        FindClose(h);
    }
    EXPECT_EQ(files, 0);
    char windir[MAX_PATH];
    GetWindowsDirectoryA(windir, sizeof windir);
    // The profile functions place a file given without a path in the Windows directory, so this
    // checks that no "X" was made there either.
    EXPECT_EQ(GetFileAttributesA((std::string(windir) + "\\X").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
