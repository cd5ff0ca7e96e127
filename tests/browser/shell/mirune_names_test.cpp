// Names that are no UTF-8 (as older Linux systems and Windows shares write them) in the
// browser: the start folder, the cells, opening, renaming, dragging out, dropping in,
// the properties and the trash all reach the file by its own bytes.
#include "browser/shell/command_ids.h"
#include "browser/view/properties_dlg.h"
#include "browser/view/view_services.h"
#include "mirune_fixture.h"
#include "support/foreign_names.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QTest>

using namespace browsertest;
namespace cmd = browser::cmd;
namespace fs = std::filesystem;

namespace {

// What the cells show for a name: its bytes that are no UTF-8 as replacement characters.
QString shown(const std::string& name)
{
    // QString::fromUtf8 turns each invalid byte into U+FFFD, so two names differing only in such
    // bytes give the same label; the checks below therefore compare paths as bytes.
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The selection is cleared first, so the command that follows sees one selected item, which is
// also the current one.
void selectOnly(MiruneRun& run, const QString& label)
{
    run.view().clearSelection();
    run.item(label)->setSelected(true);
    run.view().setCurrentItem(run.item(label));
}

} // namespace

class MiruneNamesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void everyFileOperationReachesTheFileByItsBytes()
    {
        testpic::TempDir dir, outside;
        // The folder and the picture are both named with testpic::latinName, so the start folder
        // and the file both carry such names.
        const std::string album = dir.file(testpic::latinName("-album"));
        const std::string picture = album + "/" + testpic::latinName(".jpg");
        const std::string dropped = outside.file(testpic::latinName("-in.jpg"));
        fs::create_directory(album);
        writePhoto(picture, 120, 90, 5);
        writePhoto(dropped, 100, 80, 6);

        MiruneRun run({"/ipd", album});
        QVERIFY(run.started);
        const QString label = shown(testpic::latinName(".jpg"));
        QCOMPARE(run.labels(), (QStringList{"Parent", label}));
        QCOMPARE(run.frame().windowTitle(), "MIRUNE - " + shown(album));
        // Waits for the first refill before selecting, since that refill would clear the selection
        // made next.
        QTRY_COMPARE(run.frame().refills(), 1); // the first show's refill, which drops the selection

        selectOnly(run, label);
        QVERIFY(run.frame().router().execute(cmd::kOpenItem));
        // Compared as std::string, so the opened path must match the file's bytes exactly.
        QCOMPARE(run.record.opened, std::vector<std::string>{picture});

        // A label left as it was shown renames nothing.
        QVERIFY(run.frame().router().execute(cmd::kRename));
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
        // Return accepts the label unchanged; the file must still exist and no message be shown.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!run.view().editingLabel());
        QVERIFY(fs::exists(picture));
        QCOMPARE(run.prompter.shown(), testpic::Texts{});

        std::unique_ptr<QMimeData> dragged(run.view().dragData());
        QVERIFY(dragged != nullptr);
        // The path's bytes are percent-encoded except '/', so every non-ASCII byte becomes %XX and
        // the exact path can be rebuilt; the line ends in CRLF.
        QCOMPARE(dragged->data("text/uri-list"),
                 "file://" + QByteArray::fromStdString(picture).toPercentEncoding("/") + "\r\n");

        QString name, size;
        // The handler runs when the properties dialog opens modally, reads the two fields and
        // closes the dialog so that execute can return.
        testpic::onNextModal([&](QWidget* dialog) {
            auto* properties = qobject_cast<browser::CPropertiesDlg*>(dialog);
            QVERIFY(properties != nullptr);
            name = properties->value(QString::fromUtf8("名前"));
            size = properties->value(QString::fromUtf8("サイズ"));
            dialog->close();
        });
        QVERIFY(run.frame().router().execute(cmd::kProperties));
        QCOMPARE(name, label);
        // The Japanese locale groups digits, so a size of 12345 is shown as 12,345 followed by the
        // unit.
        QCOMPARE(size, QLocale(QLocale::Japanese).toString(qint64(fs::file_size(picture))) + QString::fromUtf8(" バイト"));

        // Dropped from outside: copied under its own name.
        QMimeData data;
        testpic::setUriList(data, {dropped});
        const QPoint background = run.view().viewport()->rect().bottomRight() - QPoint(5, 5);
        QDragEnterEvent enter(background, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(run.view().viewport(), &enter);
        // Enter, move, then drop, all at the same point five pixels in from the viewport's corner.
        QDragMoveEvent move(background, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(run.view().viewport(), &move);
        QDropEvent drop(QPointF(background), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(run.view().viewport(), &drop);
        const std::string copied = album + "/" + testpic::latinName("-in.jpg");
        QTRY_VERIFY(fs::exists(copied));
        QTRY_VERIFY(run.labels().contains(shown(testpic::latinName("-in.jpg"))));

        selectOnly(run, label);
        run.prompter.answerYesNo(true);
        QTest::keyClick(&run.view(), Qt::Key_Delete);
        QCOMPARE(run.record.trashed, std::vector<std::string>{picture});
        QVERIFY(!fs::exists(picture));
    }

    void theDesktopsTrashTakesTheItemByItsBytes()
    {
        testpic::TempDir dir;
        // Saved for restoring afterwards; isNull tells an unset variable apart from one set to
        // empty.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.file("data")));
        const std::string item = dir.file(testpic::latinName(".jpg"));
        writeText(item, "picture");
        // The result is taken before XDG_DATA_HOME is restored, so the item is moved under
        // dir/data.
        const bool trashed = browser::ViewServices::desktop().moveToTrash(item).result == browser::TrashResult::Trashed;
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
        QVERIFY(trashed);
        QVERIFY(!fs::exists(item));
        // The trashed copy keeps the same name bytes under Trash/files.
        QVERIFY(fs::exists(dir.file("data/Trash/files/" + testpic::latinName(".jpg"))));
    }
};

TRIMORA_QTEST_SUITE(MiruneNamesTest)
#include "mirune_names_test.moc"
