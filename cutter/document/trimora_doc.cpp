// The document's life: construction with its tables and services, destruction, and the
// framework-document state (path name, title) it reports to the windows.
#include "cutter/document/trimora_doc.h"

#include "core/dib.h"
#include "core/file_message.h"
#include "cutter/document/document_messages.h"

namespace cutter {

CTrimoraDoc::CTrimoraDoc(core::Prompter& prompter, core::Profile& profile, PictureWriter& writer)
    : m_prompter(prompter), m_profile(profile), m_writer(writer),
      m_title(doc_text::kUntitled)
{
    auto tell = [this](std::string_view text) { tellAboutPicture(text); };
    m_worker.setReporter(tell);
    PictureFileReader::prepareWorker(m_worker);
    m_png.setReporter(tell);
    // The prompter, not the document: the writer may outlive a document it served.
    m_writer.setReporter([&prompter](std::string_view text) { prompter.tell(text); });

    readDefaultFrame();
    m_table.fillWithDefaultFrame();
}

CTrimoraDoc::~CTrimoraDoc()
{
    writeDefaultFrame();
    releaseAlpha();
}

void CTrimoraDoc::tellAboutPicture(std::string_view text)
{
    // In a batch the user did not pick the picture: a message about it names it.
    m_prompter.tell(m_batchMode ? core::namingFile(m_picturePath, text) : std::string(text));
}

void CTrimoraDoc::setObserver(DocumentObserver* observer)
{
    m_observer = observer != nullptr ? observer : &m_silentObserver;
}

void CTrimoraDoc::setPathName(const std::string& pathName)
{
    m_pathName = pathName;
    const size_t slash = pathName.find_last_of('/');
    m_title = slash == std::string::npos ? pathName : pathName.substr(slash + 1);
    m_observer->pathNameChanged(m_pathName, m_title);
}

void CTrimoraDoc::showPictureSize()
{
    const auto layout = core::inspectDib(m_picture);
    if (layout)
        m_observer->statusSizeChanged(doc_text::pictureSize(layout->width, layout->height));
}

bool CTrimoraDoc::PictureRect(Rect& rect) const
{
    const auto layout = core::inspectDib(m_picture);
    if (!layout)
        return false;
    rect = {0, 0, layout->width, layout->height};
    return true;
}

} // namespace cutter
