#include "cutter/dialogs/cut_out_dlg.h"

#include "base/file_kind.h"
#include "cutter/cutout/keep_metadata_setting.h"
#include "cutter/dialogs/browser_start_folder.h"
#include "cutter/cutout/make_folder.h"
#include "cutter/dialogs/dialog_buttons.h"
#include "shell_common/path_line_edit.h"
#include "core/system_reason.h"
#include "shell_common/utf8_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cerrno>
#include <sys/stat.h>

namespace cutter {
namespace {

constexpr std::string_view kSection = "Settings";
constexpr std::string_view kModeKey = "CUTOUT_MODE";
constexpr std::string_view kBrowserKey = "CUTOUT_MIRUNEDISP";
constexpr std::string_view kOverwriteKey = "CUTOUT_OVERWRITE";
constexpr std::string_view kRootKey = "MIRUNEROOT";
constexpr std::string_view kRootDefault = ".";
constexpr std::string_view kChooserPrompt = "ﾌｫﾙﾀﾞを選択してください";
constexpr int kFolderMaxLength = 260;

} // namespace

CCutOutDlg::CCutOutDlg(int selectedCount, int mode, QWidget* parent, core::Profile& profile,
                       core::Prompter& prompter, BrowserLink& link)
    : QDialog(parent), m_profile(profile), m_prompter(prompter), m_link(link),
      m_mode(mode == kModeConversion ? kModeConversion : kModeCutOut)
{
    setWindowTitle(shell::toQString(m_mode == kModeConversion ? "画像変換" : "切出"));
    buildControls();
    readSettings(selectedCount);
}

void CCutOutDlg::buildControls()
{
    m_targetGroup = new QGroupBox(shell::toQString("切出対象"), this);
    m_targetGroup->setObjectName("targetGroup");
    m_allFrames = new QRadioButton(shell::toQString("全ての枠"), m_targetGroup);
    m_selectedFrames = new QRadioButton(shell::toQString("選択されている枠のみ"), m_targetGroup);
    m_allFrames->setObjectName("allFramesRadio");
    m_selectedFrames->setObjectName("selectedFramesRadio");
    auto* targetLayout = new QVBoxLayout(m_targetGroup);
    targetLayout->addWidget(m_allFrames);
    targetLayout->addWidget(m_selectedFrames);

    m_browserCheck = new QCheckBox(shell::toQString("Mirune表示"), this);
    m_overwriteCheck = new QCheckBox(shell::toQString("常に上書き"), this);
    m_browserCheck->setObjectName("browserCheck");
    m_overwriteCheck->setObjectName("overwriteCheck");
    m_metadataCheck = new QCheckBox(shell::toQString("カラープロファイルと撮影情報(EXIF)を保存する"), this);
    m_metadataCheck->setObjectName("metadataCheck");
    auto* checkLayout = new QVBoxLayout;
    checkLayout->addWidget(m_browserCheck);
    checkLayout->addWidget(m_overwriteCheck);
    checkLayout->addWidget(m_metadataCheck);
    checkLayout->addStretch();

    auto* folderLabel = new QLabel(shell::toQString("出力先フォルダ"), this);
    m_folderEdit = new shell::PathLineEdit(this);
    m_folderEdit->setObjectName("folderEdit");
    m_folderEdit->setMaxLength(kFolderMaxLength);
    m_folderEdit->setMinimumWidth(320);
    folderLabel->setBuddy(m_folderEdit);
    auto* chooseButton = new QPushButton(shell::toQString("参照"), this);
    chooseButton->setObjectName("chooseFolderButton");
    chooseButton->setAutoDefault(false);

    const DialogButtons buttons = makeDialogButtons(*this, "OK", "okButton", "ｷｬﾝｾﾙ");

    auto* grid = new QGridLayout;
    grid->addWidget(m_targetGroup, 0, 0);
    grid->addLayout(checkLayout, 0, 1);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folderEdit, 1);
    folderRow->addWidget(chooseButton);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(buttons.accept);
    buttonRow->addWidget(buttons.cancel);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(folderLabel);
    top->addLayout(folderRow);
    top->addLayout(buttonRow);

    connect(m_browserCheck, &QCheckBox::clicked, this, &CCutOutDlg::onBrowserClicked);
    connect(chooseButton, &QPushButton::clicked, this, &CCutOutDlg::onChooseFolder);
}

