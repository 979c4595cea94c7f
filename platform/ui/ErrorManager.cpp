/*
 * Reaches the calling thread's procedure stack, context and history through
 * ErrorStatus::current(). Callers set the file, field, key and engine error first; then
 * throwMessage looks the message up, fills its placeholders through fill(), records it in the
 * history, notes a run failure for every message but Access Denied, and shows it through the UI
 * service. Benign messages skip every step after the lookup.
 */
#include "platform/ui/ErrorManager.h"

#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"

#include <utility>

namespace kvt {

void ErrorManager::pushProcedure(std::string_view name)
{
    status().procedures.emplace_back(name);
}

void ErrorManager::popProcedure()
{
    if (!status().procedures.empty())
        status().procedures.pop_back();
}

std::string ErrorManager::currentProcedure() const
{
    const auto& names = status().procedures;
    // Returned by value, so the name stays valid after a later pop.
    return names.empty() ? std::string() : names.back();
}

void ErrorManager::setFile(std::string_view label) { status().context.file = label; }
void ErrorManager::setField(std::string_view description) { status().context.field = description; }
void ErrorManager::setKey(std::string_view description) { status().context.key = description; }

void ErrorManager::setError(int code, std::string_view text)
{
    status().context.errorCode = code;
    status().context.error = text;
}

void ErrorManager::setFileError(int code, std::string_view text)
{
    status().context.fileErrorCode = code;
    status().context.fileError = text;
}

std::string ErrorManager::fill(std::string_view text, std::string_view message) const
{
    const ErrorContext& c = status().context;
    // An engine error "Locked" with code 32 gives "Locked (32)".
    const std::string errorText = c.error + " (" + std::to_string(c.errorCode) + ")";
    // Longer names first, so %FileErrorCode is not read as %File followed by "ErrorCode".
    const std::pair<std::string_view, std::string> values[] = {
        {"%FileErrorCode", std::to_string(c.fileErrorCode)},
        {"%FileError", c.fileError},
        {"%ErrorCode", std::to_string(c.errorCode)},
        {"%ErrorText", errorText},
        {"%Message", std::string(message)},
        {"%Error", c.error},
        {"%Field", c.field},
        {"%File", c.file},
        {"%Key", c.key},
    };
    std::string out;
    std::size_t i = 0;
    // At each '%' the first name in table order that matches is replaced. A '%' that matches no
    // name, as in "50%", is copied as it stands. Because the scan moves past each inserted value,
    // that value is never scanned again.
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == '%') {
            for (const auto& [name, value] : values) {
                if (text.substr(i, name.size()) == name) {
                    out += value;
                    i += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

Level ErrorManager::level(MessageId id) const
{
    const ErrorMessage* m = findErrorMessage(id);
    // A number missing from the table ranks as a program fault.
    return m ? m->level : Level::Program;
}

std::string ErrorManager::messageText(MessageId id, std::string_view message) const
{
    const ErrorMessage* m = findErrorMessage(id);
    if (!m)
        return "Unknown error message " + std::to_string(static_cast<int>(id)) + ".";
    return fill(m->text, message);
}

int ErrorManager::throwMessage(MessageId id, std::string_view message)
{
    const ErrorMessage* m = findErrorMessage(id);
    // Benign returns 0 at once: nothing is recorded, failed or shown.
    const Level lvl = level(id);
    if (lvl == Level::Benign)
        return static_cast<int>(lvl);
    // Without a table entry the title is "Error", the icon Hand and the text "Unknown error
    // message N.".
    const std::string title = m ? std::string(m->title) : std::string("Error");
    const std::string text = messageText(id, message);
    // Recorded before the message box, with the procedure that was running when the message was
    // raised.
    status().history.push_back({id, lvl, currentProcedure(), title, text});
    // A file that opens read-only after "Access Denied" still serves a job that only reads;
    // every other message tells of a step that failed.
    if (id != MessageId::AccessDenied) noteRunFailure();
    ui().message(text, title, m ? m->icon : Icon::Hand, Button::Ok);
    // The level as an int, so Notify returns 5.
    return static_cast<int>(lvl);
}

} // namespace kvt
