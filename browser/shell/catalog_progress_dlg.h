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
    // Disables the owner while it exists; stays on top.
    CProgressDlg(int range, QWidget* owner);
    ~CProgressDlg() override;

    bool cancelled() const { return m_cancelled; }
    void step(const QString& name);
    void showCell(const QPixmap& cell);
    QString percentText() const;
    QProgressBar* bar() const { return m_bar; }

protected:
    void reject() override;

private:
    QPointer<QWidget> m_owner;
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

    // The window the progress dialog disables; set once it exists.
    void setOwner(QWidget* owner) { m_owner = owner; }
    // Called with every folder listed (the recent-folder list).
    void setFolderListed(std::function<void(const std::string&)> listed) { m_listed = std::move(listed); }
    CProgressDlg* dialog() const { return m_dialog; }
    // How many times the dialog was opened.
    int dialogsOpened() const { return m_opened; }

    void tell(std::string_view text) override;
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
    int m_opened = 0;
};

} // namespace browser
