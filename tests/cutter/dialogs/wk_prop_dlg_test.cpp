// The property dialog driven through its widgets over a real document: its three modes,
// the enabling rules, the output types offered, applying to three frames, refusals with
// the focus on the offending edit, the default-settings question, closing.

#include "cutter/dialogs/colour_swatch.h"
#include "cutter/dialogs/wk_prop_dlg.h"
#include "frame_dialog_fixture.h"
#include "shell_common/qt_prompter.h"
#include "support/qt_test_suites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using cutter::CWkPropDlg;
using framedlgtest::click;
using framedlgtest::retype;
using testpic::namedChild;
using testpic::Texts;

namespace {

const std::string kOutside = "枠が画像のｻｲｽﾞを超えました。再設定してください。";

} // namespace

class WkPropDlgTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<framedlgtest::FrameDocument> m_fd;
    QPointer<CWkPropDlg> m_dlg;

    // The dialog as the view opens it: shown, then refreshed from the selection.
    CWkPropDlg& open()
    {
        m_dlg = new CWkPropDlg(&m_fd->target, m_fd->prompter);
        m_dlg->RefreshFromSelection(*m_fd->doc);
        framedlgtest::showActive(*m_dlg);
        return *m_dlg;
    }
    template <typename W>
    W* child(const char* name)
    {
        return namedChild<W>(*m_dlg, name);
    }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    bool applyEnabled() { return child<QPushButton>("applyButton")->isEnabled(); }
    void selectSlots(std::initializer_list<int> indexes)
    {
        for (int slot : indexes)
            m_fd->doc->SelectFrame(slot);
    }

