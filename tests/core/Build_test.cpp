#include "common/TestCommon.h"

#include "resources/resource.h"

// The program's narrow texts are code page 932: the title resource and a
// Japanese literal must come out as the bytes a Japanese Windows would hold.
TEST(BuildTest, JapaneseTextsAreCodePage932) {
    EXPECT_EQ(932u, GetACP());
    const char* text = "コマンドメニュー表示";
    EXPECT_EQ('\x83', text[0]);
    EXPECT_EQ('\x52', text[1]);
    char title[256] = {};
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), IDR_MAINFRAME, title, sizeof title), 0);
    EXPECT_STREQ("Kelvora", title);
}
