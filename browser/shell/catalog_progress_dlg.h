#pragma once
// CProgressDlg (dialog 102, "カタログ作成中"): the catalog build's progress, and the
// build feedback of the windowed program that shows it, the wait cursor and messages.

#include "browser/catalog/build_feedback.h"
#include "core/prompter.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QProgressBar;

namespace browser {

class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    // Stays on top of its owner. The owner takes no commands while the build runs, but is
    // not disabled: that would take the dialog's own cancel button with it.
    CProgressDlg(int range, QWidget* owner);

    bool cancelled() const { return m_cancelled; }
    void step(const QString& name);
    void showCell(const QPixmap& cell);
    QString percentText() const;
    QProgressBar* bar() const { return m_bar; }

protected:
    void reject() override;

private:
    QLabel* m_picture = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_percent = nullptr;
    QProgressBar* m_bar = nullptr;
    bool m_cancelled = false;
};

class QtBuildFeedback : public BuildFeedback {
public:
    explicit QtBuildFeedback(core::Prompter& prompter) : m_prompter(prompter) {}
    ~QtBuildFeedback() override;

    // The window the progress dialog belongs to; set once it exists.
    void setOwner(QWidget* owner) { m_owner = owner; }
    // Called with every folder listed (the recent-folder list).
    void setFolderListed(std::function<void(const std::string&)> listed) { m_listed = std::move(listed); }
    // Called as a build starts (true) and once it has ended (false).
    void setBuilding(std::function<void(bool)> building) { m_building = std::move(building); }
    // The build under way stops at its next look, as if its dialog's cancel were pressed
    // (the window is being closed).
    void requestStop() { m_stopRequested = true; }
    CProgressDlg* dialog() const { return m_dialog; }
    // How many times the dialog was opened.
    int dialogsOpened() const { return m_opened; }

    void tell(std::string_view text) override;
    void buildStarted() override;
    void buildEnded() override;
    void beginWait() override;
    void endWait() override;
    void openProgress(int range) override;
    bool progressCancelled() override;
    void stepProgress(std::string_view name) override;
    void showCell(const core::Picture& smallCell) override;
    void closeProgress() override;
    void folderListed(const std::string& folder) override;

private:
    core::Prompter& m_prompter;
    QPointer<QWidget> m_owner;
    QPointer<CProgressDlg> m_dialog;
    std::function<void(const std::string&)> m_listed;
    std::function<void(bool)> m_building;
    bool m_stopRequested = false;
    int m_opened = 0;
};

} // namespace browser
