#pragma once
// The picture the view draws at the current zoom, and the cached fit picture.
//
// The display picture is one of three things: the document's own picture (shared, never
// changed), a scaled copy made for the zoom, or the cached fit picture kept for an
// unchanged client size. Large zooms (over the limit on a side) keep the document's picture
// when enlarging and a reduced copy when reducing; only the visible part is then prepared
// at paint time (visible_part.h), so the whole enlarged picture is never allocated.

#include "core/dib_ctrl.h"
#include "core/picture.h"
#include "cutter/view/zoom_math.h"

#include <algorithm>
#include <thread>

namespace cutter {

class DisplayPicture {
public:
    enum class Source { None, Document, Scaled, CachedFit };

    // Makes the display picture for this zoom. index is the zoom index (0 reuses or fills
    // the fit cache); client is the client size the fit cache is kept for. False when the
    // scaled copy could not be made (the worker has reported why); the display is then empty.
    bool prepare(core::CDibCtrl& worker, const core::Picture& documentPicture, int index,
                 double factor, bool large, zoom::Size client);

    // Frees the display picture and the cached fit picture (the document's own picture is
    // only let go, never changed).
    void release();

    const core::Picture& picture() const;
    // Reductions use this many threads (1: the calling thread only).
    void setThreads(int threads) { m_threads = std::max(1, threads); }
    Source source() const { return m_source; }
    bool hasCachedFit() const { return bool(m_fitPicture); }
    zoom::Size cachedFitClient() const { return m_fitClient; }

private:
    core::Picture m_scaled;          // a copy made for the current zoom (or the document's)
    core::Picture m_fitPicture;      // made for index 0 at m_fitClient
    zoom::Size m_fitClient;
    Source m_source = Source::None;
    int m_threads = int(std::max(1u, std::thread::hardware_concurrency()));
};

} // namespace cutter
