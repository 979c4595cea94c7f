#pragma once
// The text form of a UI script and of the lines the scripted UI records. Quoted texts use the
// same escapes in both (\" \\ \n \r \t \xNN), so a caption copied from a recorded line can be
// pasted into a script.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

struct ScriptStep {
    enum class Kind {
        Answer, Folder, File, Preview, Print, Press, Select, Accept, RightClick, Check, Uncheck, Choose, Type, Close, Picture
    };

    Kind kind = Kind::Close;
    int lineNumber = 0;
    std::string source;               // the line as written, without surrounding blanks
    std::string caption;              // Answer: the caption the message box must have
    int button = 0;                   // Answer: the button to press
    bool print = false;               // Preview: print from it (else close it)
    std::optional<std::string> path;  // Folder, File, Print: the answer (nothing: cancel); Picture: the file
    std::string control;              // window actions: the control's object name
    int row = 0;                      // Select, Accept, RightClick: 1 is the first row
    int column = 0;                   // Accept: the column, 1 the first; 0 the first shown cell
    std::string text;                 // Choose: entry text; Type: the text typed

    // Answers a prompt (message box, folder or file dialog) rather than acting on a window.
    bool answersPrompt() const
    {
        return kind == Kind::Answer || kind == Kind::Folder || kind == Kind::File ||
               kind == Kind::Preview || kind == Kind::Print;
    }
};

struct ScriptParseResult {
    std::vector<ScriptStep> steps;
    std::string error;  // empty when the whole script was understood
};

ScriptParseResult parseScript(std::string_view text);

// text in double quotes with the escapes above.
std::string quoteText(std::string_view text);

} // namespace kvt
