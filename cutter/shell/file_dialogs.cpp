// The cutter's file dialogs.
#include "cutter/shell/file_dialogs.h"

#include "cutter/document/frame_info_messages.h"
#include "cutter/shell/file_filters.h"
#include "shell_common/utf8_text.h"

#include <QApplication>
#include <QFileDialog>

namespace cutter {
namespace {

QStringList qtFilters(std::string_view classic)
{
    QStringList out;
    for (const std::string& f : dialogFilters(classic))
        out << shell::toQString(f);
    return out;
}

struct DialogSpec {
    std::string_view title;
    std::string_view filter;
    std::string_view defaultSuffix;  // empty: none
    std::string_view start;          // a file name or path preset in the dialog
    bool save;
};

// The window a dialog of the main window opens over. The property dialog is kept on top
// of the main window, so a dialog owned by the main window would open beneath it, its
// buttons hidden; while it is shown, the dialog belongs to it instead.
QWidget* ownerOver(QWidget* parent)
{
    if (parent == nullptr)
        return nullptr;
    QWidget* main = parent->window();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != main && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
            window->parentWidget() != nullptr && window->parentWidget()->window() == main)
            return window;
    return parent;
}

std::string runDialog(QWidget* parent, const DialogSpec& spec)
{
    QFileDialog dialog(ownerOver(parent), shell::toQString(spec.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(qtFilters(spec.filter));
    if (spec.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!spec.defaultSuffix.empty())
        dialog.setDefaultSuffix(shell::toQString(spec.defaultSuffix));
    if (!spec.start.empty())
        dialog.selectFile(shell::toQString(spec.start));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return shell::toUtf8String(dialog.selectedFiles().constFirst());
}

} // namespace

std::string chooseOpenPicturePath(QWidget* parent)
{
    return runDialog(parent, {kPictureDialogTitle, kOpenPictureFilter, {}, {}, false});
}

std::string chooseSavePicturePath(QWidget* parent, std::string_view start)
{
    return runDialog(parent, {kPictureDialogTitle, kSavePictureFilter, "bmp", start, true});
}

std::string FrameInfoDialogs::chooseStorePath()
{
    using namespace frame_info_text;
    return runDialog(m_parent, {kStoreDialogTitle, kFileFilter, kDefaultExtension, kDefaultFileName, true});
}

std::string FrameInfoDialogs::chooseReadPath()
{
    using namespace frame_info_text;
    return runDialog(m_parent, {kReadDialogTitle, kFileFilter, {}, {}, false});
}

} // namespace cutter
