/*
 * Tests reading and writing the key file, in which a [CustomKey] and a [SystemKey] section each
 * hold lines of quoted key, command and flags between BEGIN and END. ParseKeyEntry turns one line
 * into an AccelEntry, looking key names up in the ordered virtual-key name table.
 * CMainAccelerator::ReadKeyFile fills the caller's list and keeps numeric-pad entries in NumKeys;
 * system entries go to SystemKeys or into the list, depending on its third argument. Load builds
 * the accelerator table once, and WriteKeyFile writes a list next to the stored system keys.
 */
#include "common/TestCommon.h"

#include <string>
#include <vector>

#include "panels/MainAccelerator.h"
#include "panels/VirtualKeyNames.h"

namespace {

// Puts the custom section first, with CRLF line ends; the entry strings passed in must bring their
// own CRLF.
std::string KeyFile(const std::string& custom, const std::string& system) {
    return "[CustomKey]\r\nBEGIN\r\n" + custom + "END\r\n[SystemKey]\r\nBEGIN\r\n" + system + "END\r\n";
}

bool SameEntry(const AccelEntry& a, const AccelEntry& b) {
    return a.fVirt == b.fVirt && a.key == b.key && a.cmd == b.cmd;
}

TEST(VirtualKeyNames, TableIsOrderedAndEnds) {
    // Codes must not decrease, but equal neighbours are allowed because some keys have two names.
    for (int i = 1; i < kVirtualKeyNameCount; ++i)
        EXPECT_LE(VirtualKeyNameTable[i - 1].code, VirtualKeyNameTable[i].code) << VirtualKeyNameTable[i].name;
    // The table holds one more entry than kVirtualKeyNameCount, and that last one has code 0.
    EXPECT_EQ(VirtualKeyNameTable[kVirtualKeyNameCount].code, 0);
    // With true the short form such as Esc or F1 comes back; with false the VK_ name does.
    EXPECT_EQ(KeyToText(VK_ESCAPE, true), "Esc");
    EXPECT_EQ(KeyToText(VK_F1, true), "F1");
    EXPECT_EQ(KeyToText(VK_HANGUL, false), "VK_KANA");  // duplicates go back under the first name
    EXPECT_EQ(KeyToText(VK_KANJI, false), "VK_HANJA");
}

TEST(KeyEntry, FieldsParseAsWritten) {
    // A one-character key is taken as its byte, so lower-case a stays 0x61. A flag word directly
    // followed by ; or // still counts, while a blank before the mark drops it. Refused lines: an
    // unknown name, two characters, a bad hex number, empty quotes and a string of high bytes.
    struct Case {
        const char* line;
        bool parsed;
        WORD key;
        WORD cmd;
        BYTE flags;
    } cases[] = {
        {"\"A\",3000,VIRTKEY", true, 0x41, 3000, kAccelVirtKey},
        {"\"a\",3000,VIRTKEY", true, 0x61, 3000, kAccelVirtKey},  // as written: VK_NUMPAD1
        {"\"VK_F1\",3041,VIRTKEY,CONTROL", true, VK_F1, 3041, kAccelVirtKey | kAccelControl},
        {"\"VK_F1\",3041,VIRTKEY;a remark", true, VK_F1, 3041, kAccelVirtKey},
        {"\"VK_F1\",3041,VIRTKEY ;a remark", true, VK_F1, 3041, 0},  // blank before the mark
        {"\"VK_F1\",3041,VIRTKEY//x,SHIFT", true, VK_F1, 3041, kAccelVirtKey},  // nothing after a mark
        {"\"VK_F1\",3041,;VIRTKEY", true, VK_F1, 3041, 0},
        {"\"VK_ADD\",3040,VIRTKEY,NUM", true, VK_ADD, 3040, kAccelVirtKey | kAccelNum},
        {"\"0x3A\",5,VIRTKEY", true, 0x3A, 5, kAccelVirtKey},
        {"\"7\",12", true, '7', 12, 0},
        {"\"VK_NOPE\",1,VIRTKEY", false, 0, 0, 0},
        {"\"ab\",1,VIRTKEY", false, 0, 0, 0},
        {"\"0xZZ\",1", false, 0, 0, 0},
        {"\"\",3000,VIRTKEY", false, 0, 0, 0},
        {"\"\x82\xa0\",3000", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AccelEntry e;
        ASSERT_EQ(ParseKeyEntry(c.line, e), c.parsed) << c.line;
        if (!c.parsed) continue;
        EXPECT_EQ(e.key, c.key) << c.line;
        EXPECT_EQ(e.cmd, c.cmd) << c.line;
        EXPECT_EQ(e.fVirt, c.flags) << c.line;
    }
}

class KeyFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes) {
        // Every call writes the same file name, so a later Write replaces the earlier contents at
        // the same path.
        std::string path = m_dir.File("ZirIzeziz.key");
        EXPECT_TRUE(testutil::WriteFileBytes(path, bytes));
        return path;
    }
    testutil::TempDir m_dir;
};

