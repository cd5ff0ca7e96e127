/*
 * Converts paths between raw bytes and Qt's types. fitsQString tests a round trip through QString,
 * pathData stores a string or a byte array by that test, and pathOfData reads either back.
 * urlOfPath and pathOfUrl percent-encode and decode the bytes so that a file URL carries every one
 * of them.
 */
#include "shell_common/path_bytes.h"

#include "shell_common/utf8_text.h"

#include <QMimeData>

namespace shell {
namespace {

QByteArray bytesOf(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string stringOf(const QByteArray& bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace

QString shownPath(std::string_view path)
{
    return toQString(path);
}

bool fitsQString(std::string_view bytes)
{
    // A byte that is not UTF-8 comes back changed after the round trip, so the comparison fails
    // for it.
    return shownPath(bytes).toUtf8() == bytesOf(bytes);
}

QVariant pathData(std::string_view path)
{
    if (fitsQString(path))
        return shownPath(path);
    return bytesOf(path);
}

std::string pathOfData(const QVariant& data)
{
    if (data.typeId() == QMetaType::QByteArray)
        return stringOf(data.toByteArray());
    return stringOf(data.toString().toUtf8());
}

QUrl urlOfPath(std::string_view path)
{
    return QUrl::fromEncoded("file://" + bytesOf(path).toPercentEncoding("/"), QUrl::StrictMode);
}

std::string pathOfUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // The fully encoded path keeps the escapes of bytes that are no UTF-8 as they came.
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!url.host().isEmpty())
        path = "//" + url.host().toUtf8() + path;
    return stringOf(path);
}

std::vector<std::string> localPathsOf(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (std::string path = pathOfUrl(url); !path.empty())
            paths.push_back(std::move(path));
    return paths;
}

} // namespace shell
