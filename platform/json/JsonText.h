#pragma once
// The formatted text of a JSON document, byte for byte as the STP payload file carries it:
//
//   {<CR LF>
//   <TAB>"name" : "text",<CR LF>
//   <TAB>"list" : [<CR LF>
//   <TAB><TAB><CR LF>
//   <TAB>]<CR LF>
//   }
//
// - An object or array at depth d: its opening character, CR LF, d+1 TABs, the children
//   separated by "," CR LF and d+1 TABs, then CR LF, d TABs and the closing character. An empty
//   one still has its line of d+1 TABs. The root is at depth 0.
// - A member is a double quote, its name, a double quote, " : " and its value.
// - Numbers are written as their text, with ".e" made ".0e" (and ".E" ".0E"); leading blanks
//   stay. Booleans are true and false.
// - No byte-order mark, and nothing after the root's closing character.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/json/JsonNode.h"

namespace kvt {

std::string formatJson(const JsonNode& root);

// An array of the document whose further elements are made one at a time as the text is
// written, so that a long array never stands in memory whole: after the array's own children,
// `next(element)` is asked for the next element until it returns false. The text is the same as
// that of the document with every element added to the array.
struct JsonStreamedArray {
    const JsonNode* array = nullptr;
    std::function<bool(JsonNode& element)> next;
    // About how many elements `next` gives, when known: the text is sized for them after the
    // first, instead of growing step by step through copies of itself.
    std::size_t expected = 0;
};
std::string formatJson(const JsonNode& root, const JsonStreamedArray& streamed);
// The same text handed to `write` in pieces as it is made, each of at least `pieceSize` bytes
// but the last, so that not even the text stands in memory whole. The first piece holds
// everything before the streamed array's second element.
void formatJson(const JsonNode& root, const JsonStreamedArray& streamed,
                const std::function<void(std::string_view piece)>& write, std::size_t pieceSize = std::size_t(1) << 20);

// The text of a JSON string without its quotes. Backslash, double quote, "</" (as "<\/"), CR,
// LF, TAB, backspace and form feed get their short escapes; every other control character is
// written as \u00xx, so the result is always valid JSON. Text is UTF-8: a byte that does not
// belong to a well-formed UTF-8 sequence becomes U+FFFD, the replacement character.
std::string escapeJsonString(std::string_view text);

} // namespace kvt
