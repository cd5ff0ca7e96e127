// The batch dialog driven through its widgets and real drop events: the stored list,
// the drop rule, removing entries, the file manager button and what it stores.
#include "cutter/tools/batch/batch_settings.h"
#include "cutter/tools/batch/batch_texts.h"
#include "cutter/tools/file_list/list_ctrl_ex.h"
#include "cutter/tools/windows/bat_proc_dlg.h"
#include "support/in_memory_profile.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"
#include "support/foreign_names.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdio>

using cutter::CBatProcDlg;
using testpic::namedChild;
using testpic::Texts;

// QtTest fixture that drives CBatProcDlg with real clicks and drop events. A temporary folder
// holds the files, an in-memory profile holds the stored list and settings, and a scripted
// prompter records each message and answers each question.
class BatProcDlgTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    testpic::InMemoryProfile m_profile;
    testpic::ScriptedPrompter m_prompter;

    // Writes one byte so the file exists; whether a drop is taken depends only on the name here.
    std::string file(const char* name)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path.toStdString();
    }

    // The dialog is shown and made the active window so that the test's mouse clicks reach its
    // widgets.
    std::unique_ptr<CBatProcDlg> open()
    {
        auto dlg = std::make_unique<CBatProcDlg>(nullptr, m_profile, m_prompter);
        dlg->show();
        if (!QTest::qWaitForWindowExposed(dlg.get()))
            qWarning("dialog not exposed");
        QApplication::setActiveWindow(dlg.get());
        return dlg;
    }

    // Turns each entry into "path mark", so a whole list can be compared in one QCOMPARE.
    static QStringList rows(CBatProcDlg& dlg)
    {
        QStringList list;
        for (const cutter::BatchEntry& e : dlg.entries())
            list << QString::fromStdString(e.path) + " " + QString::number(e.mark);
        return list;
    }

    // The drag-enter event must be accepted before the drop is sent; a refused enter fails the
    // test here.
    static void drop(CBatProcDlg& dlg, const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        const QPointF at(dlg.width() / 2.0, dlg.height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&dlg, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&dlg, &dropEvent);
    }

