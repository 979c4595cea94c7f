#include "platform/report/PdfFile.h"

#include "platform/fs/FileWrite.h"
#include "platform/report/PagePainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace kvt::report {
namespace {

constexpr int kPdfResolution = 1200;

QPageLayout pageLayout(const Layout& layout)
{
    const bool landscape = layout.orientation() == Orientation::Landscape;
    // The page size is given upright; the orientation turns it.
    const double width = landscape ? layout.pageHeight() : layout.pageWidth();
    const double height = landscape ? layout.pageWidth() : layout.pageHeight();
    const QPageSize::Unit unit =
        layout.unit() == Unit::Millimetre ? QPageSize::Millimeter : QPageSize::Inch;
    const double scale = layout.unit() == Unit::Millimetre ? 1.0 : 0.001;
    QPageSize size(QSizeF(width * scale, height * scale), unit, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Stores a stream's data plain, without its filters. A picture that Qt stored as a JPEG is
// decoded to its pixels too, so nothing of the page is left compressed.
void decodeStream(QPDFObjectHandle stream)
{
    if (!stream.isStream())
        return;
    for (qpdf_stream_decode_level_e level : {qpdf_dl_generalized, qpdf_dl_all}) {
        Pl_Buffer plain("plain");
        if (!stream.pipeStreamData(&plain, 0, level, true))
            continue;
        std::unique_ptr<Buffer> data(plain.getBuffer());
        stream.replaceStreamData(std::string(reinterpret_cast<const char*>(data->getBuffer()),
                                             data->getSize()),
                                 QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        return;
    }
}

// A ToUnicode map tells a reader which text a glyph stands for. Qt gives the space glyph the
// first character the font draws with it, which is TAB, and .notdef the character NUL, so text
// copied from the page had tabs between its words and could not be searched. Here a glyph that
// stands for a control character is given U+0020 instead (the only glyphs a control character
// reaches are blanks), and one that stands for NUL is left without text. Every other entry is
// kept as it was.
class ToUnicodeMap {
public:
    explicit ToUnicodeMap(std::string text) : text_(std::move(text)) {}

    // The map with control characters mended; nullopt when none was there or the map is not
    // one this reads (it is then left as it is).
    std::optional<std::string> mended()
    {
        std::string out;
        std::size_t copied = 0;
        bool changed = false;
        for (std::size_t at = 0; (at = nextSection(at)) != std::string::npos;) {
            const bool ranges = text_.compare(at, 12, "beginbfrange") == 0;
            const std::size_t countStart = countBefore(at);
            const std::size_t bodyStart = at + (ranges ? 12 : 11);
            const std::size_t end = text_.find(ranges ? "endbfrange" : "endbfchar", bodyStart);
            if (countStart == std::string::npos || end == std::string::npos)
                return std::nullopt;
            std::vector<std::string> kept;
            std::vector<std::pair<std::string, std::string>> pairs;
            if (!(ranges ? readRanges(bodyStart, end, kept, pairs) : readChars(bodyStart, end, kept, pairs)))
                return std::nullopt;
            at = end + (ranges ? 10 : 9);
            if (pairs.empty())
                continue;
            changed = true;
            out.append(text_, copied, countStart - copied);
            std::vector<std::string> chars;
            for (const auto& [code, text] : pairs)
                if (!text.empty())
                    chars.push_back("<" + code + "> <" + text + ">");
            const std::string before = section(ranges ? "bfrange" : "bfchar", kept);
            const std::string after = section("bfchar", chars);
            out += before + (before.empty() || after.empty() ? "" : "\n") + after;
            copied = at;
        }
        if (!changed)
            return std::nullopt;
        out.append(text_, copied);
        return out;
    }

private:
    std::size_t nextSection(std::size_t from) const
    {
        const std::size_t chars = text_.find("beginbfchar", from);
        const std::size_t ranges = text_.find("beginbfrange", from);
        return std::min(chars, ranges);
    }

    // Where the entry count in front of a section's keyword begins.
    std::size_t countBefore(std::size_t keyword) const
    {
        std::size_t at = keyword;
        while (at > 0 && std::isspace(static_cast<unsigned char>(text_[at - 1])))
            --at;
        const std::size_t digitsEnd = at;
        while (at > 0 && std::isdigit(static_cast<unsigned char>(text_[at - 1])))
            --at;
        return at == digitsEnd ? std::string::npos : at;
    }

    static std::string section(const char* kind, const std::vector<std::string>& entries)
    {
        std::string out;
        for (std::size_t first = 0; first < entries.size(); first += 100) {
            const std::size_t last = std::min(entries.size(), first + 100);
            out += std::to_string(last - first) + " begin" + kind + "\n";
            for (std::size_t i = first; i < last; ++i)
                out += entries[i] + "\n";
            out += std::string("end") + kind;
            if (last < entries.size())
                out += "\n";
        }
        return out;
    }

    // The next hex string at or after `at` (blanks skipped), its digits in upper case.
    bool hexString(std::size_t& at, std::size_t end, std::string& digits) const
    {
        while (at < end && std::isspace(static_cast<unsigned char>(text_[at])))
            ++at;
        if (at >= end || text_[at] != '<')
            return false;
        const std::size_t close = text_.find('>', at);
        if (close == std::string::npos || close > end)
            return false;
        digits.clear();
        for (std::size_t i = at + 1; i < close; ++i) {
            const char c = text_[i];
            if (std::isxdigit(static_cast<unsigned char>(c)))
                digits.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
            else if (!std::isspace(static_cast<unsigned char>(c)))
                return false;
        }
        at = close + 1;
        return !digits.empty() && digits.size() % 2 == 0;
    }

    static bool atEnd(const std::string& text, std::size_t at, std::size_t end)
    {
        while (at < end && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        return at >= end;
    }

    static unsigned long value(const std::string& digits) { return std::stoul(digits, nullptr, 16); }

    static std::string hex(unsigned long number, std::size_t digits)
    {
        std::string out(digits, '0');
        for (std::size_t i = digits; i-- > 0; number >>= 4)
            out[i] = "0123456789ABCDEF"[number & 15];
        return out;
    }

    // The text a glyph should stand for: "" for none, else the digits given, with a control
    // character (one unit) replaced by a blank.
    static std::string mendedText(const std::string& digits)
    {
        if (digits.size() > 4)
            return digits;
        const unsigned long unit = value(digits);
        if (unit == 0)
            return {};
        if (unit < 0x20 || unit == 0x7F)
            return "0020";
        return digits;
    }

    bool readChars(std::size_t at, std::size_t end, std::vector<std::string>& kept,
                   std::vector<std::pair<std::string, std::string>>& pairs)
    {
        std::string code, text;
        while (!atEnd(text_, at, end)) {
            if (!hexString(at, end, code) || !hexString(at, end, text))
                return false;
            const std::string mended = mendedText(text);
            if (mended == text)
                kept.push_back("<" + code + "> <" + text + ">");
            else
                pairs.emplace_back(code, mended);
        }
        return true;
    }

    bool readRanges(std::size_t at, std::size_t end, std::vector<std::string>& kept,
                    std::vector<std::pair<std::string, std::string>>& pairs)
    {
        std::string low, high, text;
        while (!atEnd(text_, at, end)) {
            const std::size_t start = at;
            if (!hexString(at, end, low) || !hexString(at, end, high))
                return false;
            const unsigned long first = value(low), last = value(high);
            if (last < first || last - first > 0xFFFF)
                return false;
            std::vector<std::string> texts;
            while (at < end && std::isspace(static_cast<unsigned char>(text_[at])))
                ++at;
            if (at < end && text_[at] == '[') {
                ++at;
                for (unsigned long code = first; code <= last; ++code) {
                    if (!hexString(at, end, text))
                        return false;
                    texts.push_back(text);
                }
                while (at < end && std::isspace(static_cast<unsigned char>(text_[at])))
                    ++at;
                if (at >= end || text_[at] != ']')
                    return false;
                ++at;
            } else {
                // One text for the range, its last byte counting up with the code.
                if (!hexString(at, end, text))
                    return false;
                const unsigned long lastByte = value(text.substr(text.size() - 2));
                for (unsigned long code = first; code <= last; ++code)
                    texts.push_back(text.substr(0, text.size() - 2) + hex((lastByte + code - first) & 0xFF, 2));
            }
            bool clean = true;
            for (const std::string& t : texts)
                clean = clean && mendedText(t) == t;
            if (clean) {
                kept.push_back(text_.substr(start, at - start));
                kept.back().erase(0, kept.back().find('<'));
                continue;
            }
            for (unsigned long code = first; code <= last; ++code)
                pairs.emplace_back(hex(code, low.size()), mendedText(texts[code - first]));
        }
        return true;
    }

    std::string text_;
};

void mendToUnicodeMaps(QPDF& pdf)
{
    for (QPDFObjectHandle& object : pdf.getAllObjects()) {
        if (!object.isDictionary() || !object.hasKey("/ToUnicode"))
            continue;
        QPDFObjectHandle map = object.getKey("/ToUnicode");
        if (!map.isStream())
            continue;
        std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
        const std::optional<std::string> mended =
            mendedToUnicodeMap(std::string_view(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
        if (!mended)
            continue;
        // Stored packed as Qt stored it, whether or not the page content is.
        Pl_Buffer packed("packed");
        Pl_Flate flate("flate", &packed, Pl_Flate::a_deflate);
        flate.write(reinterpret_cast<const unsigned char*>(mended->data()), mended->size());
        flate.finish();
        std::unique_ptr<Buffer> bytes(packed.getBuffer());
        map.replaceStreamData(std::string(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize()),
                              QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
    }
}

void setDocumentInformation(QPDF& pdf, const PdfInfo& info)
{
    QPDFObjectHandle entries = QPDFObjectHandle::newDictionary();
    entries.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(info.title));
    entries.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(info.subject));
    entries.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(info.creator));
    entries.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(info.producer));
    entries.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(info.author));
    entries.replaceKey("/Keywords", QPDFObjectHandle::newUnicodeString(info.keywords));
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(entries));
}

void decodePages(const std::vector<QPDFPageObjectHelper>& pages)
{
    for (QPDFPageObjectHelper page : pages) {
        for (QPDFObjectHandle& content : page.getPageContents())
            decodeStream(content);
        for (auto& [name, image] : page.getImages())
            decodeStream(image);
    }
}

QByteArray writtenBytes(QPDF& pdf, bool compress, const std::string& version)
{
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setDeterministicID(true);
    if (!version.empty())
        writer.setMinimumPDFVersion(version);
    writer.setCompressStreams(compress);
    writer.setDecodeLevel(compress ? qpdf_dl_generalized : qpdf_dl_none);
    writer.write();
    std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()),
                      static_cast<qsizetype>(out->getSize()));
}

