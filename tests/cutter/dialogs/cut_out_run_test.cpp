// A real cut-out run answered through the real dialogs: the overwrite question's
// "overwrite all", and the progress window's cancel button pressed while the run goes.

#include "cutter/cutout/cut_out_engine.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/dialogs/over_write_dlg.h"
#include "cutter/dialogs/progress_dlg.h"
#include "cutter/document/trimora_doc.h"
#include "support/in_memory_profile.h"
#include "support/modal_answer.h"
#include "support/picture_builders.h"
#include "support/qt_test_suites.h"
#include "support/scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using testpic::namedChild;
using testpic::Texts;

class CutOutRunTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_out;
    testpic::InMemoryProfile m_profile;
    cutter::DocumentPictureWriter m_writer;

    // A document over a 40 x 30 picture with frames of the given names.
    std::unique_ptr<cutter::CTrimoraDoc> openDocument(testpic::ScriptedPrompter& prompter,
                                                      const QStringList& names)
    {
        auto doc = std::make_unique<cutter::CTrimoraDoc>(prompter, m_profile, m_writer);
        const core::Picture pic = testpic::photoLike(40, 30, 5);
        const QString path = m_dir->path() + "/source.bmp";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(pic.data()), qint64(pic.size())) != qint64(pic.size()))
            qFatal("cannot write the source picture");
        file.close();
        if (!doc->OnOpenDocument(path.toStdString()))
            qFatal("cannot open the source picture");
        for (int i = 0; i < names.size(); ++i) {
            cutter::WkFrame& frame = doc->GetFrame(doc->NewFrame());
            frame.rect = {i * 5, i * 3, i * 5 + 12, i * 3 + 10};
            frame.outputName = names[i].toStdString();
        }
        return doc;
    }

    QStringList outputFiles() const
    {
        return QDir(m_out).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_out = m_dir->path() + "/出力";
        QVERIFY(QDir().mkpath(m_out));
    }

    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void overwriteAllSilencesLaterCollisions()
    {
        QFile existing(m_out + "/a.bmp");
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();

        testpic::ScriptedPrompter prompter;
        auto doc = openDocument(prompter, {"a", "b", "a"});
        QWidget owner;
        owner.show();
        cutter::COverWriteDlg overwrite(&owner);
        cutter::CProgressDlg progress(&owner);
        QStringList asked;
        testpic::onNextModal(
            [&asked](QWidget* window) {
                asked << namedChild<QLabel>(*window, "pathLabel")->text();
                QTest::mouseClick(namedChild<QPushButton>(*window, "allButton"), Qt::LeftButton);
            },
            &progress);
        cutter::CutOutEngine engine(prompter);
        cutter::CutOutUi ui{&overwrite, &progress};
        QVERIFY(engine.CutOutFrames(*doc, m_out.toStdString(), cutter::kOverwriteAsk, false, ui));

        QCOMPARE(asked, QStringList{m_out + "/a.bmp"});
        QCOMPARE(outputFiles(), (QStringList{"a.bmp", "b.bmp"}));
        QVERIFY(QFileInfo(m_out + "/a.bmp").size() > 3);
        QVERIFY(!progress.isVisible());
        QCOMPARE(namedChild<QLabel>(progress, "textLine")->text(), QString("a を切出中"));
        QCOMPARE(namedChild<QLabel>(progress, "percentText")->text(), QString("100%"));
        QVERIFY(!namedChild<QLabel>(progress, "thumbnail")->pixmap().isNull());
        QCOMPARE(prompter.shown(), Texts{});
    }

    void theCancelButtonStopsTheRunWhenConfirmed_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("yes to the confirmation stops") << true;
        QTest::newRow("no to the confirmation goes on") << false;
    }

    void theCancelButtonStopsTheRunWhenConfirmed()
    {
        QFETCH(bool, confirm);
        testpic::ScriptedPrompter prompter;
        prompter.answerYesNo(confirm);
        auto doc = openDocument(prompter, {"p", "q"});
        cutter::CProgressDlg progress(nullptr);
        // Pressed as soon as the window shows, the first time the run lets events through.
        QTimer::singleShot(0, &progress, [&progress] {
            QTest::mouseClick(namedChild<QPushButton>(progress, "cancelButton"), Qt::LeftButton);
        });
        cutter::CutOutEngine engine(prompter);
        cutter::CutOutUi ui{nullptr, &progress};
        QCOMPARE(engine.CutOutFrames(*doc, m_out.toStdString(), cutter::kOverwriteAlways, false, ui), !confirm);
        QCOMPARE(prompter.shown(), Texts{"本当に中止しますか？"});
        QCOMPARE(outputFiles(), confirm ? QStringList{} : (QStringList{"p.bmp", "q.bmp"}));
        QVERIFY(!progress.isVisible());
    }
};

TRIMORA_QTEST_SUITE(CutOutRunTest)
#include "cut_out_run_test.moc"
