/*
 * Checks the JSON text formatJson makes from a JsonNode tree: one tab of indent per depth, CR LF
 * line ends and a spaced colon, trailing blanks dropped while number text is kept, strings escaped
 * so the result parses as JSON whatever bytes they hold, adds refused on the wrong kind of node,
 * and a streamed array that gives the same text whole or in pieces.
 */
#include "platform/json/JsonText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/TempDir.h"

namespace {

using kvt::JsonNode;
using kvt::escapeJsonString;
using kvt::formatJson;

TEST(JsonText, MembersGetTabsCrLfAndTheSpacedColon)
{
    JsonNode root = JsonNode::object();
    root.addString("Version", "v5");
    root.addNumber("Count", "3");
    // Commas end every member but the last, and the closing brace has no line end after it.
    EXPECT_EQ(formatJson(root), "{\r\n\t\"Version\" : \"v5\",\r\n\t\"Count\" : 3\r\n}");
}

TEST(JsonText, NestedContainersIndentOneTabPerDepthAndEmptyOnesKeepTheirLine)
{
    JsonNode root = JsonNode::object();
    root.addObject("Empty");
    JsonNode& list = root.addArray("List");
    JsonNode& element = list.append(JsonNode::object());
    element.addArray("None");
    element.addBoolean("Flag", true);
    list.append(JsonNode::boolean(false));
    root.addArray("Last");

    // An empty container still gets a line holding only the next depth's tabs between its
    // brackets; array elements indent like members but carry no name.
    EXPECT_EQ(formatJson(root),
              "{\r\n"
              "\t\"Empty\" : {\r\n"
              "\t\t\r\n"
              "\t},\r\n"
              "\t\"List\" : [\r\n"
              "\t\t{\r\n"
              "\t\t\t\"None\" : [\r\n"
              "\t\t\t\t\r\n"
              "\t\t\t],\r\n"
              "\t\t\t\"Flag\" : true\r\n"
              "\t\t},\r\n"
              "\t\tfalse\r\n"
              "\t],\r\n"
              "\t\"Last\" : [\r\n"
              "\t\t\r\n"
              "\t]\r\n"
              "}");
}

TEST(JsonText, EmptyArrayAtDepthFourHasALineOfFiveTabs)
{
    JsonNode root = JsonNode::object();
    JsonNode& a = root.addArray("A");
    JsonNode& b = a.append(JsonNode::object());
    JsonNode& detail = b.addObject("Detail");
    detail.addArray("DeductionData");
    const std::string text = formatJson(root);
    // The containers root, A, its element and Detail put DeductionData at four tabs, so its empty
    // inner line has five.
    EXPECT_NE(text.find("\t\t\t\t\"DeductionData\" : [\r\n\t\t\t\t\t\r\n\t\t\t\t]"), std::string::npos) << text;
}

TEST(JsonText, ValuesLoseTrailingBlanksOnlyAndNumbersKeepTheirText)
{
    JsonNode root = JsonNode::object();
    root.addString("S", "  two leading, two trailing  ");
    root.addNumber("Formatted", "          0.00");
    root.addNumber("Exponent", "1.e5 ");
    root.addNumber("Upper", "-2.E3");
    root.addString("Blank", "   ");
    // Trailing blanks go and leading ones stay, for strings and numbers alike; a point followed
    // directly by an exponent gets a 0, so 1.e5 becomes 1.0e5, and an all-blank string becomes
    // empty.
    EXPECT_EQ(formatJson(root),
              "{\r\n"
              "\t\"S\" : \"  two leading, two trailing\",\r\n"
              "\t\"Formatted\" :           0.00,\r\n"
              "\t\"Exponent\" : 1.0e5,\r\n"
              "\t\"Upper\" : -2.0E3,\r\n"
              "\t\"Blank\" : \"\"\r\n"
              "}");
}

TEST(JsonText, StringsAreEscaped)
{
    struct Case { std::string text, escaped; } cases[] = {
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\Pay\\", "C:\\\\Pay\\\\"},
        {"</b> a/b <a/ </", "<\\/b> a/b <a/ <\\/"},
        {"<</", "<<\\/"},
        {"a\rb\nc\td\be\ff", "a\\rb\\nc\\td\\be\\ff"},
        {std::string("nul\0end", 7), "nul\\u0000end"},
        {"esc\x1B bell\x07 us\x1F", "esc\\u001b bell\\u0007 us\\u001f"},
        {"del\x7F", "del\x7F"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeJsonString(c.text), c.escaped) << c.text;
}

TEST(JsonText, BytesOutsideWellFormedUtf8BecomeTheReplacementCharacter)
{
    const std::string fffd = "\xEF\xBF\xBD";
    // One replacement character stands for each bad byte: an overlong pair gives two, a surrogate
    // three, a code point past the range four, and a cut-off sequence one per byte even when a
    // good byte follows.
    struct Case { std::string text, escaped; } cases[] = {
        {"Latin-1 caf\xE9", "Latin-1 caf" + fffd},
        {"stray \x80 byte", "stray " + fffd + " byte"},
        {"overlong \xC0\xAF", "overlong " + fffd + fffd},
        {"surrogate \xED\xA0\x80", "surrogate " + fffd + fffd + fffd},
        {"beyond \xF4\x90\x80\x80", "beyond " + fffd + fffd + fffd + fffd},
        {"cut \xE2\x82", "cut " + fffd + fffd},
        {"\xE2\x82" "A", fffd + fffd + "A"},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeJsonString(c.text), c.escaped) << c.text;
}

TEST(JsonText, EveryControlCharacterAndBadByteStillGivesValidJson)
{
    std::string nasty;
    for (int c = 0; c < 256; ++c) nasty += static_cast<char>(c);
    JsonNode root = JsonNode::object();
    root.addString("All bytes", nasty);
    JsonNode& list = root.addArray("List");
    list.append(JsonNode::string("\"</script>\\"));
    list.append(JsonNode::number("          12.50"));

    const kvt::TempDir dir;
    const auto file = dir / "valid.json";
    std::ofstream(file, std::ios::binary) << formatJson(root);
    // json.tool exits non-zero on text it cannot parse, so the test needs python3 on the path.
    const std::string command = "python3 -m json.tool '" + file.string() + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << "python3 -m json.tool refused " << file;
}

TEST(JsonText, AddingToTheWrongKindOfNodeIsRefused)
{
    JsonNode array = JsonNode::array();
    JsonNode object = JsonNode::object();
    EXPECT_THROW(array.addString("name", "x"), std::logic_error);
    EXPECT_THROW(object.append(JsonNode::string("x")), std::logic_error);
}



// A streamed array handed out in pieces: the pieces make the very text made whole, and each but
// the last holds at least the size asked for.
TEST(JsonText, AStreamedArrayInPiecesMakesTheSameText)
{
    // document makes the same head for both runs and returns the list; streamed's callback fills
    // one element per call, Id counting from 1 and a Name of 7 times Id letters, and returns false
    // after the fifth to end the array.
    const auto document = [](JsonNode& root) -> JsonNode& {
        root.addString("Version", "v5");
        JsonNode& list = root.addArray("EmployeeData");
        list.append(JsonNode::object()).addNumber("Id", "0");
        return list;
    };
    const auto streamed = [](JsonNode& list, int& made) {
        return kvt::JsonStreamedArray{&list, [&made](JsonNode& e) {
                                          if (made == 5) return false;
                                          e = JsonNode::object();
                                          e.addNumber("Id", std::to_string(++made));
                                          e.addString("Name", std::string(std::size_t(made) * 7, 'n'));
                                          return true;
                                      }};
    };
    JsonNode whole = JsonNode::object();
    int madeWhole = 0;
    JsonNode& wholeList = document(whole);
    const std::string expected = formatJson(whole, streamed(wholeList, madeWhole));

    // At 1 byte a piece is handed out at every chance; 1 MiB exceeds the whole text, so one piece
    // arrives and the size check, which spares the last piece, never applies.
    for (const std::size_t pieceSize : {std::size_t(1), std::size_t(40), std::size_t(1) << 20}) {
        SCOPED_TRACE(pieceSize);
        JsonNode root = JsonNode::object();
        int made = 0;
        JsonNode& list = document(root);
        std::vector<std::string> pieces;
        formatJson(root, streamed(list, made), [&](std::string_view piece) { pieces.emplace_back(piece); }, pieceSize);
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i + 1 < pieces.size()) {
                EXPECT_GE(pieces[i].size(), pieceSize);
            }
            joined += pieces[i];
        }
        EXPECT_EQ(joined, expected);
        EXPECT_NE(pieces.front().find("\"Version\""), std::string::npos);
        if (pieceSize == 1) {
            EXPECT_EQ(pieces.size(), 6u);  // the opening with element 0 and the first, then one a piece
        }
    }
}

} // namespace
