#include "cutter/dialogs/g_conv_dlg2.h"

#include "cutter/dialogs/dialog_buttons.h"
#include "cutter/dialogs/integer_edit.h"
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

QLabel* label(const char* text, QWidget* parent)
{
    return new QLabel(shell::toQString(text), parent);
}

} // namespace

CGConvDlg2::CGConvDlg2(bool allowSharpening, QWidget* parent, core::Profile& profile, core::Prompter& prompter)
    : QDialog(parent), m_profile(profile), m_prompter(prompter), m_settings(readGConvSettings(profile))
{
    setWindowTitle(shell::toQString("元画像変換"));
    buildControls(allowSharpening);
    showSettings();
}

void CGConvDlg2::buildControls(bool allowSharpening)
{
    auto* modeGroup = new QGroupBox(shell::toQString("モード"), this);
    m_byMagnification = new QRadioButton(shell::toQString("倍率"), modeGroup);
    m_bySize = new QRadioButton(shell::toQString("サイズ"), modeGroup);
    m_byMagnification->setObjectName("magnificationRadio");
    m_bySize->setObjectName("sizeRadio");
    auto* modeLayout = new QVBoxLayout(modeGroup);
    modeLayout->addWidget(m_byMagnification);
    modeLayout->addWidget(m_bySize);

    auto* magnificationGroup = new QGroupBox(shell::toQString("倍率"), this);
    m_magnification = makeIntegerEdit(magnificationGroup, "magnificationEdit");
    auto* magnificationLayout = new QGridLayout(magnificationGroup);
    magnificationLayout->addWidget(m_magnification, 0, 0);
    magnificationLayout->addWidget(label("%", magnificationGroup), 0, 1);
    magnificationLayout->addWidget(label("(20% ～500%)", magnificationGroup), 1, 0, 1, 2);

    m_width = makeIntegerEdit(this, "widthEdit");
    m_height = makeIntegerEdit(this, "heightEdit");
    auto* sizeLayout = new QGridLayout;
    sizeLayout->addWidget(label("幅", this), 0, 0);
    sizeLayout->addWidget(m_width, 0, 1);
    sizeLayout->addWidget(label("dot", this), 0, 2);
    sizeLayout->addWidget(label("高さ", this), 1, 0);
    sizeLayout->addWidget(m_height, 1, 1);
    sizeLayout->addWidget(label("dot", this), 1, 2);
    sizeLayout->setColumnStretch(3, 1);

    m_sharpness = new QCheckBox(shell::toQString("シャープネス"), this);
    m_sharpness->setObjectName("sharpnessCheck");
    m_sharpness->setEnabled(allowSharpening);

    m_rotation = new QComboBox(this);
    m_rotation->setObjectName("rotationCombo");
    for (const char* text : gconv::kRotationTexts)
        m_rotation->addItem(shell::toQString(text));
    auto* rotationRow = new QHBoxLayout;
    rotationRow->addWidget(label("回転", this));
    rotationRow->addWidget(m_rotation);
    rotationRow->addStretch();

    const DialogButtons buttons = makeDialogButtons(*this, "変　換", "convertButton");
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(buttons.accept);
    buttonColumn->addWidget(buttons.cancel);
    buttonColumn->addStretch();

    auto* settingsColumn = new QVBoxLayout;
    auto* upperRow = new QHBoxLayout;
    upperRow->addWidget(modeGroup);
    upperRow->addWidget(magnificationGroup);
    settingsColumn->addLayout(upperRow);
    settingsColumn->addLayout(sizeLayout);
    settingsColumn->addWidget(m_sharpness);
    settingsColumn->addLayout(rotationRow);

    auto* top = new QHBoxLayout(this);
    top->addLayout(settingsColumn);
    top->addLayout(buttonColumn);

    connect(m_byMagnification, &QRadioButton::toggled, this, &CGConvDlg2::enableByMode);
}

void CGConvDlg2::showSettings()
{
    m_byMagnification->setChecked(m_settings.outputMode == GConvSettings::kByMagnification);
    m_bySize->setChecked(m_settings.outputMode == GConvSettings::kBySize);
    m_magnification->setText(QString::number(m_settings.magnification));
    m_width->setText(QString::number(m_settings.outputWidth));
    m_height->setText(QString::number(m_settings.outputHeight));
    m_sharpness->setChecked(m_settings.sharpness != 0);
    m_rotation->setCurrentIndex(m_settings.rotation);
    enableByMode();
}

void CGConvDlg2::enableByMode()
{
    const bool byMagnification = m_byMagnification->isChecked();
    m_magnification->setEnabled(byMagnification);
    m_width->setEnabled(!byMagnification);
    m_height->setEnabled(!byMagnification);
}

void CGConvDlg2::accept()
{
    const auto magnification =
        readIntegerEdit(*m_magnification, {gconv::kMagnificationMin, gconv::kMagnificationMax}, m_prompter);
    if (!magnification)
        return;
    const auto width = readIntegerEdit(*m_width, {gconv::kSideMin, gconv::kSideMax}, m_prompter);
    if (!width)
        return;
    const auto height = readIntegerEdit(*m_height, {gconv::kSideMin, gconv::kSideMax}, m_prompter);
    if (!height)
        return;
    m_settings.outputMode = m_bySize->isChecked() ? GConvSettings::kBySize : GConvSettings::kByMagnification;
    m_settings.magnification = *magnification;
    m_settings.outputWidth = *width;
    m_settings.outputHeight = *height;
    // A disabled check keeps the stored choice for the next picture that allows it.
    if (m_sharpness->isEnabled())
        m_settings.sharpness = m_sharpness->isChecked() ? 1 : 0;
    m_settings.rotation = m_rotation->currentIndex();
    QDialog::accept();
}

void CGConvDlg2::done(int result)
{
    writeGConvSettings(m_profile, m_settings);
    QDialog::done(result);
}

} // namespace cutter
