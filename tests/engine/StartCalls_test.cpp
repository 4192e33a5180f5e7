#include "engine/EngineSupport.h"
#include "tests/engine/EngineFixture.h"

using namespace enginetest;

// The host hands settings to the engine before it starts it; nothing may
// depend on Eslib_InitCadApi having run first.
TEST(EngineStart, CallsBeforeInitAreKept)
{
    int configObject = 0;
    EXPECT_EQ(1, Eslib_SetTheConfigDataPtr(&configObject));
    EXPECT_EQ(1, Eslib_SetCmdPanelType(0));
    MZioSetMaxCoord(1.0e100);
    {
        Db db;   // a database before the engine start works as well
        ElementRecord line = Line(0, 0, 10, 0);
        EXPECT_NE(nullptr, MZioAppendElement(&line, &db));
    }
    EXPECT_EQ(1, Eslib_InitCadApi(nullptr));
    EXPECT_EQ(&configObject, Eslib_GetConfigDataPtr());
    EXPECT_EQ(1, MZioAllFreeEBuffer());
}

TEST(EngineStart, DataPathsAreBoundedAndRelative)
{
    struct Case {
        int folder;
        const char* name;
        int result;
        const char* expect;
    } cases[] = {
        {7, "dwgin.ini", 1, "Data\\Ini\\dwgin.ini"},
        {0, nullptr, 1, "Data\\"},
        {-1, "x", 0, ""},
        {99, nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        char out[260];
        std::memset(out, 'z', sizeof out);
        EXPECT_EQ(c.result, Eslib_GetDataPath(c.folder, out, c.name, 0)) << c.folder;
        EXPECT_STREQ(c.expect, out) << c.folder;
    }
    std::string longName(300, 'a');
    char out[260];
    EXPECT_EQ(0, Eslib_GetDataPath(0, out, longName.c_str(), 0));
    EXPECT_STREQ("", out);
}

TEST(EngineStart, DeleteOfAZeroedBlockIsHarmless)
{
    DrawingDb block;
    std::memset(&block, 0, sizeof block);
    EXPECT_EQ(1, MZioDeleteDB(&block));
    EXPECT_EQ(1, MZioCreateDB(&block));
    EXPECT_NE(nullptr, block.pageInfo0);
    EXPECT_EQ(1, MZioDeleteDB(&block));
    EXPECT_EQ(nullptr, block.pageInfo0);
    EXPECT_EQ(1, MZioDeleteDB(&block));   // twice
    EXPECT_EQ(0, MZioGetElmNum(&block));
}
