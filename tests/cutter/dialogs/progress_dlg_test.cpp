// The progress window of a run: what each call of the run shows, its cancel button and
// keys, and the owner window kept from input while it shows.

#include "cutter/dialogs/progress_dlg.h"
#include "support/modal_answer.h"
#include "support/picture_builders.h"
#include "support/qt_test_suites.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using cutter::CProgressDlg;
using testpic::namedChild;

class ProgressDlgTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void showsTheRunAsItGoes()
    {
        QWidget owner;
        owner.show();
        CProgressDlg dlg(&owner);
        dlg.begin(5);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.windowTitle(), QString("画像切り取り"));
        auto* bar = namedChild<QProgressBar>(dlg, "progressBar");
        QCOMPARE(bar->maximum(), 5);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(namedChild<QLabel>(dlg, "percentText")->text(), QString(" 0 %"));
        QCOMPARE(namedChild<QPushButton>(dlg, "cancelButton")->text(), QString("キャンセル"));

        dlg.setText("枠01 を切出中");
        dlg.setPosition(2, "40%");
        QCOMPARE(namedChild<QLabel>(dlg, "textLine")->text(), QString("枠01 を切出中"));
        QCOMPARE(bar->value(), 2);
        QCOMPARE(namedChild<QLabel>(dlg, "percentText")->text(), QString("40%"));

        dlg.end();
        QVERIFY(!dlg.isVisible());
    }

    void theThumbnailShowsTheFramesPicture_data()
    {
        QTest::addColumn<int>("bitCount");
        QTest::newRow("24 bit") << 24;
        QTest::newRow("8 bit grey") << 8;
    }

    void theThumbnailShowsTheFramesPicture()
    {
        QFETCH(int, bitCount);
        CProgressDlg dlg(nullptr);
        dlg.begin(1);
        // Left half dark, right half light; the thumbnail must show that, not a blank.
        const auto palette = bitCount == 8 ? testpic::greyPalette() : std::vector<uint32_t>{};
        const uint32_t dark = bitCount == 8 ? 0x20 : 0x202020;
        const uint32_t light = bitCount == 8 ? 0xE0 : 0xE0E0E0;
        dlg.setThumbnail(testpic::make(32, 32, bitCount, palette,
                                       [&](int x, int) { return x < 16 ? dark : light; }));
        const QPixmap shown = namedChild<QLabel>(dlg, "thumbnail")->pixmap();
        QCOMPARE(shown.size(), QSize(32, 32));
        const QImage image = shown.toImage();
        QCOMPARE(image.pixel(3, 10) & 0xFFFFFFu, 0x202020u);
        QCOMPARE(image.pixel(28, 10) & 0xFFFFFFu, 0xE0E0E0u);

        // A record that cannot be drawn clears the old thumbnail rather than keeping it.
        dlg.setThumbnail(core::Picture());
        QVERIFY(namedChild<QLabel>(dlg, "thumbnail")->pixmap().isNull());
        dlg.end();
    }

    void cancelIsAskedOnceAndTheWindowStays_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("cancel button") << 0;
        QTest::newRow("escape key") << 1;
        QTest::newRow("window close") << 2;
    }

    void cancelIsAskedOnceAndTheWindowStays()
    {
        QFETCH(int, how);
        CProgressDlg dlg(nullptr);
        dlg.begin(3);
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(!dlg.takeCancelRequest());
        if (how == 0)
            QTest::mouseClick(namedChild<QPushButton>(dlg, "cancelButton"), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.close();
        dlg.pumpEvents();
        QVERIFY(dlg.takeCancelRequest());
        // Taken once: a "No" to the confirmation lets the run go on.
        QVERIFY(!dlg.takeCancelRequest());
        QVERIFY(dlg.isVisible());
        dlg.end();
    }

    void aNewRunForgetsAnOldCancel()
    {
        CProgressDlg dlg(nullptr);
        dlg.begin(2);
        QTest::mouseClick(namedChild<QPushButton>(dlg, "cancelButton"), Qt::LeftButton);
        dlg.end();
        dlg.begin(2);
        QVERIFY(!dlg.takeCancelRequest());
        QCOMPARE(namedChild<QLabel>(dlg, "percentText")->text(), QString(" 0 %"));
        dlg.end();
    }

    void theOwnerTakesNoInputWhileTheRunShows()
    {
        QWidget owner;
        owner.resize(200, 100);
        auto* button = new QPushButton("x", &owner);
        button->setGeometry(10, 10, 80, 30);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const QPoint onButton = button->geometry().center();

        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, onButton);
        QCOMPARE(clicks, 1);

        CProgressDlg dlg(&owner);
        dlg.begin(1);
        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, onButton);
        dlg.pumpEvents();
        QCOMPARE(clicks, 1);

        dlg.end();
        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, onButton);
        QCOMPARE(clicks, 2);
    }
};

TRIMORA_QTEST_SUITE(ProgressDlgTest)
#include "progress_dlg_test.moc"