void CCutOutDlg::readSettings(int selectedCount)
{
    m_storedSelectedOnly = m_profile.readInt(kSection, kModeKey, 0) == 1;
    m_selectedFrames->setChecked(m_storedSelectedOnly);
    m_allFrames->setChecked(!m_storedSelectedOnly);
    // With no frame selected, "selected frames only" would cut nothing at all. The user
    // made no choice then: what was stored stays for the next cut-out.
    if (m_mode == kModeCutOut && selectedCount <= 0) {
        m_selectedFrames->setEnabled(false);
        m_allFrames->setChecked(true);
    }
    m_targetGroup->setVisible(m_mode == kModeCutOut);

    m_overwriteCheck->setChecked(m_profile.readInt(kSection, kOverwriteKey, 0) != 0);
    m_metadataCheck->setChecked(readKeepMetadata(m_profile));
    // The check shows the link as it is now, whatever was stored last time.
    m_browserCheck->setChecked(m_link.isOpen());
    const std::string folder = m_link.isOpen() ? m_link.currentFolder()
                                               : m_profile.readString(kSection, kRootKey, kRootDefault);
    m_folderEdit->setPath(folder);
}

void CCutOutDlg::writeSettings()
{
    // In conversion mode the radios are hidden, and with no frame selected the choice was
    // forced: neither was the user's, so the stored cut-out choice is written back as it
    // was read.
    const bool userChose = m_mode == kModeCutOut && m_selectedFrames->isEnabled();
    const bool selectedOnly = userChose ? m_selectedFrames->isChecked() : m_storedSelectedOnly;
    m_profile.writeInt(kSection, kModeKey, selectedOnly ? 1 : 0);
    m_profile.writeInt(kSection, kBrowserKey, m_browserCheck->isChecked() ? 1 : 0);
    m_profile.writeInt(kSection, kOverwriteKey, m_overwriteCheck->isChecked() ? 1 : 0);
    writeKeepMetadata(m_profile, m_metadataCheck->isChecked());
}

bool CCutOutDlg::selectedOnly() const
{
    return m_mode == kModeConversion || m_selectedFrames->isChecked();
}

bool CCutOutDlg::overwriteAlways() const
{
    return m_overwriteCheck->isChecked();
}

bool CCutOutDlg::keepMetadata() const
{
    return m_metadataCheck->isChecked();
}

void CCutOutDlg::onBrowserClicked()
{
    if (m_link.isOpen()) {
        // Remember where the browser was so that the next start opens there again; a
        // link that gives no answer leaves the remembered folder alone.
        const std::string folder = m_link.currentFolder();
        if (!folder.empty())
            m_profile.writeString(kSection, kRootKey, folder);
        m_link.quit();
    } else {
        m_link.launch(BrowserStartFolder(m_profile.readString(kSection, kRootKey, kRootDefault),
                                         shell::toUtf8String(m_folderEdit->text())));
    }
    m_browserCheck->setChecked(m_link.isOpen());
}

void CCutOutDlg::onChooseFolder()
{
    const std::string chosen =
        m_prompter.chooseFolder(kChooserPrompt, m_folderEdit->path());
    if (chosen.empty())
        return;
    m_folderEdit->setPath(chosen);
    m_link.showFolder(chosen);
}

bool CCutOutDlg::ensureFolder(const std::string& folder)
{
    if (base::isFolder(folder))
        return true;
    if (!m_prompter.askYesNo(folder + " は存在しません。作成しますか？"))
        return false;
    if (MakeFolderWithParents(folder) != 0) {
        m_prompter.tell(core::withReason(folder + " を作成できません。", core::systemReason(errno)));
        return false;
    }
    return true;
}

void CCutOutDlg::accept()
{
    const std::string folder = m_folderEdit->path();
    if (!ensureFolder(folder)) {
        reject();
        return;
    }
    m_folder = folder;
    // Folder names differ by case on Linux: /x/Out and /x/out are two folders.
    if (m_link.currentFolder() != m_folder) {
        m_link.showFolder(m_folder);
        m_profile.writeString(kSection, kRootKey, m_folder);
    }
    QDialog::accept();
}

void CCutOutDlg::done(int result)
{
    writeSettings();
    QDialog::done(result);
}

} // namespace cutter
