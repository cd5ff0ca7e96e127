// The questions before the picture and its frames are given up, and saving the picture.
#include "cutter/document/trimora_doc.h"

#include "core/system_reason.h"
#include "cutter/document/document_messages.h"

#include <strings.h>

namespace cutter {

bool CTrimoraDoc::SaveModified()
{
    if (m_batchMode) {
        m_modified = false;
        if (m_table.framesUnsaved()) {
            ClearFrames();
            m_table.setFramesUnsaved(false);
        }
    }

    if (m_modified) {
        switch (m_prompter.askYesNoCancel(doc_text::saveChanges(m_picturePath))) {
        case core::Answer::Cancel:
            return false;
        case core::Answer::Yes: {
            const std::string path = m_picturePath.empty() ? m_observer->chooseSavePath() : m_picturePath;
            // A cancelled Save As or a failed write keeps the picture and its frames.
            if (path.empty() || !SavePicture(path))
                return false;
            break;
        }
        case core::Answer::No:
            break;
        }
        m_modified = false;
    }

    if (m_table.framesUnsaved()) {
        if (m_prompter.askYesNo(doc_text::kSaveFramesQuestion) && !m_observer->storeFrameInfoRequested()) {
            // The user wanted the frames kept: a cancelled or failed store keeps the
            // picture and its frames, still unsaved, so that the next attempt asks again.
            m_table.setFramesUnsaved(true);
            return false;
        }
        m_table.setFramesUnsaved(false);
    }

    ClearFrames();
    ClearUndo();
    return true;
}

bool CTrimoraDoc::SavePicture(const std::string& path)
{
    if (!m_picture)
        return false;
    setPathName(path);
    const size_t dot = m_title.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : m_title.substr(dot + 1);
    // Later saves go to the file just written, not to the one first opened.
    auto savedAs = [&] {
        m_picturePath = path;
        m_extension = extension;
        m_modified = false;
        return true;
    };

    if (m_alphaKept) {
        if (strcasecmp(extension.c_str(), "png") == 0) {
            if (!m_writer.writeAlphaRecord(path, *m_png.GetRecord(), m_metadata)) {
                m_prompter.tell(core::withReason(doc_text::kSaveFailed, core::systemReason(m_writer.error())));
                return false;
            }
            return savedAs();
        }
        // Any other format cannot hold the alpha channel: the picture is flattened for
        // good and the record let go.
        core::Picture flat = m_png.RecordToPicture(core::CPngLoad::AlphaMode::Blend, m_viewBackground);
        if (!flat) {
            m_prompter.tell(doc_text::kSaveFailed);
            return false;
        }
        m_observer->releaseDisplay();
        m_picture = std::move(flat);
        releaseAlpha();
    }

    if (!m_writer.writePicture(path, m_picture, m_metadata)) {
        m_prompter.tell(core::withReason(doc_text::kSaveFailed, core::systemReason(m_writer.error())));
        return false;
    }
    return savedAs();
}

} // namespace cutter
