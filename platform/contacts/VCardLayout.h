#pragma once
// Where the cards of a vCard file and their content lines lie, as byte ranges of the file's own
// text. Only the line structure is worked out here: a line ends at LF, CR LF or CR CR LF; a line
// that begins with a blank or a tab continues the line before it (RFC 6350 section 3.2); a
// quoted-printable line that ends in "=" continues on the next line whatever that begins with
// (a soft line break, as vCard 2.1 writers break long values); and a card runs from a
// BEGIN:VCARD line to an END:VCARD line. What a content line says is read by VCardLine and the
// vCard library (VCardProperty). Keeping the ranges lets a change to one card replace only the
// lines it changes and copy every other byte of the file as it was.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kvt::contacts {

// [begin, end) in the file's text.
struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

enum class VCardVersion { V21, V30, V40 };

struct CardLayout {
    ByteRange whole;               // from the BEGIN:VCARD line to the end of the END:VCARD line
    std::vector<ByteRange> lines;  // the content lines between them, each with its folds and ending
    std::size_t endLine = 0;       // where the END:VCARD line begins
    std::string lineEnding;        // the ending of the BEGIN:VCARD line: "\r\n", "\n" or "\r\r\n"
    VCardVersion version = VCardVersion::V30;  // from its VERSION line; 3.0 when it has none
};

struct FileLayout {
    std::vector<CardLayout> cards;
    std::string lineEnding = "\r\n";  // of the file's first line; CR LF when it has none
    bool endsWithLineEnding = true;   // false when the last line stops without one
    // Empty when the text holds nothing but cards and blank lines (a UTF-8 byte order mark may
    // open it); otherwise what is wrong and on which line.
    std::string problem;
};

FileLayout layoutOf(std::string_view text);

// One content line (a range of a card's lines) as one line: folds and soft line breaks undone,
// without its line ending.
std::string unfolded(std::string_view contentLine);

} // namespace kvt::contacts
