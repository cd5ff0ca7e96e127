#pragma once
// A browser started on a temporary folder of real pictures, with an in-memory profile, a
// scripted prompter and desktop services that record what they were asked.

#include "browser/shell/main_frame.h"
#include "browser/shell/mirune_app.h"
#include "browser/view/mirune_view.h"
#include "browser/browser_test_files.h"
#include "support/in_memory_profile.h"
#include "support/picture_builders.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QTest>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace browsertest {

struct DesktopRecord {
    std::vector<std::string> opened;
    std::vector<std::string> browsers;
    std::vector<std::string> trashed;
    std::vector<browser::DropChoice> dropAnswers; // answers of the drop menu, in order
    int dropMenus = 0;
    int drags = 0; // drags the view started
};

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline void writePhoto(const std::string& path, int width = 120, int height = 90, uint32_t seed = 1)
{
    writeColourJpeg(path, testpic::photoLike(width, height, seed));
}

// Types a new label into the label editor once it has the focus, and presses Enter.
inline void typeLabel(const QString& text)
{
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

class MiruneRun {
public:
    // Starts the browser with the arguments ("/ipd" and the folder, say); with startNow
    // false start() does it once the test has queued its answers or changed the services.
    explicit MiruneRun(std::vector<std::string> args, testpic::InMemoryProfile* profile = nullptr,
                       bool startNow = true)
        : m_profile(profile != nullptr ? profile : &m_ownProfile)
    {
        browser::ViewServices viewServices;
        viewServices.openWithDesktop = [this](const std::string& path) { record.opened.push_back(path); };
        viewServices.startBrowser = [this](const std::string& folder) { record.browsers.push_back(folder); };
        viewServices.moveToTrash = [this](const std::string& path) {
            const std::filesystem::path into = trash.path() / std::filesystem::path(path).filename();
            std::error_code ec;
            std::filesystem::rename(path, into, ec);
            if (!ec)
                record.trashed.push_back(path);
            return browser::TrashOutcome{ec ? browser::TrashResult::Failed : browser::TrashResult::Trashed, ec.value()};
        };
        viewServices.chooseDrop = [this](const QPoint&) {
            ++record.dropMenus;
            if (record.dropAnswers.empty())
                return browser::DropChoice::Cancel;
            const browser::DropChoice answer = record.dropAnswers.front();
            record.dropAnswers.erase(record.dropAnswers.begin());
            return answer;
        };
        viewServices.runDrag = [this](QDrag& drag, Qt::DropActions actions) {
            ++record.drags;
            return dragRun ? dragRun(drag, actions) : Qt::IgnoreAction;
        };
        services.profile = m_profile;
        services.prompter = &prompter;
        services.view = viewServices;
        services.watchSettle = std::chrono::milliseconds(50);
        m_args = std::move(args);
        if (startNow)
            start();
    }
    // Makes the program with the arguments and services (changed meanwhile, if at all)
    // and starts it.
    void start()
    {
        app = std::make_unique<browser::CMiruneApp>(m_args, services);
        started = app->InitInstance();
        if (started) {
            // Keys reach the window's shortcuts only while it is the active window.
            frame().activateWindow();
            QApplication::setActiveWindow(&frame());
        }
    }
    ~MiruneRun()
    {
        if (started)
            app->ExitInstance();
    }

    browser::CMainFrame& frame() { return *app->mainFrame(); }
    browser::CMiruneView& view() { return frame().view(); }
    testpic::InMemoryProfile& profile() { return *m_profile; }

    QStringList labels()
    {
        QStringList texts;
        for (int i = 0; i < view().count(); ++i)
            texts << view().item(i)->text();
        return texts;
    }
    QListWidgetItem* item(const QString& label) { return view().itemLabelled(label); }
    QPoint centreOf(const QString& label)
    {
        return view().visualItemRect(item(label)).center();
    }
    // A point of the view's viewport in the main window, where mouse events and drags
    // come in as the window system delivers them.
    QPoint inWindow(const QPoint& viewportPoint) { return view().viewport()->mapTo(&frame(), viewportPoint); }
    QWindow* window() { return frame().windowHandle(); }

    testpic::ScriptedPrompter prompter;
    DesktopRecord record;
    // Where a drag the view starts goes, until it ends (none: it ends at once).
    std::function<Qt::DropAction(QDrag& drag, Qt::DropActions actions)> dragRun;
    browser::MiruneServices services;
    testpic::TempDir trash;
    std::unique_ptr<browser::CMiruneApp> app;
    bool started = false;

private:
    std::vector<std::string> m_args;
    testpic::InMemoryProfile m_ownProfile;
    testpic::InMemoryProfile* m_profile;
};

} // namespace browsertest
