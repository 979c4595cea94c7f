#include "platform/report/PdfFile.h"

#include "platform/report/PagePainter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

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

} // namespace

QByteArray paintPdf(const Layout& layout, const std::vector<Page>& pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(pageLayout(layout));
        QPainter painter(&writer);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, layout, pages[i], kPdfResolution, kPdfResolution);
        }
        if (pages.empty())
            painter.end();
    }
    buffer.close();
    return bytes;
}

QByteArray finishPdf(const QByteArray& painted, const PdfInfo& info)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("report", painted.constData(), static_cast<size_t>(painted.size()));

    QPDFObjectHandle entries = QPDFObjectHandle::newDictionary();
    entries.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(info.title));
    entries.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(info.subject));
    entries.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(info.creator));
    entries.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(info.producer));
    entries.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(info.author));
    entries.replaceKey("/Keywords", QPDFObjectHandle::newUnicodeString(info.keywords));
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(entries));

    QPDFObjectHandle root = pdf.getRoot();
    root.removeKey("/Outlines");
    root.removeKey("/Metadata");
    if (root.hasKey("/PageMode") && root.getKey("/PageMode").isNameAndEquals("/UseOutlines"))
        root.removeKey("/PageMode");

    if (!info.compress) {
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            for (QPDFObjectHandle& content : page.getPageContents())
                decodeStream(content);
            for (auto& [name, image] : page.getImages())
                decodeStream(image);
        }
    }

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setDeterministicID(true);
    writer.setCompressStreams(info.compress);
    writer.setDecodeLevel(info.compress ? qpdf_dl_generalized : qpdf_dl_none);
    writer.write();
    std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()),
                      static_cast<qsizetype>(out->getSize()));
}

std::string writePdfFile(const Layout& layout, const std::vector<Page>& pages,
                         const std::filesystem::path& file, const PdfInfo& info)
{
    const QString name = QString::fromStdString(file.string());
    const QFileInfo target(name);
    if (target.exists() && !target.isFile())
        return "it is not a regular file";
    if (!QDir().mkpath(target.absolutePath()))
        return "its folder cannot be created";
    QByteArray finished;
    try {
        finished = finishPdf(paintPdf(layout, pages), info);
    } catch (const std::exception& e) {
        return std::string("the document could not be finished: ") + e.what();
    }
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString().toStdString();
    if (out.write(finished) != finished.size()) {
        const std::string why = out.errorString().toStdString();
        out.cancelWriting();
        return why;
    }
    if (!out.commit())
        return out.errorString().toStdString();
    return {};
}

} // namespace kvt::report
