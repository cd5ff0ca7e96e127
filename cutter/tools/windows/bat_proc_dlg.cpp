#include "cutter/tools/windows/bat_proc_dlg.h"

#include "cutter/tools/batch/batch_drop.h"
#include "cutter/tools/batch/batch_texts.h"
#include "cutter/tools/file_list/list_ctrl_ex.h"
#include "cutter/tools/windows/batch_marks.h"
#include "shell_common/path_bytes.h"
#include "shell_common/path_line_edit.h"
#include "shell_common/utf8_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace cutter {
namespace {

using shell::toQString;

constexpr int kPathLimit = 260;
constexpr int kMarkRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;
constexpr const char* kOverwriteTexts[] = {"同一名のファイルがあった場合は無条件に上書きする。",
                                           "同一名のファイルがあった場合はダイアログを出す。",
                                           "同一名のファイルがあった場合は上書きしない。"};

// The folder of a path: up to its last "/"; a path without one is taken whole.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

CBatProcDlg::CBatProcDlg(QWidget* parent, core::Profile& profile, core::Prompter& prompter)
    : QDialog(parent), m_profile(profile), m_prompter(prompter),
      m_openFolder([](const std::string& folder) {
          QDesktopServices::openUrl(shell::urlOfPath(folder));
      })
{
    setObjectName("batProcDlg");
    setWindowTitle(toQString("バッチ処理ダイアログ"));
    setAcceptDrops(true);
    buildControls();

    const BatchSettings settings = readBatchSettings(profile);
    m_overwrite->button(settings.overwriteMode)->setChecked(true);
    m_frameInfo->setPath(settings.frameInfoFile);
    m_outFolder->setPath(settings.outFolder);
    for (const BatchEntry& entry : readBatchList(profile, fileExists))
        appendEntry(entry);
}

void CBatProcDlg::buildControls()
{
    auto* top = new QVBoxLayout(this);
    m_list = new CListCtrlEx(this);
    m_list->setObjectName("batchList");
    m_list->insertColumn(0, toQString("ファイル"), 510);
    m_list->SetFullRowSel(true);
    m_list->setMinimumSize(530, 220);
    m_list->setAcceptDrops(false);
    top->addWidget(m_list, 1);

    auto* listButtons = new QHBoxLayout;
    auto* explorer = new QPushButton(toQString("エクスプローラー"), this);
    explorer->setObjectName("explorerButton");
    auto* remove = new QPushButton(toQString("削除"), this);
    remove->setObjectName("removeButton");
    auto* selectAll = new QPushButton(toQString("全選択"), this);
    selectAll->setObjectName("selectAllButton");
    listButtons->addWidget(explorer);
    listButtons->addStretch(1);
    listButtons->addWidget(remove);
    listButtons->addWidget(selectAll);
    top->addLayout(listButtons);

    auto* paths = new QGridLayout;
    m_frameInfo = new shell::PathLineEdit(this);
    m_frameInfo->setObjectName("frameInfoEdit");
    m_frameInfo->setMaxLength(kPathLimit);
    auto* frameInfoButton = new QPushButton(toQString("参　照"), this);
    frameInfoButton->setObjectName("frameInfoButton");
    m_outFolder = new shell::PathLineEdit(this);
    m_outFolder->setObjectName("outFolderEdit");
    m_outFolder->setMaxLength(kPathLimit);
    auto* folderButton = new QPushButton(toQString("参　照"), this);
    folderButton->setObjectName("outFolderButton");
    paths->addWidget(new QLabel(toQString("枠情報ファイルの指定"), this), 0, 0);
    paths->addWidget(m_frameInfo, 0, 1);
    paths->addWidget(frameInfoButton, 0, 2);
    paths->addWidget(new QLabel(toQString("出力フォルダ"), this), 1, 0);
    paths->addWidget(m_outFolder, 1, 1);
    paths->addWidget(folderButton, 1, 2);
    top->addLayout(paths);

    auto* group = new QGroupBox(toQString("同一ファイル名があった場合の処理"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_overwrite = new QButtonGroup(this);
    const char* names[] = {"overwriteAlwaysRadio", "overwriteAskRadio", "overwriteNeverRadio"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(toQString(kOverwriteTexts[i]), group);
        radio->setObjectName(names[i]);
        m_overwrite->addButton(radio, i);
        groupLayout->addWidget(radio);
    }
    top->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* start = new QPushButton(toQString("バッチスタート"), this);
    start->setObjectName("startButton");
    start->setDefault(true);
    auto* close = new QPushButton(toQString("閉じる"), this);
    close->setObjectName("closeButton");
    buttons->addStretch(1);
    buttons->addWidget(start);
    buttons->addWidget(close);
    top->addLayout(buttons);

    connect(explorer, &QPushButton::clicked, this, &CBatProcDlg::onExplorer);
    connect(remove, &QPushButton::clicked, this, &CBatProcDlg::onRemove);
    connect(selectAll, &QPushButton::clicked, m_list, &QAbstractItemView::selectAll);
    connect(frameInfoButton, &QPushButton::clicked, this, &CBatProcDlg::onChooseFrameInfo);
    connect(folderButton, &QPushButton::clicked, this, &CBatProcDlg::onChooseFolder);
    connect(start, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void CBatProcDlg::appendEntry(const BatchEntry& entry)
{
    auto* item = new QStandardItem(batchMarkIcon(entry.mark), shell::shownPath(entry.path));
    item->setData(entry.mark, kMarkRole);
    item->setData(shell::pathData(entry.path), kPathRole);
    m_list->listModel()->appendRow(item);
}

std::vector<BatchEntry> CBatProcDlg::entries() const
{
    std::vector<BatchEntry> list;
    const QStandardItemModel* model = m_list->listModel();
    for (int row = 0; row < model->rowCount(); ++row)
        list.push_back({shell::pathOfData(model->item(row)->data(kPathRole)), model->item(row)->data(kMarkRole).toInt()});
    return list;
}

void CBatProcDlg::addDroppedFiles(const std::vector<std::string>& paths)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const std::string& path : paths) {
        if (IsBatchPicture(path)) {
            appendEntry({path, kMarkPending});
        } else {
            QApplication::restoreOverrideCursor();
            m_prompter.tell(batch_text::notProcessable(path));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    QApplication::restoreOverrideCursor();
}

void CBatProcDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CBatProcDlg::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = shell::localPathsOf(event->mimeData());
    event->acceptProposedAction();
    addDroppedFiles(paths);
}

void CBatProcDlg::onExplorer()
{
    const std::vector<BatchEntry> list = entries();
    m_openFolder(list.empty() ? std::string() : folderOf(list.back().path));
}

void CBatProcDlg::onRemove()
{
    QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        m_prompter.tell(batch_text::kNothingSelected);
        return;
    }
    if (!m_prompter.askYesNo(batch_text::removeQuestion(int(rows.size()))))
        return;
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
    for (const QModelIndex& index : rows)
        m_list->listModel()->removeRow(index.row());
}

void CBatProcDlg::onChooseFrameInfo()
{
    QFileDialog dialog(this, toQString("枠情報ﾌｧｲﾙ指定"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({toQString("枠ファイル (*.wif)"), toQString("全てのファイル (*)")});
    dialog.selectFile(toQString("WakuInfo.wif"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_frameInfo->setPath(shell::toUtf8String(dialog.selectedFiles().front()));
}

void CBatProcDlg::onChooseFolder()
{
    const std::string chosen =
        m_prompter.chooseFolder("ﾌｫﾙﾀﾞを選択してください", m_outFolder->path());
    if (!chosen.empty())
        m_outFolder->setPath(chosen);
}

void CBatProcDlg::done(int result)
{
    BatchSettings settings;
    settings.overwriteMode = OverwriteMode(std::clamp(m_overwrite->checkedId(), 0, int(kOverwriteNever)));
    settings.frameInfoFile = m_frameInfo->path();
    settings.outFolder = m_outFolder->path();
    writeBatchSettings(m_profile, settings);
    writeBatchList(m_profile, entries());
    QDialog::done(result);
}

} // namespace cutter
