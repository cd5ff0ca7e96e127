// Thumbnail sheets printed to PDF: 21 items make two A4 pages; cancelling asks, and No
// goes on printing.
#include "browser/shell/thumbnail_printer.h"
#include "mirune_fixture.h"
#include "support/file_bytes.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"

#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace browsertest;

namespace {

int pdfPages(const std::string& path)
{
    const std::vector<uint8_t> bytes = testpic::readFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    int pages = 0;
    for (size_t at = text.find("/Type /Page"); at != std::string::npos; at = text.find("/Type /Page", at + 1))
        if (text.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    return pages;
}

void printToPdf(QPrinter& printer, const std::string& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setFullPage(true);
    printer.setResolution(150);
}

} // namespace

class MirunePrintTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void twentyOneItemsMakeTwoPagesAndNoGoesOn()
    {
        testpic::TempDir dir;
        testpic::TempDir out;
        for (int i = 0; i < 20; ++i)
            writePhoto(dir.file("photo" + std::to_string(100 + i) + ".jpg"), 120, 90, uint32_t(i + 1));
        MiruneRun run({"/ipd", dir.path().string()});
        QCOMPARE(run.view().count(), 21); // "Parent" and 20 photos
        const std::string pdf = out.file("sheet.pdf");
        printToPdf(run.frame().printer(), pdf);

        // The cancel button is pressed while the first page is made; the question is
        // answered No, so both pages come out.
        run.prompter.answerYesNo(false);
        QTimer::singleShot(0, [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == "printProgress")
                    testpic::findButton<QPushButton>(window, QString::fromUtf8("キャンセル"))->click();
        });
        QCOMPARE(run.frame().printThumbnails(), 2);
        QCOMPARE(run.prompter.shown(), (testpic::Texts{"本当に中止しますか？"}));
        QCOMPARE(pdfPages(pdf), 2);
        QVERIFY(run.frame().isEnabled());

        // The first page shows thumbnails where the layout puts them: a look through
        // pdftoppm when it is installed.
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            return;
        const QString png = QString::fromStdString(out.file("page"));
        QCOMPARE(QProcess::execute("pdftoppm", {"-r", "50", "-f", "1", "-l", "1", "-png", QString::fromStdString(pdf), png}), 0);
        QImage page;
        for (const QString& name : {png + "-1.png", png + "-01.png"})
            if (page.load(name))
                break;
        QVERIFY(!page.isNull());
        const double perMm = page.width() / 210.0;
        // The second cell's thumbnail (photo100.jpg) lies at 61-94 mm across, 21-54 mm down.
        const QColor inside = page.pixelColor(int(77 * perMm), int(37 * perMm));
        QVERIFY(inside != QColor(Qt::white));
        // Between the columns the page is white.
        QCOMPARE(page.pixelColor(int(55 * perMm), int(37 * perMm)), QColor(Qt::white));
    }

    void cancelAnsweredYesStopsAfterTheFirstPage()
    {
        testpic::TempDir dir;
        testpic::TempDir out;
        for (int i = 0; i < 24; ++i)
            writePhoto(dir.file("p" + std::to_string(10 + i) + ".jpg"), 60, 60, uint32_t(i + 1));
        MiruneRun run({"/ipd", dir.path().string()});
        const std::string pdf = out.file("sheet.pdf");
        printToPdf(run.frame().printer(), pdf);
        run.prompter.answerYesNo(true);
        int pagesSeen = 0;
        // Pressed once the first page is done: the second look at the button stops.
        std::function<void()> pressOnSecondPage = [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() != "printProgress")
                    continue;
                auto* page = window->findChild<QLabel*>("text1005");
                if (page != nullptr && page->text() == QString::fromUtf8("ページ2 処理中")) {
                    testpic::findButton<QPushButton>(window, QString::fromUtf8("キャンセル"))->click();
                    ++pagesSeen;
                    return;
                }
            }
            QTimer::singleShot(0, pressOnSecondPage);
        };
        QTimer::singleShot(0, pressOnSecondPage);
        QCOMPARE(run.frame().printThumbnails(), 1);
        QCOMPARE(pagesSeen, 1);
        QCOMPARE(pdfPages(pdf), 1);
    }
};

TRIMORA_QTEST_SUITE(MirunePrintTest)
#include "mirune_print_test.moc"
