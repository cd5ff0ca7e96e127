#include "cutter/tools/windows/g_conv_dlg.h"

#include "base/file_kind.h"
#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "cutter/cutout/fit_to_canvas.h"
#include "cutter/cutout/output_path.h"
#include "cutter/dialogs/colour_swatch.h"
#include "cutter/dialogs/cut_out_dlg.h"
#include "cutter/dialogs/integer_edit.h"
#include "cutter/dialogs/over_write_dlg.h"
#include "cutter/dialogs/progress_dlg.h"
#include "cutter/tools/conversion/conversion_texts.h"
#include "cutter/tools/conversion/convert_files.h"
#include "cutter/tools/file_list/list_ctrl_ex.h"
#include "cutter/tools/windows/macro_dlg.h"
#include "shell_common/absolute_path.h"
#include "shell_common/path_bytes.h"
#include "shell_common/picture_image.h"
#include "shell_common/utf8_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace cutter {
namespace {

using shell::toQString;

constexpr const char* kFileTypes[] = {"全ての画像", "BMP", "JPG", "TIF", "GIF", "PNG", "PSD"};
constexpr const char* kAlphaTexts[] = {"出力フォーマットの指定にかかわらずPNG形式で出力する。",
                                       "アルファチャネルを破棄して指定された出力フォーマットで出力する。",
                                       "アルファチャネルを指定の背景色で処理し指定された出力フォーマットで出力する。"};
constexpr const char* kMarginTexts[] = {"縦横余白", "横余白", "縦横余白正方"};
constexpr int kPreviewSide = 96;
constexpr int kPreviewSharpness = 60;
constexpr core::COLORREF kWhite = 0xFFFFFF;

// A 16 x 16 icon of the picture type: a page with the type's letters.
QIcon typeIcon(int type)
{
    static const QColor kColours[] = {QColor(0x30, 0x60, 0xC0), QColor(0xC0, 0x50, 0x20), QColor(0x20, 0x90, 0x50),
                                      QColor(0x90, 0x30, 0xA0), QColor(0x10, 0x80, 0xA0), QColor(0x20, 0x40, 0x80)};
    if (type < 0 || type >= int(std::size(kColours)))
        return {};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.fillRect(QRect(2, 1, 12, 14), Qt::white);
    p.setPen(kColours[type]);
    p.drawRect(QRect(2, 1, 11, 13));
    p.fillRect(QRect(4, 9, 8, 4), kColours[type]);
    return QIcon(pixmap);
}

} // namespace

CGconvDlg::CGconvDlg(QWidget* parent, core::Profile& profile, core::Prompter& prompter, BrowserLink& link)
    : QDialog(parent), m_profile(profile), m_prompter(prompter), m_link(link)
{
    setObjectName("gconvDlg");
    setWindowTitle(toQString("画像変換"));
    m_settings = readConversionToolSettings(profile);
    if (!base::isFolder(m_settings.folder))
        m_settings.folder = ".";
    buildControls();
    showSettings();
    FillFileList(true);
}

CGconvDlg::~CGconvDlg() = default;