private slots:
    void cleanup()
    {
        m_prompter.clearShown();
        TRIMORA_VERIFY_HELPERS();
    }

    void storedListDropsRemovalAndWhatIsWrittenBack()
    {
        const std::string a = file("a.jpg"), b = file("b.tif"), c = file("c.bmp");
        cutter::writeBatchList(m_profile, {{a, 1}, {b, 2}, {c, 0}});
        // b is deleted after it is stored, so opening the dialog must drop the missing entry and
        // keep a and c in order.
        QFile::remove(QString::fromStdString(b));
        auto dlg = open();
        const QString qa = QString::fromStdString(a), qc = QString::fromStdString(c);
        QCOMPARE(rows(*dlg), (QStringList{qa + " 1", qc + " 0"}));

        // A PNG and a name without extension are refused; a JPEG in capitals is taken.
        const QString png = QString::fromStdString(file("d.png")), bare = QString::fromStdString(file("noext"));
        const QString upper = QString::fromStdString(file("E.JPG"));
        drop(*dlg, {png, upper, bare});
        // Only the capital-letter JPEG is appended, with mark 2, and each refused file gets its
        // own message.
        QCOMPARE(rows(*dlg), (QStringList{qa + " 1", qc + " 0", upper + " 2"}));
        QCOMPARE(m_prompter.shown(), (Texts{cutter::batch_text::notProcessable(png.toStdString()),
                                            cutter::batch_text::notProcessable(bare.toStdString())}));

        // "エクスプローラー" shows the last entry's folder.
        std::string shownFolder = "-";
        // The opener replaces the real file manager, so the test can see which folder would be
        // shown.
        dlg->setFolderOpener([&shownFolder](const std::string& folder) { shownFolder = folder; });
        QTest::mouseClick(namedChild<QPushButton>(*dlg, "explorerButton"), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(shownFolder), m_dir.path());

        // Removing: nothing selected, then the first row after Yes.
        m_prompter.clearShown();
        QTest::mouseClick(namedChild<QPushButton>(*dlg, "removeButton"), Qt::LeftButton);
        QCOMPARE(m_prompter.shown(), Texts{std::string(cutter::batch_text::kNothingSelected)});
        auto* list = namedChild<cutter::CListCtrlEx>(*dlg, "batchList");
        // Clicking the centre of the first row's rectangle selects that row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->listModel()->index(0, 0)).center());
        // The Yes answer is queued before the click that asks the question.
        m_prompter.answerYesNo(true);
        QTest::mouseClick(namedChild<QPushButton>(*dlg, "removeButton"), Qt::LeftButton);
        QCOMPARE(m_prompter.shown().back(), cutter::batch_text::removeQuestion(1));
        QCOMPARE(rows(*dlg), (QStringList{qc + " 0", upper + " 2"}));

        // The click lands at (6, 8), near the radio button's indicator.
        QTest::mouseClick(namedChild<QRadioButton>(*dlg, "overwriteNeverRadio"), Qt::LeftButton, {}, QPoint(6, 8));
        QTest::mouseClick(namedChild<QPushButton>(*dlg, "closeButton"), Qt::LeftButton);
        // Close rejects the dialog, yet the list and the overwrite choice are still written back.
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        // Overwrite-never is stored as 2. After the removal, the list is renumbered from 1: FILE2
        // is the dropped JPEG and MARK1 is c's mark 0.
        QCOMPARE(m_profile.intAt("BAT", "OVERWRITEMODE"), std::optional<int>(2));
        QCOMPARE(m_profile.intAt("BATPROC_LIST", "COUNT"), std::optional<int>(2));
        QCOMPARE(m_profile.stringAt("BATPROC_LIST", "FILE2"), std::optional<std::string>(upper.toStdString()));
        QCOMPARE(m_profile.intAt("BATPROC_LIST", "MARK1"), std::optional<int>(0));
    }

    void namesThatAreNoUtf8SurviveTheListAndTheFolders()
    {
        // A stored entry, a dropped file and the two folders, each with a byte that is no
        // UTF-8 in its name.
        const std::string stored = file("a.jpg"), dropped = file("b.tif");
        const std::string storedLatin = m_dir.path().toStdString() + "/" + testpic::latinName("-a.jpg");
        const std::string droppedLatin = m_dir.path().toStdString() + "/" + testpic::latinName("-b.tif");
        // The files are renamed with ::rename on the raw bytes, because building these names
        // through QString would turn the invalid byte into a replacement character.
        QVERIFY(::rename(stored.c_str(), storedLatin.c_str()) == 0);
        QVERIFY(::rename(dropped.c_str(), droppedLatin.c_str()) == 0);
        const std::string layout = "/layouts/" + testpic::latinName(".wif");
        const std::string folder = "/out/" + testpic::latinName("");
        cutter::writeBatchList(m_profile, {{storedLatin, 1}});
        cutter::writeBatchSettings(m_profile, {cutter::kOverwriteAsk, layout, folder});
        auto dlg = open();

        QMimeData data;
        // The URI list is built from the raw bytes, not through QUrl::fromLocalFile, so the
        // dropped name keeps its non-UTF-8 byte.
        testpic::setUriList(data, {droppedLatin});
        const QPointF at(dlg->width() / 2.0, dlg->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(dlg.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(dlg.get(), &dropEvent);
        // Neither name may be refused, so the prompter must have shown nothing.
        QCOMPARE(m_prompter.shown(), Texts{});
        const std::vector<cutter::BatchEntry> entries = dlg->entries();
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entries[0].path, storedLatin);
        QCOMPARE(entries[1].path, droppedLatin);

        std::string shownFolder;
        dlg->setFolderOpener([&shownFolder](const std::string& opened) { shownFolder = opened; });
        QTest::mouseClick(namedChild<QPushButton>(*dlg, "explorerButton"), Qt::LeftButton);
        // The explorer button must show the folder of the last entry, the dropped Latin-1 file,
        // with its bytes unchanged.
        QCOMPARE(shownFolder, m_dir.path().toStdString());

        QTest::mouseClick(namedChild<QPushButton>(*dlg, "closeButton"), Qt::LeftButton);
        // After closing, the dropped name and both folders must be written back byte for byte.
        QCOMPARE(m_profile.stringAt("BATPROC_LIST", "FILE2"), std::optional<std::string>(droppedLatin));
        QCOMPARE(m_profile.stringAt("BAT", "WAKUFILE"), std::optional<std::string>(layout));
        QCOMPARE(m_profile.stringAt("BAT", "OUTFOLDER"), std::optional<std::string>(folder));
    }
};

TRIMORA_QTEST_SUITE(BatProcDlgTest)
#include "bat_proc_dlg_test.moc"
