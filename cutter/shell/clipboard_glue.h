#pragma once
// The system clipboard's pictures as the document's clipboard blocks (a DIB without its
// file header) and back.

#include <QByteArray>

#include <cstdint>
#include <span>
#include <vector>

namespace cutter {

// True when the clipboard offers a picture in any form.
bool clipboardOffersPicture();

// The clipboard's picture as a DIB block: a BMP that was placed there keeps its own
// bits; any other picture is taken as Qt reads it. Empty when there is no picture.
std::vector<uint8_t> clipboardDibBlock();

// Places the block on the clipboard as a BMP and as an image for programs that want
// another form. False when the block is not one the document would make.
bool putDibBlockOnClipboard(std::span<const uint8_t> block);

} // namespace cutter