TEST_F(KeyFileTest, SectionOrderDoesNotMatter) {
    const std::string custom = "    \"VK_F5\",3041,VIRTKEY\r\n";
    const std::string system = "    \"VK_ESCAPE\",3021,VIRTKEY\r\n";
    std::string path = Write(KeyFile(custom, system));
    CMainAccelerator a;
    AccelList first;
    ASSERT_EQ(a.ReadKeyFile(path.c_str(), first, true, false), 0);
    AccelList firstSystem = a.SystemKeys();

    // The path is unchanged, so the returned path is not needed; a fresh reader b sees only the
    // reversed file.
    Write("[SystemKey]\r\nBEGIN\r\n" + system + "END\r\n[CustomKey]\r\nBEGIN\r\n" + custom + "END\r\n");
    CMainAccelerator b;
    AccelList second;
    ASSERT_EQ(b.ReadKeyFile(path.c_str(), second, true, false), 0);
    ASSERT_EQ(second.size(), first.size());
    ASSERT_EQ(b.SystemKeys().size(), firstSystem.size());
    EXPECT_TRUE(SameEntry(second[0], first[0]));
    EXPECT_TRUE(SameEntry(b.SystemKeys()[0], firstSystem[0]));
}

TEST_F(KeyFileTest, CommentsBlanksAndBlockEnds) {
    // Lines before BEGIN, remark lines after blanks and the empty line are skipped. Any line
    // starting with END closes the block, so the F6 entry after ENDING is never read.
    std::string path = Write(
        "; header remark\r\n"
        "[CustomKey]\r\n"
        "ignored before BEGIN\r\n"
        "BEGIN\r\n"
        "   \t; a remark line\r\n"
        "    // another remark line\r\n"
        "\r\n"
        "    \"VK_F5\",3041,VIRTKEY\r\n"
        "ENDING is also an end\r\n"
        "    \"VK_F6\",3038,VIRTKEY\r\n"
        "END\r\n");
    CMainAccelerator a;
    AccelList list;
    ASSERT_EQ(a.ReadKeyFile(path.c_str(), list, true, false), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].key, VK_F5);
}

TEST_F(KeyFileTest, DamagedFilesLoadWhatTheyCan) {
    // Holds a NUL and high bytes before the section, a broken line inside it, and no line end
    // after END. sizeof minus one drops only the closing NUL, and giving std::string a length
    // keeps the leading one.
    static const char garbage[] =
        "\x00\xff\x81\r\n[CustomKey]\r\nBEGIN\r\n\xfe\xfe,,,\r\n\"VK_F5\",3041,VIRTKEY\r\nEND";
    // ReadKeyFile returns -1 when no custom entry is read: the empty file, no BEGIN, only unknown
    // keys. Without END it reads to the end of the file and keeps both entries, and bare LF line
    // ends read like CRLF.
    struct Case {
        const char* name;
        std::string bytes;
        int readResult;
        size_t entries;
    } cases[] = {
        {"empty file", "", -1, 0},
        {"no BEGIN", "[CustomKey]\r\n\"VK_F5\",3041,VIRTKEY\r\n", -1, 0},
        {"no END", "[CustomKey]\r\nBEGIN\r\n\"VK_F5\",3041,VIRTKEY\r\n\"VK_F6\",3038,VIRTKEY", 0, 2},
        {"binary garbage", std::string(garbage, sizeof garbage - 1), 0, 1},
        {"unknown keys only", KeyFile("\"VK_NOPE\",3041,VIRTKEY\r\n\"xy\",1\r\n", ""), -1, 0},
        {"bare LF lines", "[CustomKey]\nBEGIN\n\"VK_F5\",3041,VIRTKEY\nEND\n", 0, 1},
    };
    for (const Case& c : cases) {
        std::string path = Write(c.bytes);
        CMainAccelerator a;
        AccelList list;
        EXPECT_EQ(a.ReadKeyFile(path.c_str(), list, true, false), c.readResult) << c.name;
        EXPECT_EQ(list.size(), c.entries) << c.name;
    }
}

