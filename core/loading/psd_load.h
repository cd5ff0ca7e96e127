#pragma once
// The picture loader's adapter to the PSD reader: the document's stored composite as a
// 1-bit, 8-bit (grey or palette) or 24-bit picture record. A document the full reader
// refuses is read again for its composite alone, and the colours follow the document's
// colour mode: RGB stays RGB whatever the channel count, indexed pictures get their
// palette, Lab is converted to RGB, CMYK goes through the ink formula.

#include <cstddef>
#include <cstdint>
#include <span>

struct PsdContext;

namespace core {

// Opens a document for its composite as every reader of ours does: the full reader first,
// and a document it refuses for anything but the file itself again for its stored
// composite alone. The reader's result code; *context is set when it is PSD_OK.
int OpenPsdDocument(PsdContext** context, const char* path);

class CPsdLoad {
public:
    CPsdLoad() = default;
    ~CPsdLoad();
    CPsdLoad(const CPsdLoad&) = delete;
    CPsdLoad& operator=(const CPsdLoad&) = delete;

    // Opens the file and stores the byte size of the record PsdLoad writes. 0 or -1.
    int PsdOpen(const char* path, size_t* size);
    // The message for the last failed PsdOpen: the file could not be read, or it holds no
    // picture that can be read.
    const char* openFailureText() const { return m_failureText; }
    // Writes the record into a buffer of at least that size and closes the reader. 0 or -1.
    int PsdLoad(std::span<uint8_t> buffer);
    // Closes the reader.
    void PsdAbort();

    int width() const;
    int height() const;

private:
    // How delivered rows become the record's pixels.
    enum class Colours { Bilevel, Grey, Palette, Rgb, Ink, Lab };

    PsdContext* m_context = nullptr;
    Colours m_colours = Colours::Grey;
    int m_pixelBytes = 0;  // bytes per pixel in a delivered row (3 or 4 for the colour kinds)
    size_t m_stride = 0;   // bytes of one stored row of the record
    const char* m_failureText = "";
};

} // namespace core
