/*
 * Checks the table of server errors, which its instances share, and the log's level filter and
 * time stamp.
 */
#include <gmock/gmock.h>

#include "platform/text/date_time.h"
#include "server_client/dbg.h"
#include "server_client/server_error_descrs.h"
#include "support/log_capture.h"

using namespace Drovik;

TEST(ServerErrors, TableIsFilledOnceUntilCleared) {
    const auto errors = Make<ServerErrorDescrs>();
    EXPECT_EQ(errors->serverErrStr(0), "SUCCESS[成功。]");
    EXPECT_EQ(errors->serverErr(37).name, "SERVER_ERR_ACCOUNT_LOGIN_ANOTHER_SERVER");
    // An id that is not in the table gives an empty text and an entry whose id is 0, not an
    // exception.
    EXPECT_EQ(errors->serverErrStr(38), "");
    EXPECT_EQ(errors->serverErr(38).id, 0);
    EXPECT_THROW(Make<ServerErrorDescrs>(), std::logic_error);

    errors->Clear();
    EXPECT_EQ(errors->serverErrStr(0), "");
    // This temporary object refills the table, and the older object sees the entries.
    Make<ServerErrorDescrs>();
    EXPECT_EQ(errors->serverErr(4).id, 4);
}

TEST(ServerLog, WritesFromItsLevelUpBehindTheLocalTime) {
    LogCapture log;
    // The offset of 3600 seconds turns 01:02:03 into the 02:02:03 expected below.
    WallClock::StopAt(DateTime::Of(2024, 3, 9, 1, 2, 3, 45), 3600);
    Dbg::debugLevel = DEBUGLEVEL::WARNING;
    Dbg::DEBUG_MSG("debug");
    Dbg::INFO_MSG("info");
    Dbg::WARNING_MSG("warning");
    Dbg::ERROR_MSG("error");
    Dbg::debugLevel = DEBUGLEVEL::NOLOG;
    Dbg::ERROR_MSG("silent");
    EXPECT_THAT(log.Lines(), testing::ElementsAre(testing::HasSubstr("[2024-03-09 02:02:03 045] warning"),
                                                  testing::HasSubstr("] error")));
}
