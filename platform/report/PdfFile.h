#pragma once
// PDF output of a report: the pages painted onto QPdfWriter (fonts embedded as subsets, text
// kept extractable), then finished with libqpdf: the document information set to exactly the
// report's entries, page content and images stored compressed or plain as the report asks, no
// outlines and no second copy of the information as XMP metadata. The file is written under a
// temporary name in its folder and renamed, so a reader never meets half a file and a failure
// leaves an older file of that name as it was.
#include <filesystem>
#include <string>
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

// Writes the finished document to file, creating its folder when missing; an older PDF of that
// name is replaced, but a link, folder or device standing at the name is refused. Returns an
// empty text when written, otherwise why not (the file is then as it was before).
std::string writePdfFile(const Layout& layout, const Pages& pages,
                         const std::filesystem::path& file, const PdfInfo& info);

} // namespace kvt::report
