#pragma once
// Writes pictures as files: the picture record itself as BMP, JPEG, TIFF and GIF through
// our imaging library, PNG through CPngLoad. Every file is written under a temporary
// name and renamed when complete (core/pending_file.h). The files carry the picture's
// resolution where the format has a field for it (GIF has none), and JPEG, PNG and TIFF
// files the source picture's colour profile and EXIF data, adjusted for the picture
// written (see core/metadata/picture_metadata.h).

#include "core/metadata/picture_metadata.h"
#include "core/orvik32.h"
#include "core/pending_file.h"
#include "core/picture.h"
#include "core/png/png_load.h"
#include "core/png/png_record.h"
#include "cutter/document/output_types.h"

#include <functional>
#include <string>

namespace cutter {

class OutputWriter {
public:
    OutputWriter();
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    // Writes the picture at path in the format. An existing file at path is replaced
    // only with replaceExisting. False when the picture does not suit the format, the
    // file cannot be created or the write failed; nothing is left at path then. The
    // source's metadata is given as read from its file.
    bool write(OutputFormat format, const std::string& path, const core::Picture& pic,
               bool replaceExisting, const core::PictureMetadata& source = {});
    // Writes the record as PNG, RGBA when it has alpha.
    bool writeAlphaRecord(const std::string& path, const core::PngRecord& record, bool replaceExisting,
                          const core::PictureMetadata& source = {});

    // The system's error of the last failed write ("No space left on device", "Permission
    // denied"); 0 when that failure was not the system's (a picture the format cannot
    // take, a replacement held back).
    int error() const { return m_error; }

    // Off: files carry no metadata, whatever the source holds (on by default).
    void setKeepMetadata(bool keep) { m_keepMetadata = keep; }

    // Asked before a finished file may replace one at its path; a false answer drops the
    // file and fails the write. A cut-out from a picture still being decoded holds such
    // files back until the picture is known to be whole.
    void setReplaceGate(std::function<bool()> gate) { m_replaceGate = std::move(gate); }

    // Where libpng's messages go (stderr when not set).
    void setPngReporter(core::CPngLoad::Reporter reporter) { m_png.setReporter(std::move(reporter)); }

private:
    int writeNow(OutputFormat format, const char* path, const core::Picture& pic,
                 const core::PictureMetadata& metadata);
    core::PictureMetadata metadataFor(OutputFormat format, const core::Picture& pic,
                                      const core::PictureMetadata& source) const;
    bool commit(core::PendingFile& file, bool replaceExisting);
    // Notes the error of the failed step (errno as that step left it) and gives false.
    bool failed(int error);

    orvik::CJpgLoad m_jpg;
    orvik::CTiffLoad m_tiff;
    orvik::CGifLoad m_gif;
    core::CPngLoad m_png;
    bool m_keepMetadata = true;
    std::function<bool()> m_replaceGate;
    int m_error = 0;
};

} // namespace cutter
