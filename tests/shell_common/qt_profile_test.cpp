// The QSettings profile: where the file lands, sections as groups, defaults, and values
// that do not read as what the caller asks for.

#include "shell_common/qt_profile.h"
#include "support/qt_test_suites.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using shell::QtProfile;

class QtProfileTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    }

    void valuesComeBackFromTheProgramsOwnFile()
    {
        {
            QtProfile profile("QM-KESTREL", "Trimora");
            profile.writeInt("Settings", "CUTOUT_MODE", 1);
            profile.writeString("Settings", "MIRUNEROOT", "/画像/出力 先");
            profile.writeInt("Window size", "CX", -20);
            profile.writeString("MASTER", "EMPTY", "");
        }
        const QString file = m_config.path() + "/QM-KESTREL/Trimora.conf";
        QVERIFY2(QFile::exists(file), qPrintable(file));
        QSettings raw(file, QSettings::IniFormat);
        QCOMPARE(raw.value("Settings/CUTOUT_MODE").toInt(), 1);
        QCOMPARE(raw.childGroups(), (QStringList{"MASTER", "Settings", "Window size"}));

        const QtProfile reread("QM-KESTREL", "Trimora");
        QCOMPARE(reread.readInt("Settings", "CUTOUT_MODE", 7), 1);
        QCOMPARE(QString::fromStdString(reread.readString("Settings", "MIRUNEROOT", ".")), QString("/画像/出力 先"));
        QCOMPARE(reread.readInt("Window size", "CX", 0), -20);
        QCOMPARE(QString::fromStdString(reread.readString("MASTER", "EMPTY", "x")), QString());
    }

    void pathsComeBackByteForByte()
    {
        // Names in another encoding than UTF-8 (Latin-1 here) are bytes a QString cannot
        // carry; names that are UTF-8 stay plain strings in the file.
        const std::string latin = "/tmp/latin\xe9" "a.jpg";
        const std::string cut = "/tmp/\xe6\x97"; // a character cut short
        {
            QtProfile profile("QM-KESTREL", "Trimora");
            profile.writeString("BATPROC_LIST", "FILE1", latin);
            profile.writeString("BATPROC_LIST", "FILE2", cut);
            profile.writeString("BATPROC_LIST", "FILE3", "/画像/a.jpg");
        }
        const QtProfile reread("QM-KESTREL", "Trimora");
        QCOMPARE(reread.readString("BATPROC_LIST", "FILE1", ""), latin);
        QCOMPARE(reread.readString("BATPROC_LIST", "FILE2", ""), cut);
        QCOMPARE(reread.readString("BATPROC_LIST", "FILE3", ""), std::string("/画像/a.jpg"));
        QSettings raw(m_config.path() + "/QM-KESTREL/Trimora.conf", QSettings::IniFormat);
        QCOMPARE(raw.value("BATPROC_LIST/FILE3").typeId(), int(QMetaType::QString));
    }

    void missingKeysGiveTheFallback()
    {
        const QtProfile profile("QM-KESTREL", "Trimora");
        QCOMPARE(profile.readInt("Settings", "NO_SUCH_KEY", 42), 42);
        QCOMPARE(QString::fromStdString(profile.readString("NO_SUCH_SECTION", "MIRUNEROOT", ".")), QString("."));
        // Sections are separate: the same key in another section is another value.
        QCOMPARE(profile.readInt("MASTER", "CUTOUT_MODE", -1), -1);
    }

    void aValueThatIsNoNumberGivesTheFallback()
    {
        QtProfile profile("QM-KESTREL", "Trimora");
        profile.writeString("Settings", "CUTOUT_OVERWRITE", "yes please");
        QCOMPARE(profile.readInt("Settings", "CUTOUT_OVERWRITE", 0), 0);
        profile.writeString("Settings", "CUTOUT_OVERWRITE", "1");
        QCOMPARE(profile.readInt("Settings", "CUTOUT_OVERWRITE", 0), 1);
    }

    void eachProgramHasItsOwnProfile()
    {
        QtProfile cutter("QM-KESTREL", "Trimora");
        QtProfile browser("QM-KESTREL", "Mirune");
        cutter.writeInt("DISPLAY_MODE", "SHARED_NAME", 1);
        browser.writeInt("DISPLAY_MODE", "SHARED_NAME", 2);
        QCOMPARE(cutter.readInt("DISPLAY_MODE", "SHARED_NAME", 0), 1);
        QCOMPARE(browser.readInt("DISPLAY_MODE", "SHARED_NAME", 0), 2);
    }
};

TRIMORA_QTEST_SUITE(QtProfileTest)
#include "qt_profile_test.moc"
