/*
 * Checks the text and the framed message that carry command-line lines between program starts,
 * without any socket. The lines are joined to CRLF-ended text and parsed back, and an encoded
 * message is fed to a reader that reports whether it needs more, is complete or is invalid. The
 * table-driven cases supply their own names for the test output.
 */
#include "platform/ipc/handover.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TextCase {
    const char* name;
    QStringList lines;
    QByteArray text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class HandOverTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(HandOverTextTest, BuildsTheTextAndParsesItBack)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(ipc::BuildHandOverText(c.lines), c.text);
    // An empty list does not come back empty: it is written as "None", so parsing yields the
    // single line None.
    const QStringList expected = c.lines.isEmpty() ? QStringList{QStringLiteral("None")} : c.lines;
    EXPECT_EQ(ipc::ParseHandOverText(c.text), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverTextTest,
    ::testing::Values(
        TextCase{"empty_list_is_None", {}, "None\r\n"},
        TextCase{"files_and_switches_each_end_in_crlf",
                 {QStringLiteral("/home/u/a.html"), QStringLiteral("/src"),
                  QStringLiteral("/home/u/b.txt"), QStringLiteral("/j12,3")},
                 "/home/u/a.html\r\n/src\r\n/home/u/b.txt\r\n/j12,3\r\n"},
        TextCase{"japanese_names_travel_as_utf8",
                 {QStringLiteral("/home/u/資料/表.html")},
                 QByteArray("/home/u/") + QString::fromUtf8("資料/表.html").toUtf8() + "\r\n"},
        TextCase{"blanks_in_a_name_are_kept",
                 {QStringLiteral("/home/u/my page.html")}, "/home/u/my page.html\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    QByteArray text;
    QStringList lines;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class HandOverParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HandOverParseTest, SplitsAtCrLfUpToTheNul)
{
    EXPECT_EQ(ipc::ParseHandOverText(GetParam().text), GetParam().lines);
}

// The NUL case passes its length because a plain literal would end at the NUL: 4 bytes, the NUL
// and 4 more make 9. The literal after \xff is split, since the hex escape would otherwise swallow
// the a.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandOverParseTest,
    ::testing::Values(
        ParseCase{"nothing_gives_no_lines", "", {}},
        ParseCase{"text_stops_at_nul", QByteArray("/a\r\n\0/b\r\n", 9), {QStringLiteral("/a")}},
        ParseCase{"last_line_without_crlf_counts", "/a\r\n/b", {QStringLiteral("/a"), QStringLiteral("/b")}},
        ParseCase{"lone_cr_or_lf_does_not_split", "/a\rb\nc\r\n", {QStringLiteral("/a\rb\nc")}},
        ParseCase{"empty_line_inside_is_kept", "/a\r\n\r\n/b\r\n",
                  {QStringLiteral("/a"), QString(), QStringLiteral("/b")}},
        ParseCase{"invalid_utf8_does_not_stop_the_text", "/\xff" "a\r\n/b\r\n",
                  {QStringLiteral("/\uFFFDa"), QStringLiteral("/b")}}),
    [](const auto& info) { return std::string(info.param.name); });

// None has a meaning only as the sole, whole line; beside another line or at the end of a path it
// is ordinary text.
TEST(HandOverEmpty, NoneOrNoLinesAskForNothing)
{
    EXPECT_TRUE(ipc::IsEmptyHandOver({}));
    EXPECT_TRUE(ipc::IsEmptyHandOver({QStringLiteral("None")}));
    EXPECT_FALSE(ipc::IsEmptyHandOver({QStringLiteral("/home/u/None")}));
    EXPECT_FALSE(ipc::IsEmptyHandOver({QStringLiteral("/src"), QStringLiteral("None")}));
}

TEST(MessageReader, CollectsAMessageFedByteByByte)
{
    const QByteArray wire = ipc::EncodeHandOver({QStringLiteral("/x/a.html"), QStringLiteral("/je")});
    ipc::MessageReader reader;
    // Stops one byte short, so Complete must come with the last byte and no earlier.
    for (qsizetype i = 0; i + 1 < wire.size(); ++i)
        ASSERT_EQ(reader.Feed(wire.mid(i, 1)), ipc::MessageReader::Status::NeedMore) << i;
    ASSERT_EQ(reader.Feed(wire.right(1)), ipc::MessageReader::Status::Complete);
    EXPECT_EQ(reader.Kind(), ipc::kHandOverKind);
    EXPECT_TRUE(reader.Payload().endsWith('\0'));
    EXPECT_EQ(ipc::ParseHandOverText(reader.Payload()),
              (QStringList{QStringLiteral("/x/a.html"), QStringLiteral("/je")}));
}

TEST(MessageReader, RefusesAForeignHeaderAndAnOversizedPayload)
{
    ipc::MessageReader foreign;
    EXPECT_EQ(foreign.Feed("GET / HTTP/1.0\r\n"), ipc::MessageReader::Status::Invalid);

    QByteArray huge = ipc::EncodeMessage(ipc::kHandOverKind, "x");
    // Read low byte first, these four bytes make 0x7fffffff, or 2147483647. Only the 12 header
    // bytes are fed, so the refusal cannot depend on any payload arriving.
    huge[8] = char(0xff);
    huge[9] = char(0xff);
    huge[10] = char(0xff);
    huge[11] = char(0x7f);
    ipc::MessageReader big;
    EXPECT_EQ(big.Feed(huge.left(12)), ipc::MessageReader::Status::Invalid);
}

} // namespace
