#pragma once
// The writer behind the document's Save and Save As: the picture in the format its
// file name's extension names, converted where the format needs another depth.

#include "core/dib_ctrl.h"
#include "cutter/cutout/output_writer.h"
#include "cutter/document/picture_writer.h"

namespace cutter {

class DocumentPictureWriter : public PictureWriter {
public:
    // "bmp", "jpg" (or "jpeg"), "tif" (or "tiff"), "gif", "png", without case. The file
    // the user chose is replaced once the new one is complete.
    bool writePicture(const std::string& path, const core::Picture& picture,
                      const core::PictureMetadata& metadata) override;
    bool writeAlphaRecord(const std::string& path, const core::PngRecord& record,
                          const core::PictureMetadata& metadata) override;
    void setReporter(std::function<void(std::string_view)> reporter) override;
    int error() const override { return m_error; }

    core::CDibCtrl& worker() { return m_dib; }
    OutputWriter& writer() { return m_writer; }

private:
    core::CDibCtrl m_dib;
    OutputWriter m_writer;
    int m_error = 0;
};

} // namespace cutter
