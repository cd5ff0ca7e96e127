#pragma once
// The colour profile and EXIF data a document carries in its image resources, found by
// walking the resource blocks without reading the document's other sections and without
// judging its other resources: a cut or converted copy keeps them even from documents
// the full reader refuses.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace psd {

struct DocumentMetadata {
    std::vector<uint8_t> iccProfile; // resource 1039, as stored
    std::vector<uint8_t> exif;       // resource 1058, as stored
};

// 0, or -2 (the file cannot be read), the header's codes (large documents and 32-bit
// depths are accepted), or -400 for a block without its signature (what the blocks before
// it held is kept). A resource larger than its limit or than the file can back is left
// empty; of a resource stored twice the first is kept.
int readDocumentMetadata(const char* path, size_t iccLimit, size_t exifLimit, DocumentMetadata& out);

} // namespace psd
