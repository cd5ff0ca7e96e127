#pragma once
// The main window as the program puts it together, for offscreen tests: the real
// document, view and dialogs, with a scripted prompter and a profile in memory.

#include "cutter/cutout/document_picture_writer.h"
#include "cutter/document/trimora_doc.h"
#include "shell_common/command_router.h"
#include "cutter/shell/main_frame.h"
#include "cutter/view/trimora_view.h"
#include "shell_common/qt_prompter.h"
#include "support/in_memory_profile.h"
#include "support/modal_answer.h"
#include "support/scripted_prompter.h"
#include "support/viewport_points.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <type_traits>

namespace shelltest {

// The prompter a test window starts with: the program's own, whose boxes are real windows,
// or a scripted one.
template <typename Prompter>
Prompter newPrompter()
{
    if constexpr (std::is_same_v<Prompter, shell::QtPrompter>)
        return shell::QtPrompter(QStringLiteral("Trimorex"));
    else
        return Prompter();
}

template <typename Prompter>
struct MainWindowOf {
    testpic::InMemoryProfile profile;
    Prompter prompter = newPrompter<Prompter>();
    cutter::DocumentPictureWriter writer;
    cutter::CTrimoraDoc doc{prompter, profile, writer};
    std::unique_ptr<cutter::CMainFrame> frame;

    MainWindowOf()
    {
        frame = std::make_unique<cutter::CMainFrame>(doc, profile, prompter, nullptr);
        if constexpr (std::is_same_v<Prompter, shell::QtPrompter>)
            frame->placeBoxesOf(prompter);
        frame->activateFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        frame->activateWindow();
        QApplication::setActiveWindow(frame.get());
    }
    ~MainWindowOf() { frame.reset(); }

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

// Answers the real windows a test's gestures open, in turn: each modal window that shows
// gets the next answer. Message boxes are answered by clicking a button by its text, and
// their texts are recorded; other windows (file dialogs) by an action of the test's own.
class ModalScript {
public:
    using Action = std::function<void(QWidget*)>;

    ModalScript& clickInBox(const QString& button)
    {
        return then([this, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // A window other than the box expected, or a box without that button, shows
            // in the texts, so that the test's comparison of them fails.
            if (box == nullptr) {
                m_texts << QStringLiteral("<not a box: %1>").arg(modal->metaObject()->className());
                static_cast<QDialog*>(modal)->reject();
                return;
            }
            m_texts << box->text();
            if (auto* target = testpic::findButton<QAbstractButton>(box, button)) {
                QTest::mouseClick(target, Qt::LeftButton);
                return;
            }
            m_texts << QStringLiteral("<no button %1>").arg(button);
            box->reject();
        });
    }
    ModalScript& then(Action act)
    {
        m_actions.push_back(std::move(act));
        if (m_actions.size() == 1)
            armNext(nullptr);
        return *this;
    }

    // The texts of the boxes answered so far.
    const QStringList& texts() const { return m_texts; }
    // Every answer was given.
    bool done() const { return m_actions.empty(); }

private:
    void armNext(QWidget* previous)
    {
        testpic::onNextModal([this](QWidget* modal) {
            Action act = std::move(m_actions.front());
            m_actions.pop_front();
            // The next answer waits for a window other than this one, which may still be
            // closing when the next poll comes.
            if (!m_actions.empty())
                armNext(modal);
            act(modal);
        }, previous);
    }

    std::deque<Action> m_actions;
    QStringList m_texts;
};

// The main window with a scripted prompter, for most tests.
using Window = MainWindowOf<testpic::ScriptedPrompter>;
// The main window with the program's real message boxes, for the tests that follow where
// the focus goes when a box closes and what the boxes ask.
using BoxedWindow = MainWindowOf<shell::QtPrompter>;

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
