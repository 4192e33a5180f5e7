/*
 * Tests the loader and replayer of the right-click menu file. Each case writes bytes to one temp
 * file and loads it into the buffer that SetUp allocates. It then checks either the buffer's
 * NUL-separated strings, flattened by Strings, or the calls that ReplayPopupMenu makes on a
 * RecordingSink. Reading goes by code page 932 byte pairs. TearDown frees the buffer and deletes
 * the file, so a test may call Load many times, each load rewriting the same file.
 */
#include "common/TestCommon.h"

#include <cstring>
#include <string>
#include <vector>

#include "pbox/PopupMenuDef.h"

// The right-click menu file: read into its flat buffer and replayed as popup entries.

namespace {

// Joins the system temp folder to the name; GetTempPathA returns the folder with a trailing
// backslash, so no separator is added here.
std::string TempPath(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

// CREATE_ALWAYS truncates an existing file, so each load sees only these bytes. A failed ASSERT in
// this void helper returns only from the helper.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// The strings of the buffer up to its terminator, '|' between them; empty strings inside
// records show as "".
std::string Strings(const PopupMenuDef& def)
{
    std::string out;
    const char* p = def.buffer;
    const char* end = def.buffer + kPopupMenuBufferSize;
    // An empty string right after an id or a group start is a caption, not the end.
    bool captionNext = false;
    while (p < end) {
        std::string s(p);
        if (s.empty() && !captionNext)
            break;
        if (!out.empty())
            out += '|';
        out += s;
        // An id such as "5012" or a "[POPUP]" marker makes the next string a caption even when it
        // is empty, so ",5012\nnext,7" flattens to "5012||7|next". A caption clears the flag, so a
        // caption that starts with a digit does not demand another caption.
        captionNext = !captionNext && (s == "[POPUP]" || (!s.empty() && (isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-')));
        p += s.size() + 1;
    }
    return out;
}

// Logs each callback as one token, with '|' between tokens and a "flags:" prefix only when the
// flags are nonzero. Entries are logged as "id caption", separators as "-", group starts as
// "(caption" and group ends as ")".
class RecordingSink : public PopupMenuSink {
public:
    void Entry(int flags, int id, const char* caption) override { Add(flags, std::to_string(id) + " " + caption); }
    void Separator(int flags) override { Add(flags, "-"); }
    void BeginGroup(int flags, const char* caption) override { Add(flags, std::string("(") + caption); }
    void EndGroup() override { Add(0, ")"); }
    std::string log;

private:
    void Add(int flags, const std::string& what)
    {
        if (!log.empty())
            log += '|';
        if (flags)
            log += std::to_string(flags) + ":";
        log += what;
    }
};

// SetUp expects 1 from the allocation; every test reads or replays m_def, so a failure there stops
// the test.
class PopupMenuFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(1, AllocPopupMenuBuffer(m_def)); }
    void TearDown() override
    {
        FreePopupMenuBuffer(m_def);
        DeleteFileA(m_path.c_str());
    }
    int Load(const std::string& bytes)
    {
        WriteBytes(m_path, bytes);
        return LoadPopupMenuFile(m_def, m_path.c_str());
    }
    PopupMenuDef m_def;
    std::string m_path = TempPath("kv_rightmenu_test.ini");
};

struct ReadCase {
    const char* name;
    std::string file;
    int result;
    const char* strings;
};

TEST_F(PopupMenuFile, ReadsRecords)
{
    const std::string lead("\x95", 1);  // a double-byte lead byte of code page 932
    const ReadCase cases[] = {
        {"id and third field", "  Move, 5012, 1\n", 1, "5012|Move"},
        {"two letters", "ab\n", 1, "0|ab"},
        {"one letter is skipped", "a\n", 1, ""},
        {"comments and blanks", ";x,1\n   \n\t\t\n", 1, ""},
        {"group", "[POPUP]Edit,0\nCopy,5001\n[END]\n", 1, "[POPUP]|Edit|5001|Copy|[END]"},
        {"group without end", "[POPUP]Edit,0\nCopy,5001\n", 1, "[POPUP]|Edit|5001|Copy"},
        {"nested groups", "[POPUP]A\n[POPUP]B\nx,1\n[END]\ny,2\n[END]\n", 1,
         "[POPUP]|A|[POPUP]|B|1|x|[END]|2|y|[END]"},
        {"top-level end is an entry", "[END]\n", 1, "0|[END]"},
        {"separator", "SEPARATOR\nz,3\n", 1, "SEPARATOR|3|z"},
        {"empty caption", ",5012\nnext,7\n", 1, "5012||7|next"},
        {"double-byte caption", "\x90\xfc\x95\xaa,5101\r\n", 1, "5101|\x90\xfc\x95\xaa"},
        {"trail byte like a backslash", "\x95\x5c\x8e\xa6,1204\n", 1, "1204|\x95\x5c\x8e\xa6"},
        {"lone lead byte at the line end", "ab" + lead + "\nc,4\n", 1, "0|ab|4|c"},
        {"binary bytes", std::string("ab\x01,9\n\0\0zz,8\n", 13) + "yy,6\n", 1, "0|ab|6|yy"},
        {"over-long line", std::string(300, 'x') + ",1\nok,2\n", 1, nullptr},
    };
    // A case without expected strings skips the check. The over-long line is the last case, so its
    // buffer is still loaded for the check after the loop.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, Load(c.file));
        if (c.strings) {
            EXPECT_EQ(c.strings, Strings(m_def));
        }
    }
    // The rest of an over-long line is dropped: one long entry of 254 bytes, then "ok".
    EXPECT_EQ(std::string(254, 'x').insert(0, "0|") + "|2|ok", Strings(m_def));
}

TEST_F(PopupMenuFile, RefusesWhatCannotBeRead)
{
    // A missing file is reported with 0 and leaves the buffer empty at its first byte.
    EXPECT_EQ(0, LoadPopupMenuFile(m_def, TempPath("kv_no_such_menu.ini").c_str()));
    EXPECT_EQ('\0', m_def.buffer[0]);
    std::string folder = TempPath("kv_menu_folder");
    CreateDirectoryA(folder.c_str(), nullptr);
    // A folder opens as no file either, and is refused the same way.
    EXPECT_EQ(0, LoadPopupMenuFile(m_def, folder.c_str()));
    RemoveDirectoryA(folder.c_str());
    EXPECT_EQ('\0', m_def.buffer[0]);
}

TEST_F(PopupMenuFile, KeepsWholeRecordsOfAFileLargerThanTheBuffer)
{
    std::string file;
    // Lines run from "entry0,1000" to "entry7999,8999", each id being 1000 plus the number in its
    // caption.
    for (int i = 0; i < 8000; ++i)
        file += "entry" + std::to_string(i) + "," + std::to_string(1000 + i) + "\n";
    EXPECT_EQ(0, Load(file));  // too large: reported
    // writeCursor marks the end of what was kept, and the terminator must sit there.
    const size_t used = static_cast<size_t>(m_def.writeCursor - m_def.buffer);
    ASSERT_LT(used, kPopupMenuBufferSize);
    EXPECT_EQ('\0', m_def.buffer[used]);
    // Every record kept is whole: the last one is an id and its caption.
    RecordingSink sink;
    ReplayPopupMenu(m_def, 0, sink);
    const std::string last = sink.log.substr(sink.log.rfind('|') + 1);
    // A kept last token such as "1123 entry123" gives stoi 123 from the caption, and 1000 + 123 =
    // 1123 must open the token. A cut caption or a lone id would fail this.
    EXPECT_EQ(0u, last.find(std::to_string(1000 + std::stoi(last.substr(last.find("entry") + 5)))));
}

TEST_F(PopupMenuFile, ReplaysRecordsIntoTheSink)
{
    struct Case {
        const char* file;
        int flags;
        const char* log;
    };
    // The flags passed in (0x20 = 32) show only on the first call: "32:1 a|2 b", and 2048 + 32 =
    // 2080 on a leading separator. Groups log 16 and later separators 2048 on their own. Groups
    // left open are closed at the end.
    const Case cases[] = {
        {"a,1\nb,2\n", 0x20, "32:1 a|2 b"},
        {"SEPARATOR\na,1\n", 0x20, "2080:-|1 a"},
        {"[POPUP]G\nx,5\n[END]\nSEPARATOR\n", 0, "16:(G|5 x|)|2048:-"},
        {"[POPUP]G\n[POPUP]H\nx,5\n", 0, "16:(G|16:(H|5 x|)|)"},
        {",5012\nnext,7\n", 0, "5012 |7 next"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Load(c.file);
        RecordingSink sink;
        // The load result is not checked here; replay reports 1 even for an empty file.
        EXPECT_EQ(1, ReplayPopupMenu(m_def, c.flags, sink));
        EXPECT_EQ(c.log, sink.log);
    }
}

TEST_F(PopupMenuFile, ReplayStopsAtTheBufferEnd)
{
    // A buffer without its terminator (filled to the last byte) is never read past.
    memset(m_def.buffer, 'a', kPopupMenuBufferSize);
    RecordingSink sink;
    EXPECT_EQ(1, ReplayPopupMenu(m_def, 0, sink));
    EXPECT_EQ("", sink.log);
}

}  // namespace
