/*
 * Supplies the callbacks for a JpegDecoder. Errors longjmp to the caller's latest jump point,
 * warnings are counted but never printed, and a progress hook abandons files past kMaxScans scans.
 * The source refills a 4096-byte buffer from the FILE. openJpegDecoder wires these in, then reads
 * the header under its own jump point.
 */
#include "browser/jpeg/jpeg_file_source.h"

#include <cstring>

#include <jerror.h>

namespace browser {

namespace {

// A progressive file can hold any number of scans, each a full pass over the picture; a
// few hundred already means a hostile file.
constexpr int kMaxScans = 500;

[[noreturn]] void jumpOnError(j_common_ptr cinfo)
{
    // The cast holds because pub is the first member of JpegErrorJump; control lands at whichever
    // setjmp was set last on this decoder.
    std::longjmp(reinterpret_cast<JpegErrorJump*>(cinfo->err)->jump, 1);
}

void countWarning(j_common_ptr cinfo, int level)
{
    // libjpeg passes -1 for warnings and higher levels for trace messages; only warnings are
    // counted.
    if (level < 0)
        ++cinfo->err->num_warnings;
}

void silentOutput(j_common_ptr) {}

void limitScans(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    // Past kMaxScans the decoder is abandoned through the error jump, the same way as any libjpeg
    // error.
    if (d->input_scan_number > kMaxScans)
        jumpOnError(cinfo);
}

void initSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<JpegFileSource*>(cinfo->src)->startOfFile = true;
}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<JpegFileSource*>(cinfo->src);
    size_t got = std::fread(src->buffer, 1, sizeof src->buffer, src->file);
    if (got == 0) {
        // Getting no bytes on the first fill means an empty file, which is a hard error. Later,
        // the data is cut short: a supplied end-of-image marker lets libjpeg finish, and
        // endedEarly tells the readers.
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        reinterpret_cast<JpegErrorJump*>(cinfo->err)->endedEarly = true;
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        got = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = got;
    src->startOfFile = false;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<JpegFileSource*>(cinfo->src);
    if (count <= 0)
        return;
    // At end of file each refill supplies the two-byte marker, so a skip past the end still ends.
    while (count > long(src->pub.bytes_in_buffer)) {
        count -= long(src->pub.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += size_t(count);
    src->pub.bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) {}

} // namespace

bool openJpegDecoder(JpegDecoder& j, std::FILE* file)
{
    std::memset(&j.cinfo, 0, sizeof j.cinfo);
    std::memset(&j.progress, 0, sizeof j.progress);
    jpeg_std_error(&j.error.pub);
    j.error.pub.error_exit = jumpOnError;
    j.error.pub.emit_message = countWarning;
    j.error.pub.output_message = silentOutput;
    j.error.endedEarly = false;
    j.cinfo.err = &j.error.pub;
    // Errors from creating the decompressor or reading the header land here.
    if (setjmp(j.error.jump))
        return false;
    jpeg_create_decompress(&j.cinfo);
    // jpeg_create_decompress clears every field but the error manager.
    j.progress.progress_monitor = limitScans;
    j.cinfo.progress = &j.progress;
    j.source.pub.init_source = initSource;
    j.source.pub.fill_input_buffer = fillInputBuffer;
    j.source.pub.skip_input_data = skipInputData;
    j.source.pub.resync_to_restart = jpeg_resync_to_restart;
    j.source.pub.term_source = termSource;
    j.source.pub.bytes_in_buffer = 0;
    j.source.pub.next_input_byte = nullptr;
    j.source.file = file;
    j.source.startOfFile = true;
    j.cinfo.src = &j.source.pub;
    return jpeg_read_header(&j.cinfo, TRUE) == JPEG_HEADER_OK;
}

} // namespace browser
