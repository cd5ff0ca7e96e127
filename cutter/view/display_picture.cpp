#include "cutter/view/display_picture.h"

#include "core/dib.h"
#include "cutter/view/display_reduction.h"
#include "cutter/view/zoom_table.h"

namespace cutter {

bool DisplayPicture::prepare(core::CDibCtrl& worker, const core::Picture& documentPicture, int index,
                             double factor, bool large, zoom::Size client)
{
    // The previous copy goes first so that a new copy never has to share memory with it.
    m_scaled = core::Picture();
    m_source = Source::None;
    if (!documentPicture || factor <= 0.0)
        return false;

    if (index == zoom::kFitWindow && m_fitPicture && m_fitClient.width == client.width &&
        m_fitClient.height == client.height) {
        m_source = Source::CachedFit;
        return true;
    }

    core::Picture made;
    if (large && factor >= 1.0) {
        // Visible parts are cut out at paint time, and cropping takes no 4-bit rows:
        // such a picture is widened to 8 bits once here.
        const std::optional<core::DibLayout> layout = core::inspectDib(documentPicture);
        if (layout && layout->bitCount == 4) {
            made = worker.Conv4to8(documentPicture);
            if (!made)
                return false;
        } else {
            made = documentPicture;
        }
    } else if (factor == 1.0) {
        made = documentPicture;
    } else {
        made = factor < 1.0 ? reduceForDisplay(worker, documentPicture, factor, m_threads)
                            : worker.ScalePicture(documentPicture, factor);
        if (!made)
            return false;
    }
    const bool isDocument = made.sharesBlockWith(documentPicture);

    if (index == zoom::kFitWindow) {
        m_fitPicture = std::move(made);
        m_fitClient = client;
        m_source = isDocument ? Source::Document : Source::CachedFit;
        if (isDocument) {
            // A fit at exactly 1 draws the document's picture: nothing is worth caching.
            m_scaled = m_fitPicture;
            m_fitPicture = core::Picture();
        }
        return true;
    }
    m_scaled = std::move(made);
    m_source = isDocument ? Source::Document : Source::Scaled;
    return true;
}

void DisplayPicture::release()
{
    m_scaled = core::Picture();
    m_fitPicture = core::Picture();
    m_fitClient = {};
    m_source = Source::None;
}

const core::Picture& DisplayPicture::picture() const
{
    return m_source == Source::CachedFit ? m_fitPicture : m_scaled;
}

} // namespace cutter
