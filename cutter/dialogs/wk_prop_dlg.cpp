#include "cutter/dialogs/wk_prop_dlg.h"

#include "cutter/dialogs/colour_swatch.h"
#include "cutter/dialogs/dialog_buttons.h"
#include "cutter/dialogs/integer_edit.h"
#include "cutter/document/output_types.h"
#include "shell_common/path_line_edit.h"
#include "shell_common/utf8_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cutter {
namespace {

using shell::toQString;

QLabel* dotLabel(QWidget* parent)
{
    return new QLabel(QStringLiteral("dot"), parent);
}

// "label [edit] dot" in a grid row.
void addSizeRow(QGridLayout* grid, int row, int column, const char* label, QLineEdit* edit)
{
    auto* text = new QLabel(toQString(label), edit->parentWidget());
    text->setBuddy(edit);
    grid->addWidget(text, row, column);
    grid->addWidget(edit, row, column + 1);
    grid->addWidget(dotLabel(edit->parentWidget()), row, column + 2);
}

} // namespace

CWkPropDlg::CWkPropDlg(FramePropertyTarget* target, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_target(target), m_prompter(prompter)
{
    setModal(false);
    buildControls();
    connectEdits();
    LoadProperties(WkFrame{}, kPropertyDefault, false);
}

CWkPropDlg::~CWkPropDlg()
{
    tellTargetClosed();
}

void CWkPropDlg::buildControls()
{
    auto* nameLabel = new QLabel(toQString("出力名"), this);
    m_name = new shell::PathLineEdit(this);
    m_name->setObjectName("nameEdit");
    m_name->setMaxLength(kPropertyNameLimit);
    m_name->setMinimumWidth(300);
    nameLabel->setBuddy(m_name);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);

    auto* modeGroup = new QGroupBox(toQString("モード"), this);
    m_byMagnification = new QRadioButton(toQString("倍率"), modeGroup);
    m_bySize = new QRadioButton(toQString("サイズ"), modeGroup);
    m_byMagnification->setObjectName("magnificationRadio");
    m_bySize->setObjectName("sizeRadio");
    auto* modeLayout = new QVBoxLayout(modeGroup);
    modeLayout->addWidget(m_byMagnification);
    modeLayout->addWidget(m_bySize);

    auto* magnificationGroup = new QGroupBox(toQString("倍率"), this);
    m_magnification = makeIntegerEdit(magnificationGroup, "magnificationEdit");
    auto* magnificationLayout = new QHBoxLayout(magnificationGroup);
    magnificationLayout->addWidget(m_magnification);
    magnificationLayout->addWidget(new QLabel(QStringLiteral("%"), magnificationGroup));
    magnificationLayout->addWidget(new QLabel(toQString("(20% ～500%)"), magnificationGroup));
    magnificationLayout->addStretch();

    auto* sizeGroup = new QGroupBox(toQString("サイズ"), this);
    m_outputWidth = makeIntegerEdit(sizeGroup, "outputWidthEdit");
    m_outputHeight = makeIntegerEdit(sizeGroup, "outputHeightEdit");
    auto* sizeLayout = new QGridLayout(sizeGroup);
    addSizeRow(sizeLayout, 0, 0, "幅", m_outputWidth);
    addSizeRow(sizeLayout, 0, 3, "高さ", m_outputHeight);
    sizeLayout->setColumnStretch(6, 1);

    m_baseRect = new QCheckBox(toQString("ベース矩形を付ける"), this);
    m_baseRect->setObjectName("baseRectCheck");
    auto* backgroundLabel = new QLabel(toQString("背景色"), this);
    m_swatch = new ColourSwatch(this);
    m_swatch->setObjectName("swatch");
    m_colourButton = new QPushButton(toQString("設定"), this);
    m_colourButton->setObjectName("colourButton");
    m_colourButton->setAutoDefault(false);
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(m_baseRect);
    baseRow->addStretch();
    baseRow->addWidget(backgroundLabel);
    baseRow->addWidget(m_swatch);
    baseRow->addWidget(m_colourButton);

    auto* typeLabel = new QLabel(toQString("出力フォーマット"), this);
    m_outputType = new QComboBox(this);
    m_outputType->setObjectName("outputTypeCombo");
    typeLabel->setBuddy(m_outputType);
    m_sharpening = new QCheckBox(toQString("シャープネス"), this);
    m_sharpening->setObjectName("sharpeningCheck");
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(m_outputType, 1);
    typeRow->addSpacing(12);
    typeRow->addWidget(m_sharpening);

    auto* frameGroup = new QGroupBox(toQString("枠サイズ・位置"), this);
    m_left = makeIntegerEdit(frameGroup, "leftEdit");
    m_top = makeIntegerEdit(frameGroup, "topEdit");
    m_width = makeIntegerEdit(frameGroup, "widthEdit");
    m_height = makeIntegerEdit(frameGroup, "heightEdit");
    auto* frameLayout = new QGridLayout(frameGroup);
    addSizeRow(frameLayout, 0, 0, "位置X", m_left);
    addSizeRow(frameLayout, 0, 3, "位置Y", m_top);
    addSizeRow(frameLayout, 1, 0, "幅", m_width);
    addSizeRow(frameLayout, 1, 3, "高さ", m_height);
    frameLayout->setColumnStretch(6, 1);

    const DialogButtons okCancel = makeDialogButtons(*this, "OK", "okButton");
    m_applyButton = new QPushButton(toQString("適用"), this);
    m_applyButton->setObjectName("applyButton");
    m_applyButton->setAutoDefault(false);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(okCancel.accept);
    buttonRow->addWidget(okCancel.cancel);
    buttonRow->addWidget(m_applyButton);

    auto* outputGrid = new QGridLayout;
    outputGrid->addWidget(modeGroup, 0, 0, 2, 1);
    outputGrid->addWidget(magnificationGroup, 0, 1);
    outputGrid->addWidget(sizeGroup, 1, 1);

    auto* top = new QVBoxLayout(this);
    top->addLayout(nameRow);
    top->addLayout(outputGrid);
    top->addLayout(baseRow);
    top->addLayout(typeRow);
    top->addWidget(frameGroup);
    top->addLayout(buttonRow);

    connect(m_applyButton, &QPushButton::clicked, this, &CWkPropDlg::Apply);

    m_controls = {
        {prop_control::kName, m_name},           {prop_control::kLeft, m_left},
        {prop_control::kTop, m_top},             {prop_control::kWidth, m_width},
        {prop_control::kHeight, m_height},       {prop_control::kMagnification, m_magnification},
        {prop_control::kOutputWidth, m_outputWidth}, {prop_control::kOutputHeight, m_outputHeight},
    };
}

