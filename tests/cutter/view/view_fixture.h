#pragma once
// A real document and view for window tests: the document opens a BMP file written into
// a private folder, the view is shown offscreen at a fixed size.

#include "cutter/document/trimora_doc.h"
#include "cutter/view/trimora_view.h"
#include "support/in_memory_profile.h"
#include "support/picture_builders.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <QImage>
#include <QTest>

#include <fstream>
#include <memory>
#include <string>

namespace viewtest {

class NoWriter : public cutter::PictureWriter {
public:
    bool writePicture(const std::string&, const core::Picture&, const core::PictureMetadata&) override { return false; }
    bool writeAlphaRecord(const std::string&, const core::PngRecord&, const core::PictureMetadata&) override { return false; }
};

struct ViewRig {
    testpic::TempDir dir;
    testpic::ScriptedPrompter prompter;
    testpic::InMemoryProfile profile;
    NoWriter writer;
    std::unique_ptr<cutter::CTrimoraDoc> doc;
    std::unique_ptr<cutter::CTrimoraView> view;

    // The view's widget is width x height; the client area is the same (no frame).
    explicit ViewRig(int width = 820, int height = 620)
    {
        doc = std::make_unique<cutter::CTrimoraDoc>(prompter, profile, writer);
        makeView(width, height);
    }

    void makeView(int width, int height)
    {
        view = std::make_unique<cutter::CTrimoraView>(*doc, prompter, profile);
        view->resize(width, height);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->OnInitialUpdate();
    }

    // Opens the picture as a file and lets the view show it.
    bool open(const core::Picture& picture, const std::string& name = "picture.bmp")
    {
        const std::string path = dir.file(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
        out.close();
        if (!doc->OnOpenDocument(path))
            return false;
        view->OnInitialUpdate();
        return true;
    }

    int addFrame(cutter::Rect rect, bool select = false)
    {
        const int index = doc->NewFrame();
        doc->GetFrame(index).rect = rect;
        if (select)
            doc->SelectFrame(index);
        return index;
    }

    QImage screen() const
    {
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// 0x00RRGGBB of the picture at image position (x, y), as the screen shows it.
inline QRgb pictureColour(const core::Picture& pic, int x, int y)
{
    return 0xFF000000u | testpic::colourAt(pic, x, y);
}

} // namespace viewtest