// Empty when the file's folder is there or was made, otherwise why not.
std::string makeFolderOf(const std::filesystem::path& file)
{
    if (file.has_parent_path() && makeFolders(file.parent_path())) return "its folder cannot be created";
    return {};
}

std::string writeFinished(const std::filesystem::path& file, const QByteArray& finished)
{
    return writeWholeFile(file, std::string_view(finished.constData(), std::size_t(finished.size())),
                          Placing::ReplaceFile)
        .error;
}

// Paints the pages of each document in turn onto one writer, each page with its own document's
// size and orientation; answers where each document's pages start.
QByteArray paintDocuments(const std::vector<std::pair<const Layout*, const Pages*>>& documents,
                          std::vector<std::size_t>& firstPages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        if (!documents.empty())
            writer.setPageLayout(pageLayout(*documents.front().first));
        QPainter painter(&writer);
        std::size_t painted = 0;
        for (const auto& [layout, pages] : documents) {
            firstPages.push_back(painted);
            for (std::size_t i = 0; i < pages->size(); ++i, ++painted) {
                if (painted > 0) {
                    // A new layout applies from the page started after it is set.
                    writer.setPageLayout(pageLayout(*layout));
                    writer.newPage();
                }
                paintPage(painter, *layout, (*pages)[i], kPdfResolution, kPdfResolution);
            }
        }
        if (painted == 0)
            painter.end();
    }
    buffer.close();
    return bytes;
}

} // namespace