TEST_F(KeyFileTest, LongLineTailIsNotAnEntry) {
    // A remark whose 1024th byte starts what would read as an entry.
    std::string remark = ";" + std::string(kKeyFileLineMax - 1, 'x') + "\"VK_F6\",3038,VIRTKEY";
    // The remark fills kKeyFileLineMax bytes, so the entry text starts just past the line limit
    // and must count as part of the remark, not as a line of its own.
    std::string path = Write(KeyFile("    \"VK_F5\",3041,VIRTKEY\r\n" + remark + "\r\n", ""));
    CMainAccelerator a;
    AccelList list;
    ASSERT_EQ(a.ReadKeyFile(path.c_str(), list, true, false), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].key, VK_F5);
}

// With the third argument false, Esc from the system section joins the list after F5 and
// SystemKeys stays empty. F6, with command 0, and both NUM lines stay out of the list, and the two
// NUM entries go to NumKeys.
TEST_F(KeyFileTest, EntriesAreSortedByTheirFlags) {
    std::string path = Write(KeyFile(
        "\"VK_F5\",3041,VIRTKEY\r\n"
        "\"VK_F6\",0,VIRTKEY\r\n"         // no command: read, never an accelerator
        "\"VK_ADD\",3040,VIRTKEY,NUM\r\n"  // numeric-pad list
        "\"VK_SUBTRACT\",3043,NUM\r\n",    // flag byte 64: listed, never honoured
        "\"VK_ESCAPE\",3021,VIRTKEY\r\n"));
    CMainAccelerator a;
    AccelList list;
    ASSERT_EQ(a.ReadKeyFile(path.c_str(), list, false, false), 0);
    ASSERT_EQ(list.size(), 2u);  // F5 and Esc
    EXPECT_EQ(list[0].key, VK_F5);
    EXPECT_EQ(list[1].key, VK_ESCAPE);
    EXPECT_TRUE(a.SystemKeys().empty());
    ASSERT_EQ(a.NumKeys().size(), 2u);

    HWND target = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    MSG add = {target, WM_KEYDOWN, VK_ADD, 0};
    MSG sub = {target, WM_KEYDOWN, VK_SUBTRACT, 0};
    MSG addChar = {target, WM_CHAR, VK_ADD, 0};
    // TranslateNumKey returns 1 when a key-down matches a stored NUM entry's key and flags. VK_ADD
    // was stored with VIRTKEY and NUM, VK_SUBTRACT with NUM alone, so each matches only its own
    // flag set.
    EXPECT_EQ(a.TranslateNumKey(target, &add, kNumKeyFlags), 1);
    EXPECT_EQ(a.TranslateNumKey(target, &add, kAccelNum), 0);
    EXPECT_EQ(a.TranslateNumKey(target, &sub, kNumKeyFlags), 0);
    EXPECT_EQ(a.TranslateNumKey(target, &sub, kAccelNum), 1);  // found, though nothing asks with 64
    EXPECT_EQ(a.TranslateNumKey(target, &addChar, kNumKeyFlags), 0);  // a character is no key press
    DestroyWindow(target);
}

TEST_F(KeyFileTest, LoadBuildsTheTableOnce) {
    std::string path = Write(KeyFile("\"VK_F5\",3041,VIRTKEY\r\n\"Z\",3019,VIRTKEY,CONTROL\r\n",
                                     "\"VK_ESCAPE\",3021,VIRTKEY\r\n"));
    CMainAccelerator a;
    ASSERT_EQ(a.Load(path.c_str()), 0);
    HACCEL table = a.GetAccelTable();
    ASSERT_NE(table, nullptr);
    // With a null buffer CopyAcceleratorTableA returns the entry count: the two custom keys plus
    // Esc.
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 3);
    // A second Load leaves the built table in place and reports this with 1.
    EXPECT_EQ(a.Load(path.c_str()), 1);
    EXPECT_EQ(a.GetAccelTable(), table);

    CMainAccelerator missing;
    EXPECT_EQ(missing.Load(m_dir.File("none.key").c_str()), -1);
    EXPECT_EQ(missing.GetAccelTable(), nullptr);
}

