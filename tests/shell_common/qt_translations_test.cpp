// Qt's standard dialogs and buttons speak Japanese once the programs' start-up has loaded
// Qt's own translations.

#include "shell_common/qt_translations.h"
#include "support/qt_test_suites.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

class QtTranslationsTest : public QObject {
    Q_OBJECT

private:
    QTranslator* m_translator = nullptr;

private slots:
    void initTestCase()
    {
        m_translator = shell::installQtTranslations(*qApp);
        QVERIFY2(m_translator, "Qt's Japanese translations (qt6-translations-l10n) are not installed");
    }

    // The other suites of this program expect Qt's own English texts.
    void cleanupTestCase()
    {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }

    void standardButtonsReadInJapanese_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QString("キャンセル");
        QTest::newRow("Open") << int(QDialogButtonBox::Open) << QString("開く");
        QTest::newRow("Save") << int(QDialogButtonBox::Save) << QString("保存");
        QTest::newRow("Close") << int(QDialogButtonBox::Close) << QString("閉じる");
    }

    void standardButtonsReadInJapanese()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        const auto which = QDialogButtonBox::StandardButton(button);
        QDialogButtonBox box{QDialogButtonBox::StandardButtons(which)};
        QCOMPARE(box.button(which)->text(), text);
    }

    void fileDialogReadsInJapanese()
    {
        // Qt's own file dialog, as the offscreen and plain X11 desktops show it.
        QFileDialog dialog(nullptr, QString(), QDir::tempPath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.show();
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QStringList texts;
        for (QAbstractButton* b : buttons->buttons())
            texts << b->text();
        texts.sort();
        QCOMPARE(texts, QStringList({"キャンセル", "開く(&O)"}));
        dialog.reject();
    }
};

TRIMORA_QTEST_SUITE(QtTranslationsTest)
#include "qt_translations_test.moc"
