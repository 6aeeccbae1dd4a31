/*
 * Checks the message box port in both states: with no handler the type's default button gives the
 * answer, and with one installed the text and type go to it and its return value comes back.
 */
#include "platform/base/MessageBoxPort.h"

#include <gtest/gtest.h>

namespace {
// Filled by AnswerNo so the test can see what the handler received.
CString g_seen;
UINT g_seenType = 0;
int AnswerNo(const CString& text, UINT type) {
    g_seen = text;
    g_seenType = type;
    return vx::kIdNo;
}
}  // namespace

TEST(MessageBoxPort, DefaultButtonAnswersUntilAHandlerIsInstalled) {
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {vx::kMbOk | vx::kMbIconError, vx::kIdOk},
        {vx::kMbOkCancel | vx::kMbDefButton2, vx::kIdCancel},
        {vx::kMbYesNo | vx::kMbIconQuestion, vx::kIdYes},
        {vx::kMbYesNo | vx::kMbDefButton2, vx::kIdNo},
        {vx::kMbYesNoCancel | vx::kMbDefButton3, vx::kIdCancel},
        {0x2 | vx::kMbDefButton2, vx::kIdRetry},
        {0x5, vx::kIdRetry},
        {vx::kMbYesNo | vx::kMbDefButton3, vx::kIdYes},  // no third button: the first
    };
    for (const Case& c : cases) EXPECT_EQ(vx::ShowMessageBox("x", c.type), c.answer) << c.type;

    // Setting a handler returns the one before it: null here, AnswerNo when it is removed below,
    // after which the default Yes returns.
    EXPECT_EQ(vx::SetMessageBoxHandler(&AnswerNo), nullptr);
    EXPECT_EQ(vx::ShowMessageBox("删除吗？", vx::kMbYesNo), vx::kIdNo);
    EXPECT_EQ(g_seen, CString("删除吗？"));
    EXPECT_EQ(g_seenType, vx::kMbYesNo);
    EXPECT_EQ(vx::SetMessageBoxHandler(nullptr), &AnswerNo);
    EXPECT_EQ(vx::ShowMessageBox("x", vx::kMbYesNo), vx::kIdYes);
}
