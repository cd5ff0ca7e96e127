#pragma once
// The help text viewer: one section of "HT_HelpMsg.txt" in a read-only text box.

#include "core/prompter.h"

#include <QDialog>
#include <QString>

class QTextEdit;

namespace cutter {

class CLocalHelpDlg : public QDialog {
    Q_OBJECT
public:
    // topic: "SHORTCUT" or "MACRO". A missing help file is told through the prompter
    // when the box opens, and the box stays empty.
    CLocalHelpDlg(const QString& topic, core::Prompter& prompter, QWidget* parent = nullptr);

    QString text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadTopic();

    QString m_topic;
    core::Prompter& m_prompter;
    QTextEdit* m_edit = nullptr;
    bool m_loaded = false;
};

// Where the help file is read from: next to the program first (the build tree), then the
// data folder of an installed tree (share/trimora beside bin), then the current folder.
// The bare file name when none holds it.
QString helpFilePath();
QString helpFilePath(const QString& programFolder);

// The file's bytes as text: UTF-8 when they are valid UTF-8, else Shift-JIS.
QString decodeHelpBytes(const QByteArray& bytes);

} // namespace cutter
