#pragma once
// The main window as the program puts it together, for offscreen tests: the real
// document, view and dialogs, with a scripted prompter and a profile in memory.

#include "cutter/commands/command_ids.h"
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
#include <QAction>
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
#include <utility>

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
// Once the answers run out, a window that still shows is refused and noted in the texts,
// so that a test that expects no more windows fails instead of waiting for ever.
class ModalScript {
public:
    using Action = std::function<void(QWidget*)>;

    ModalScript() { arm(nullptr); }

    ModalScript& clickInBox(const QString& button)
    {
        return then([state = std::weak_ptr<State>(m_state), button](QWidget* modal) {
            const std::shared_ptr<State> s = state.lock();
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!s || box == nullptr) {
                refuse(state, modal);
                return;
            }
            s->texts << box->text();
            if (auto* target = testpic::findButton<QAbstractButton>(box, button)) {
                QTest::mouseClick(target, Qt::LeftButton);
                return;
            }
            s->texts << QStringLiteral("<no button %1>").arg(button);
            box->reject();
        });
    }
    ModalScript& then(Action act)
    {
        m_state->actions.push_back(std::move(act));
        return *this;
    }

    // The texts of the boxes answered so far, and of the windows refused.
    const QStringList& texts() const { return m_state->texts; }
    // Every answer was given.
    bool done() const { return m_state->actions.empty(); }

private:
    struct State {
        std::deque<Action> actions;
        QStringList texts;
    };

    static void refuse(const std::weak_ptr<State>& state, QWidget* modal)
    {
        if (const std::shared_ptr<State> s = state.lock())
            s->texts << QStringLiteral("<unexpected %1 \"%2\">")
                            .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
        static_cast<QDialog*>(modal)->reject();
    }

    // Waits for the next modal window other than previous, which may still be closing
    // when the next poll comes. A script that has gone away leaves the window alone.
    void arm(QWidget* previous)
    {
        testpic::onNextModal([state = std::weak_ptr<State>(m_state), this](QWidget* modal) {
            const std::shared_ptr<State> s = state.lock();
            if (!s)
                return;
            if (s->actions.empty()) {
                refuse(state, modal);
                return;
            }
            Action act = std::move(s->actions.front());
            s->actions.pop_front();
            arm(modal);
            act(modal);
        }, previous);
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The ways the user gives up the picture, with the names of test rows.
enum class Leaving { Close, OpenAnother, Quit };
inline constexpr std::pair<const char*, Leaving> kLeavingWays[] = {
    {"閉じる", Leaving::Close}, {"Ctrl+O", Leaving::OpenAnother}, {"closing the window", Leaving::Quit}};

// Gives up the picture as the user does: "閉じる", Ctrl+O, or closing the window.
template <typename AnyWindow>
void leavePicture(AnyWindow& w, Leaving how)
{
    switch (how) {
    case Leaving::Close: w.router().action(cutter::cmd::kFileClose)->trigger(); break;
    case Leaving::OpenAnother: QTest::keyClick(w.frame.get(), Qt::Key_O, Qt::ControlModifier); break;
    case Leaving::Quit: w.frame->close(); break;
    }
}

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