std::optional<std::string> mendedToUnicodeMap(std::string_view map)
{
    return ToUnicodeMap(std::string(map)).mended();
}

QByteArray paintPdf(const Layout& layout, const Pages& pages)
{
    std::vector<std::size_t> firstPages;
    return paintDocuments({{&layout, &pages}}, firstPages);
}

QByteArray finishPdf(const QByteArray& painted, const PdfInfo& info)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("report", painted.constData(), static_cast<size_t>(painted.size()));

    setDocumentInformation(pdf, info);
    mendToUnicodeMaps(pdf);

    QPDFObjectHandle root = pdf.getRoot();
    root.removeKey("/Outlines");
    root.removeKey("/Metadata");
    if (root.hasKey("/PageMode") && root.getKey("/PageMode").isNameAndEquals("/UseOutlines"))
        root.removeKey("/PageMode");

    if (!info.compress)
        decodePages(QPDFPageDocumentHelper(pdf).getAllPages());
    return writtenBytes(pdf, info.compress, {});
}

std::string writePdfFile(const Layout& layout, const Pages& pages,
                         const std::filesystem::path& file, const PdfInfo& info)
{
    if (std::string why = makeFolderOf(file); !why.empty())
        return why;
    QByteArray finished;
    try {
        finished = finishPdf(paintPdf(layout, pages), info);
    } catch (const std::exception& e) {
        return std::string("the document could not be finished: ") + e.what();
    }
    return writeFinished(file, finished);
}

