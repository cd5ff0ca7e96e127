// The conversion tool driven through its widgets: the list and its filters, sorting, a
// run through the cut-out dialog, the macro help and the stored settings.
#include "cutter/dialogs/browser_link.h"
#include "cutter/tools/conversion/conversion_texts.h"
#include "cutter/tools/file_list/list_ctrl_ex.h"
#include "cutter/tools/windows/g_conv_dlg.h"
#include "support/in_memory_profile.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"
#include "support/foreign_names.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <set>

using cutter::CGconvDlg;
using testpic::namedChild;

namespace {

QStringList listedNames(CGconvDlg& dlg)
{
    auto* list = namedChild<cutter::CListCtrlEx>(dlg, "fileList");
    QStringList names;
    for (int row = 0; row < list->listModel()->rowCount(); ++row)
        names << list->listModel()->item(row)->text();
    return names;
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.insert(item.path().filename().string());
    return names;
}

} // namespace

class GconvDlgTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_in, m_out;
    testpic::InMemoryProfile m_profile;
    testpic::ScriptedPrompter m_prompter;
    cutter::NoBrowserLink m_link;

    std::unique_ptr<CGconvDlg> open()
    {
        auto dlg = std::make_unique<CGconvDlg>(nullptr, m_profile, m_prompter, m_link);
        dlg->show();
        if (!QTest::qWaitForWindowExposed(dlg.get()))
            qWarning("dialog not exposed");
        QApplication::setActiveWindow(dlg.get());
        return dlg;
    }

