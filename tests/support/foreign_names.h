#pragma once
// Names that are no UTF-8, as older Linux systems and Windows shares write them (Latin-1
// here), and the URI lists a file manager sends for them: every byte percent-encoded,
// as the URL rules say, so the list carries the name byte for byte.

#include <QByteArray>
#include <QMimeData>

#include <string>
#include <vector>

namespace testpic {

// "latin" + é in Latin-1 + what follows: one byte 0xE9, which UTF-8 never has alone.
inline std::string latinName(const std::string& rest) { return "latin\xe9" + rest; }

// The "text/uri-list" a file manager puts on a drag of these local files.
inline void setUriList(QMimeData& data, const std::vector<std::string>& paths)
{
    QByteArray list;
    for (const std::string& path : paths)
        list += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
    data.setData("text/uri-list", list);
}

} // namespace testpic
