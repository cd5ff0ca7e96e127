// Printing to a PDF file and reading the page back through pdftoppm: the title at the
// top, the picture fitted below it with its frames inverted.
#include "support/qt_test_suites.h"
#include "view_fixture.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using viewtest::ViewRig;

namespace {

constexpr int kDpi = 50;

QPoint atMillimetres(double x, double y)
{
    return QPoint(int(x * kDpi / 25.4 + 0.5), int(y * kDpi / 25.4 + 0.5));
}

bool near(QRgb colour, QRgb expected)
{
    return std::abs(qRed(colour) - qRed(expected)) < 40 && std::abs(qGreen(colour) - qGreen(expected)) < 40 &&
           std::abs(qBlue(colour) - qBlue(expected)) < 40;
}

} // namespace

class ViewPrintingTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void pdfPageHasTitleAndPicture()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        ViewRig rig(400, 300);
        // Left half red, right half blue, 4:3.
        QVERIFY(rig.open(testpic::make(400, 300, 24, {}, [](int x, int) { return x < 200 ? 0xFF0000u : 0x0000FFu; }),
                         "printed picture.bmp"));
        rig.addFrame({20, 20, 100, 80});
        rig.view->OnDisplayAreaInvert();

        const QString pdf = QString::fromStdString(rig.dir.file("page.pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageMargins(QMarginsF(0, 0, 0, 0));
            rig.view->printPage(printer);
        }
        const QString stem = QString::fromStdString(rig.dir.file("page"));
        QProcess render;
        render.start(pdftoppm, {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), pdf, stem});
        QVERIFY(render.waitForFinished(30000));
        QCOMPARE(render.exitCode(), 0);
        const QImage page(stem + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        if (!qgetenv("TRIMORA_VIEW_SHOTS").isEmpty())
            page.save(QString::fromLocal8Bit(qgetenv("TRIMORA_VIEW_SHOTS")) + QStringLiteral("/printed.png"));

        // The title: dark text inside 10..160 mm across, 10..15 mm down, nothing above it.
        int dark = 0;
        const QPoint titleFrom = atMillimetres(10, 10);
        const QPoint titleTo = atMillimetres(160, 15);
        for (int y = titleFrom.y(); y < titleTo.y(); ++y)
            for (int x = titleFrom.x(); x < titleTo.x(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
        QCOMPARE(page.pixel(atMillimetres(100, 5)), qRgb(255, 255, 255));

        // The picture: 190 mm wide, 142.5 mm high, centred in the 267 mm below 20 mm.
        const double top = 20 + (267 - 142.5) / 2;
        const double mmPerPixel = 190.0 / 400;
        auto onPicture = [&](int x, int y) { return atMillimetres(10 + x * mmPerPixel, top + y * mmPerPixel); };
        const struct {
            int x, y;
            QRgb colour;
        } spots[] = {{150, 200, qRgb(255, 0, 0)}, {300, 150, qRgb(0, 0, 255)}, {60, 50, qRgb(0, 255, 255)}};
        for (const auto& s : spots) {
            const QPoint p = onPicture(s.x, s.y);
            QVERIFY2(near(page.pixel(p), s.colour),
                     qPrintable(QStringLiteral("picture (%1, %2) on the page at (%3, %4): %5")
                                    .arg(s.x).arg(s.y).arg(p.x()).arg(p.y()).arg(page.pixel(p), 8, 16)));
        }
        // White paper above and below the picture.
        QCOMPARE(page.pixel(atMillimetres(100, top - 3)), qRgb(255, 255, 255));
        QCOMPARE(page.pixel(atMillimetres(100, top + 142.5 + 3)), qRgb(255, 255, 255));
    }
};

TRIMORA_QTEST_SUITE(ViewPrintingTest)
#include "view_printing_test.moc"