struct PdfBatch::Document {
    Layout page;  // only the page: size, orientation and unit
    Pages pages;
    std::filesystem::path file;
    PdfInfo info;
    std::size_t group = 0;
    std::size_t firstPage = 0;
    bool written = false;
};

// The documents painted together, and once painted, their painting read by libqpdf with the
// ToUnicode maps mended and, when the group is not compressed, its pages' streams decoded: each
// file is cut from this, so that work is done once for the group.
struct PdfBatch::Group {
    std::vector<std::size_t> members;
    bool compress = false;
    bool painted = false;
    std::size_t unwritten = 0;
    std::string fault;  // why the group could not be painted or read
    QByteArray bytes;   // libqpdf reads from here while the group lives
    std::unique_ptr<QPDF> pdf;
    std::vector<QPDFPageObjectHelper> pages;
    std::string version;
};

PdfBatch::PdfBatch(std::size_t groupSize) : groupSize_(std::max<std::size_t>(1, groupSize)) {}

PdfBatch::~PdfBatch() = default;

std::size_t PdfBatch::add(const Layout& layout, Pages pages, std::filesystem::path file, PdfInfo info)
{
    const bool startGroup = groups_.empty() || groups_.back()->painted ||
                            groups_.back()->members.size() >= groupSize_ ||
                            groups_.back()->compress != info.compress;
    if (startGroup) {
        groups_.push_back(std::make_unique<Group>());
        groups_.back()->compress = info.compress;
    }
    Group& group = *groups_.back();
    const std::size_t number = queued();
    group.members.push_back(number);
    ++group.unwritten;
    documents_.push_back(std::make_unique<Document>(
        Document{Layout(layout.unit(), layout.orientation(), layout.pageWidth(), layout.pageHeight()),
                 std::move(pages), std::move(file), std::move(info), groupsGone_ + groups_.size() - 1, 0, false}));
    return number;
}

