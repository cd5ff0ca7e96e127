// The tool commands through the main window: a batch run over three pictures from the
// menu command to the files and marks, and Ctrl+F opening the conversion tool.
#include "main_window_fixture.h"

#include "cutter/document/frame_info_file.h"
#include "cutter/commands/command_ids.h"
#include "cutter/tools/batch/batch_settings.h"
#include "cutter/tools/batch/batch_texts.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using testpic::namedChild;

// Drives the tool commands on a shelltest::Window, through its command router or with real keys.
class ToolsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    // Three 120 x 90 pictures marked pending are cut with a two-frame layout, into the quarters at
    // (0, 0) and (60, 45). The output folder cuts/new does not exist yet, so the run first asks to
    // create it.
    void batchRunOverThreePictures()
    {
        QTemporaryDir dir;
        shelltest::Window w;
        QVERIFY(w.router().isEnabled(cutter::cmd::kBatch));

        std::vector<cutter::BatchEntry> list;
        for (const char* name : {"p1.bmp", "p2.bmp", "p3.bmp"})
            list.push_back({shelltest::writePicture(dir, name, QSize(120, 90)).toStdString(), cutter::kMarkPending});
        {
            // The layout, stored by a document of its own.
            testpic::ScriptedPrompter prompter;
            testpic::InMemoryProfile profile;
            cutter::DocumentPictureWriter writer;
            // A separate document with its own prompter, profile and writer builds the layout;
            // StoreFrameInfo saves it to page.wif, the file the batch settings then name.
            cutter::CTrimoraDoc layout(prompter, profile, writer);
            for (const cutter::Rect r : {cutter::Rect{0, 0, 60, 45}, cutter::Rect{60, 45, 120, 90}})
                layout.GetFrame(layout.NewFrame()).rect = r;
            QVERIFY(cutter::StoreFrameInfo(layout, dir.filePath("page.wif").toStdString()));
        }
        cutter::BatchSettings settings;
        settings.frameInfoFile = dir.filePath("page.wif").toStdString();
        settings.outFolder = dir.filePath("cuts/new").toStdString();
        cutter::writeBatchSettings(w.profile, settings);
        cutter::writeBatchList(w.profile, list);

        // Both answers are queued before execute, because the folder question and the batch dialog
        // both appear during the run.
        w.prompter.answerYesNo(true);  // create the output folder
        testpic::onNextModal([](QWidget* batch) {
            QTest::mouseClick(namedChild<QPushButton>(*batch, "startButton"), Qt::LeftButton);
        }, w.frame.get());
        QVERIFY(w.router().execute(cutter::cmd::kBatch));

        // Each picture gives two files, named after the picture and the frame's number from 1.
        QCOMPARE(QDir(dir.filePath("cuts/new")).entryList(QDir::Files),
                 (QStringList{"p1-1.bmp", "p1-2.bmp", "p2-1.bmp", "p2-2.bmp", "p3-1.bmp", "p3-2.bmp"}));
        QCOMPARE(w.prompter.shown(), (testpic::Texts{cutter::batch_text::createFolderQuestion("new"),
                                                     std::string(cutter::batch_text::kFinished)}));
        // After the run the document has left batch mode and holds no picture, and every list
        // entry is marked processed.
        QVERIFY(!w.doc.batchMode());
        QVERIFY(!w.doc.hasPicture());
        for (const cutter::BatchEntry& e : cutter::readBatchList(w.profile, cutter::fileExists))
            QCOMPARE(e.mark, int(cutter::kMarkProcessed));
    }

    void ctrlFOpensTheConversionTool()
    {
        shelltest::Window w;
        QVERIFY(w.router().isEnabled(cutter::cmd::kConversionTool));
        QString title;
        // The callback records the tool's title before closing it, and QTRY_COMPARE waits until
        // the key press has led to that.
        testpic::onNextModal([&title](QWidget* tool) {
            title = tool->windowTitle();
            QTest::mouseClick(namedChild<QPushButton>(*tool, "closeButton"), Qt::LeftButton);
        }, w.frame.get());
        QTest::keyClick(w.frame.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(title, QString::fromUtf8("画像変換"));
    }
};

TRIMORA_QTEST_SUITE(ToolsWindowTest)
#include "tools_window_test.moc"
