#include "cutter/document/frame_info_commands.h"

#include "core/system_reason.h"
#include "cutter/document/document_messages.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/document/frame_info_messages.h"
#include "cutter/document/trimora_doc.h"

namespace cutter {

bool canStoreFrameInfo(const CTrimoraDoc& doc)
{
    return doc.pictureLoaded() && doc.FrameCount() > 0;
}

bool canReadFrameInfo(const CTrimoraDoc& doc)
{
    return doc.pictureLoaded();
}

bool storeFrameInfoCommand(CTrimoraDoc& doc, FrameInfoFileDialogs& dialogs)
{
    const std::string path = dialogs.chooseStorePath();
    if (path.empty())
        return false;
    int error = 0;
    const bool stored = StoreFrameInfo(doc, path, &error);
    if (!stored)
        doc.prompter().tell(core::withReason(frame_info_text::kStoreFailed, core::systemReason(error)));
    doc.setFramesUnsaved(false);
    return stored;
}

int deleteFramesBeyondPicture(CTrimoraDoc& doc, const Rect& picture)
{
    int deleted = 0;
    for (int i = 0; i < kFrameLimit; ++i) {
        if (!doc.IsFrame(i))
            continue;
        const Rect& rect = doc.GetFrame(i).rect;
        if (rect.right <= picture.width() && rect.bottom <= picture.height())
            continue;
        if (deleted == 0)
            doc.prompter().tell(frame_info_text::kFramesBeyondPicture);
        doc.DeleteFrame(i);
        ++deleted;
    }
    return deleted;
}

bool readFrameInfoCommand(CTrimoraDoc& doc, FrameInfoFileDialogs& dialogs)
{
    if (doc.framesUnsaved() && doc.prompter().askYesNo(doc_text::kSaveFramesQuestion))
        storeFrameInfoCommand(doc, dialogs);

    const std::string path = dialogs.chooseReadPath();
    if (path.empty())
        return false;
    int error = 0;
    const bool read = ReadFrameInfo(doc, path, &error);
    if (!read)
        doc.prompter().tell(core::withReason(frame_info_text::kReadFailed, core::systemReason(error)));

    Rect picture;
    if (doc.PictureRect(picture))
        deleteFramesBeyondPicture(doc, picture);
    doc.setFramesUnsaved(false);
    return read;
}

} // namespace cutter
