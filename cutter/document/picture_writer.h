#pragma once
// Writes the document's picture under a path, in the format its extension names. The
// cut-out engine provides the real writer; the document only decides what to hand over
// and tells the user when writing failed.

#include "core/metadata/picture_metadata.h"
#include "core/picture.h"
#include "core/png/png_record.h"

#include <functional>
#include <string>
#include <string_view>

namespace cutter {

class PictureWriter {
public:
    virtual ~PictureWriter() = default;

    // Writes the picture in the format of the path's extension (bmp, jpg, tif, gif,
    // png, compared without case), converting copies where the format needs another
    // depth. An unknown extension writes nothing and is no failure. False when a
    // conversion or the write failed; shows no message. The metadata is the source
    // file's, as read; the writer adjusts it for the file it writes.
    virtual bool writePicture(const std::string& path, const core::Picture& picture,
                              const core::PictureMetadata& metadata) = 0;
    // Writes the record as an RGBA PNG file (the alpha channel the document keeps).
    virtual bool writeAlphaRecord(const std::string& path, const core::PngRecord& record,
                                  const core::PictureMetadata& metadata) = 0;
    // Where the writer's own messages go (libpng's errors, a failed conversion); the
    // document gives its prompter. Writers that say nothing leave it.
    virtual void setReporter(std::function<void(std::string_view)> reporter) { (void)reporter; }
    // The system's error of the last failed write ("No space left on device"); 0 when it
    // failed for another reason.
    virtual int error() const { return 0; }
};

} // namespace cutter