private slots:
    void init() { m_fd = std::make_unique<framedlgtest::FrameDocument>(); }

    void cleanup()
    {
        delete m_dlg.data();
        m_fd.reset();
        TRIMORA_VERIFY_HELPERS();
    }

    void theModesFollowTheSelection()
    {
        m_fd->doc->DefaultFrame().magnification = 150;
        const int a = m_fd->addFrame({12, 34, 112, 84});
        const int b = m_fd->addFrame({0, 0, 50, 50});
        m_fd->doc->GetFrame(a).outputName = "frame-a";
        open();
        QCOMPARE(m_dlg->windowTitle(), QString("プロパティ(デフォルト設定)"));
        QCOMPARE(edit("nameEdit")->text(), QString("%D-$"));
        QVERIFY(!edit("leftEdit")->isEnabled());
        QVERIFY(m_dlg->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!m_dlg->isModal());

        selectSlots({a});
        m_dlg->RefreshFromSelection(*m_fd->doc);
        QCOMPARE(m_dlg->windowTitle(), QString("プロパティ(単一選択)"));
        QCOMPARE(edit("nameEdit")->text(), QString("frame-a"));
        const QStringList position{edit("leftEdit")->text(), edit("topEdit")->text(), edit("widthEdit")->text(),
                                   edit("heightEdit")->text()};
        QCOMPARE(position, (QStringList{"12", "34", "100", "50"}));
        for (const char* name : {"leftEdit", "topEdit", "widthEdit", "heightEdit"})
            QVERIFY(edit(name)->isEnabled());

        selectSlots({b});
        m_dlg->RefreshFromSelection(*m_fd->doc);
        QCOMPARE(m_dlg->windowTitle(), QString("プロパティ(複数選択)"));
        QCOMPARE(edit("nameEdit")->text(), QString());
        QCOMPARE(edit("magnificationEdit")->text(), QString("150"));
        QVERIFY(!edit("leftEdit")->isEnabled());
        QVERIFY(!applyEnabled());
        QCOMPARE(edit("nameEdit")->maxLength(), 260);
    }

    void enablingFollowsTheRadiosAndTheBaseRectangle()
    {
        m_fd->doc->SelectFrame(m_fd->addFrame({10, 10, 40, 40}));
        open();
        auto* baseRect = child<QCheckBox>("baseRectCheck");
        auto* colour = child<QPushButton>("colourButton");
        auto* swatch = child<cutter::ColourSwatch>("swatch");
        QVERIFY(edit("magnificationEdit")->isEnabled());
        QVERIFY(!edit("outputWidthEdit")->isEnabled() && !edit("outputHeightEdit")->isEnabled());
        QVERIFY(!baseRect->isEnabled() && !colour->isEnabled() && !swatch->isShown());
        QVERIFY(!applyEnabled());

        click(child<QRadioButton>("sizeRadio"), true);
        QVERIFY(!edit("magnificationEdit")->isEnabled());
        QVERIFY(edit("outputWidthEdit")->isEnabled() && edit("outputHeightEdit")->isEnabled());
        QVERIFY(baseRect->isEnabled());
        QVERIFY(!colour->isEnabled());
        QVERIFY(applyEnabled());

        click(baseRect, true);
        QVERIFY(colour->isEnabled() && swatch->isShown());
        QCOMPARE(m_dlg->editor().changedBits(), cutter::kChangedOutputMode | cutter::kChangedBaseRect);

        // Position edits only raise the changed flag.
        retype(edit("leftEdit"), "20");
        QCOMPARE(m_dlg->editor().changedBits(), cutter::kChangedOutputMode | cutter::kChangedBaseRect);
    }

    void theComboOffersTheTenTypesOrOnlyPngWithAlpha()
    {
        const int slot = m_fd->addFrame({10, 10, 40, 40});
        m_fd->doc->GetFrame(slot).outputType = 4;
        open();
        m_dlg->LoadProperties(m_fd->doc->GetFrame(slot), cutter::kPropertySingle, false);
        auto* combo = child<QComboBox>("outputTypeCombo");
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        QCOMPARE(texts, (QStringList{"BMP フルカラー", "BMP パレットカラー", "BMP 2値ビットマップ", "JPG フルカラー",
                                     "JPG グレースケール", "TIF フルカラー", "TIF グレースケール",
                                     "TIF 2値ビットマップ", "GIF パレットカラー", "PNG フルカラー"}));
        QCOMPARE(combo->currentIndex(), 4);
        QVERIFY(child<QCheckBox>("sharpeningCheck")->isEnabled());

        {
            cutter::WkFrame sized = m_fd->doc->GetFrame(slot);
            sized.outputMode = cutter::kOutputFixedSize;
            sized.baseRect = 1;
            m_dlg->LoadProperties(sized, cutter::kPropertySingle, true);
        }
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->itemText(0), QString("PNG フルカラー"));
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(!child<QCheckBox>("sharpeningCheck")->isEnabled());
        QVERIFY(!child<QCheckBox>("baseRectCheck")->isEnabled());
        QVERIFY(!child<QPushButton>("colourButton")->isEnabled());
    }

    void aPatternNamesThreeFramesAndOnlyTheMagnificationChanges()
    {
        for (int i = 0; i < 4; ++i) {
            const int slot = m_fd->addFrame({i * 40, 0, i * 40 + 30, 30});
            m_fd->doc->GetFrame(slot).outputType = 1 + i;
        }
        selectSlots({0, 2, 3});
        open();
        retype(edit("nameEdit"), "x$(5,5)");
        retype(edit("magnificationEdit"), "250");
        QVERIFY(applyEnabled());
        click(child<QPushButton>("applyButton"));
        QCOMPARE(m_fd->prompter.shown(), Texts{});
        QVERIFY(!applyEnabled());
        const cutter::CTrimoraDoc& doc = *m_fd->doc;
        QCOMPARE(QString::fromStdString(doc.GetFrame(0).outputName), QString("x5"));
        QCOMPARE(QString::fromStdString(doc.GetFrame(2).outputName), QString("x10"));
        QCOMPARE(QString::fromStdString(doc.GetFrame(3).outputName), QString("x15"));
        for (int slot : {0, 2, 3}) {
            QCOMPARE(doc.GetFrame(slot).magnification, 250);
            QCOMPARE(doc.GetFrame(slot).outputType, 1 + slot);
        }
        QCOMPARE(doc.GetFrame(1).magnification, 100);

        m_fd->doc->SwapUndo();
        QCOMPARE(doc.GetFrame(2).magnification, 100);
        QVERIFY(doc.GetFrame(2).outputName != "x10");
        m_fd->doc->SwapUndo();
        QCOMPARE(doc.GetFrame(2).magnification, 250);
        QCOMPARE(QString::fromStdString(doc.GetFrame(2).outputName), QString("x10"));
    }

    void xBeyondThePictureIsRefusedWithTheFocusOnX()
    {
        const int slot = m_fd->addFrame({10, 10, 40, 40});
        m_fd->doc->SelectFrame(slot);
        open();
        retype(edit("leftEdit"), "201");
        click(child<QPushButton>("applyButton"));
        QCOMPARE(m_fd->prompter.shown(), Texts{kOutside});
        QVERIFY(edit("leftEdit")->hasFocus());
        QCOMPARE(edit("leftEdit")->selectedText(), QString("201"));
        QVERIFY(applyEnabled());
        QCOMPARE(m_fd->doc->GetFrame(slot).rect, (cutter::Rect{10, 10, 40, 40}));
        QVERIFY(!m_fd->doc->canUndo());

        // Moved inside, the same frame is taken; undo puts it back.
        retype(edit("leftEdit"), "170");
        click(child<QPushButton>("applyButton"));
        QCOMPARE(m_fd->doc->GetFrame(slot).rect, (cutter::Rect{170, 10, 200, 40}));
        m_fd->doc->SwapUndo();
        QCOMPARE(m_fd->doc->GetFrame(slot).rect, (cutter::Rect{10, 10, 40, 40}));
    }

    void theOutputHeightGoesUpTo100000()
    {
        const int slot = m_fd->addFrame({10, 10, 40, 40});
        m_fd->doc->SelectFrame(slot);
        open();
        click(child<QRadioButton>("sizeRadio"), true);
        retype(edit("outputWidthEdit"), "10000");
        retype(edit("outputHeightEdit"), "100001");
        click(child<QPushButton>("applyButton"));
        QCOMPARE(m_fd->prompter.shown(), Texts{"10 から 100000 までの整数を入力してください。"});
        QVERIFY(edit("outputHeightEdit")->hasFocus());
        QCOMPARE(edit("outputHeightEdit")->selectedText(), QString("100001"));

        retype(edit("outputHeightEdit"), "100000");
        click(child<QPushButton>("applyButton"));
        QCOMPARE(m_fd->doc->GetFrame(slot).outputRect, (cutter::Rect{0, 0, 10000, 100000}));
        QCOMPARE(m_fd->doc->GetFrame(slot).outputMode, int(cutter::kOutputFixedSize));
    }

    void aRefusedPatternPutsTheFocusOnTheName()
    {
        m_fd->addFrame({0, 0, 30, 30});
        m_fd->addFrame({40, 0, 70, 30});
        selectSlots({0, 1});
        open();
        retype(edit("nameEdit"), "%%");
        edit("magnificationEdit")->setFocus();
        click(child<QPushButton>("applyButton"));
        QCOMPARE(m_fd->prompter.shown(), Texts{"出力名の設定に許可されていないﾌｫｰﾏｯﾄがあります。"});
        QVERIFY(edit("nameEdit")->hasFocus());
        QCOMPARE(m_fd->target.calls, 0);
    }

    void noToTheDefaultQuestionRestoresTheLoadedFields()
    {
        open();
        retype(edit("nameEdit"), "new$");
        click(child<QRadioButton>("sizeRadio"), true);
        m_fd->prompter.answerYesNo(false);
        click(child<QPushButton>("applyButton"));
        QCOMPARE(m_fd->prompter.shown(), Texts{"ﾃﾞﾌｫﾙﾄ設定を変更しようとしています。よろしいですか？"});
        QCOMPARE(edit("nameEdit")->text(), QString("%D-$"));
        QVERIFY(child<QRadioButton>("magnificationRadio")->isChecked());
        QVERIFY(edit("magnificationEdit")->isEnabled());
        QVERIFY(!applyEnabled());
        QCOMPARE(QString::fromStdString(m_fd->doc->DefaultFrame().outputName), QString("%D-$"));

        retype(edit("nameEdit"), "new$");
        m_fd->prompter.answerYesNo(true);
        click(child<QPushButton>("applyButton"));
        QCOMPARE(QString::fromStdString(m_fd->doc->DefaultFrame().outputName), QString("new$"));
    }

    void theColourButtonChoosesFromTheCurrentColour()
    {
        cutter::WkFrame& frame = m_fd->doc->GetFrame(m_fd->addFrame({10, 10, 40, 40}));
        frame.outputMode = cutter::kOutputFixedSize;
        frame.baseRect = 1;
        frame.backgroundColour = 0x00123456;
        m_fd->doc->SelectFrame(0);
        open();
        QVERIFY(child<cutter::ColourSwatch>("swatch")->isShown());
        m_fd->prompter.answerColour(std::nullopt).answerColour(0x000000FF);
        click(child<QPushButton>("colourButton"));
        QVERIFY(!applyEnabled());
        click(child<QPushButton>("colourButton"));
        QCOMPARE(m_fd->prompter.colourStarts(), (std::vector<core::COLORREF>{0x00123456, 0x00123456}));
        QCOMPARE(child<cutter::ColourSwatch>("swatch")->colour(), core::COLORREF(0x000000FF));
        QVERIFY(applyEnabled());
        QCOMPARE(m_dlg->editor().changedBits(), int(cutter::kChangedBackground));
        click(child<QPushButton>("okButton"));
        QCOMPARE(m_fd->doc->GetFrame(0).backgroundColour, core::COLORREF(0x000000FF));
    }

    // The dialog stays on top of the program's other windows: what it asks must open in
    // front of it, not over the main window underneath. The program registers the open
    // dialog with its prompter (tested with the main window); here the test does.
    void itsChooserAndMessagesOpenInFrontOfIt_data()
    {
        QTest::addColumn<bool>("chooser");
        QTest::newRow("colour chooser") << true;
        QTest::newRow("refusal message") << false;
    }

    void itsChooserAndMessagesOpenInFrontOfIt()
    {
        QFETCH(bool, chooser);
        QWidget mainWindow;
        shell::QtPrompter prompter("Trimorex", &mainWindow);
        cutter::WkFrame& frame = m_fd->doc->GetFrame(m_fd->addFrame({10, 10, 40, 40}));
        frame.outputMode = cutter::kOutputFixedSize;
        frame.baseRect = 1;
        m_fd->doc->SelectFrame(0);
        m_dlg = new CWkPropDlg(&m_fd->target, prompter, &mainWindow);
        prompter.setWindowOnTop(m_dlg);
        m_dlg->RefreshFromSelection(*m_fd->doc);
        framedlgtest::showActive(*m_dlg);

        QPointer<QWidget> owner;
        QString kind;
        testpic::onNextModal([&](QWidget* window) {
            kind = window->metaObject()->className();
            owner = window->parentWidget();
            window->close();
        });
        if (chooser) {
            click(child<QPushButton>("colourButton"));
        } else {
            retype(edit("leftEdit"), "201");
            click(child<QPushButton>("applyButton"));
        }
        QCOMPARE(kind, QString(chooser ? "QColorDialog" : "QMessageBox"));
        QCOMPARE(owner.data(), static_cast<QWidget*>(m_dlg.data()));
        QCOMPARE(prompter.parentWidget(), &mainWindow);
        // Once the dialog is gone, boxes belong to the main window again.
        delete m_dlg.data();
        QCOMPARE(prompter.owner(), &mainWindow);
    }

    void okClosesOnlyAfterASuccessfulApplyAndTellsTheViewOnce()
    {
        const int slot = m_fd->addFrame({10, 10, 40, 40});
        m_fd->doc->SelectFrame(slot);
        open();
        retype(edit("widthEdit"), "500");
        click(child<QPushButton>("okButton"));
        QVERIFY(m_dlg->isVisible());
        QVERIFY(edit("widthEdit")->hasFocus());
        QCOMPARE(m_fd->target.closed, 0);

        retype(edit("widthEdit"), "50");
        click(child<QPushButton>("okButton"));
        QCOMPARE(m_fd->doc->GetFrame(slot).rect, (cutter::Rect{10, 10, 60, 40}));
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(m_fd->target.closed, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_dlg.isNull());
        QCOMPARE(m_fd->target.closed, 1);
    }

    void cancelAndEscapeCloseWithoutApplying_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("cancel button") << false;
        QTest::newRow("escape key") << true;
    }

    void cancelAndEscapeCloseWithoutApplying()
    {
        QFETCH(bool, byEscape);
        const int slot = m_fd->addFrame({10, 10, 40, 40});
        m_fd->doc->SelectFrame(slot);
        open();
        retype(edit("nameEdit"), "kept out");
        if (byEscape)
            QTest::keyClick(edit("nameEdit"), Qt::Key_Escape);
        else
            click(child<QPushButton>("cancelButton"));
        QVERIFY(!m_dlg->isVisible());
        QCOMPARE(m_fd->target.calls, 0);
        QCOMPARE(m_fd->target.closed, 1);
        QVERIFY(m_fd->doc->GetFrame(slot).outputName != "kept out");
    }

    void aDetachedDialogTellsNobody()
    {
        open();
        m_dlg->detachTarget();
        retype(edit("nameEdit"), "x");
        QVERIFY(m_dlg->Apply() < 0);
        delete m_dlg.data();
        QCOMPARE(m_fd->target.closed, 0);
        QCOMPARE(m_fd->target.calls, 0);
    }

    void discardingReloadsTheLoadedRecord()
    {
        const int slot = m_fd->addFrame({10, 10, 40, 40});
        m_fd->doc->SelectFrame(slot);
        open();
        const QString name = edit("nameEdit")->text();
        retype(edit("nameEdit"), "typed");
        retype(edit("topEdit"), "5");
        QVERIFY(m_dlg->isModified());
        m_dlg->DiscardChanges();
        QVERIFY(!m_dlg->isModified());
        QCOMPARE(edit("nameEdit")->text(), name);
        QCOMPARE(edit("topEdit")->text(), QString("10"));
    }

    void aClickOnThePictureSettlesPendingChanges()
    {
        const int slot = m_fd->addFrame({10, 10, 40, 40});
        m_fd->doc->SelectFrame(slot);
        open();
        QVERIFY(!m_dlg->SettlePendingChanges());
        QCOMPARE(m_fd->prompter.shown(), Texts{});

        retype(edit("nameEdit"), "first");
        m_fd->prompter.answerYesNo(true);
        QVERIFY(m_dlg->SettlePendingChanges());
        QCOMPARE(m_fd->prompter.shown(), Texts{"パラメータが変更されています。\n適用しますか？"});
        QCOMPARE(QString::fromStdString(m_fd->doc->GetFrame(slot).outputName), QString("first"));
        QVERIFY(!applyEnabled());

        // Discarding after an apply returns to what was applied, not to the older name.
        retype(edit("nameEdit"), "second");
        m_fd->prompter.answerYesNo(false);
        QVERIFY(m_dlg->SettlePendingChanges());
        QCOMPARE(edit("nameEdit")->text(), QString("first"));
        QVERIFY(!m_dlg->isModified());
        QCOMPARE(QString::fromStdString(m_fd->doc->GetFrame(slot).outputName), QString("first"));
    }
};

TRIMORA_QTEST_SUITE(WkPropDlgTest)
#include "wk_prop_dlg_test.moc"