std::size_t PdfBatch::queued() const { return documentsGone_ + documents_.size(); }

bool PdfBatch::written(std::size_t number) const
{
    if (number < documentsGone_)
        return true;
    return number < queued() && documents_[number - documentsGone_]->written;
}

PdfBatch::Document* PdfBatch::find(std::size_t number)
{
    if (number < documentsGone_ || number >= queued())
        return nullptr;
    return documents_[number - documentsGone_].get();
}

void PdfBatch::paint(Group& group)
{
    group.painted = true;
    // The documents still to write that have pages; one without is made alone.
    std::vector<Document*> painted;
    std::vector<std::pair<const Layout*, const Pages*>> painting;
    for (std::size_t number : group.members) {
        Document* document = find(number);
        if (!document || document->written || document->pages.empty())
            continue;
        painted.push_back(document);
        painting.emplace_back(&document->page, &document->pages);
    }
    try {
        std::vector<std::size_t> firstPages;
        group.bytes = paintDocuments(painting, firstPages);
        for (std::size_t i = 0; i < painted.size(); ++i)
            painted[i]->firstPage = firstPages[i];
        group.pdf = std::make_unique<QPDF>();
        group.pdf->setSuppressWarnings(true);
        group.pdf->processMemoryFile("reports", group.bytes.constData(), static_cast<size_t>(group.bytes.size()));
        mendToUnicodeMaps(*group.pdf);
        group.pages = QPDFPageDocumentHelper(*group.pdf).getAllPages();
        if (!group.compress)
            decodePages(group.pages);
        group.version = group.pdf->getPDFVersion();
    } catch (const std::exception& e) {
        group.fault = e.what();
        group.pdf.reset();
        group.pages.clear();
    }
}

std::string PdfBatch::write(std::size_t number)
{
    if (written(number))
        return "it was written already";
    if (number >= queued())
        return "no such document was made";
    Document& document = *find(number);
    Group& group = *groups_[document.group - groupsGone_];
    const std::filesystem::path file = std::move(document.file);
    std::string why;
    if (document.pages.empty()) {
        // Nothing to cut from a painting: such a document is made alone, as it always was.
        why = writePdfFile(document.page, document.pages, file, document.info);
    } else if (why = makeFolderOf(file); why.empty()) {
        if (!group.painted)
            paint(group);
        QByteArray finished;
        try {
            if (!group.fault.empty())
                throw std::runtime_error(group.fault);
            QPDF pdf;
            pdf.setSuppressWarnings(true);
            pdf.emptyPDF();
            QPDFPageDocumentHelper pages(pdf);
            // A page from the group's document is copied in with what it uses (its fonts,
            // pictures and resources), nothing of the other documents' pages.
            for (std::size_t i = 0; i < document.pages.size(); ++i)
                pages.addPage(group.pages.at(document.firstPage + i), false);
            setDocumentInformation(pdf, document.info);
            finished = writtenBytes(pdf, document.info.compress, group.version);
        } catch (const std::exception& e) {
            why = std::string("the document could not be finished: ") + e.what();
        }
        if (why.empty())
            why = writeFinished(file, finished);
    }
    document.written = true;
    document.pages = Pages();
    document.info = PdfInfo();
    if (--group.unwritten == 0) {
        // Every file of the group is out: its painting is let go.
        group.pages.clear();
        group.pdf.reset();
        group.bytes = QByteArray();
    }
    while (!groups_.empty() && groups_.front()->unwritten == 0) {
        groups_.pop_front();
        ++groupsGone_;
    }
    while (!documents_.empty() && documents_.front()->written) {
        documents_.pop_front();
        ++documentsGone_;
    }
    return why;
}

} // namespace kvt::report
