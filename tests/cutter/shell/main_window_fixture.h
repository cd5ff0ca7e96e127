#pragma once
// The main window as the program puts it together, for offscreen tests: the real
// document, view and dialogs, with a scripted prompter and a profile in memory.

#include "cutter/cutout/document_picture_writer.h"
#include "cutter/document/trimora_doc.h"
#include "shell_common/command_router.h"
#include "cutter/shell/main_frame.h"
#include "cutter/view/trimora_view.h"
#include "support/in_memory_profile.h"
#include "support/scripted_prompter.h"
#include "support/viewport_points.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace shelltest {

struct Window {
    testpic::InMemoryProfile profile;
    testpic::ScriptedPrompter prompter;
    cutter::DocumentPictureWriter writer;
    cutter::CTrimoraDoc doc{prompter, profile, writer};
    std::unique_ptr<cutter::CMainFrame> frame;

    Window()
    {
        frame = std::make_unique<cutter::CMainFrame>(doc, profile, prompter, nullptr);
        frame->activateFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        frame->activateWindow();
        QApplication::setActiveWindow(frame.get());
    }
    ~Window() { frame.reset(); }

    shell::CommandRouter& router() { return frame->router(); }
    cutter::CTrimoraView& view() { return frame->view(); }

    // Where picture pixel (x, y) lies on the view's viewport at the present zoom and scroll.
    QPoint screenOf(int x, int y) { return testpic::viewportPointOf(view(), x, y); }

    // Three frames side by side, all selected, the last the key frame.
    void makeFrames()
    {
        doc.ClearFrames();
        for (int i = 0; i < 3; ++i) {
            const int index = doc.NewFrame();
            doc.GetFrame(index).rect = cutter::Rect{10 + 60 * i, 10 + 7 * i, 50 + 60 * i, 40 + 9 * i};
        }
        doc.SelectAll();
        doc.setFramesUnsaved(false);
        doc.ClearUndo();
        router().refresh();
    }
};

// A smooth colour ramp, so that every cut-out position has pixels of its own.
inline QImage rampImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 90));
    return image;
}

inline QString writePicture(const QTemporaryDir& dir, const QString& name, QSize size)
{
    const QString path = dir.filePath(name);
    rampImage(size).save(path);
    return path;
}

} // namespace shelltest
