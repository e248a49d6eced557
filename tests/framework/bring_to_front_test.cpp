// The time of the user's launch that a startup notification id tells, with which
// the running copy asks the window manager for the focus: a malformed id tells
// none (the request is then the user's own), never a wrong time. The message that
// ends the launcher's feedback names the id as the protocol's parsers read it back.
#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdint>
#include <optional>

#include "framework/bring_to_front.h"

namespace {

TEST(StartupTime, IsTheNumberAfterTheLastTimeMark)
{
    const struct {
        const char* id;
        std::optional<uint32_t> time;
    } cases[] = {
        {"launcher-1234-host-strandwright-0_TIME5678", 5678u},
        {"x_TIME0", 0u},
        {"x_TIME4294967295", 4294967295u},
        // A mark in the launcher's own part: the last one tells the time.
        {"my_TIME1-app_TIME99", 99u},
        {"", std::nullopt},
        {"launcher-1234-host", std::nullopt},
        {"x_TIME", std::nullopt},
        {"x_TIME12ab", std::nullopt},
        {"x_TIME-12", std::nullopt},
        {"x_TIME 12", std::nullopt},
        {"x_TIME4294967296", std::nullopt},  // past the X server's 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(fw::startupTime(QByteArray(c.id)), c.time);
    }
}

TEST(StartupDoneMessage, NamesTheIdQuotedWhereItMustBe)
{
    const struct {
        const char* id;
        const char* message;
    } cases[] = {
        {"launcher-1234-host_TIME5678", "remove: ID=launcher-1234-host_TIME5678"},
        {"a b_TIME1", "remove: ID=\"a b_TIME1\""},
        {"a\"b", "remove: ID=\"a\\\"b\""},
        {"a\\b", "remove: ID=\"a\\\\b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(fw::startupDoneMessage(QByteArray(c.id)).toStdString(), c.message);
    }
}

}  // namespace
