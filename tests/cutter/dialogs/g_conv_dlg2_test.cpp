// The conversion dialog driven through its widgets: what it shows when it opens, the
// radios enabling their edits, the range checks, what "変　換" and "キャンセル" store;
// and the conversion command run through the dialog on a real document.

#include "cutter/dialogs/g_conv_dlg2.h"
#include "cutter/dialogs/source_picture_commands.h"
#include "core/png/png_load.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/document/trimora_doc.h"
#include "support/in_memory_profile.h"
#include "support/modal_answer.h"
#include "support/picture_builders.h"
#include "support/qt_test_suites.h"
#include "support/scripted_prompter.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using cutter::CGConvDlg2;
using testpic::namedChild;
using testpic::ScriptedPrompter;
using testpic::Texts;

namespace {

constexpr const char* kSection = "GCONV2";

QString shown(const ScriptedPrompter& prompter)
{
    QStringList list;
    for (const std::string& s : prompter.shown())
        list << QString::fromStdString(s);
    return list.join(" | ");
}

void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Radios take a click on their indicator, as a user clicks them; buttons anywhere.
void click(QWidget& dlg, const char* name)
{
    QWidget* w = namedChild<QWidget>(dlg, name);
    const QPoint at = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)
                          ? QPoint(std::min(8, w->width() / 2), w->height() / 2)
                          : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

} // namespace

