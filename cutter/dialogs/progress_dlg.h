#pragma once
// The progress window of a long run (cut-out, batch): a thumbnail of the frame being
// cut, a text line, a bar with its percentage and a cancel button. It is modeless in the
// sense that the run goes on while it shows: the run keeps the window responsive by
// pumping events, and while it shows, its owner window takes no input.

#include "cutter/cutout/cut_out_ui.h"

#include <QDialog>

#include <string_view>

class QLabel;
class QProgressBar;
class QPushButton;

namespace cutter {

class CProgressDlg : public QDialog, public ProgressSink {
    Q_OBJECT

public:
    // caption: the window's title ("画像切り取り" for the cut-out).
    explicit CProgressDlg(QWidget* owner, const QString& caption = QString::fromUtf8("画像切り取り"));

    void begin(int total) override;
    void setText(std::string_view text) override;
    void setPosition(int position, std::string_view percentText) override;
    void setThumbnail(const core::Picture& thumbnail) override;
    void pumpEvents() override;
    bool takeCancelRequest() override;
    bool cancelRequested() const override { return m_cancelRequested; }
    void end() override;

    // Escape and the window's close button ask to cancel, like the cancel button; the
    // window itself stays until the run ends.
    void reject() override;

private:
    bool m_cancelRequested = false;
    QLabel* m_thumbnail = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_percent = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace cutter