void CGconvDlg::buildControls()
{
    auto* top = new QGridLayout(this);

    // Source folder, file type, list.
    auto* folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(this);
    m_folder->setObjectName("folderEdit");
    m_folder->setReadOnly(true);
    auto* browse = new QPushButton(toQString("参照"), this);
    browse->setObjectName("browseButton");
    auto* up = new QPushButton(toQString("↑"), this);
    up->setObjectName("upButton");
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(up);
    folderRow->addWidget(browse);
    top->addLayout(folderRow, 0, 0, 1, 2);

    auto* listColumn = new QVBoxLayout;
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(toQString("ﾌｧｲﾙの種類"), this));
    m_fileType = new QComboBox(this);
    m_fileType->setObjectName("fileTypeCombo");
    m_fileType->setEditable(true);
    m_fileType->setInsertPolicy(QComboBox::NoInsert);
    for (const char* text : kFileTypes)
        m_fileType->addItem(toQString(text));
    typeRow->addWidget(m_fileType, 1);
    auto* selectAll = new QPushButton(toQString("すべて選択"), this);
    selectAll->setObjectName("selectAllButton");
    typeRow->addWidget(selectAll);
    listColumn->addLayout(typeRow);
    m_list = new CListCtrlEx(this);
    m_list->setObjectName("fileList");
    m_list->insertColumn(0, toQString("ﾌｧｲﾙ名"), 150);
    m_list->insertColumn(1, toQString("ﾌｧｲﾙの説明"), 80);
    m_list->insertColumn(2, toQString("ｻｲｽﾞ"), 80);
    m_list->insertColumn(3, toQString("日付"), 150);
    m_list->SetFullRowSel(true);
    m_list->setMinimumSize(470, 260);
    listColumn->addWidget(m_list, 1);
    top->addLayout(listColumn, 1, 0);

    // Preview, name, output form.
    auto* side = new QVBoxLayout;
    m_preview = new QCheckBox(toQString("プレビュー"), this);
    m_preview->setObjectName("previewCheck");
    m_previewPicture = new QLabel(this);
    m_previewPicture->setObjectName("previewPicture");
    m_previewPicture->setFixedSize(kPreviewSide + 2, kPreviewSide + 2);
    m_previewPicture->setFrameShape(QFrame::Box);
    side->addWidget(m_preview);
    side->addWidget(m_previewPicture);
    side->addWidget(new QLabel(toQString("出力名"), this));
    m_outName = new QLineEdit(this);
    m_outName->setObjectName("outNameEdit");
    m_outName->setMaxLength(260);
    side->addWidget(m_outName);
    auto* macro = new QPushButton(toQString("出力名マクロの説明"), this);
    macro->setObjectName("macroButton");
    side->addWidget(macro);
    side->addWidget(new QLabel(toQString("出力形式"), this));
    m_outputType = new QComboBox(this);
    m_outputType->setObjectName("outputTypeCombo");
    for (const OutputType& type : kOutputTypes)
        m_outputType->addItem(toQString(type.text));
    side->addWidget(m_outputType);
    side->addWidget(new QLabel(toQString("回転"), this));
    m_rotation = new QComboBox(this);
    m_rotation->setObjectName("rotationCombo");
    for (const char* text : gconv::kRotationTexts)
        m_rotation->addItem(toQString(text));
    side->addWidget(m_rotation);
    m_sharpness = new QCheckBox(toQString("シャープ"), this);
    m_sharpness->setObjectName("sharpnessCheck");
    side->addWidget(m_sharpness);
    side->addStretch(1);
    top->addLayout(side, 1, 1);

    // Scaling.
    auto* scaling = new QGroupBox(toQString("出力サイズ"), this);
    auto* scalingGrid = new QGridLayout(scaling);
    m_byMagnification = new QRadioButton(toQString("倍率"), scaling);
    m_byMagnification->setObjectName("magnificationRadio");
    m_bySize = new QRadioButton(toQString("サイズ"), scaling);
    m_bySize->setObjectName("sizeRadio");
    m_magnification = makeIntegerEdit(scaling, "magnificationEdit");
    m_width = makeIntegerEdit(scaling, "widthEdit");
    m_height = makeIntegerEdit(scaling, "heightEdit");
    m_baseRect = new QCheckBox(toQString("ベース矩形を付ける"), scaling);
    m_baseRect->setObjectName("baseRectCheck");
    m_baseColourButton = new QPushButton(toQString("設定"), scaling);
    m_baseColourButton->setObjectName("baseColourButton");
    m_baseSwatch = new ColourSwatch(scaling);
    m_baseSwatch->setObjectName("baseSwatch");
    scalingGrid->addWidget(m_byMagnification, 0, 0);
    scalingGrid->addWidget(m_magnification, 0, 1);
    scalingGrid->addWidget(new QLabel(toQString("%"), scaling), 0, 2);
    scalingGrid->addWidget(m_bySize, 1, 0);
    scalingGrid->addWidget(m_width, 1, 1);
    scalingGrid->addWidget(new QLabel(toQString("×"), scaling), 1, 2);
    scalingGrid->addWidget(m_height, 1, 3);
    scalingGrid->addWidget(m_baseRect, 2, 0, 1, 2);
    scalingGrid->addWidget(m_baseSwatch, 2, 2);
    scalingGrid->addWidget(m_baseColourButton, 2, 3);
    top->addWidget(scaling, 2, 0);

    // Alpha handling and margins.
    auto* alpha = new QGroupBox(toQString("アルファチャネル付きPNG"), this);
    auto* alphaLayout = new QGridLayout(alpha);
    m_alphaGroup = new QButtonGroup(this);
    const char* alphaNames[] = {"alphaKeepRadio", "alphaDropRadio", "alphaBlendRadio"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(toQString(kAlphaTexts[i]), alpha);
        radio->setObjectName(alphaNames[i]);
        m_alphaGroup->addButton(radio, i);
        alphaLayout->addWidget(radio, i, 0, 1, 3);
    }
    m_alphaLabel = new QLabel(toQString("背景色"), alpha);
    m_alphaLabel->setObjectName("alphaColourLabel");
    m_alphaSwatch = new ColourSwatch(alpha);
    m_alphaSwatch->setObjectName("alphaSwatch");
    m_alphaColourButton = new QPushButton(toQString("設定"), alpha);
    m_alphaColourButton->setObjectName("alphaColourButton");
    alphaLayout->addWidget(m_alphaLabel, 3, 0);
    alphaLayout->addWidget(m_alphaSwatch, 3, 1);
    alphaLayout->addWidget(m_alphaColourButton, 3, 2);
    top->addWidget(alpha, 3, 0, 1, 2);

    auto* margins = new QGroupBox(this);
    auto* marginLayout = new QHBoxLayout(margins);
    m_margins = new QCheckBox(toQString("余白削除"), margins);
    m_margins->setObjectName("marginCheck");
    marginLayout->addWidget(m_margins);
    m_marginGroup = new QButtonGroup(this);
    const char* marginNames[] = {"marginAllRadio", "marginSidesRadio", "marginSquareRadio"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(toQString(kMarginTexts[i]), margins);
        radio->setObjectName(marginNames[i]);
        m_marginGroup->addButton(radio, i);
        marginLayout->addWidget(radio);
        m_marginControls.append(radio);
    }
    auto* amountLabel = new QLabel(toQString("余白"), margins);
    m_marginAmount = makeIntegerEdit(margins, "marginEdit");
    auto* unit = new QLabel(toQString("dot"), margins);
    marginLayout->addWidget(amountLabel);
    marginLayout->addWidget(m_marginAmount);
    marginLayout->addWidget(unit);
    m_marginControls << amountLabel << m_marginAmount << unit;
    top->addWidget(margins, 2, 1);

    auto* buttons = new QHBoxLayout;
    auto* convert = new QPushButton(toQString("変　換"), this);
    convert->setObjectName("convertButton");
    convert->setDefault(true);
    auto* close = new QPushButton(toQString("閉じる"), this);
    close->setObjectName("closeButton");
    buttons->addStretch(1);
    buttons->addWidget(convert);
    buttons->addWidget(close);
    top->addLayout(buttons, 4, 0, 1, 2);

    m_filterTimer = new QTimer(this);
    m_filterTimer->setSingleShot(true);
    m_filterTimer->setInterval(kFilterDelayMs);

    connect(convert, &QPushButton::clicked, this, &CGconvDlg::onConvert);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &CGconvDlg::onBrowse);
    connect(up, &QPushButton::clicked, this, &CGconvDlg::onFolderUp);
    connect(selectAll, &QPushButton::clicked, m_list, &QAbstractItemView::selectAll);
    connect(macro, &QPushButton::clicked, this, [this] { CMacroDlg(this).exec(); });
    connect(m_fileType, &QComboBox::activated, this, [this](int index) {
        m_filterTimer->stop();
        m_settings.fileType = m_fileType->itemText(index).toStdString();
        FillFileList(false);
    });
    connect(m_fileType->lineEdit(), &QLineEdit::textEdited, m_filterTimer, qOverload<>(&QTimer::start));
    connect(m_filterTimer, &QTimer::timeout, this, [this] {
        m_settings.fileType = m_fileType->currentText().toStdString();
        FillFileList(false);
    });
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &CGconvDlg::onSortColumn);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CGconvDlg::UpdatePreview);
    connect(m_preview, &QCheckBox::toggled, this, &CGconvDlg::UpdatePreview);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(m_byMagnification), static_cast<QAbstractButton*>(m_bySize),
                               static_cast<QAbstractButton*>(m_baseRect), static_cast<QAbstractButton*>(m_margins)})
        connect(b, &QAbstractButton::toggled, this, &CGconvDlg::enableControls);
    connect(m_alphaGroup, &QButtonGroup::idToggled, this, &CGconvDlg::enableControls);
    connect(m_baseColourButton, &QPushButton::clicked, this,
            [this] { chooseColour(m_settings.baseColour, m_baseSwatch); });
    connect(m_alphaColourButton, &QPushButton::clicked, this,
            [this] { chooseColour(m_settings.alphaColour, m_alphaSwatch); });
}

