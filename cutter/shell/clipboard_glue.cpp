// Moving pictures between the system clipboard and the document.
#include "cutter/shell/clipboard_glue.h"

#include "cutter/document/clipboard_dib.h"
#include "shell_common/picture_image.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace cutter {
namespace {

const QString kBmpMime = QStringLiteral("image/bmp");
constexpr qsizetype kFileHeaderSize = 14;

std::vector<uint8_t> withoutFileHeader(const QByteArray& bmp)
{
    if (bmp.size() <= kFileHeaderSize || !bmp.startsWith("BM"))
        return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(bmp.constData());
    return {bytes + kFileHeaderSize, bytes + bmp.size()};
}

} // namespace

bool clipboardOffersPicture()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && (data->hasImage() || data->hasFormat(kBmpMime));
}

std::vector<uint8_t> clipboardDibBlock()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return {};
    if (data->hasFormat(kBmpMime)) {
        std::vector<uint8_t> block = withoutFileHeader(data->data(kBmpMime));
        if (!block.empty())
            return block;
    }
    if (!data->hasImage())
        return {};
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return {};
    // Qt's own BMP writer gives the packed form; its file header is dropped here.
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        return {};
    return withoutFileHeader(bmp);
}

bool putDibBlockOnClipboard(std::span<const uint8_t> block)
{
    DibBlockError error = DibBlockError::None;
    const core::Picture picture = pictureFromClipboardDib(block, error);
    if (!picture)
        return false;
    const QImage image = shell::pictureToImage(picture);
    if (image.isNull())
        return false;
    auto* data = new QMimeData;
    data->setData(kBmpMime, QByteArray(reinterpret_cast<const char*>(picture.data()), qsizetype(picture.size())));
    data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

} // namespace cutter