class GConvDlg2Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CGConvDlg2> openDialog(testpic::InMemoryProfile& profile, ScriptedPrompter& prompter,
                                           bool allowSharpening = true)
    {
        auto dlg = std::make_unique<CGConvDlg2>(allowSharpening, nullptr, profile, prompter);
        dlg->show();
        if (!QTest::qWaitForWindowExposed(dlg.get()))
            qWarning("dialog not exposed");
        return dlg;
    }

    static QString text(CGConvDlg2& dlg, const char* edit) { return namedChild<QLineEdit>(dlg, edit)->text(); }
    static bool enabled(CGConvDlg2& dlg, const char* name) { return namedChild<QWidget>(dlg, name)->isEnabled(); }

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void opensWithTheDefaultsOnAFreshProfile()
    {
        testpic::InMemoryProfile profile;
        ScriptedPrompter prompter;
        auto dlg = openDialog(profile, prompter);
        QCOMPARE(dlg->windowTitle(), QString("元画像変換"));
        QVERIFY(namedChild<QRadioButton>(*dlg, "magnificationRadio")->isChecked());
        QCOMPARE(text(*dlg, "magnificationEdit"), QString("100"));
        QCOMPARE(text(*dlg, "widthEdit"), QString("10"));
        QCOMPARE(text(*dlg, "heightEdit"), QString("10"));
        QVERIFY(!namedChild<QCheckBox>(*dlg, "sharpnessCheck")->isChecked());
        auto* rotation = namedChild<QComboBox>(*dlg, "rotationCombo");
        QCOMPARE(rotation->currentIndex(), 0);
        QStringList items;
        for (int i = 0; i < rotation->count(); ++i)
            items << rotation->itemText(i);
        QCOMPARE(items, (QStringList{"なし", "時計回り 90°", "時計回り 180°", "時計回り 270°"}));
        QVERIFY(testpic::findButton<QPushButton>(dlg.get(), "変　換"));
        QVERIFY(testpic::findButton<QPushButton>(dlg.get(), "キャンセル"));
        QStringList groups;
        for (auto* group : dlg->findChildren<QGroupBox*>())
            groups << group->title();
        QCOMPARE(groups, (QStringList{"モード", "倍率"}));
        QStringList labels;
        for (auto* label : dlg->findChildren<QLabel*>())
            labels << label->text();
        for (const char* expected : {"%", "(20% ～500%)", "幅", "高さ", "dot", "回転"})
            QVERIFY2(labels.contains(QString::fromUtf8(expected)), expected);
    }

    void opensWithTheStoredValues()
    {
        testpic::InMemoryProfile profile;
        profile.writeInt(kSection, "OUTMODE", 1);
        profile.writeInt(kSection, "MAG", 250);
        profile.writeInt(kSection, "OUTWIDTH", 640);
        profile.writeInt(kSection, "OUTHEIGHT", 480);
        profile.writeInt(kSection, "SHARPNESS", 1);
        profile.writeInt(kSection, "ROTATION", 3);
        ScriptedPrompter prompter;
        auto dlg = openDialog(profile, prompter);
        QVERIFY(namedChild<QRadioButton>(*dlg, "sizeRadio")->isChecked());
        QCOMPARE(text(*dlg, "magnificationEdit"), QString("250"));
        QCOMPARE(text(*dlg, "widthEdit"), QString("640"));
        QCOMPARE(text(*dlg, "heightEdit"), QString("480"));
        QVERIFY(namedChild<QCheckBox>(*dlg, "sharpnessCheck")->isChecked());
        QCOMPARE(namedChild<QComboBox>(*dlg, "rotationCombo")->currentIndex(), 3);
    }

    void theRadiosEnableTheirEdits()
    {
        testpic::InMemoryProfile profile;
        ScriptedPrompter prompter;
        auto dlg = openDialog(profile, prompter);
        QVERIFY(enabled(*dlg, "magnificationEdit"));
        QVERIFY(!enabled(*dlg, "widthEdit"));
        QVERIFY(!enabled(*dlg, "heightEdit"));
        click(*dlg, "sizeRadio");
        QVERIFY(!enabled(*dlg, "magnificationEdit"));
        QVERIFY(enabled(*dlg, "widthEdit"));
        QVERIFY(enabled(*dlg, "heightEdit"));
        click(*dlg, "magnificationRadio");
        QVERIFY(enabled(*dlg, "magnificationEdit"));
        QVERIFY(!enabled(*dlg, "widthEdit"));
    }

    void sharpeningIsOfferedOnlyWhenAllowed()
    {
        testpic::InMemoryProfile profile;
        profile.writeInt(kSection, "SHARPNESS", 1);
        ScriptedPrompter prompter;
        auto dlg = openDialog(profile, prompter, false);
        QVERIFY(!enabled(*dlg, "sharpnessCheck"));
        click(*dlg, "convertButton");
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // The stored choice waits for a picture that may be sharpened.
        QCOMPARE(profile.intAt(kSection, "SHARPNESS"), std::optional<int>(1));
    }

    void convertStoresEveryValueInItsOrder()
    {
        testpic::InMemoryProfile profile;
        ScriptedPrompter prompter;
        auto dlg = openDialog(profile, prompter);
        click(*dlg, "sizeRadio");
        typeInto(namedChild<QLineEdit>(*dlg, "widthEdit"), "1024");
        typeInto(namedChild<QLineEdit>(*dlg, "heightEdit"), "768");
        click(*dlg, "sharpnessCheck");
        namedChild<QComboBox>(*dlg, "rotationCombo")->setCurrentIndex(2);
        click(*dlg, "convertButton");
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(prompter.shown().empty());
        QCOMPARE(profile.writes(), (std::vector<std::string>{"GCONV2/OUTMODE", "GCONV2/MAG", "GCONV2/OUTWIDTH",
                                                              "GCONV2/OUTHEIGHT", "GCONV2/SHARPNESS",
                                                              "GCONV2/ROTATION"}));
        const cutter::GConvSettings s = cutter::readGConvSettings(profile);
        QCOMPARE(s.outputMode, 1);
        QCOMPARE(s.magnification, 100);
        QCOMPARE(s.outputWidth, 1024);
        QCOMPARE(s.outputHeight, 768);
        QCOMPARE(s.sharpness, 1);
        QCOMPARE(s.rotation, 2);
    }

    void cancelStoresTheValuesAsTheyWereRead()
    {
        testpic::InMemoryProfile profile;
        profile.writeInt(kSection, "MAG", 300);
        ScriptedPrompter prompter;
        auto dlg = openDialog(profile, prompter);
        typeInto(namedChild<QLineEdit>(*dlg, "magnificationEdit"), "50");
        namedChild<QComboBox>(*dlg, "rotationCombo")->setCurrentIndex(1);
        click(*dlg, "cancelButton");
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(profile.intAt(kSection, "MAG"), std::optional<int>(300));
        QCOMPARE(profile.intAt(kSection, "ROTATION"), std::optional<int>(0));
        QCOMPARE(profile.intAt(kSection, "OUTWIDTH"), std::optional<int>(10));
    }

    void valuesOutOfRangeKeepTheDialogOpen_data()
    {
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("magnification above 500") << QByteArray("magnificationEdit") << "501"
                                                 << "20 から 500 までの整数を入力してください。";
        QTest::newRow("magnification below 20") << QByteArray("magnificationEdit") << "19"
                                                << "20 から 500 までの整数を入力してください。";
        QTest::newRow("width above 10000") << QByteArray("widthEdit") << "10001"
                                           << "10 から 10000 までの整数を入力してください。";
        QTest::newRow("height not a number") << QByteArray("heightEdit") << "1e3" << "整数を入力してください。";
    }

    void valuesOutOfRangeKeepTheDialogOpen()
    {
        QFETCH(QByteArray, edit);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        testpic::InMemoryProfile profile;
        ScriptedPrompter prompter;
        auto dlg = openDialog(profile, prompter);
        if (edit != "magnificationEdit")
            click(*dlg, "sizeRadio");
        auto* field = namedChild<QLineEdit>(*dlg, edit.constData());
        typeInto(field, typed);
        click(*dlg, "convertButton");
        QCOMPARE(shown(prompter), message);
        QVERIFY(dlg->isVisible());
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), typed);
        QVERIFY(profile.writes().empty());
    }

    void theConversionCommandRunsThroughTheDialog()
    {
        QTemporaryDir dir;
        const core::Picture pic = testpic::photoLike(60, 40, 3);
        const QString path = dir.path() + "/source.bmp";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(reinterpret_cast<const char*>(pic.data()), qint64(pic.size())), qint64(pic.size()));
        file.close();

        testpic::InMemoryProfile profile;
        ScriptedPrompter prompter;
        cutter::DocumentPictureWriter writer;
        cutter::CTrimoraDoc doc(prompter, profile, writer);
        QVERIFY(doc.OnOpenDocument(path.toStdString()));

        // Cancelled: nothing asked, nothing changed.
        testpic::onNextModal([](QWidget* window) { click(*window, "cancelButton"); });
        QVERIFY(!cutter::runSourceConversion(nullptr, doc, profile));
        QVERIFY(prompter.shown().empty());

        testpic::onNextModal([](QWidget* window) {
            typeInto(namedChild<QLineEdit>(*window, "magnificationEdit"), "50");
            namedChild<QComboBox>(*window, "rotationCombo")->setCurrentIndex(1);
            click(*window, "convertButton");
        });
        prompter.answerYesNo(true);
        QVERIFY(cutter::runSourceConversion(nullptr, doc, profile));
        QCOMPARE(shown(prompter), QString("元画像を変換すると元に戻せません。\n画像変換を実行しますか？"));
        cutter::Rect r;
        QVERIFY(doc.PictureRect(r));
        QCOMPARE(r.right, 20);
        QCOMPARE(r.bottom, 30);
        QVERIFY(doc.IsModified());
        QVERIFY(!QApplication::overrideCursor());
        doc.SetModifiedFlag(false);

        // A PNG opened with its alpha channel kept: the dialog offers no sharpening.
        core::PngRecord record = core::PngRecord::allocate(8, 6, 32, true);
        QVERIFY(record);
        for (int y = 0; y < record.height(); ++y)
            std::fill_n(record.row(y), record.rowBytes(), uint8_t(0x80));
        const std::string pngPath = (dir.path() + "/alpha.png").toStdString();
        QVERIFY(core::CPngLoad().PngSaveRecord(pngPath.c_str(), record) >= 0);
        prompter.answerYesNo(true);
        QVERIFY(doc.OnOpenDocument(pngPath));
        QVERIFY(doc.alphaKept());
        bool sharpeningOffered = true;
        testpic::onNextModal([&sharpeningOffered](QWidget* window) {
            sharpeningOffered = namedChild<QCheckBox>(*window, "sharpnessCheck")->isEnabled();
            click(*window, "cancelButton");
        });
        QVERIFY(!cutter::runSourceConversion(nullptr, doc, profile));
        QVERIFY(!sharpeningOffered);
    }
};

TRIMORA_QTEST_SUITE(GConvDlg2Test)

#include "g_conv_dlg2_test.moc"