void CGconvDlg::showSettings()
{
    const ConversionToolSettings& s = m_settings;
    (s.scaling.outputMode == GConvSettings::kBySize ? m_bySize : m_byMagnification)->setChecked(true);
    m_magnification->setText(QString::number(s.scaling.magnification));
    m_width->setText(QString::number(s.scaling.outputWidth));
    m_height->setText(QString::number(s.scaling.outputHeight));
    m_baseRect->setChecked(s.baseRect == 1);
    m_baseSwatch->setColour(s.baseColour);
    m_fileType->setEditText(toQString(s.fileType));
    m_folder->setText(shell::shownPath(s.folder));
    m_outName->setText(toQString(s.outName));
    m_preview->setChecked(s.preview == 1);
    m_sharpness->setChecked(s.scaling.sharpness == 1);
    m_outputType->setCurrentIndex(s.outputType);
    m_rotation->setCurrentIndex(s.scaling.rotation);
    m_alphaGroup->button(s.alphaHandling)->setChecked(true);
    m_alphaSwatch->setColour(s.alphaColour);
    m_margins->setChecked(s.removeMargins == 1);
    m_marginGroup->button(s.marginMode)->setChecked(true);
    m_marginAmount->setText(QString::number(s.marginAmount));
    enableControls();
}

