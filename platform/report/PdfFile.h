#pragma once
// PDF output of a report: the pages painted onto QPdfWriter (fonts embedded as subsets, text
// kept extractable), then finished with libqpdf: the document information set to exactly the
// report's entries, page content and images stored compressed or plain as the report asks, no
// outlines and no second copy of the information as XMP metadata. The file is written under a
// temporary name in its folder and renamed, so a reader never meets half a file and a failure
// leaves an older file of that name as it was.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>

#include "platform/report/Report.h"

namespace kvt::report {

struct PdfInfo {
    std::string title;
    std::string subject;
    std::string creator;
    std::string producer;
    std::string author;
    std::string keywords;
    bool compress = false;  // page content and images
};

// The pages as Qt writes them.
QByteArray paintPdf(const Layout& layout, const Pages& pages);
// The finished document; throws std::runtime_error when libqpdf cannot read the input.
QByteArray finishPdf(const QByteArray& painted, const PdfInfo& info);

// The text of a font's ToUnicode map as the finished document holds it: a glyph that stands for a
// control character stands for a blank instead (Qt maps the space glyph to TAB), and one that
// stands for NUL for no text at all; every other entry is kept. Nothing when no entry needed
// that, or when the map is not one this reads (it is then kept as it is).
std::optional<std::string> mendedToUnicodeMap(std::string_view map);

// Writes the finished document to file, creating its folder when missing; an older PDF of that
// name is replaced, but a link, folder or device standing at the name is refused. Returns an
// empty text when written, otherwise why not (the file is then as it was before).
std::string writePdfFile(const Layout& layout, const Pages& pages,
                         const std::filesystem::path& file, const PdfInfo& info);

// Documents made one after another, each to a file of its own, painted a group at a time onto
// one QPdfWriter: Qt sets up and embeds each font once per painting, and that was most of what a
// file cost when every file had a writer of its own. Each file is then cut from the group's
// document with only its own pages, page sizes and orientations, and finished and written as
// writePdfFile does; its embedded fonts hold the glyphs its group used rather than only its own.
// A group is painted when the first of its documents is written, and a document is written only
// when asked for, so nothing is written for a document never asked for.
class PdfBatch {
public:
    // Documents painted together at most; a group also ends where the compression choice changes.
    static constexpr std::size_t kGroupSize = 32;

    explicit PdfBatch(std::size_t groupSize = kGroupSize);
    ~PdfBatch();
    PdfBatch(const PdfBatch&) = delete;
    PdfBatch& operator=(const PdfBatch&) = delete;

    // Queues a document and answers its number (from 0, in the order queued).
    std::size_t add(const Layout& layout, Pages pages, std::filesystem::path file, PdfInfo info);
    std::size_t queued() const;
    bool written(std::size_t number) const;
    // Writes the document as writePdfFile does: an empty text when written, otherwise why not.
    // A document is written once; asking for it again answers why not.
    std::string write(std::size_t number);

private:
    struct Document;
    struct Group;
    void paint(Group& group);
    Document* find(std::size_t number);

    std::size_t groupSize_;
    // Documents and groups are let go from the front once written, so a long run holds only
    // those still to write.
    std::deque<std::unique_ptr<Document>> documents_;
    std::size_t documentsGone_ = 0;
    std::deque<std::unique_ptr<Group>> groups_;
    std::size_t groupsGone_ = 0;
};

} // namespace kvt::report
