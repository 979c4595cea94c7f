// How a vCard file is divided into cards and content lines before the vCard library reads them.
#include <gtest/gtest.h>

#include "platform/contacts/VCardLayout.h"

#include <string>
#include <vector>

using namespace kvt::contacts;

namespace {

// Cuts each content line of a card out of the original text by its half-open byte range, so the
// expectations compare exact bytes, with line endings and folds included.
std::vector<std::string> linesOf(const std::string& text, const CardLayout& card)
{
    std::vector<std::string> out;
    for (const ByteRange& r : card.lines)
        out.push_back(text.substr(r.begin, r.end - r.begin));
    return out;
}

TEST(VCardLayout, CardsAndTheirContentLinesKeepEveryByte)
{
    // Each case pairs a text with the content lines of every card, without the BEGIN and END
    // lines, and with the line ending that layoutOf should report.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::vector<std::string>> cards;  // the content lines of each card
        const char* lineEnding;
    };
    // The empty file has no line ending to detect and reports CR LF. In the last case only lines
    // naming QUOTED-PRINTABLE join the next line after a trailing equals sign, so FN:e= stays on
    // its own and the NOTE line ending in = stops before END:VCARD.
    const Case cases[] = {
        {"CR LF, two cards, a blank line between", "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n\r\nbegin:vcard\r\nFN:B\r\nend:vcard",
         {{"FN:A\r\n"}, {"FN:B\r\n"}}, "\r\n"},
        {"LF with folds of a blank and a tab", "BEGIN:VCARD\nNOTE:one\n two\n\tthree\nFN:A\nEND:VCARD\n",
         {{"NOTE:one\n two\n\tthree\n", "FN:A\n"}}, "\n"},
        {"byte order mark and blanks after the markers", "\xEF\xBB\xBF" "BEGIN:VCARD  \r\nFN:A\r\nEND:VCARD \r\n",
         {{"FN:A\r\n"}}, "\r\n"},
        {"a marker folded over two lines", "BEGIN:VC\r\n ARD\r\nFN:A\r\nEND:VCARD\r\n", {{"FN:A\r\n"}}, "\r\n"},
        {"empty file", "", {}, "\r\n"},
        {"CR CR LF", "BEGIN:VCARD\r\r\nFN:A\r\r\nEND:VCARD\r\r\n", {{"FN:A\r\r\n"}}, "\r\r\n"},
        {"soft line breaks of quoted-printable lines only, never taking in END:VCARD",
         "BEGIN:VCARD\nN;ENCODING=QUOTED-PRINTABLE:a=\nb;c=\n=20d\nFN:e=\nNOTE;QUOTED-PRINTABLE:cut=\nEND:VCARD\n",
         {{"N;ENCODING=QUOTED-PRINTABLE:a=\nb;c=\n=20d\n", "FN:e=\n", "NOTE;QUOTED-PRINTABLE:cut=\n"}}, "\n"},
    };
    for (const Case& c : cases) {
        const FileLayout layout = layoutOf(c.text);
        EXPECT_EQ(layout.problem, "") << c.what;
        EXPECT_EQ(layout.lineEnding, c.lineEnding) << c.what;
        // Asserted rather than expected, so the loop below never indexes past the cards that were
        // found.
        ASSERT_EQ(layout.cards.size(), c.cards.size()) << c.what;
        for (std::size_t i = 0; i < c.cards.size(); ++i)
            EXPECT_EQ(linesOf(c.text, layout.cards[i]), c.cards[i]) << c.what << " card " << i;
    }
}

TEST(VCardLayout, UnfoldingUndoesFoldsAndSoftLineBreaks)
{
    struct Case {
        std::string line;
        const char* unfolded;
    };
    // Unfolding drops the final line ending and each break followed by a blank or tab, along with
    // that blank. In a quoted-printable line an equals sign before a break is dropped too, and the
    // whitespace after it is kept, as a b\tc shows. The FN line is not quoted-printable, so x=
    // keeps its equals sign and only the fold goes.
    const Case cases[] = {
        {"NOTE:one\r\n two\r\n\tthree\r\n", "NOTE:onetwothree"},
        {"N;CHARSET=UTF-8;QUOTED-PRINTABLE:a=\r\r\n b=\r\n\tc\r\n", "N;CHARSET=UTF-8;QUOTED-PRINTABLE:a b\tc"},
        {"FN;X=\"a:b\":x=\r\n y", "FN;X=\"a:b\":x=y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unfolded(c.line), c.unfolded) << c.line;
}

TEST(VCardLayout, TheLastCardRunsToTheEndOfItsEndLine)
{
    const std::string text = "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:B\r\nEND:VCARD";
    // The last card has no line ending after END:VCARD, yet its whole range still covers that
    // line, and endLine is the offset where the END line starts.
    const FileLayout layout = layoutOf(text);
    ASSERT_EQ(layout.cards.size(), 2u);
    EXPECT_EQ(text.substr(layout.cards[1].whole.begin, layout.cards[1].whole.end - layout.cards[1].whole.begin),
              "BEGIN:VCARD\r\nFN:B\r\nEND:VCARD");
    EXPECT_EQ(text.substr(layout.cards[1].endLine), "END:VCARD");
    EXPECT_FALSE(layout.endsWithLineEnding);
}

TEST(VCardLayout, TextThatIsNotMadeOfCardsIsAProblemNamingItsLine)
{
    struct Case {
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"Name,Email\r\nJane,jane@example.com\r\n", "text outside any card at line 1"},
        {"BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nstray\r\n", "text outside any card at line 4"},
        {"BEGIN:VCARD\r\nFN:A\r\n", "the card that begins at line 1 has no END:VCARD"},
        {"BEGIN:VCARD\r\nBEGIN:VCARD\r\nEND:VCARD\r\n", "a card begins inside another card at line 2"},
        {"\r\nEND:VCARD\r\n", "a card ends that did not begin at line 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layoutOf(c.text).problem, c.problem) << c.text;
}

} // namespace
