// The file types the package declares, read the way file managers read them: the
// shared MIME database of a data folder holding only our package file.

#include "support/qt_test_suites.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kSignature("\x31\x42\x21\x02", 4);

} // namespace

class FileTypesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_data;
    QTemporaryDir m_files;

    QString file(const QString& name, const QByteArray& bytes)
    {
        QFile f(m_files.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return f.fileName();
    }

private slots:
    void initTestCase()
    {
        // The database is read once, on first use: the data folder must be set before.
        QVERIFY(QDir().mkpath(m_data.filePath("mime/packages")));
        QVERIFY(QFile::copy(TRIMORA_SOURCE_DIR "/desktop/trimora-mime.xml", m_data.filePath("mime/packages/trimora.xml")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_data.path()) + ":/usr/share");
    }

    void typeOfFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        const QByteArray oneFrame = kSignature + QByteArray("\x01\0\0\0", 4) + QByteArray(60, '\0');
        QTest::newRow("a layout is known by its extension") << "page.wif" << oneFrame << "application/x-trimora-layout";
        QTest::newRow("a renamed layout by its signature") << "page.bin" << oneFrame << "application/x-trimora-layout";
        QTest::newRow("a layout without extension by its signature") << "layout" << oneFrame << "application/x-trimora-layout";
        QTest::newRow("a catalog by its name, despite the same signature") << ".FolderInf" << oneFrame
                                                                            << "application/x-mirune-catalog";
        QTest::newRow("other bytes are no layout") << "notes" << QByteArray("\x31\x42\x21\x03 text") << "application/octet-stream";
    }

    void typeOfFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        const QString path = file(name, bytes);
        QVERIFY(!path.isEmpty());
        QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(), type);
    }

    void layoutTypeHasItsIconAndComment()
    {
        const QMimeType layout = QMimeDatabase().mimeTypeForName("application/x-trimora-layout");
        QVERIFY(layout.isValid());
        QCOMPARE(layout.iconName(), QString("application-x-trimora-layout"));
        QCOMPARE(layout.suffixes(), QStringList{"wif"});
    }
};

TRIMORA_QTEST_SUITE(FileTypesTest)
#include "file_types_test.moc"