private slots:
    void init()
    {
        m_in = m_dir.path() + "/in";
        m_out = m_dir.path() + "/out";
        QDir().mkpath(m_in);
        QDir().mkpath(m_out);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(40, 120, 200));
        for (const char* name : {"b.bmp", "a.jpg", "d.png", "c.bmp"})
            QVERIFY(image.save(m_in + "/" + name));
        m_profile.writeString("GCONV", "FOLDER", m_in.toStdString());
    }
    void cleanup()
    {
        QDir(m_dir.path()).removeRecursively();
        m_prompter.clearShown();
        TRIMORA_VERIFY_HELPERS();
    }

    void filtersChosenAndTyped()
    {
        auto dlg = open();
        QCOMPARE(listedNames(*dlg), (QStringList{"a.jpg", "b.bmp", "c.bmp", "d.png"}));
        auto* combo = namedChild<QComboBox>(*dlg, "fileTypeCombo");
        // Down five times from "全ての画像" is "PNG".
        combo->setFocus();
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QTRY_COMPARE(listedNames(*dlg), QStringList{"d.png"});

        // A typed filter is taken two seconds after the last key, not before.
        QLineEdit* edit = combo->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, "JP?");
        QTest::qWait(300);
        QCOMPARE(listedNames(*dlg), QStringList{"d.png"});
        QTRY_COMPARE_WITH_TIMEOUT(listedNames(*dlg), QStringList{"a.jpg"}, 5000);
        edit->selectAll();
        QTest::keyClicks(edit, "*");
        QTRY_COMPARE_WITH_TIMEOUT(listedNames(*dlg).size(), 4, 5000);
    }

    void headerClicksSortAndFlip()
    {
        auto dlg = open();
        auto* list = namedChild<cutter::CListCtrlEx>(*dlg, "fileList");
        QHeaderView* header = list->header();
        const QPoint typeColumn(header->sectionViewportPosition(1) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, typeColumn);
        QCOMPARE(listedNames(*dlg), (QStringList{"b.bmp", "c.bmp", "a.jpg", "d.png"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, typeColumn);
        QCOMPARE(listedNames(*dlg), (QStringList{"d.png", "a.jpg", "b.bmp", "c.bmp"}));
    }

    void runConvertsTheSelectionIntoTheChosenFolder()
    {
        auto dlg = open();
        // Nothing selected yet.
        QTest::mouseClick(namedChild<QPushButton>(*dlg, "convertButton"), Qt::LeftButton);
        QCOMPARE(m_prompter.shown(), testpic::Texts{std::string(cutter::conversion_text::kNothingSelected)});

        auto* name = namedChild<QLineEdit>(*dlg, "outNameEdit");
        name->selectAll();
        QTest::keyClicks(name, "%D-$(10,5,3)");
        auto* type = namedChild<QComboBox>(*dlg, "outputTypeCombo");
        type->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(type, Qt::Key_Down);  // "JPG フルカラー"
        QCOMPARE(type->currentIndex(), 3);
        QTest::mouseClick(namedChild<QPushButton>(*dlg, "selectAllButton"), Qt::LeftButton);

        testpic::onNextModal([this](QWidget* options) {
            auto* folder = namedChild<QLineEdit>(*options, "folderEdit");
            folder->selectAll();
            QTest::keyClicks(folder, m_out);
            QTest::mouseClick(namedChild<QPushButton>(*options, "okButton"), Qt::LeftButton);
        }, dlg.get());
        QTest::mouseClick(namedChild<QPushButton>(*dlg, "convertButton"), Qt::LeftButton);
        QTRY_COMPARE(QDir(m_out).entryList(QDir::Files),
                     (QStringList{"a-010.jpg", "b-015.jpg", "c-020.jpg", "d-025.jpg"}));
        QVERIFY(dlg->isVisible());  // the dialog stays open after a run

        QTest::mouseClick(namedChild<QPushButton>(*dlg, "closeButton"), Qt::LeftButton);
        QCOMPARE(m_profile.intAt("GCONV", "OUTFORM"), std::optional<int>(3));
        QCOMPARE(m_profile.stringAt("GCONV", "OUTNAME"), std::optional<std::string>("%D-$(10,5,3)"));
        QCOMPARE(m_profile.stringAt("GCONV", "FOLDER"), std::optional<std::string>(m_in.toStdString()));
    }

    void namesThatAreNoUtf8AreListedAndConverted()
    {
        // The picture and the output folder each carry a byte that is no UTF-8.
        const std::string in = m_in.toStdString();
        std::filesystem::rename(in + "/a.jpg", in + "/" + testpic::latinName(".jpg"));
        const std::string out = m_dir.path().toStdString() + "/" + testpic::latinName("-out");
        std::filesystem::create_directory(out);
        m_profile.writeString("Settings", "MIRUNEROOT", out);
        m_profile.writeString("GCONV", "OUTNAME", "%D");
        m_profile.writeInt("GCONV", "OUTFORM", 3); // "JPG フルカラー"
        auto dlg = open();
        const QString shown = "latin" + QString(QChar::ReplacementCharacter) + ".jpg";
        QCOMPARE(listedNames(*dlg), (QStringList{"b.bmp", "c.bmp", "d.png", shown}));

        QTest::mouseClick(namedChild<QPushButton>(*dlg, "selectAllButton"), Qt::LeftButton);
        testpic::onNextModal([](QWidget* options) {
            QTest::mouseClick(namedChild<QPushButton>(*options, "okButton"), Qt::LeftButton);
        }, dlg.get());
        QTest::mouseClick(namedChild<QPushButton>(*dlg, "convertButton"), Qt::LeftButton);
        QCOMPARE(m_prompter.shown(), testpic::Texts{});
        QCOMPARE(namesIn(out), (std::set<std::string>{"b.jpg", "c.jpg", "d.jpg", testpic::latinName(".jpg")}));
        QTest::mouseClick(namedChild<QPushButton>(*dlg, "closeButton"), Qt::LeftButton);
        QCOMPARE(m_profile.stringAt("Settings", "MIRUNEROOT"), std::optional<std::string>(out));
    }

    void macroHelpOpensAndCloses()
    {
        auto dlg = open();
        QString title;
        testpic::onNextModal([&title](QWidget* help) {
            title = help->windowTitle();
            QTest::mouseClick(namedChild<QPushButton>(*help, "ok"), Qt::LeftButton);
        }, dlg.get());
        QTest::mouseClick(namedChild<QPushButton>(*dlg, "macroButton"), Qt::LeftButton);
        QCOMPARE(title, QString::fromUtf8("出力名マクロ"));
    }
};

TRIMORA_QTEST_SUITE(GconvDlgTest)
#include "g_conv_dlg_test.moc"