void CWkPropDlg::connectEdits()
{
    // Only the user's own edits count as changes, never the dialog filling its fields.
    const auto onEdit = [this](QLineEdit* edit, int bits) {
        connect(edit, &QLineEdit::textEdited, this, [this, bits] { noteChange(bits); });
    };
    onEdit(m_name, kChangedName);
    onEdit(m_magnification, kChangedMagnification);
    onEdit(m_outputWidth, kChangedOutputSize);
    onEdit(m_outputHeight, kChangedOutputSize);
    for (QLineEdit* position : {m_left, m_top, m_width, m_height})
        onEdit(position, 0);
    for (QRadioButton* radio : {m_byMagnification, m_bySize}) {
        connect(radio, &QRadioButton::clicked, this, [this] {
            noteChange(kChangedOutputMode);
            updateEnabling();
        });
    }
    connect(m_baseRect, &QCheckBox::clicked, this, [this] {
        noteChange(kChangedBaseRect);
        updateEnabling();
    });
    connect(m_outputType, &QComboBox::activated, this, [this] { noteChange(kChangedOutputType); });
    connect(m_sharpening, &QCheckBox::clicked, this, [this] { noteChange(kChangedSharpening); });
    connect(m_colourButton, &QPushButton::clicked, this, &CWkPropDlg::chooseColour);
}

void CWkPropDlg::LoadProperties(const WkFrame& record, int mode, bool alphaHeld)
{
    m_editor.load(record, mode, alphaHeld);
    m_outputType->clear();
    for (int type : m_editor.outputTypeChoices())
        m_outputType->addItem(toQString(kOutputTypes[size_t(type)].text));
    showFields();
    setWindowTitle(toQString(propertyCaption(mode)));
}

void CWkPropDlg::RefreshFromSelection(const CTrimoraDoc& doc)
{
    const PropertySource source = propertiesForSelection(doc);
    LoadProperties(source.record, source.mode, doc.alphaKept());
}