void CGconvDlg::enableControls()
{
    const bool bySize = m_bySize->isChecked();
    m_magnification->setEnabled(!bySize);
    m_width->setEnabled(bySize);
    m_height->setEnabled(bySize);
    m_baseRect->setEnabled(bySize);
    const bool base = bySize && m_baseRect->isChecked();
    m_baseColourButton->setEnabled(base);
    m_baseSwatch->setShown(base);
    const bool blend = m_alphaGroup->checkedId() == kAlphaBlend;
    m_alphaLabel->setEnabled(blend);
    m_alphaColourButton->setEnabled(blend);
    m_alphaSwatch->setShown(blend);
    for (QWidget* w : m_marginControls)
        w->setEnabled(m_margins->isChecked());
}

void CGconvDlg::chooseColour(core::COLORREF& colour, ColourSwatch* swatch)
{
    if (const std::optional<core::COLORREF> chosen = m_prompter.chooseColour(colour)) {
        colour = *chosen;
        swatch->setColour(colour);
    }
}

bool CGconvDlg::takeSettings(bool tellErrors)
{
    ConversionToolSettings s = m_settings;
    // Quietly, an edit out of range keeps its value from before.
    auto readIntegerEdit = [&](QLineEdit& edit, IntRange range, core::Prompter& prompter) -> std::optional<int> {
        if (tellErrors)
            return cutter::readIntegerEdit(edit, range, prompter);
        bool ok = false;
        const int value = edit.text().trimmed().toInt(&ok);
        if (ok && value >= range.min && value <= range.max)
            return value;
        if (&edit == m_magnification)
            return s.scaling.magnification;
        if (&edit == m_width)
            return s.scaling.outputWidth;
        if (&edit == m_height)
            return s.scaling.outputHeight;
        return s.marginAmount;
    };
    s.scaling.outputMode = m_bySize->isChecked() ? GConvSettings::kBySize : GConvSettings::kByMagnification;
    if (!m_bySize->isChecked()) {
        const auto mag =
            readIntegerEdit(*m_magnification, {gconv::kMagnificationMin, gconv::kMagnificationMax}, m_prompter);
        if (!mag)
            return false;
        s.scaling.magnification = *mag;
    } else {
        const auto width = readIntegerEdit(*m_width, {gconv::kSideMin, gconv::kSideMax}, m_prompter);
        if (!width)
            return false;
        const auto height = readIntegerEdit(*m_height, {gconv::kSideMin, gconv::kSideMax}, m_prompter);
        if (!height)
            return false;
        s.scaling.outputWidth = *width;
        s.scaling.outputHeight = *height;
    }
    if (m_margins->isChecked()) {
        const auto amount =
            readIntegerEdit(*m_marginAmount, {gconv_tool::kMarginMin, gconv_tool::kMarginMax}, m_prompter);
        if (!amount)
            return false;
        s.marginAmount = *amount;
    }
    s.baseRect = m_baseRect->isChecked() ? 1 : 0;
    s.outName = m_outName->text().toStdString();
    s.preview = m_preview->isChecked() ? 1 : 0;
    s.scaling.sharpness = m_sharpness->isChecked() ? 1 : 0;
    s.outputType = m_outputType->currentIndex();
    s.scaling.rotation = m_rotation->currentIndex();
    s.alphaHandling = m_alphaGroup->checkedId();
    s.removeMargins = m_margins->isChecked() ? 1 : 0;
    s.marginMode = m_marginGroup->checkedId();
    m_settings = std::move(s);
    return true;
}

void CGconvDlg::FillFileList(bool fromDisk)
{
    if (fromDisk || !m_listing) {
        core::FreePictureFileList(m_listing);
        m_listing = core::ListPictureFiles(m_settings.folder, [this](std::string_view t) { m_prompter.tell(t); });
    }
    m_rows = m_listing ? cutter::FillFileList(*m_listing, m_settings.fileType) : std::vector<FileListRow>{};
    showRows();
}