TEST_F(KeyFileTest, EmptyCustomSectionKeepsTheSystemKeys) {
    std::string path = Write(KeyFile("", "\"VK_ESCAPE\",3021,VIRTKEY\r\n"));
    CMainAccelerator a;
    AccelList list;
    // ReadKeyFile gives -1 when the custom section yields nothing, yet Load still builds a table
    // from the system key alone.
    EXPECT_EQ(a.ReadKeyFile(path.c_str(), list, false, false), -1);  // no custom entry
    CMainAccelerator b;
    ASSERT_EQ(b.Load(path.c_str()), 0);
    ACCEL got[2] = {};
    ASSERT_EQ(CopyAcceleratorTableA(b.GetAccelTable(), got, 2), 1);
    EXPECT_EQ(got[0].key, VK_ESCAPE);
    EXPECT_EQ(got[0].cmd, 3021);
}

TEST_F(KeyFileTest, WrittenFileLoadsToTheSameAssignments) {
    std::string path = Write(KeyFile("\"VK_F5\",3041,VIRTKEY\r\n", "\"VK_ESCAPE\",3021,VIRTKEY\r\n"));
    // Reading first gives the editor its system keys, without which WriteKeyFile refuses to write.
    CMainAccelerator editor;
    AccelList custom;
    ASSERT_EQ(editor.ReadKeyFile(path.c_str(), custom, true, false), 0);
    // Covers each flag, a lower-case code, a key with two names, a code with no name, a NUM entry
    // and an entry with command 0; all must read back in the same order.
    custom = {
        {kAccelVirtKey | kAccelControl | kAccelShift, VK_F1, 3041},
        {kAccelVirtKey, 'a', 3000},                  // lower-case code: VK_NUMPAD1 by name
        {kAccelVirtKey, VK_HANGUL, 3001},            // written under its first name
        {kAccelVirtKey | kAccelAlt, 0x3A, 3002},     // no name and no letter: numeric form
        {kAccelVirtKey | kAccelNoInvert, 'Q', 3003},
        {kAccelVirtKey | kAccelNum, VK_ADD, 3040},
        {0, '5', 0},                                 // no command: kept for the editor
    };
    ASSERT_EQ(editor.WriteKeyFile(path.c_str(), custom), 0);

    CMainAccelerator reader;
    AccelList back;
    ASSERT_EQ(reader.ReadKeyFile(path.c_str(), back, true, false), 0);
    ASSERT_EQ(back.size(), custom.size());
    for (size_t i = 0; i < custom.size(); ++i) EXPECT_TRUE(SameEntry(back[i], custom[i])) << i;
    ASSERT_EQ(reader.SystemKeys().size(), 1u);
    EXPECT_EQ(reader.SystemKeys()[0].key, VK_ESCAPE);
}

// With an empty system section both writes return -1, and the file stays byte for byte as it was.
TEST_F(KeyFileTest, NothingIsWrittenWithoutSystemKeys) {
    const std::string original = KeyFile("\"VK_F5\",3041,VIRTKEY\r\n", "");
    std::string path = Write(original);
    CMainAccelerator editor;
    AccelList custom;
    ASSERT_EQ(editor.ReadKeyFile(path.c_str(), custom, true, false), 0);
    EXPECT_EQ(editor.WriteKeyFile(path.c_str(), custom), -1);
    EXPECT_EQ(editor.WriteKeyFile(path.c_str(), AccelList{}), -1);
    EXPECT_EQ(testutil::ReadFileBytes(path), original);
}

// Every custom entry in the shipped file must name a key and a command from 3000 to 3054. The
// system section must map VK_ESCAPE to 3021 with the virtual-key flag alone.
TEST(ShippedKeyFile, EscapeReachesTheWaitingCommand) {
    CMainAccelerator a;
    AccelList custom;
    ASSERT_EQ(a.ReadKeyFile(kKeyFileName, custom, true, true), 0);
    bool escape = false;
    for (const AccelEntry& e : a.SystemKeys())
        if (e.key == VK_ESCAPE && e.cmd == 3021 && e.fVirt == kAccelVirtKey) escape = true;
    EXPECT_TRUE(escape);
    for (const AccelEntry& e : custom) {
        EXPECT_NE(e.key, 0);
        EXPECT_TRUE(e.cmd >= 3000 && e.cmd <= 3054) << e.cmd;
    }
}

}  // namespace