void CWkPropDlg::showFields()
{
    const PropertyInput in = m_editor.fields();
    m_name->setPath(in.name);
    m_byMagnification->setChecked(in.outputMode == kOutputByMagnification);
    m_bySize->setChecked(in.outputMode == kOutputFixedSize);
    m_magnification->setText(toQString(in.magnification));
    m_outputWidth->setText(toQString(in.outputWidth));
    m_outputHeight->setText(toQString(in.outputHeight));
    m_baseRect->setChecked(in.baseRect);
    m_swatch->setColour(m_editor.background());
    m_outputType->setCurrentIndex(in.typeChoice);
    m_sharpening->setChecked(in.sharpening);
    m_left->setText(toQString(in.left));
    m_top->setText(toQString(in.top));
    m_width->setText(toQString(in.width));
    m_height->setText(toQString(in.height));
    updateEnabling();
    m_applyButton->setEnabled(m_editor.isModified());
}

void CWkPropDlg::updateEnabling()
{
    const PropertyEnabling e = propertyEnabling(m_editor.mode(), m_bySize->isChecked() ? kOutputFixedSize : kOutputByMagnification,
                                                m_baseRect->isChecked(), m_editor.alphaHeld());
    for (QLineEdit* position : {m_left, m_top, m_width, m_height})
        position->setEnabled(e.position);
    m_magnification->setEnabled(e.magnification);
    m_outputWidth->setEnabled(e.outputSize);
    m_outputHeight->setEnabled(e.outputSize);
    m_baseRect->setEnabled(e.baseRect);
    m_colourButton->setEnabled(e.background);
    m_swatch->setShown(e.background);
    m_sharpening->setEnabled(e.sharpening);
}

void CWkPropDlg::noteChange(int bits)
{
    m_editor.noteChange(bits);
    m_applyButton->setEnabled(true);
}

void CWkPropDlg::chooseColour()
{
    const std::optional<core::COLORREF> chosen = m_prompter.chooseColour(m_editor.background());
    if (!chosen)
        return;
    m_editor.setBackground(*chosen);
    m_swatch->setColour(*chosen);
    m_applyButton->setEnabled(true);
}

PropertyInput CWkPropDlg::input() const
{
    PropertyInput in;
    in.name = m_name->path();
    in.outputMode = m_bySize->isChecked() ? kOutputFixedSize : kOutputByMagnification;
    in.magnification = shell::toUtf8String(m_magnification->text());
    in.outputWidth = shell::toUtf8String(m_outputWidth->text());
    in.outputHeight = shell::toUtf8String(m_outputHeight->text());
    in.baseRect = m_baseRect->isChecked();
    in.typeChoice = m_outputType->currentIndex();
    in.sharpening = m_sharpening->isChecked();
    in.left = shell::toUtf8String(m_left->text());
    in.top = shell::toUtf8String(m_top->text());
    in.width = shell::toUtf8String(m_width->text());
    in.height = shell::toUtf8String(m_height->text());
    return in;
}

int CWkPropDlg::Apply()
{
    if (!m_target)
        return -1;
    const PropertyOutcome outcome = m_editor.apply(input(), m_prompter, *m_target);
    switch (outcome.kind) {
    case PropertyOutcome::Applied:
        m_applyButton->setEnabled(false);
        return outcome.answer;
    case PropertyOutcome::Declined:
        showFields();
        return -1;
    default:
        if (QWidget* control = m_controls.value(outcome.focusControl))
            focusControl(*control, outcome.selectText);
        return outcome.answer < 0 ? outcome.answer : -1;
    }
}

void CWkPropDlg::DiscardChanges()
{
    LoadProperties(m_editor.loaded(), m_editor.mode(), m_editor.alphaHeld());
}

bool CWkPropDlg::SettlePendingChanges()
{
    if (!m_editor.isModified())
        return false;
    if (m_prompter.askYesNo(property_text::kPendingQuestion))
        Apply();
    else
        DiscardChanges();
    return true;
}

void CWkPropDlg::accept()
{
    if (m_editor.isModified() && Apply() < 0)
        return;
    QDialog::accept();
}

void CWkPropDlg::done(int result)
{
    QDialog::done(result);
    tellTargetClosed();
    deleteLater();
}

void CWkPropDlg::tellTargetClosed()
{
    if (m_targetTold || !m_target)
        return;
    m_targetTold = true;
    m_target->propertyDialogClosed();
}

} // namespace cutter
