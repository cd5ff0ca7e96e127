// The frame operations the document adds to its frame table: new and pasted frames are
// named after the document's title, and a paste over the limit is told.
#include "cutter/document/trimora_doc.h"

#include "cutter/document/document_messages.h"
#include "cutter/document/name_pattern.h"

namespace cutter {

std::string CTrimoraDoc::ExpandNamePattern(std::string_view pattern, int& start, int& step) const
{
    return cutter::ExpandNamePattern(pattern, pictureNameOf(m_title), start, step);
}

int CTrimoraDoc::NewFrame() { return m_table.NewFrame(pictureNameOf(m_title)); }

bool CTrimoraDoc::PasteFrames(Point offset)
{
    if (m_table.PasteFrames(offset, pictureNameOf(m_title)))
        return true;
    m_prompter.tell(doc_text::pasteLimit(m_table.frameLimit()));
    return false;
}

} // namespace cutter
