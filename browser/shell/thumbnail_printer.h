#pragma once
// Printing thumbnail sheets: a header with the folder and the page number, then the
// items' large thumbnails with their names, 45 x 50 mm a cell, with a progress dialog
// whose cancel button asks before it stops.

#include "browser/catalog/image_list.h"
#include "core/prompter.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QPrinter;

namespace browser {

inline constexpr std::string_view kPrinterFault = "プリンタ異常を検出しました。";
inline constexpr std::string_view kImageListUnreadable = "イメージリストが読み出せません。";
inline constexpr std::string_view kStopPrintingQuestion = "本当に中止しますか？";

struct SheetItem {
    QString label;
    int imageIndex = 0; // in the large list; 0 (the folder) for "Parent"
};

// Dialog 108: which folder is printing and which page is being made.
class CPrintProgressDlg : public QDialog {
    Q_OBJECT
public:
    CPrintProgressDlg(const QString& folder, QWidget* owner);
    ~CPrintProgressDlg() override;
    void setPage(int page);
    // True once when cancel was pressed since the last call.
    bool takeCancel();

protected:
    void reject() override { m_cancel = true; }

private:
    QWidget* m_owner;
    QLabel* m_page = nullptr;
    bool m_cancel = false;
};

class ThumbnailPrinter {
public:
    ThumbnailPrinter(core::Prompter& prompter, QWidget* owner) : m_prompter(prompter), m_owner(owner) {}

    // Prints the items; the number of pages finished. The dialog shown meanwhile is
    // reachable through progressDialog() (tests press its cancel button).
    int print(QPrinter& printer, const std::vector<SheetItem>& items, const ImageList& large,
              const std::string& folder);
    CPrintProgressDlg* progressDialog() const { return m_dialog; }

private:
    core::Prompter& m_prompter;
    QWidget* m_owner;
    CPrintProgressDlg* m_dialog = nullptr;
};

} // namespace browser