void CGconvDlg::showRows()
{
    QStandardItemModel* model = m_list->listModel();
    model->removeRows(0, model->rowCount());
    for (const FileListRow& row : m_rows) {
        auto* name = new QStandardItem(typeIcon(row.type), shell::shownPath(row.entry->name));
        name->setData(shell::pathData(row.entry->name), Qt::UserRole);
        model->appendRow({name, new QStandardItem(toQString(row.typeText)), new QStandardItem(toQString(row.sizeText)),
                          new QStandardItem(toQString(row.dateText))});
    }
}

void CGconvDlg::onSortColumn(int column)
{
    if (column < 0 || column >= int(m_descending.size()))
        return;
    m_descending[size_t(column)] = !m_descending[size_t(column)];
    const int kind = column + (m_descending[size_t(column)] ? kDescending : 0);
    std::stable_sort(m_rows.begin(), m_rows.end(), [kind](const FileListRow& a, const FileListRow& b) {
        return compareFileEntries(kind, *a.entry, *b.entry) < 0;
    });
    showRows();
}

std::vector<std::string> CGconvDlg::selectedNames() const
{
    std::vector<std::string> names;
    const QStandardItemModel* model = m_list->listModel();
    for (int row = 0; row < model->rowCount(); ++row)
        if (m_list->selectionModel()->isRowSelected(row, {}))
            names.push_back(shell::pathOfData(model->item(row)->data(Qt::UserRole)));
    return names;
}

void CGconvDlg::UpdatePreview()
{
    const std::vector<std::string> names = selectedNames();
    if (!m_preview->isChecked() || names.size() != 1) {
        m_previewPicture->clear();
        return;
    }
    core::CDibCtrl loader;
    loader.SetPngBackground(kWhite);
    loader.setReporter([this](std::string_view t) { m_prompter.tell(t); });
    const std::string path = pathInFolder(m_settings.folder, names.front());
    core::Picture pic = loader.FitPicture(loader.LoadPictureFile(path.c_str(), 0), kPreviewSide, kPreviewSide);
    const auto layout = core::inspectDib(pic);
    if (!layout) {
        m_previewPicture->clear();
        return;
    }
    pic = layout->bitCount == 1 ? loader.Conv1to8Grey(pic) : loader.SharpenPicture(std::move(pic), kPreviewSharpness);
    pic = FitToCanvas(pic, kPreviewSide, kPreviewSide, kWhite);
    m_previewPicture->setPixmap(QPixmap::fromImage(shell::pictureToImage(pic)));
}

void CGconvDlg::onBrowse()
{
    const std::string start = m_settings.folder == "." ? shell::currentFolder() : m_settings.folder;
    const std::string chosen = m_prompter.chooseFolder("ﾌｫﾙﾀﾞを選択してください", start);
    if (chosen.empty())
        return;
    m_settings.folder = chosen;
    m_folder->setText(shell::shownPath(chosen));
    m_previewPicture->clear();
    FillFileList(true);
}

void CGconvDlg::onFolderUp()
{
    std::string folder = m_settings.folder == "." ? shell::currentFolder() : m_settings.folder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return;
    // The root keeps its "/".
    folder.resize(slash == 0 ? 1 : slash);
    m_settings.folder = folder;
    m_folder->setText(shell::shownPath(folder));
    FillFileList(true);
}

void CGconvDlg::onConvert()
{
    const std::vector<std::string> names = selectedNames();
    if (names.empty()) {
        m_prompter.tell(conversion_text::kNothingSelected);
        return;
    }
    if (!takeSettings(true))
        return;
    CCutOutDlg options(int(names.size()), CCutOutDlg::kModeConversion, this, m_profile, m_prompter, m_link);
    if (options.exec() != QDialog::Accepted)
        return;
    ConversionEngine engine(m_settings, m_prompter);
    engine.writer().setKeepMetadata(options.keepMetadata());
    COverWriteDlg overwrite(this);
    CProgressDlg progress(this, toQString(conversion_text::kProgressCaption));
    ConvertFiles(engine, m_prompter, m_settings.folder, names, options.folder(), options.overwriteAlways(),
                 {&overwrite, &progress});
}

void CGconvDlg::done(int result)
{
    takeSettings(false);
    m_settings.fileType = m_fileType->currentText().toStdString();
    writeConversionToolSettings(m_profile, m_settings);
    core::FreePictureFileList(m_listing);
    QDialog::done(result);
}

} // namespace cutter
