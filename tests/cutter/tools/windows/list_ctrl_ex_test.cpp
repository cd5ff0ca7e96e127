// The file list control: full-row highlight out to the client width that follows the
// focus, the focus rectangle, path shortening and column alignment.
#include "cutter/tools/file_list/list_ctrl_ex.h"
#include "support/qt_test_suites.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using cutter::CListCtrlEx;

class ListCtrlExTest : public QObject {
    Q_OBJECT

private:
    struct Window {
        QWidget top;
        CListCtrlEx* list;
        QLineEdit* other;
        Window()
        {
            auto* layout = new QVBoxLayout(&top);
            list = new CListCtrlEx(&top);
            other = new QLineEdit(&top);
            layout->addWidget(list);
            layout->addWidget(other);
            list->insertColumn(0, "ファイル", 200);
            list->insertColumn(1, "ｻｲｽﾞ", 90, Qt::AlignRight);
            for (const char* name : {"/home/user/pictures/2024/spring/scan-001.jpg", "short.jpg", "x.jpg"})
                list->listModel()->appendRow({new QStandardItem(QString::fromUtf8(name)), new QStandardItem("12 KB")});
            top.resize(600, 300);
            top.show();
            QVERIFY(QTest::qWaitForWindowExposed(&top));
            QApplication::setActiveWindow(&top);
        }
        QColor pixelAt(QPoint p) { return list->viewport()->grab().toImage().pixelColor(p); }
        QPoint rowPoint(int row, int x)
        {
            const QRect r = list->visualRect(list->listModel()->index(row, 0));
            return QPoint(x, r.center().y());
        }
    };

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void selectedRowIsHighlightedToTheClientEdgeWhileFocused()
    {
        Window w;
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.rowPoint(1, 20));
        QTRY_VERIFY(w.list->hasFocus());
        const QColor highlight = w.list->palette().color(QPalette::Highlight);
        const int farRight = w.list->viewport()->width() - 3;  // beyond both columns
        QTRY_COMPARE(w.pixelAt(w.rowPoint(1, farRight)), highlight);
        QCOMPARE(w.pixelAt(w.rowPoint(0, farRight)), w.list->palette().color(QPalette::Base));

        // A click elsewhere takes the highlight away; the selection itself stays.
        QTest::mouseClick(w.other, Qt::LeftButton);
        QTRY_VERIFY(!w.list->hasFocus());
        QTRY_COMPARE(w.pixelAt(w.rowPoint(1, farRight)), w.list->palette().color(QPalette::Base));
        QVERIFY(w.list->selectionModel()->isRowSelected(1, {}));

        // With the selection shown always, it stays highlighted.
        w.list->setShowSelectionAlways(true);
        QTRY_COMPARE(w.pixelAt(w.rowPoint(1, farRight)), highlight);
    }

    void cellsShortenPathsAndAlignByColumn()
    {
        Window w;
        const QModelIndex path = w.list->listModel()->index(0, 0);
        const QString shown = w.list->shownText(path);
        QVERIFY2(shown.startsWith("/...") && shown.endsWith("scan-001.jpg"), qPrintable(shown));
        QVERIFY(shown.size() < path.data().toString().size());
        QCOMPARE(w.list->shownAlignment(path), Qt::AlignLeft);

        // A name that is no path is never shortened, however narrow the column.
        w.list->setColumnWidth(0, 30);
        QCOMPARE(w.list->shownText(w.list->listModel()->index(1, 0)), QString("short.jpg"));

        const QModelIndex size = w.list->listModel()->index(1, 1);
        QCOMPARE(w.list->shownText(size), QString("12 KB"));
        QCOMPARE(w.list->shownAlignment(size), Qt::AlignRight);
        // The right-aligned text ends near the cell's right edge: its last dark pixel.
        const QImage image = w.list->viewport()->grab().toImage();
        const int cellLeft = w.list->columnViewportPosition(1), cellRight = cellLeft + w.list->columnWidth(1);
        const int y = w.list->visualRect(size).center().y();
        int lastInk = -1, firstInk = -1;
        for (int x = cellLeft; x < cellRight; ++x) {
            if (qGray(image.pixel(x, y)) < 128 || qGray(image.pixel(x, y - 2)) < 128 || qGray(image.pixel(x, y + 2)) < 128) {
                if (firstInk < 0)
                    firstInk = x;
                lastInk = x;
            }
        }
        QVERIFY2(lastInk > cellRight - 12 && firstInk > cellLeft + 20,
                 qPrintable(QString("ink from %1 to %2 in %3..%4").arg(firstInk).arg(lastInk).arg(cellLeft).arg(cellRight)));
    }
};

TRIMORA_QTEST_SUITE(ListCtrlExTest)
#include "list_ctrl_ex_test.moc"
