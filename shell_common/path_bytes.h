#pragma once
// Paths are the file system's bytes from the listing to the open and the write; Qt only
// shows them. A QString cannot carry every name: Qt decodes names as UTF-8 and replaces
// what does not fit, so "latin\xe9.jpg" would come back as another name that does not
// exist. Every crossing between a path and Qt goes through here.

#include <QString>
#include <QUrl>
#include <QVariant>

#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace shell {

// The path or name as the user reads it; bytes that are no UTF-8 show as replacement
// characters. For the eye only: never turn it back into a path.
QString shownPath(std::string_view path);

// True when the bytes come back unchanged from a QString.
bool fitsQString(std::string_view bytes);

// A path kept in an item's data or in the settings, byte for byte: a string where a
// QString carries it (settings files stay as they were), a byte array where not.
QVariant pathData(std::string_view path);
// The bytes of pathData's value; a string value (typed, or written by older versions)
// is taken as UTF-8.
std::string pathOfData(const QVariant& data);

// A file URL for the path with every byte kept (percent-encoded as the URL rules say).
QUrl urlOfPath(std::string_view path);
// The bytes of a local file URL (its percent escapes decoded as bytes, not as UTF-8);
// empty when the URL is not a local file.
std::string pathOfUrl(const QUrl& url);
// The local files among the URLs of dropped or pasted data, in their order.
std::vector<std::string> localPathsOf(const QMimeData* data);

} // namespace shell
