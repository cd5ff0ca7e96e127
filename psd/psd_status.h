#pragma once
// The codes the reader's sections return inside the open. psd_open reports most of them
// through its section code (PSD_ERR_HEADER, PSD_ERR_LAYERS, PSD_ERR_IMAGE_DATA); the
// image resources' codes reach the caller unchanged.

#include "psd/psd_reader.h"

namespace psd {

enum Status : int {
    kOk = PSD_OK,
    kCannotRead = PSD_ERR_FILE,
    kBadValue = PSD_ERR_VALUE,
    kNoMemory = PSD_ERR_MEMORY,
    kShortRead = -5,                  // fewer bytes than the header or a block declares
    kZipFailure = -101,
    kUnknownCompression = -20,
    kNoFileSignature = -200,          // header not "8BPS"
    kUnknownVersion = -201,           // header version not 1
    kNoResourceSignature = PSD_ERR_RESOURCE_SIGNATURE,
    kNoRowLayout = -532,              // the image data's channel structure has no row layout
};

} // namespace psd
