#pragma once
// The numeric frame dialog ("枠数値設定"): position and size of a new frame, preset with
// the point the user clicked and a 10 x 10 size. OK checks the four edits and gives the
// rectangle (X, Y, X + W, Y + H).

#include "core/prompter.h"
#include "cutter/document/integer_field.h"
#include "cutter/document/wk_frame.h"

#include <QDialog>

class QLineEdit;

namespace cutter {

class CWkSetDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr IntRange kPositionRange{-10000, 10000};
    static constexpr IntRange kSizeRange{10, 10000};

    CWkSetDlg(Point preset, core::Prompter& prompter, QWidget* parent = nullptr);

    // Valid after the dialog closed with OK.
    Rect resultRect() const { return m_result; }

    void accept() override;

private:
    core::Prompter& m_prompter;
    Rect m_result{};
    QLineEdit* m_left = nullptr;
    QLineEdit* m_top = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
};

} // namespace cutter
