#pragma once
// A document with a picture from the clipboard and the view's side of the property
// dialog, as the view answers it, for tests of applying properties.

#include "cutter/document/frame_properties.h"
#include "cutter/document/property_editor.h"
#include "doc_fixture.h"
#include "support/picture_builders.h"

#include <cstring>

namespace doctest {

// Applies through the document and remembers what it was asked.
class DocumentTarget : public cutter::FramePropertyTarget {
public:
    explicit DocumentTarget(CTrimoraDoc& doc) : m_doc(doc) {}
    int applyFrameProperties(const WkFrame& record, int mode, int changedBits) override
    {
        ++calls;
        lastBits = changedBits;
        redraw.clear();
        return cutter::ApplyFrameProperties(m_doc, record, mode, changedBits, &redraw);
    }

    int calls = 0;
    int lastBits = 0;
    std::vector<Rect> redraw;

private:
    CTrimoraDoc& m_doc;
};

class PropertyTest : public DocTest {
protected:
    // A 200 x 100 picture taken from the clipboard (title "無題.bmp").
    PropertyTest()
    {
        const core::Picture pic = testpic::make(200, 100, 24);
        const auto block = pic.bytes().subspan(core::kFileHeaderSize);
        EXPECT_TRUE(doc->OpenFromClipboard({block.data(), block.size()}));
    }

    // The editor loaded for the document's selection, as the view refreshes the dialog.
    void loadForSelection()
    {
        const cutter::PropertySource source = cutter::propertiesForSelection(*doc);
        editor.load(source.record, source.mode, doc->alphaKept());
    }

    cutter::PropertyEditor editor;
    DocumentTarget target{*doc};
};

} // namespace doctest
