// Opening a PNG picture once its record is read: when it has an alpha channel the user
// chooses to keep it (the PNG object then holds the RGBA record and the document shows a
// flattened copy), to flatten it over a colour of their choice, or to drop it.
#include "cutter/document/trimora_doc.h"

#include "cutter/document/document_messages.h"

namespace cutter {
namespace {

constexpr core::COLORREF kWhite = 0xFFFFFF;

} // namespace

bool CTrimoraDoc::pictureFromPngRecord()
{
    const core::PngRecord& record = *m_png.GetRecord();
    core::Picture pic;
    if (record.alpha() == 1 && m_prompter.askYesNo(doc_text::kAlphaKeepQuestion)) {
        pic = m_png.RecordToPicture(core::CPngLoad::AlphaMode::Blend, m_viewBackground);
        if (pic) {
            m_alphaKept = true;
            m_picture = std::move(pic);
            return true;
        }
    } else if (record.alpha() == 1) {
        pic = flattenPngChoice();
    } else {
        // Read straight into the picture's rows: taken over, not copied.
        pic = m_png.TakePicture(core::CPngLoad::AlphaMode::Drop, kWhite);
    }
    m_png.PngAbort();
    if (!pic) {
        tellAboutPicture(doc_text::kPngLoadFailed);
        return false;
    }
    m_picture = std::move(pic);
    return true;
}

bool CTrimoraDoc::ReflattenKeptAlpha()
{
    if (!m_alphaKept)
        return false;
    core::Picture pic = m_png.RecordToPicture(core::CPngLoad::AlphaMode::Blend, m_viewBackground);
    if (!pic)
        return false;
    m_picture = std::move(pic);
    return true;
}

core::Picture CTrimoraDoc::flattenPngChoice()
{
    if (!m_prompter.askYesNo(doc_text::kAlphaRemovalQuestion))
        return m_png.RecordToPicture(core::CPngLoad::AlphaMode::Drop, kWhite);
    core::COLORREF background = kWhite;
    if (const auto chosen = m_prompter.chooseColour(kWhite))
        background = *chosen;
    else
        m_prompter.tell(doc_text::kBackgroundCancelled);
    return m_png.RecordToPicture(core::CPngLoad::AlphaMode::Blend, background);
}

} // namespace cutter
